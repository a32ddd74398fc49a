run 0 solve "$FLAT" --order "$FITS" --threshold 0.05
expect_output 'Pass 1    threshold 0.050' $'Information: The function found fits your preferences!\n'
