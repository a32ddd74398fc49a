run 1 show nowhere.kor
expect_stderr "Error!: Can't open the file"
