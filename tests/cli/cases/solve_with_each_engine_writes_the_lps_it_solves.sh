# Each engine solves the refused ranking's seven LPs; the run writes each of
# them in CPLEX LP format, and its JSON names the engine of every row.
for engine in tableau library auto; do
  rm -rf lps && mkdir lps
  run 1 solve "$FLAT" --order "$REFUSED" --engine "$engine" --write-lp lps --json
  [ "$(ls lps | tr '\n' ' ')" = "pass1.lp pass2.lp pass3.lp pass4.lp postopt1.lp postopt2.lp postopt3.lp " ] ||
    fail "--write-lp wrote: $(ls lps | tr '\n' ' ')"
  grep -q '^Minimize$' lps/pass1.lp && grep -q '^Subject To$' lps/postopt3.lp && grep -q '^End$' lps/postopt3.lp ||
    fail "not an LP file"
  expect_json GET outcome rejected
  expect_json LENGTH postopt 3
  if [ "$engine" = auto ]; then
    expect_json GET passes.0.engine tableau
  else
    expect_json GET passes.0.engine "$engine"
    expect_json GET postopt.2.engine "$engine"
    expect_json GET engines.0 "$engine"
    expect_json LENGTH engines 1
  fi
  expect_json TYPE postopt.2.lp_objective NUMBER
done
# The four passes share their matrix and differ in the threshold of the preference rows.
diff <(sed 's/ = [^ ]*$//' lps/pass1.lp) <(sed 's/ = [^ ]*$//' lps/pass4.lp) > /dev/null || fail "the passes' matrices differ"
if cmp -s lps/pass1.lp lps/pass4.lp; then fail "the passes' thresholds are alike"; fi
