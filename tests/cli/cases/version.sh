run 0 --version
expect_stdout 'korplus-cli [0-9]+\.[0-9]+'
