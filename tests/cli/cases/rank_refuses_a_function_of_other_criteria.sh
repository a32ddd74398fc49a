sed 's/price/weigh/' "$KOR_FIXTURES/cars.f01" > other.f01
run 1 rank "$KOR_FIXTURES/cars.kor" --function other.f01
[ "$(cat stderr.txt)" = "Error!: Different criteria!" ] || fail "the message"
[ ! -s stdout.txt ] || fail "a ranking was printed"
