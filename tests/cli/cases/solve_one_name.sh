run 2 solve "$FLAT" --order "Park view flat"
expect_output 'at least two alternatives'
