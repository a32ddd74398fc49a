# Reproduced exactly: nothing broken, nothing to give up, and with no margin the
# ranking holds in every fitting model, the indifference both ways.
run 0 explain "$FLAT" --order "Hillside flat = Campus room > Harbour flat" --margin 0 --json
expect_json LENGTH disagreements 0
expect_json LENGTH resolutions 0
expect_json LENGTH weight_ranges 6
expect_json GET weight_ranges.5.criterion Daylight
expect_json LENGTH average_model 6
expect_json LENGTH average_model.0.utilities 4
pair() { printf '\\[\n *"%s",\n *"%s"\n *\\]' "$1" "$2"; }
expect_stdout "$(pair "Hillside flat" "Campus room")" "$(pair "Campus room" "Hillside flat")" \
  "$(pair "Campus room" "Harbour flat")"
reject_output "$(pair "Harbour flat" "Campus room")"
