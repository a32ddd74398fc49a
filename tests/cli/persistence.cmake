# korplus-cli on the PC import, ranking, function and final-ranking files.

# A PC file of two cars on three criteria, and the problem file its data make (PRICE: a cost of three
# pieces, four breakpoints).
set(KOR_PC_EXAMPLE [[PROBLEM1\nPRICE COMFORT SPEED NB.MOR.LINEAIRES\n-3 2 4\nMAX 300 10 200\nMIN 100 0 120\nCar A           210 7 180\nCar B           175 5 150\n]])
set(KOR_PC_EXAMPLE_KOR [[\x07KOR*1.0\x00\x05CrTab\x00\x03\x00\x05PRICE\x00\x00\x04\x00\x07COMFORT\x00\x00\x03\x01\x05SPEED\x00\x00\x05\x01\x05AlTab\x00\x02\x00\x05Car A\x00\x03\x00\x00\x00\x52\x43\x00\x00\xe0\x40\x00\x00\x34\x43\x05Car B\x00\x03\x00\x00\x00\x2f\x43\x00\x00\xa0\x40\x00\x00\x16\x43\x02Ok\x00]])
# A function file for that problem: PRICE (cost, 2 breakpoints: 210 -> 0, 175 -> 0.75) and the
# ranking "car b" before "Car A" (names in another letter case than the problem's).
set(KOR_PC_RANKING_PART [[\x0aKORranking\x00\x02\x00\x00\x00\x05car b\x00\x00\x00\x05Car A\x00\x01\x00]])
set(KOR_PC_FUNCTION [[\x0bKORfunction\x00\x01\x00\x05price\x00\x02\x00\x00\x00\x00\x00\x02\x00\x00\x00\x00\x00\x2f\x43\x00\x00\x52\x43\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x52\x43\x00\x00\x00\x00\x00\x00\x2f\x43\x00\x00\x40\x3f]])

kor_file_cli_test(convert_imports_the_pc_example
  "printf '${KOR_PC_EXAMPLE}' > cars.pc; printf '${KOR_PC_EXAMPLE_KOR}' > cars_expected.kor;
   rm -f cars_out.kor; \"$KOR_CLI\" convert cars.pc cars_out.kor 2> cars.err; cmp cars_expected.kor cars_out.kor;
   test ! -s cars.err")
kor_file_cli_test(convert_reports_an_unreadable_pc_file
  "printf 'P\\nA B C\\n1 2 3\\n' > broken.pc; rm -f broken_out.kor;
   set +e; \"$KOR_CLI\" convert broken.pc broken_out.kor 2> broken.err; rc=$?; set -e;
   test $rc -eq 1; grep -qx \"Information: Can't read the file\" broken.err; test ! -e broken_out.kor")
kor_cli_test(convert_reports_a_missing_pc_file EXIT 1 STDERR "^Error!: Unable to open the file $"
  ARGS convert nowhere.pc nowhere.kor)

kor_file_cli_test(rank_prints_the_final_ranking_of_a_function_file
  "printf '${KOR_PC_EXAMPLE}' > rcars.pc; \"$KOR_CLI\" convert rcars.pc rcars.kor;
   printf '${KOR_PC_FUNCTION}${KOR_PC_RANKING_PART}' > rcars.f01;
   \"$KOR_CLI\" rank rcars.kor --function rcars.f01 > rank.out 2> rank.err;
   printf 'Final ranking:\\nr.  1. U=0.750    Car B\\nr.  2. U=0.000    Car A\\n' | cmp - rank.out;
   grep -qx \"Information: Function and user's ranking loaded.\" rank.err")
kor_file_cli_test(rank_prints_json_and_exports_text
  "printf '${KOR_PC_EXAMPLE}' > jcars.pc; \"$KOR_CLI\" convert jcars.pc jcars.kor;
   printf '${KOR_PC_FUNCTION}${KOR_PC_RANKING_PART}' > jcars.f01; rm -f jcars.t01;
   \"$KOR_CLI\" rank jcars.kor --function jcars.f01 --json --final-ranking jcars.t01 > rank.json 2> rank.err;
   test ! -s rank.err; tr -d ' \\n' < rank.json > rank.flat;
   grep -q '^{\"messages\":\\[{\"caption\":\"Information\",\"text\":\"Functionanduser.srankingloaded.\",\"answer\":null}\\],' rank.flat;
   sed 's/^.*\"ranking\"/\"ranking\"/' rank.flat > ranking.flat;
   printf '\"ranking\":[{\"rank\":1,\"name\":\"CarB\",\"utility\":0.75,\"reference\":true},{\"rank\":2,\"name\":\"CarA\",\"utility\":0.0,\"reference\":true}]}' | cmp - ranking.flat;
   printf 'The final ranking [KOR+]\\r\\nr.  1. U=0.750    Car B\\r\\nr.  2. U=0.000    Car A\\r\\n' | cmp - jcars.t01")
kor_file_cli_test(rank_refuses_a_function_of_other_criteria
  "printf '${KOR_PC_EXAMPLE}' > ocars.pc; \"$KOR_CLI\" convert ocars.pc ocars.kor;
   printf '${KOR_PC_FUNCTION}${KOR_PC_RANKING_PART}' | sed 's/price/weigh/' > other.f01;
   set +e; \"$KOR_CLI\" rank ocars.kor --function other.f01 > other.out 2> other.err; rc=$?; set -e;
   test $rc -eq 1; grep -qx 'Error!: Different criteria!' other.err; test ! -s other.out")

kor_file_cli_test(show_recognises_ranking_function_and_final_ranking_files
  "printf '${KOR_PC_RANKING_PART}' > show.r01; printf '${KOR_PC_FUNCTION}${KOR_PC_RANKING_PART}' > show.f01;
   printf '\\x0fKORfinalranking\\x00\\x01\\x00\\x13    1. U=0.500    X\\x00' > show.z01;
   \"$KOR_CLI\" show show.r01 > r.out; grep -q '^Ranking file' r.out; grep -Eq 'class +2 +Car A' r.out;
   \"$KOR_CLI\" show show.f01 > f.out; grep -q '^Function file' f.out; grep -Eq 'price +cost 2 breakpoints' f.out;
   grep -Eq '175 +u = 0.75' f.out;
   \"$KOR_CLI\" show show.z01 > z.out; grep -qx '    1. U=0.500    X' z.out")
kor_file_cli_test(show_refuses_a_cut_function_file
  "printf '${KOR_PC_FUNCTION}${KOR_PC_RANKING_PART}' > whole.f01; size=$(stat -c %s whole.f01);
   for n in $(seq 1 $((size - 1))); do head -c $n whole.f01 > cut.f01;
     set +e; \"$KOR_CLI\" show cut.f01 > /dev/null 2>&1; rc=$?; set -e;
     test $rc -eq 1 || { echo \"length $n gave $rc\"; exit 1; }; done")

# solve and rank agree on the final ranking of a saved model, and the saved files give the run back.
set(KOR_FLAT_ORDER "Park view flat > Garden flat = Hillside flat > Campus room > Station apartment")
kor_file_cli_test(solve_saves_a_function_that_rank_lists_the_same
  "rm -f flat.f01; \"$KOR_CLI\" solve \"$KOR_EXAMPLES/flat.kor\" --order '${KOR_FLAT_ORDER}' --yes --save-function flat.f01 > solve.out;
   sed -n '/^Final ranking:/,$p' solve.out > solve.ranking; test $(wc -l < solve.ranking) -eq 11;
   \"$KOR_CLI\" rank \"$KOR_EXAMPLES/flat.kor\" --function flat.f01 > rank.out 2>/dev/null; cmp solve.ranking rank.out;
   \"$KOR_CLI\" solve \"$KOR_EXAMPLES/flat.kor\" --order '${KOR_FLAT_ORDER}' --yes --json > solve.json;
   \"$KOR_CLI\" rank \"$KOR_EXAMPLES/flat.kor\" --function flat.f01 --json > rank.json 2>/dev/null;
   sed -n '/\"ranking\": \\[/,/^  \\]/p' solve.json > solve.json.ranking; test -s solve.json.ranking;
   sed -n '/\"ranking\": \\[/,/^  \\]/p' rank.json | cmp - solve.json.ranking")
kor_file_cli_test(solve_runs_again_from_its_saved_ranking
  "rm -f flat.r01 flat_scaled.r01;
   \"$KOR_CLI\" solve \"$KOR_EXAMPLES/flat.kor\" --order '${KOR_FLAT_ORDER}' --yes --save-ranking flat.r01 > first.out;
   \"$KOR_CLI\" solve \"$KOR_EXAMPLES/flat.kor\" --ranking flat.r01 --yes > again.out; cmp first.out again.out;
   \"$KOR_CLI\" solve \"$KOR_EXAMPLES/flat.kor\" --order '${KOR_FLAT_ORDER}' --intensities 1,0.7,0.7,0.4,0.1 --yes --save-ranking flat_scaled.r01 > scaled.out;
   \"$KOR_CLI\" solve \"$KOR_EXAMPLES/flat.kor\" --ranking flat_scaled.r01 --intensities ranking --yes > scaled_again.out;
   cmp scaled.out scaled_again.out; grep -q 'threshold ---------' scaled_again.out;
   set +e; \"$KOR_CLI\" solve \"$KOR_EXAMPLES/flat.kor\" --ranking flat.r01 --intensities ranking 2> none.err; rc=$?; set -e;
   test $rc -eq 2; grep -q 'holds no preference intensities' none.err")
kor_file_cli_test(solve_writes_the_final_ranking_files
  "rm -f flat.t01 flat.z01;
   \"$KOR_CLI\" solve \"$KOR_EXAMPLES/flat.kor\" --order '${KOR_FLAT_ORDER}' --yes --final-ranking flat.t01 --final-ranking-file flat.z01 > solve.out;
   sed -n '/^Final ranking:/,$p' solve.out | tail -n +2 > lines;
   { printf 'The final ranking [KOR+]\\n'; cat lines; } | sed 's/$/\\r/' | cmp - flat.t01;
   \"$KOR_CLI\" show flat.z01 | tail -n +2 | cmp - lines")
kor_file_cli_test(solve_reports_an_unusable_ranking_file
  "printf '\\x0aKORranking\\x00\\x02\\x00\\x00\\x00\\x05Nohow\\x00\\x00\\x00\\x05Other\\x00\\x01\\x00' > strange.r01;
   set +e; \"$KOR_CLI\" solve \"$KOR_EXAMPLES/flat.kor\" --ranking strange.r01 > strange.out 2> strange.err; rc=$?;
   \"$KOR_CLI\" solve \"$KOR_EXAMPLES/flat.kor\" --ranking absent.r01 2> absent.err; rc2=$?; set -e;
   test $rc -eq 1; grep -qx 'Error!: Different alternatives!' strange.err; test ! -s strange.out;
   test $rc2 -eq 1; grep -qx 'Error!: Unable to open a file' absent.err")
kor_file_cli_test(solve_writes_no_model_when_none_is_accepted
  "rm -f refused.f01; set +e;
   \"$KOR_CLI\" solve \"$KOR_EXAMPLES/flat.kor\" --order 'Station apartment > Campus room > Suburb house > Harbour flat = Riverside studio' --threshold 1 --save-function refused.f01 > refused.out 2> refused.err; rc=$?; set -e;
   test $rc -eq 1; test ! -e refused.f01; grep -q 'no accepted model' refused.err")

# The bundled examples open as they are.
kor_file_cli_test(examples_open
  "\"$KOR_CLI\" show \"$KOR_EXAMPLES/flat.r01\" | grep -Eq 'class +4 +Station apartment';
   \"$KOR_CLI\" rank \"$KOR_EXAMPLES/flat.kor\" --function \"$KOR_EXAMPLES/flat.f01\" 2>/dev/null | grep -Eq '^r\\.  3\\. U=0\\.875    Park view flat$';
   rm -f cars_example.kor; \"$KOR_CLI\" convert \"$KOR_EXAMPLES/cars.pc\" cars_example.kor; \"$KOR_CLI\" show cars_example.kor | grep -q 'Car B'")
