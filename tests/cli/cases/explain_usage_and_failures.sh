# Usage errors exit 2; a problem or function file that cannot be had exits 1.
run 2 explain "$FLAT"
expect_stderr "a reference ranking is needed"
run 2 explain "$FLAT" --order "Nowhere > Campus room"
expect_stderr "no alternative is named"
run 2 explain "$FLAT" --order "$FITS" --margin -1
run 1 explain nowhere.kor --order "A > B"
expect_stderr "Can't open the file"
run 1 explain "$FLAT" --order "$FITS" --function nowhere.f01
run 2 explain "$FLAT" --order "$FITS" --only weights,nothing
expect_stderr "--only: no analysis is called 'nothing'"
run 2 explain "$FLAT" --order "$FITS" --samples 0
run 2 explain "$FLAT" --order "$FITS" --time-limit 0
