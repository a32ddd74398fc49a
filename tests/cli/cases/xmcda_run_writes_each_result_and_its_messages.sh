# An XMCDA workflow step: the example folder (XMCDA 2, one element per file)
# gives the value functions, the final ranking's utilities and ranks, the
# analyses' results and messages.xml, every result naming the input's ids and
# written in the version of the input unless told otherwise.
# The example's ids renamed, to see that the results refer to the input's own.
mkdir in
for file in "$KOR_EXAMPLES"/xmcda-run/in/*.xml; do
  sed -e 's/id="a\([0-9]*\)"/id="flat\1"/g' -e 's/<alternativeID>a\([0-9]*\)</<alternativeID>flat\1</g' "$file" > "in/$(basename "$file")"
done
run 0 xmcda-run --input in --output out explain
for file in messages valueFunctions utilities ranks weightRanges necessaryPreferences possiblePreferences; do
  [ -s "out/$file.xml" ] || fail "no out/$file.xml"
done
whole out/messages.xml
[[ $text =~ status:\ ok ]] || fail "the status is not ok"
for file in out/*.xml; do
  grep -q 'xmlns:xmcda="http://www.decision-deck.org/2012/XMCDA-2.2.1"' "$file" || fail "$file is not XMCDA 2 as its input"
done
run 0 xmcda-run --input in --output three --xmcda-version 3
whole three/messages.xml
[[ $text =~ \<status\>ok\</status\> ]] || fail "the status is not ok in XMCDA 3"
grep -q 'XMCDA-3.1.1' three/valueFunctions.xml || fail "--xmcda-version 3 is not obeyed"
# The final ranks, "id rank" per line: every flat once, and the model keeps the
# reference ranking flat3 > flat7 = flat10 > flat8 > flat4.
tr -d ' \n' < out/ranks.xml | grep -oE '<alternativeID>[^<]*</alternativeID>(<values>)?<value><integer>[0-9]*' |
  sed 's/<alternativeID>\([^<]*\)<.*<integer>/\1 /' > ranks.txt
[ "$(cut -d' ' -f1 ranks.txt | sort | tr '\n' ' ')" = "flat1 flat10 flat2 flat3 flat4 flat5 flat6 flat7 flat8 flat9 " ] ||
  fail "the ranks do not name each flat once by its id: $(cat ranks.txt)"
rank() { awk -v id="$1" '$1 == id { print $2 }' ranks.txt; }
[ "$(rank flat3)" -lt "$(rank flat7)" ] && [ "$(rank flat7)" -eq "$(rank flat10)" ] && [ "$(rank flat10)" -lt "$(rank flat8)" ] &&
  [ "$(rank flat8)" -lt "$(rank flat4)" ] || fail "the final ranks break the reference ranking: $(cat ranks.txt)"
# The results read back as XMCDA: the value functions with the problem make it solved.
cp -r in solved
cp out/valueFunctions.xml solved/
run 0 show solved
expect_stdout 'Rent +EUR/month +cost 4 breakpoints +in use'

# Data that are refused still end with 0: the status and the message say why.
mkdir unranked
cp "$KOR_EXAMPLES/xmcda-run/in/alternatives.xml" "$KOR_EXAMPLES/xmcda-run/in/criteria.xml" \
   "$KOR_EXAMPLES/xmcda-run/in/performanceTable.xml" unranked/
run 0 xmcda-run --input unranked --output refused
whole refused/messages.xml
[[ $text =~ status:\ error ]] || fail "the status is not error"
reason='<errorMessage>[^<]*<text>Error!: The files hold no reference ranking'
[[ $text =~ $reason ]] || fail "no reason given"
run 0 xmcda-run --input nowhere --output missing
whole missing/messages.xml
error='<status>error</status>'
[[ $text =~ $error && $text =~ nowhere ]] || fail "a missing input is not named"
# Usage errors of the command line itself are not data.
run 2 xmcda-run --input unranked --output x sort
