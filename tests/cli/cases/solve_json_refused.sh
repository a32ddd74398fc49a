run 1 solve "$FLAT" --order "$REFUSED" --json
[ ! -s stderr.txt ] || fail "--json wrote to standard error"
expect_stdout '"tolerance": 0\.001,'
expect_json GET accepted OFF
expect_json GET messages.0.text "No function found!"
expect_json TYPE postopt.2.kendall NULL
expect_json TYPE postopt.2.objective NULL
expect_json TYPE postopt.1.kendall NUMBER
expect_json LENGTH passes 4
expect_json LENGTH postopt 3
