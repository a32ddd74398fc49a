run 2 explain "$FLAT" --order "Nobody > Campus room"
[ "$(grep -c 'no alternative is named "Nobody"' stderr.txt)" -eq 1 ] || fail "the --order error is not printed exactly once"
