run 2 solve "$FLAT" --order "$FITS" --intensities 1,0.5,0
expect_output '3 values for 2 ranked alternatives'
