# explain says whether the model at hand is one of the compatible models, and
# a model outside them is not shown as one; a ranking whose indifferences no
# model keeps has no ε (null, with the reason); it names the unranked
# alternatives to rank next; it states the memory of every analysis and
# refuses one that would not fit rather than run out; the sample keeps to the
# time limit; a margin that is not a finite number of at least 0 is refused.

# The example's model is the least-error one at the search's first threshold:
# one of the compatible models. At the threshold 0.3 with no margin it is not.
run 0 explain "$FLAT" --ranking "$KOR_EXAMPLES/flat.r01" --function "$KOR_EXAMPLES/flat.f01" --only weights --json
expect_json GET compatible.current_inside ON
expect_json GET model.accepted ON
expect_json GET analyses.weights.status done
expect_json TYPE analyses.weights.memory_mb NUMBER
run 0 explain "$FLAT" --ranking "$KOR_EXAMPLES/flat.r01" --function "$KOR_EXAMPLES/flat.f01" --only weights \
  --threshold 0.3 --margin 0 --json
expect_json GET compatible.current_inside OFF
run 0 explain "$FLAT" --ranking "$KOR_EXAMPLES/flat.r01" --function "$KOR_EXAMPLES/flat.f01" --only weights \
  --threshold 0.3 --margin 0
expect_stdout "sum of errors 0\.474725: it is not one of them" "current 0\.[0-9]+ \(not a compatible model\)"
reject_output "it is one of them"

# A (100 EUR, 80 m2) is better than B (200 EUR, 40 m2) on both criteria: no
# model makes them equal. No model is accepted, so explain ends with 1, after
# its report: no ε, and the statement to give up.
printf 'alternative,Price,Size\nunit,EUR,m2\ndirection,cost,gain\nA,100,80\nB,200,40\nC,150,60\n' > two.csv
run 1 explain two.csv --order "A = B" --json
expect_json TYPE consistency.epsilon NULL
expect_json GET consistency.reason "no model keeps the indifferences of the ranking at once"
expect_json GET model.accepted OFF
expect_json LENGTH resolutions 1
expect_json GET resolutions.0.0.relation "="
run 1 explain two.csv --order "A = B"
expect_stdout "Consistency: the ranking is inconsistent: no model keeps the indifferences of the ranking at once"
expect_stderr "the model found was not accepted"

# Two flats ranked, the models reproduce them: the three least agreed on of
# the eight others, each with the ranks it can take, the least agreed first.
run 0 explain "$FLAT" --order "$FITS" --suggest 3 --only weights --json
expect_json LENGTH suggestions 3
expect_json TYPE suggestions.0.alternative STRING
expect_json TYPE suggestions.0.best NUMBER
expect_json TYPE suggestions.0.worst NUMBER
expect_json GET sampling.space weights
expect_json GET sampling.chains 4
expect_json TYPE sampling.effective_samples NUMBER
expect_json TYPE sampling.max_rhat NUMBER
reject_output '"alternative": "Park view flat"' '"alternative": "Campus room"' '"rank_acceptability"'
entropies="$(grep -o '"entropy": [0-9.e-]*' stdout.txt | awk '{print $2}')"
[ "$(printf '%s\n' "$entropies" | wc -l)" -eq 3 ] || fail "not three entropies"
printf '%s\n' "$entropies" | sort -g -r -c || fail "the suggestions are not the least agreed first"
awk '{ if ($1 <= 0) exit 1 }' <<< "$entropies" || fail "an alternative the models disagree on has no entropy"
run 0 explain "$FLAT" --order "$FITS" --suggest 2
expect_stdout "Rank next \(the models agree least on their place\):"$'\n'"  [A-Za-z ]+ ranks [0-9]+ to [0-9]+    entropy [0-9.]+ bits" \
  "Sampling: 10000 models over the weights \([0-9]+ dimensions\), 4 chains; effective sample size [0-9]+, largest R-hat 1\.0"

# Five thousand squared pairs do not fit into 400 MB: the analyses of pairs are
# refused with the size they can take, and the rest is reported: the rank
# acceptability too, its counts kept over the ranks each alternative reaches.
# A sanitized build reserves far more address space than such a limit allows:
# there this part cannot run.
if [[ "$(ldd "$KOR_CLI")" != *libasan* ]]; then
  awk 'BEGIN { print "alternative,Price,Size,Light"; srand(7)
               for (i = 1; i <= 5000; i++) printf "a%d,%d,%d,%d\n", i, int(rand() * 1000), int(rand() * 100), int(rand() * 10) }' > many.csv
  code=0
  (ulimit -v 400000; "$KOR_CLI" explain many.csv --order "a1 > a2 > a3" --only preferences,ranks,acceptability,weights --json \
    > stdout.txt 2> stderr.txt) || code=$?
  [ "$code" -eq 1 ] || fail "explain under the memory limit exited with $code"
  expect_stderr "preferences: not run for lack of memory: it needs about [0-9]+ MB, and [0-9]+ MB can be had: it can take about [0-9]+ alternatives"
  expect_stderr "pairwise winning: not counted for lack of memory: it needs about [0-9]+ MB, and [0-9]+ MB can be had: it can take about [0-9]+ alternatives"
  expect_json GET analyses.preferences.status refused
  expect_json GET analyses.ranks.status refused
  expect_json TYPE analyses.preferences.alternatives_that_fit NUMBER
  expect_json GET analyses.acceptability.status done
  expect_json LENGTH rank_acceptability 5000
  expect_json GET analyses.pairwise_winning.status refused
  expect_json TYPE analyses.pairwise_winning.alternatives_that_fit NUMBER
  reject_output '"pairwise_winning": \['
  expect_json GET analyses.weights.status done
  expect_json LENGTH weight_ranges 3
fi

# The sample ends at ten times the time limit, whatever the count asked for.
run 0 explain "$FLAT" --order "$FITS" --only acceptability --samples 10000000 --time-limit 0.05 --json
expect_json GET sampling.timed_out ON

run 2 explain "$FLAT" --order "$FITS" --margin nan
expect_stderr "not a finite number of at least 0"
run 2 explain "$FLAT" --order "$FITS" --margin inf
run 2 explain "$FLAT" --order "$FITS" --discrimination -0.1
run 2 explain "$FLAT" --order "$FITS" --time-limit nan
run 2 explain "$FLAT" --order "$FITS" --suggest 0
