run 0 solve "$FLAT" --order "$FITS" --threshold 0.05 --json
expect_stdout '"threshold": 0\.05,'
expect_json GET mode threshold
