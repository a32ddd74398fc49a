run 0 solve "$FLAT" --order "$FLAT_ORDER" --yes --save-xmcda ranked.xml
cp stdout.txt by_order.out
run 0 solve "$FLAT" --ranking ranked.xml --yes
cmp by_order.out stdout.txt
run 0 rank "$FLAT" --function "$KOR_EXAMPLES/flat.f01" --save-xmcda f01.xml --final-ranking-csv f01.csv
cp stdout.txt f01.out
run 0 rank f01.xml
cmp f01.out stdout.txt
