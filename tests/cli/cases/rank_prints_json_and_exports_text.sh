run 0 rank "$KOR_FIXTURES/cars.kor" --function "$KOR_FIXTURES/cars.f01" --json --final-ranking cars.t01
# The JSON alone on standard output, its message in it.
[ ! -s stderr.txt ] || fail "--json wrote to standard error"
expect_json GET messages.0.caption Information
expect_json GET messages.0.text "Function and user's ranking loaded."
expect_json LENGTH messages 1
tr -d ' \n' < stdout.txt | sed 's/^.*"ranking"/"ranking"/' > ranking.flat
printf '"ranking":[{"rank":1,"name":"CarB","utility":0.75,"reference":true},{"rank":2,"name":"CarA","utility":0.0,"reference":true}]}' | cmp - ranking.flat
printf 'The final ranking [KOR+]\r\nr.  1. U=0.750    Car B\r\nr.  2. U=0.000    Car A\r\n' | cmp - cars.t01
