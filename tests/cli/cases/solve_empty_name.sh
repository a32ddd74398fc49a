run 2 solve "$FLAT" --order "Park view flat > = Campus room"
expect_output 'an empty name'
