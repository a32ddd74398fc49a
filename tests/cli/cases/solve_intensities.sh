run 0 solve "$FLAT" --order "$FITS" --intensities 0.9,0.5
expect_output 'Pass 1    threshold ---------' 'The function found fits your preferences and intensities'
