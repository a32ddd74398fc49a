# What korplus-cli prints: JSON alone with --json, units, unreadable files,
# output that cannot be written, and --order names.

set(KOR_FLAT_FITS "Park view flat > Campus room")

# Messages travel in the JSON, even those of a refused order and of a failed save.
kor_file_cli_test(solve_json_keeps_every_message_in_the_json
  "\"$KOR_CLI\" solve \"$KOR_EXAMPLES/flat.kor\" --order '${KOR_FLAT_FITS}' --json --save-ranking nowhere/x.r01 > saved.json 2> saved.err || true;
   test ! -s saved.err; grep -q '\"text\": \"Error opening file\"' saved.json;
   set +e; \"$KOR_CLI\" solve \"$KOR_EXAMPLES/flat.kor\" --order 'Park view flat > Nowhere' --json > refused.json 2> refused.err;
   rc=$?; set -e; test $rc -eq 2; test ! -s refused.err;
   grep -q '\"caption\": \"korplus-cli solve\"' refused.json; grep -q 'no alternative is named' refused.json;
   set +e; \"$KOR_CLI\" rank \"$KOR_EXAMPLES/flat.kor\" --function nowhere.f01 --json > rank.json 2> rank.err;
   rc=$?; set -e; test $rc -eq 1; test ! -s rank.err; grep -q '\"text\": \"Unable to open a file\"' rank.json")

# A PC problem: names keep their 16-character fields when short, PRICE has no unit.
set(KOR_ORDER_PC [[P\nPRICE SPEED NB.MOR.LINEAIRES\n-2 1\nMAX 1 1 MIN 0 0\na               100 3\nA               150 5\nx>y             120 4\nab              130 1\nAB              140 2\nCar B           110 6\n]])

kor_file_cli_test(solve_prints_a_criterion_without_unit_by_its_kind
  "printf '${KOR_ORDER_PC}' > units.pc; \"$KOR_CLI\" convert units.pc units.kor;
   \"$KOR_CLI\" solve units.kor --order 'a > Car B' --yes > units.out 2>&1 || true;
   grep -qx '  PRICE \\[cost\\]' units.out; grep -qx '  SPEED \\[gain\\]' units.out")

# order | exit code (2: refused) | what standard error shows
kor_file_cli_test(order_names_match_without_trailing_blanks_and_by_case_when_unambiguous
  "printf '${KOR_ORDER_PC}' > order.pc; \"$KOR_CLI\" convert order.pc order.kor;
   while IFS='|' read -r order code message; do
     set +e; \"$KOR_CLI\" solve order.kor --order \"$order\" --yes > order.out 2> order.err; rc=$?; set -e;
     if [ \"$code\" = 2 ]; then test $rc -eq 2 || { echo \"$order gave $rc\"; exit 1; };
       grep -q -- \"$message\" order.err || { echo \"$order:\"; cat order.err; exit 1; };
     else test $rc -ne 2 || { echo \"$order:\"; cat order.err; exit 1; }; fi
   done <<'CASES'
a > A|0|
A   > a|0|
CAR B > a|0|
\"x>y\" > Car B|0|
\"a\" = \"A\" > \"Car B  \"|0|
Ab > a|2|names more than one alternative
x>y > a|2|no alternative is named
\"x>y|2|a quote that is not closed
\"a\"b > A|2|text after a quoted name
CASES")

kor_file_cli_test(show_names_the_file_and_the_kind_it_could_not_read
  "printf 'KORranking' > cut.r01;
   set +e; \"$KOR_CLI\" show nowhere.kor 2> missing.err; rc1=$?; \"$KOR_CLI\" show cut.r01 2> cut.err; rc2=$?;
   \"$KOR_CLI\" show . 2> folder.err; rc3=$?; set -e;
   test $rc1 -eq 1; test $rc2 -eq 1; test $rc3 -eq 1;
   grep -qx 'korplus-cli show: nowhere.kor cannot be read as a problem file' missing.err;
   grep -qx 'korplus-cli show: cut.r01 cannot be read as a problem file' cut.err;
   grep -qx '. is a folder, not a file.' folder.err")

kor_file_cli_test(output_that_cannot_be_written_is_a_failure
  "test -e /dev/full || exit 0;
   full() { set +e; \"$@\" > /dev/full 2> full.err; rc=$?; set -e; test $rc -eq 1 && grep -q 'the output could not be written' full.err || { echo \"$* gave $rc\"; cat full.err; exit 1; }; };
   full \"$KOR_CLI\" show \"$KOR_EXAMPLES/flat.kor\";
   full \"$KOR_CLI\" rank \"$KOR_EXAMPLES/flat.kor\" --function \"$KOR_EXAMPLES/flat.f01\";
   full \"$KOR_CLI\" solve \"$KOR_EXAMPLES/flat.kor\" --order '${KOR_FLAT_FITS}' --json")

kor_file_cli_test(floats_print_as_their_shortest_decimal
  "\"$KOR_CLI\" show \"$KOR_EXAMPLES/flat.f01\" > function.out;
   ! grep -E '[0-9]\\.[0-9]{8,}' function.out; grep -q 'u = 0' function.out")

# 12000 ranked alternatives need an LP of about 4.6 GB: under a 1 GB limit it cannot be had, and says so.
# (A sanitized build reserves far more address space than any such limit allows, so it skips this case.)
kor_file_cli_test(a_solve_without_memory_for_its_lp_says_so
  "if ldd \"$KOR_CLI\" | grep -q libasan; then echo 'skipped: a sanitized build cannot run under a memory limit'; exit 0; fi;
   awk 'BEGIN{print \"P\"; print \"PRICE SPEED NB.MOR.LINEAIRES\"; print \"1 1\"; print \"MAX 1 1 MIN 0 0\";
     for (i = 0; i < 12000; i++) printf \"a%-15d%d %d\\n\", i, i, 12000 - i}' > big.pc;
   \"$KOR_CLI\" convert big.pc big.kor;
   order=$(awk 'BEGIN{for (i = 0; i < 12000; i++) printf \"%sa%d\", (i ? \" > \" : \"\"), i}');
   set +e; (ulimit -v 1000000; \"$KOR_CLI\" solve big.kor --order \"$order\" > big.out 2>&1); rc=$?; set -e;
   test $rc -eq 1; grep -q 'Not enough memory for data' big.out")
