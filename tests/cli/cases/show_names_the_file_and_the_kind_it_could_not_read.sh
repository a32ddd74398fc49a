run 1 show nowhere.kor
expect_stderr $'\nkorplus-cli show: nowhere.kor cannot be read as a problem file\n'
printf '\nKORranking\0' > cut.r01
run 1 show cut.r01
expect_stderr $'^Error!: Bad file format\ncut.r01\nthe file ends inside its entries\nkorplus-cli show: cut.r01 cannot be read as a ranking file\n$'
run 1 show .
expect_stderr $'^Error!: . is a folder that holds no XMCDA \\(.xml\\) file.\n'
