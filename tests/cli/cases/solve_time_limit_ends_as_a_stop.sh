# A time limit that has passed at the solver's first poll stops the solve there, as a stop.
run 1 solve "$FLAT" --order "$OFFERED" --time-limit 0.000001
expect_output 'the time limit of 1e-06 s was reached: the solve stopped' 'Result: not accepted'
reject_output 'Do you accept' 'No function found' 'Pass 2'
run 1 solve "$FLAT" --order "$OFFERED" --time-limit 0.000001 --json
expect_output '"outcome": *"stopped"'
# One that is not reached leaves the solve as it was.
run 0 solve "$FLAT" --order "$OFFERED" --time-limit 600 --yes
expect_output 'Do you accept' 'Result: accepted'
reject_output 'time limit' 'Stop calculation'
run 2 solve "$FLAT" --order "$OFFERED" --time-limit 0
