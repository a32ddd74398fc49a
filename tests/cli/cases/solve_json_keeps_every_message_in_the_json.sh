# With --json every message travels in the JSON, also those of a failed save,
# of a refused order and of rank; standard error stays empty.
run 1 solve "$FLAT" --order "$FITS" --json --save-ranking nowhere/x.r01
[ ! -s stderr.txt ] || fail "--json wrote to standard error"
expect_stdout '"caption": "Error!",'$'\n''[^}]*"text": "Error opening file\\nnowhere/x.r01\\nNo such file or directory"'
run 2 solve "$FLAT" --order "Park view flat > Nowhere" --json
[ ! -s stderr.txt ] || fail "--json wrote to standard error"
expect_json GET messages.0.caption "korplus-cli solve"
expect_stdout 'no alternative is named \\"Nowhere\\"'
run 1 rank "$FLAT" --function nowhere.f01 --json
[ ! -s stderr.txt ] || fail "--json wrote to standard error"
expect_json GET messages.0.text $'Unable to open a file\nnowhere.f01: No such file or directory'
expect_json LENGTH ranking 0
