# No model reaches the acceptance bound: the best one found breaks eight pairs,
# and the analyses explain that one.
run 0 explain "$FLAT" --order "$REFUSED"
expect_stderr "Information: No function found!"
expect_stdout "Disagreements: 8"$'\n'"  Garden flat > Riverside studio    U 0\.461 and 0\.498    gap 0\.038"$'\n' \
  "Resolutions: 5"$'\n'"  1\. drop " \
  "Weight ranges \(sum of errors at most [0-9.]+: optimum [0-9.]+, margin 0\.001000\)" \
  "Necessary preference" "Possible preference"
run 0 explain "$FLAT" --order "$REFUSED" --json
expect_stdout '"utility_first": 0\.[0-9]+,'
expect_json LENGTH disagreements 8
expect_json LENGTH resolutions 5
expect_json GET disagreements.0.first "Garden flat"
expect_json GET disagreements.0.second "Riverside studio"
expect_json GET disagreements.0.relation ">"
expect_json TYPE disagreements.0.utility_first NUMBER
expect_json TYPE disagreements.0.gap NUMBER
