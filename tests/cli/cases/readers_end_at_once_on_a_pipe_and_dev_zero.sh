# A FIFO and a link to /dev/zero are refused at once with their name, under a
# limit of 1 GB of address space (a reader that read them would block or grow
# without end). A sanitized build cannot live under such a limit.
if [[ "$(ldd "$KOR_CLI")" == *libasan* ]]; then skip "a sanitized korplus-cli cannot live under a memory limit"; fi
mkfifo pipe.csv
ln -s /dev/zero zero.xml
ln -s /dev/zero zero.kor
for input in pipe.csv zero.xml zero.kor; do
  code=0
  (ulimit -v 1000000; timeout 10 "$KOR_CLI" convert "$input" out.csv > stdout.txt 2> stderr.txt) || code=$?
  [ "$code" -eq 1 ] || fail "convert $input exited with $code"
  expect_stderr "$input is a (pipe|device), not a file"
done
# Saving into a pipe is refused too, instead of blocking.
code=0
(timeout 10 "$KOR_CLI" convert "$FLAT" pipe.csv > stdout.txt 2> stderr.txt) || code=$?
[ "$code" -eq 1 ] || fail "a save into a pipe exited with $code"
expect_stderr "pipe.csv is a pipe, not a file"
