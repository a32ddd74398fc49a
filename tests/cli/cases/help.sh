run 0 --help
expect_stdout 'show.*convert'
