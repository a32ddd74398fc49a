run 1 solve "$FLAT" --order 'Station apartment > Campus room > Suburb house > Harbour flat = Riverside studio' --threshold 1 --save-function refused.f01
[ ! -e refused.f01 ] || fail "a function file was written"
expect_stderr 'no accepted model'
