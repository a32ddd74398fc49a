run 0 solve "$FLAT" --order "$FLAT_ORDER" --yes --final-ranking flat.t01 --final-ranking-file flat.z01
sed -n '/^Final ranking:/,$p' stdout.txt | tail -n +2 > lines
{ printf 'The final ranking [KOR+]\n'; cat lines; } | sed 's/$/\r/' | cmp - flat.t01
run 0 show flat.z01
tail -n +2 stdout.txt | cmp - lines
