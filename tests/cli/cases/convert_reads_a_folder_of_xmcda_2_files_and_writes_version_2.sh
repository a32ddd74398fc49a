# Three XMCDA 2.1.0 files, one element each, convert to a problem; XMCDA 2
# written and read back gives the same problem file byte for byte.
mkdir in
root='<?xml version="1.0"?><xmcda:XMCDA xmlns:xmcda="http://www.decision-deck.org/2009/XMCDA-2.1.0">'
echo "$root<alternatives><alternative id=\"b1\" name=\"North\"/><alternative id=\"b2\" name=\"South\"/></alternatives></xmcda:XMCDA>" > in/alternatives.xml
echo "$root<criteria><criterion id=\"c1\" name=\"Price\"><scale><quantitative><preferenceDirection>min</preferenceDirection></quantitative></scale></criterion></criteria></xmcda:XMCDA>" > in/criteria.xml
echo "$root<performanceTable><alternativePerformances><alternativeID>b1</alternativeID><performance><criterionID>c1</criterionID><value><real>3</real></value></performance></alternativePerformances><alternativePerformances><alternativeID>b2</alternativeID><performance><criterionID>c1</criterionID><value><real>5</real></value></performance></alternativePerformances></performanceTable></xmcda:XMCDA>" > in/performanceTable.xml
run 0 convert in folder.kor
run 0 show folder.kor
expect_stdout 'Price +- +cost' 'North +3' 'South +5'
run 0 show in
expect_stdout '^Problem in' 'South +5'

run 0 convert "$FLAT" two.xml --xmcda-version 2
grep -q 'XMCDA-2.2.1' two.xml || fail "not written as XMCDA 2.2.1"
run 0 convert two.xml back.kor
cmp back.kor "$FLAT" || fail "the XMCDA 2 round trip changed the problem"
run 2 convert "$FLAT" four.xml --xmcda-version 4
