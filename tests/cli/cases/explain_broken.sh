# No model reaches the acceptance bound: the best one found, at the last
# threshold of the search, breaks eight pairs, yet some model with smaller gaps
# reproduces every statement: the ranking is consistent, nothing is to go.
# The report is printed all the same, and explain ends with 1: it had no
# accepted model to explain.
run 1 explain "$FLAT" --order "$REFUSED"
expect_stderr "Information: No function found!" "the model found was not accepted"
expect_stdout "Compatible models: sum of errors at threshold 0\.010000 \(fitted\)" \
  "the current model \(not accepted\)'s sum of errors [0-9.]+: it is one of them" \
  "Consistency: every statement can be reproduced, with gaps up to 0\.00[0-9]"$'\n' \
  "Disagreements: 8"$'\n'"  Garden flat > Riverside studio    U 0\.461 and 0\.498    gap 0\.038    inverted"$'\n' \
  "Resolutions: 0"$'\n' \
  "Weight ranges \(sum of errors at most [0-9.]+: optimum [0-9.]+, margin 0\.001000\)" \
  "Necessary preference" "Possible preference"
run 1 explain "$FLAT" --order "$REFUSED" --json
expect_json GET model.accepted OFF
expect_json GET compatible.current_inside ON
expect_stdout '"utility_first": 0\.[0-9]+,'
expect_json LENGTH disagreements 8
expect_json LENGTH resolutions 0
expect_json GET consistency.consistent ON
expect_json GET compatible.threshold 0.01
expect_json GET disagreements.0.kind inverted
expect_json GET disagreements.0.first "Garden flat"
expect_json GET disagreements.0.second "Riverside studio"
expect_json GET disagreements.0.relation ">"
expect_json TYPE disagreements.0.utility_first NUMBER
expect_json TYPE disagreements.0.gap NUMBER
# Asked for a wider discrimination than any model reaches, the ranking is
# inconsistent, and the smallest sets of statements to give up follow.
run 1 explain "$FLAT" --order "$REFUSED" --discrimination 0.05 --json --only resolutions
expect_json GET consistency.consistent OFF
expect_json LENGTH resolutions 5
expect_json TYPE resolutions.0.0.first STRING
reject_output '"disagreements"' '"weight_ranges"' '"rank_acceptability"'
