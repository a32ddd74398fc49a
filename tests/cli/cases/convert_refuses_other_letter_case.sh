sed 's/KOR\*/kor*/' "$KOR_FIXTURES/price.kor" > lower.kor
run 1 convert lower.kor lower_out.kor
[ "$(cat stderr.txt)" = "Error!: Can't open the file
lower.kor" ] || fail "the message"
[ ! -e lower_out.kor ] || fail "a file was written"
