# solve and rank agree on the final ranking of a saved model.
run 0 solve "$FLAT" --order "$FLAT_ORDER" --yes --save-function flat.f01
sed -n '/^Final ranking:/,$p' stdout.txt > solve.ranking
[ "$(wc -l < solve.ranking)" -eq 11 ] || fail "11 lines of the final ranking"
run 0 rank "$FLAT" --function flat.f01
cmp solve.ranking stdout.txt
run 0 solve "$FLAT" --order "$FLAT_ORDER" --yes --json
sed -n '/"ranking": \[/,/^  \]/p' stdout.txt > solve.json.ranking
[ -s solve.json.ranking ] || fail "no ranking in the JSON"
run 0 rank "$FLAT" --function flat.f01 --json
sed -n '/"ranking": \[/,/^  \]/p' stdout.txt | cmp - solve.json.ranking
