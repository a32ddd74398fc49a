# A PC file of two cars on three criteria, and the problem file its data make (PRICE: a cost of
# three pieces, four breakpoints).
run 0 convert "$KOR_FIXTURES/cars.pc" cars_out.kor
cmp "$KOR_FIXTURES/cars.kor" cars_out.kor
[ ! -s stderr.txt ] || fail "a message"
