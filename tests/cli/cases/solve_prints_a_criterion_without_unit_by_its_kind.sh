# Criteria imported from a PC file have no unit.
run 0 convert "$KOR_FIXTURES/names.pc" names.kor
run 0 solve names.kor --order "Car B > a" --yes
expect_stdout $'\n  PRICE \\[cost\\]\n' $'\n  SPEED \\[gain\\]\n'
