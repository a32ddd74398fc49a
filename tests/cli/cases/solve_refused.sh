run 1 solve "$FLAT" --order "$REFUSED"
expect_output 'Post-opt\. 1    tolerance 0\.001' $'Information: No function found!\n' 'Result: not accepted'
