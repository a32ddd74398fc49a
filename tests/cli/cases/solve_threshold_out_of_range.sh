run 2 solve "$FLAT" --order "$FITS" --threshold 0
expect_output 'threshold must lie'
