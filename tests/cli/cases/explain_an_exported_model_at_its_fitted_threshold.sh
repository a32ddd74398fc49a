# A model saved as XMCDA keeps the threshold and the extreme entries of the LP
# it was fitted with, through a conversion to XMCDA 2 too; explain on the file
# ranges over that LP, unless a threshold is given, and an older file without
# them falls back to the automatic search's first threshold.
run 0 solve "$FLAT" --ranking "$KOR_EXAMPLES/flat.r01" --threshold 0.05 --yes --save-xmcda given.xml
run 0 explain given.xml --json --only weights
expect_stdout '"threshold": 0\.05,'
expect_json GET compatible.threshold_source fitted
expect_json GET compatible.ideal OFF
run 0 solve "$FLAT" --ranking "$KOR_EXAMPLES/flat.r01" --ideal --anti-ideal --yes --save-xmcda searched.xml
run 0 convert searched.xml searched2.xml --xmcda-version 2
run 0 rank searched2.xml --save-xmcda ranked.xml
for file in searched.xml searched2.xml ranked.xml; do
  run 0 explain "$file" --json --only weights
  expect_json GET compatible.threshold_source fitted
  expect_json GET compatible.ideal ON
  expect_json GET compatible.anti_ideal ON
  expect_stdout '"threshold": 0\.16666667,'
done
run 0 explain searched2.xml --json --only weights --threshold 0.02
expect_stdout '"threshold": 0\.02,'
expect_json GET compatible.threshold_source given
expect_json GET compatible.ideal OFF
run 0 explain "$KOR_EXAMPLES/flat.xml" --json --only weights
expect_json GET compatible.threshold_source "the automatic search's first"
