run 1 solve no-such-problem.kor --order "$FITS"
expect_output 'Error!: '
