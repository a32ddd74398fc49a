run 0 rank "$KOR_FIXTURES/cars.kor" --function "$KOR_FIXTURES/cars.f01" --json --final-ranking cars.t01
tr -d ' \n' < stdout.txt > rank.flat
printf '{"ranking":[{"rank":1,"name":"CarB","utility":0.75,"reference":true},{"rank":2,"name":"CarA","utility":0.0,"reference":true}]}' | cmp - rank.flat
printf 'The final ranking [KOR+]\r\nr.  1. U=0.750    Car B\r\nr.  2. U=0.000    Car A\r\n' | cmp - cars.t01
