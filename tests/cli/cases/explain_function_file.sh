# The example's ranking file with its function: the model reproduces the
# ranking, the ranking is consistent, and nothing is to be given up.
run 0 explain "$FLAT" --ranking "$KOR_EXAMPLES/flat.r01" --function "$KOR_EXAMPLES/flat.f01" --json
expect_stderr "Function and user's ranking loaded"
expect_stdout '"current": 0\.33406588'$'\n'
expect_json LENGTH disagreements 0
expect_json LENGTH resolutions 0
expect_json GET consistency.consistent ON
expect_json TYPE consistency.epsilon NUMBER
expect_json GET compatible.threshold_source "the automatic search's first"
expect_json GET compatible.ideal OFF
expect_json TYPE compatible.best_error NUMBER
expect_json TYPE compatible.current_error NUMBER
expect_json GET compatible.margin 0.001
# Every alternative gets its ranks, a share per rank it reached from the first
# of them, and a share against every other.
expect_json LENGTH extreme_ranks 10
expect_json TYPE extreme_ranks.0.best NUMBER
expect_json LENGTH rank_acceptability 10
expect_json TYPE rank_acceptability.0.first_rank NUMBER
expect_json TYPE rank_acceptability.0.shares ARRAY
expect_json LENGTH pairwise_winning 90
expect_json GET analyses.pairwise_winning.status done
expect_json GET samples 10000
expect_json LENGTH representative 6
expect_json LENGTH representative.2.utilities 3
expect_json GET representative.2.name "Travel time"
expect_json GET weight_ranges.0.criterion Rent
expect_json TYPE weight_ranges.2.min NUMBER
expect_json TYPE weight_ranges.2.max NUMBER
expect_json TYPE weight_ranges.2.current NUMBER
# The analyses can run on the tableau too.
run 0 explain "$FLAT" --ranking "$KOR_EXAMPLES/flat.r01" --function "$KOR_EXAMPLES/flat.f01" --json --engine tableau
expect_json LENGTH resolutions 0
expect_stdout '"criterion": "Travel time",'$'\n''  *"min": 0\.3313[0-9]*,'
# The threshold given is the one the models are held to, and said so.
run 0 explain "$FLAT" --ranking "$KOR_EXAMPLES/flat.r01" --function "$KOR_EXAMPLES/flat.f01" --threshold 0.05 \
  --only weights
expect_stdout "Compatible models: sum of errors at threshold 0\.050000 \(given\)"
reject_output "Disagreements:" "Extreme ranks"
# The same seed gives the same sample; another seed another one.
run 0 explain "$FLAT" --ranking "$KOR_EXAMPLES/flat.r01" --function "$KOR_EXAMPLES/flat.f01" --only acceptability \
  --samples 500 --seed 7
cp stdout.txt first.txt
run 0 explain "$FLAT" --ranking "$KOR_EXAMPLES/flat.r01" --function "$KOR_EXAMPLES/flat.f01" --only acceptability \
  --samples 500 --seed 7
cmp -s stdout.txt first.txt || fail "the same seed gave another sample"
run 0 explain "$FLAT" --ranking "$KOR_EXAMPLES/flat.r01" --function "$KOR_EXAMPLES/flat.f01" --only acceptability \
  --samples 500 --seed 8
if cmp -s stdout.txt first.txt; then fail "another seed gave the same sample"; fi
