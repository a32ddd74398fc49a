run 2
expect_stderr 'Usage: korplus-cli'
