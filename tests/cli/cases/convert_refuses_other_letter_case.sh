sed 's/KOR\*/kor*/' "$KOR_FIXTURES/price.kor" > lower.kor
run 1 convert lower.kor lower_out.kor
[ "$(cat stderr.txt)" = "Error!: Can't open the file
lower.kor
not a KOR+ problem file (it does not begin with KOR*1.0)" ] || fail "the message"
[ ! -e lower_out.kor ] || fail "a file was written"
