# The function file of the cars: PRICE (cost, 2 breakpoints: 210 -> 0, 175 -> 0.75)
# and the ranking "car b" before "Car A" (names in another letter case than the problem's).
run 0 rank "$KOR_FIXTURES/cars.kor" --function "$KOR_FIXTURES/cars.f01"
printf 'Final ranking:\nr.  1. U=0.750    Car B\nr.  2. U=0.000    Car A\n' | cmp - stdout.txt
[ "$(cat stderr.txt)" = "Information: Function and user's ranking loaded." ] || fail "the message"
