# Standard output on a full device: every command fails and says so.
[ -c /dev/full ] || skip "this machine has no /dev/full"
full() {
  local code=0
  "$KOR_CLI" "$@" > /dev/full 2> stderr.txt || code=$?
  [ "$code" -eq 1 ] || fail "korplus-cli $* exited with $code on a full device"
  expect_stderr 'korplus-cli: the output could not be written'
}
full show "$FLAT"
full rank "$FLAT" --function "$KOR_EXAMPLES/flat.f01"
full solve "$FLAT" --order "$FITS" --json
