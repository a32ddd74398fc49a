run 0 convert "$FLAT" flat.xml
run 0 convert flat.xml from_xml.kor
cmp "$FLAT" from_xml.kor
run 0 convert "$FLAT" flat.csv
run 0 convert flat.csv from_csv.kor
cmp "$FLAT" from_csv.kor
run 0 convert flat.csv flat_again.xml
cmp flat.xml flat_again.xml
