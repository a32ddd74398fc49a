# One value per class, from the best, each within (0, 1] and below the one before: anything else is a usage error.
while IFS='|' read -r values message; do
  run 2 solve "$FLAT" --order "$FITS" --intensities "$values"
  expect_stderr "$message"
  reject_output 'Pass 1'
done <<'CASES'
1,0.5,0|3 values for 2 classes of the ranking
0.2,0.9|0\.9 \(class 2\) is not below 0\.2 of the class before
5,-3|5 \(class 1\) does not lie within \(0, 1\]
0.5,0.5|0\.5 \(class 2\) is not below 0\.5
CASES
