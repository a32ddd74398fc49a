run 2 show --bogus x.kor
expect_stderr 'Usage:'
