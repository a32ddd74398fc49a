run 1 convert nowhere.pc nowhere.kor
expect_stderr 'Information: Unable to open the file'
