printf 'name,Price,Speed\nA,1,2\nB,3\n' > ragged.csv
run 1 convert ragged.csv ragged.kor
[ ! -e ragged.kor ] || fail "a file was written"
grep -qx 'Error!: ragged.csv, line 3: 2 cells, but the first row has 3' stderr.txt || fail "the message"
run 1 convert "$FLAT" out.pc
[ ! -e out.pc ] || fail "a PC file was written"
