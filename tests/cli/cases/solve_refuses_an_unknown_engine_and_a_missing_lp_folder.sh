run 2 solve "$FLAT" --order "$FITS" --engine simplex
expect_stderr "--engine"
run 2 solve "$FLAT" --order "$FITS" --write-lp no-such-folder
expect_stderr "--write-lp"
