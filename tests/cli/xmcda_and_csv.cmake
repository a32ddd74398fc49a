# korplus-cli exchanging problems, rankings and models as XMCDA and CSV.

kor_file_cli_test(convert_flat_through_xmcda_and_csv_byte_for_byte
  "\"$KOR_CLI\" convert \"$KOR_EXAMPLES/flat.kor\" flat.xml; \"$KOR_CLI\" convert flat.xml from_xml.kor;
   cmp \"$KOR_EXAMPLES/flat.kor\" from_xml.kor;
   \"$KOR_CLI\" convert \"$KOR_EXAMPLES/flat.kor\" flat.csv; \"$KOR_CLI\" convert flat.csv from_csv.kor;
   cmp \"$KOR_EXAMPLES/flat.kor\" from_csv.kor; \"$KOR_CLI\" convert flat.csv flat_again.xml; cmp flat.xml flat_again.xml")
kor_file_cli_test(convert_reads_the_examples_of_each_format
  "\"$KOR_CLI\" convert \"$KOR_EXAMPLES/flat.xml\" a.kor; \"$KOR_CLI\" convert \"$KOR_EXAMPLES/flat.csv\" b.kor;
   cmp a.kor b.kor; \"$KOR_CLI\" convert \"$KOR_EXAMPLES/apartments.xml\" apartments.csv;
   grep -qx 'direction,cost,gain,cost,gain' <(tr -d '\\r' < apartments.csv)")
kor_file_cli_test(solve_and_rank_the_hand_written_xmcda_problem
  "\"$KOR_CLI\" solve \"$KOR_EXAMPLES/apartments.xml\" --yes --save-xmcda model.xml --final-ranking-csv final.csv > solve.out;
   grep -qx 'Result: accepted' solve.out;
   printf 'rank,name,utility,reference class\\r\\n1,Canal house,1,1\\r\\n' | cmp -n 45 - final.csv;
   \"$KOR_CLI\" rank model.xml > rank.out; sed -n '/^Final ranking:/,$p' solve.out | cmp - rank.out")
kor_file_cli_test(solve_takes_its_ranking_from_an_xmcda_ranks_file
  "\"$KOR_CLI\" solve \"$KOR_EXAMPLES/flat.kor\" --order '${KOR_FLAT_ORDER}' --yes --save-xmcda ranked.xml > by_order.out;
   \"$KOR_CLI\" solve \"$KOR_EXAMPLES/flat.kor\" --ranking ranked.xml --yes > by_file.out; cmp by_order.out by_file.out;
   \"$KOR_CLI\" rank \"$KOR_EXAMPLES/flat.kor\" --function \"$KOR_EXAMPLES/flat.f01\" --save-xmcda f01.xml --final-ranking-csv f01.csv > f01.out;
   \"$KOR_CLI\" rank f01.xml > f01_xml.out; cmp f01.out f01_xml.out")
kor_file_cli_test(convert_refuses_bad_xml_with_its_line
  "printf '<xmcda:XMCDA xmlns:xmcda=\"http://www.decision-deck.org/2019/XMCDA-3.1.1\">\\n<criteria>\\n</xmcda:XMCDA>\\n' > bad.xml;
   set +e; \"$KOR_CLI\" convert bad.xml bad.kor 2> bad.err; rc=$?; set -e; test $rc -eq 1; test ! -e bad.kor;
   grep -qx 'Error!: bad.xml, line 3: not well-formed XML (Start-end tags mismatch)' bad.err")
kor_file_cli_test(convert_refuses_ragged_csv_rows_and_a_pc_output
  "printf 'name,Price,Speed\\nA,1,2\\nB,3\\n' > ragged.csv;
   set +e; \"$KOR_CLI\" convert ragged.csv ragged.kor 2> ragged.err; rc=$?; set -e; test $rc -eq 1; test ! -e ragged.kor;
   grep -qx 'Error!: ragged.csv, line 3: 2 cells, but the first row has 3' ragged.err;
   set +e; \"$KOR_CLI\" convert \"$KOR_EXAMPLES/flat.kor\" out.pc 2> pc.err; rc=$?; set -e; test $rc -eq 1; test ! -e out.pc")
