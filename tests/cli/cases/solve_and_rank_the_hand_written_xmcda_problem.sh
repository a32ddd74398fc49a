run 0 solve "$KOR_EXAMPLES/apartments.xml" --yes --save-xmcda model.xml --final-ranking-csv final.csv
grep -qx 'Result: accepted' stdout.txt || fail "the result"
printf 'rank,name,utility,reference class\r\n1,Canal house,1,1\r\n' | cmp -n 45 - final.csv
sed -n '/^Final ranking:/,$p' stdout.txt > solve.ranking
run 0 rank model.xml
cmp solve.ranking stdout.txt
