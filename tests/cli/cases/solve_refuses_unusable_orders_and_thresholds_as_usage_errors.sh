# A reference ranking or a threshold the solve cannot use is a usage error,
# refused before anything is solved, with what is wrong on standard error.
# order | further options | what standard error says
while IFS='|' read -r order options message; do
  # shellcheck disable=SC2086  # the options are words
  run 2 solve "$FLAT" --order "$order" $options
  expect_stderr "$message"
  reject_output 'Pass 1'
done <<'CASES'
Park view flat > = Campus room||an empty name in "Park view flat > = Campus room"
Park view flat = Campus room > park view flat||"park view flat" is ranked twice
Park view flat||the reference ranking needs at least two alternatives
Park view flat > Nowhere flat||no alternative is named "Nowhere flat"
Park view flat > Campus room|--threshold 0|the threshold must lie in \(0, 1\]
Park view flat > Campus room|--threshold -0|the threshold must lie in \(0, 1\]
Park view flat > Campus room|--threshold 1.0000001|the threshold must lie in \(0, 1\]
Park view flat > Campus room|--threshold nan|the threshold must lie in \(0, 1\]
Park view flat > Campus room|--threshold 0.1 --intensities 1,0|--threshold excludes --intensities
CASES

# The ends of (0, 1] are thresholds: 1 itself, and the least float above 0,
# below the tie of utilities, so that no model separates the classes.
run 0 solve "$FLAT" --order "$FITS" --threshold 1
expect_stdout '^Pass 1 +threshold 1\.000 +Kendall 1\.000' 'Result: accepted'
run 1 solve "$FLAT" --order "$FITS" --threshold 1e-45
expect_stdout '^Pass 1 +threshold 0\.000 ' 'No function found\.\.\.'
