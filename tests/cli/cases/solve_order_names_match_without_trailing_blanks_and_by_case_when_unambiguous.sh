# The PC names keep their 16-character fields ("a" and "A" stay "a               "
# and "A               "); "x>y", "ab" and "AB" are names too.
run 0 convert "$KOR_FIXTURES/names.pc" names.kor
# order | 2 when refused | what standard error then says
while IFS='|' read -r order refused message; do
  code=0
  "$KOR_CLI" solve names.kor --order "$order" --yes > stdout.txt 2> stderr.txt || code=$?
  if [ -n "$refused" ]; then
    [ "$code" -eq 2 ] || fail "--order '$order' exited with $code, expected 2"
    expect_stderr "$message"
  else
    [ "$code" -ne 2 ] || fail "--order '$order' was refused"
  fi
done <<'CASES'
a > A||
A   > a||
CAR B > a||
"x>y" > Car B||
"a" = "A" > "Car B  "||
Ab > a|2|"Ab" names more than one alternative
x>y > a|2|no alternative is named "x"
"x>y|2|a quote that is not closed
"a"b > A|2|text after a quoted name
CASES
