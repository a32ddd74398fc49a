run 1 solve "$FLAT" --order "$OFFERED" --stop-after 3
expect_output 'Question: Stop calculation\? \[yes\]' 'Result: not accepted'
reject_output 'Do you accept' 'No function found' 'Pass 4'
