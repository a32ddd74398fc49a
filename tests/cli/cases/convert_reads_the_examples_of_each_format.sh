run 0 convert "$KOR_EXAMPLES/flat.xml" a.kor
run 0 convert "$KOR_EXAMPLES/flat.csv" b.kor
cmp a.kor b.kor
run 0 convert "$KOR_EXAMPLES/apartments.xml" apartments.csv
grep -qx 'direction,cost,gain,cost,gain' <(tr -d '\r' < apartments.csv) || fail "the direction row"
