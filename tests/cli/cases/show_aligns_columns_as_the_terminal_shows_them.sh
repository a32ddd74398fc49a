# Columns line up by the width the terminal gives each letter, not by bytes:
# every value of the alternatives starts in the same column.
printf 'alternative,Price,Area\nunit,\xe2\x82\xac,m\xc2\xb2\ndirection,cost,gain\nPlain,1,2\n"Caf\xc3\xa9 Stra\xc3\x9fe, Z\xc3\xbcrich",3,4\n\xe6\x9d\xb1\xe4\xba\xac,5,6\n' > names.csv
run 0 show names.csv
export LC_ALL=C.UTF-8
columns=()
while IFS= read -r line; do
  case "$line" in
    "  Plain"* | "  Caf"* | $'  \xe6\x9d\xb1'*)
      prefix="${line%%[0-9].*}"
      width=${#prefix}
      # A wide letter takes two columns.
      [[ $line == $'  \xe6\x9d\xb1'* ]] && width=$((width + 2))
      columns+=("$width");;
  esac
done < stdout.txt
[ "${#columns[@]}" -eq 3 ] || fail "three alternatives listed"
[ "${columns[0]}" = "${columns[1]}" ] && [ "${columns[1]}" = "${columns[2]}" ] || fail "values start in columns ${columns[*]}"
# The units too: the criteria's directions line up.
expect_stdout 'Price +€ +cost' 'Area +m² +gain'
units=$(grep -c '^   [12]\. .\{24\} .\{10\} \(cost\|gain\)' stdout.txt)
[ "$units" = 2 ] || fail "the directions do not line up"
