# korplus-cli explain on the example problem.
set(flat examples/flat.kor)
# No model reaches the acceptance bound: the best one found breaks eight pairs.
set(broken "Old Town loft > Garden flat > Riverside studio > Harbour flat > Suburb house > Campus room > Station apartment > Park view flat > Market square flat > Hillside flat")

function(explain_case name)
  cmake_parse_arguments(PARSE_ARGV 1 case "" "EXIT" "ARGS;MATCH;REJECT;JSON;JSON_LENGTH;JSON_TYPE")
  foreach(list ARGS MATCH REJECT JSON JSON_LENGTH JSON_TYPE)
    list(JOIN case_${list} "|" joined_${list})
  endforeach()
  add_test(NAME cli_explain_${name}
           COMMAND ${CMAKE_COMMAND} -DCLI=$<TARGET_FILE:korplus-cli> -DSOURCE_DIR=${CMAKE_SOURCE_DIR}
                   "-DARGS=explain|${joined_ARGS}" -DEXIT=${case_EXIT} "-DMATCH=${joined_MATCH}"
                   "-DREJECT=${joined_REJECT}" "-DJSON=${joined_JSON}" "-DJSON_LENGTH=${joined_JSON_LENGTH}"
                   "-DJSON_TYPE=${joined_JSON_TYPE}" -P ${CMAKE_CURRENT_SOURCE_DIR}/check_run.cmake)
endfunction()

# Reproduced exactly: nothing broken, nothing to give up, and with no margin the
# ranking holds in every fitting model, the indifference both ways.
explain_case(consistent EXIT 0 ARGS ${flat} --order "Hillside flat = Campus room > Harbour flat" --margin 0 --json
             JSON "weight_ranges.5.criterion=Daylight"
             JSON_LENGTH "disagreements=0" "resolutions=0" "weight_ranges=6" "average_model=6"
                         "average_model.0.utilities=4"
             MATCH "\\[\n *\"Hillside flat\",\n *\"Campus room\"\n *\\]" "\\[\n *\"Campus room\",\n *\"Hillside flat\"\n *\\]"
                   "\\[\n *\"Campus room\",\n *\"Harbour flat\"\n *\\]"
             REJECT "\\[\n *\"Harbour flat\",\n *\"Campus room\"\n *\\]")
# The ranking file of the example with its function: three statements, each of which alone may go.
explain_case(function_file EXIT 0 ARGS ${flat} --ranking examples/flat.r01 --function examples/flat.f01 --json
             JSON "resolutions.0.0.first=Park view flat" "resolutions.0.0.second=Garden flat"
                  "resolutions.0.0.relation=>" "resolutions.1.0.relation=="
                  "weight_ranges.0.criterion=Rent"
             JSON_TYPE "weight_ranges.2.min=NUMBER" "weight_ranges.2.max=NUMBER" "weight_ranges.2.current=NUMBER"
             JSON_LENGTH "resolutions=3" "resolutions.0=1" "disagreements=0"
             MATCH "\"current\": 0\\.334065884" "Function and user's ranking loaded")
explain_case(broken EXIT 0 ARGS ${flat} --order ${broken}
             MATCH "Information: No function found!" "Disagreements: 8\n  Garden flat > Riverside studio    U 0\\.461 and 0\\.498    gap 0\\.038\n"
                   "Resolutions: 5\n  1\\. drop " "Weight ranges \\(sum of errors at most [0-9.]+: optimum [0-9.]+, margin 0\\.001000\\)"
                   "Necessary preference" "Possible preference")
explain_case(broken_json EXIT 0 ARGS ${flat} --order ${broken} --json
             JSON "disagreements.0.first=Garden flat" "disagreements.0.second=Riverside studio"
                  "disagreements.0.relation=>"
             JSON_TYPE "disagreements.0.utility_first=NUMBER" "disagreements.0.gap=NUMBER"
             JSON_LENGTH "disagreements=8" "resolutions=5"
             MATCH "\"utility_first\": 0\\.[0-9]+,")
explain_case(needs_a_ranking EXIT 2 ARGS ${flat} MATCH "a reference ranking is needed")
explain_case(unknown_alternative EXIT 2 ARGS ${flat} --order "Nowhere > Campus room" MATCH "no alternative is named")
explain_case(negative_margin EXIT 2 ARGS ${flat} --order "Hillside flat > Campus room" --margin -1)
explain_case(missing_problem EXIT 1 ARGS nowhere.kor --order "A > B" MATCH "Can't open the file")
explain_case(missing_function EXIT 1 ARGS ${flat} --order "Hillside flat > Campus room" --function nowhere.f01)
