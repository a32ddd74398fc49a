run 2 solve "$FLAT" --order "$FITS" --threshold 0.1 --intensities 1,0
expect_output 'excludes'
