run 0 solve "$FLAT" --order "$OFFERED" --yes
expect_output 'Do you accept it\? \[yes\]' 'Result: accepted'
