sed 's/price/weigh/' "$KOR_FIXTURES/cars.f01" > other.f01
run 1 rank "$KOR_FIXTURES/cars.kor" --function other.f01
[ "$(cat stderr.txt)" = 'Error!: Different criteria!
other.f01
no criterion of the problem is named "weigh"' ] || fail "the message"
[ ! -s stdout.txt ] || fail "a ranking was printed"
