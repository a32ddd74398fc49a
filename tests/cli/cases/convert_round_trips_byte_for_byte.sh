# One cost criterion Price [EUR] with 3 breakpoints and one alternative A = 10.5.
run 0 convert "$KOR_FIXTURES/price.kor" price_out.kor
cmp "$KOR_FIXTURES/price.kor" price_out.kor
