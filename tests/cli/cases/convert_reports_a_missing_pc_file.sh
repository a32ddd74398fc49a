run 1 convert nowhere.pc nowhere.kor
expect_stderr $'^Error!: Unable to open the file\nnowhere.pc: No such file or directory\n$'
