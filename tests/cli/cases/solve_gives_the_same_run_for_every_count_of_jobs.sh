# Sixty flats on four criteria, all ranked: enough for the run's LPs to be
# solved side by side. Every count of jobs prints the same run, byte for byte,
# and a stop at one poll stops it at the same place.
RANDOM=7
{
  echo "alternative,Rent,Floor area,Travel time,Daylight"
  echo "direction,cost,gain,cost,gain"
  echo "breakpoints,4,3,3,5"
  for i in $(seq 60); do echo "Flat $i,$((500 + RANDOM % 900)),$((20 + RANDOM % 90)),$((5 + RANDOM % 50)),$((RANDOM % 10))"; done
} > flats.csv
order="Flat 1"
for i in $(seq 2 60); do
  if [ $((i % 3)) = 0 ]; then order="$order = Flat $i"; else order="$order > Flat $i"; fi
done
run 1 solve flats.csv --order "$order" --json --jobs 1
cp stdout.txt in-turn.json
expect_json LENGTH passes 4
for jobs in 2 4 0; do
  run 1 solve flats.csv --order "$order" --json --jobs "$jobs"
  cmp -s stdout.txt in-turn.json || fail "--jobs $jobs printed another run than --jobs 1"
done
# Stops in the second pass and in the post-optimality LPs.
for poll in 80 240; do
  run 1 solve flats.csv --order "$order" --jobs 1 --stop-after "$poll" --yes
  cp stdout.txt stopped-in-turn.txt
  expect_output 'Pass 2' 'Stop calculation\? \[yes\]' 'Result: not accepted'
  run 1 solve flats.csv --order "$order" --jobs 4 --stop-after "$poll" --yes
  cmp -s stdout.txt stopped-in-turn.txt || fail "a stop at poll $poll side by side ended elsewhere than in turn"
done
# A count below 0 is a usage error.
run 2 solve flats.csv --order "$order" --jobs -1
