run 2 solve "$FLAT" --order "Park view flat = Campus room > park view flat"
expect_output '"park view flat" is ranked twice'
