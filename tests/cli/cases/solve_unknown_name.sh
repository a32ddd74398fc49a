run 2 solve "$FLAT" --order "Park view flat > Nowhere flat"
expect_output 'no alternative is named "Nowhere flat"'
