# The example's ranking file with its function: three statements, each of which alone may go.
run 0 explain "$FLAT" --ranking "$KOR_EXAMPLES/flat.r01" --function "$KOR_EXAMPLES/flat.f01" --json
expect_stderr "Function and user's ranking loaded"
expect_stdout '"current": 0\.33406588'$'\n'
expect_json LENGTH disagreements 0
expect_json LENGTH resolutions 3
expect_json LENGTH resolutions.0 1
# Sets of one size come in no particular order.
expect_stdout '"first": "Park view flat",'$'\n''  *"second": "Garden flat",'$'\n''  *"relation": ">"' \
  '"first": "Garden flat",'$'\n''  *"second": "Hillside flat",'$'\n''  *"relation": "="' \
  '"first": "Hillside flat",'$'\n''  *"second": "Campus room",'$'\n''  *"relation": ">"'
expect_json GET weight_ranges.0.criterion Rent
expect_json TYPE weight_ranges.2.min NUMBER
expect_json TYPE weight_ranges.2.max NUMBER
expect_json TYPE weight_ranges.2.current NUMBER
# The analyses can run on the tableau too.
run 0 explain "$FLAT" --ranking "$KOR_EXAMPLES/flat.r01" --function "$KOR_EXAMPLES/flat.f01" --json --engine tableau
expect_json LENGTH resolutions 3
expect_stdout '"criterion": "Travel time",'$'\n''  *"min": 0\.3313989'
