# The PC names keep their 16-character fields ("a" and "A" stay "a               "
# and "A               "); "x>y", "ab" and "AB" are names too.
run 0 convert "$KOR_FIXTURES/names.pc" names.kor
# order | exit code | what the output then says | and what else
# An accepted model marks the alternatives the order named with "r." in the
# final ranking; no model fits the last two orders; a refusal is a usage error.
while IFS='|' read -r order code message more; do
  run "$code" solve names.kor --order "$order" --yes
  expect_output "$message" "${more:-$message}"
done <<'CASES'
a > A|0|r\. +[0-9]\. U=[0-9.]+ +a {15}|r\. +[0-9]\. U=[0-9.]+ +A {15}
A   > a|0|r\. +[0-9]\. U=[0-9.]+ +A {15}|r\. +[0-9]\. U=[0-9.]+ +a {15}
CAR B > a|0|r\. +[0-9]\. U=[0-9.]+ +Car B|r\. +[0-9]\. U=[0-9.]+ +a {15}
"x>y" > Car B|1|Information: No function found!
"a" = "A" > "Car B  "|1|Information: No function found!
Ab > a|2|"Ab" names more than one alternative
x>y > a|2|no alternative is named "x"
"x>y|2|a quote that is not closed
"a"b > A|2|text after a quoted name
CASES
