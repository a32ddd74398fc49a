# korplus-cli on the example problem: what it prints and how it exits.
set(flat examples/flat.kor)
set(fits "Park view flat > Campus room")
# No model reaches the acceptance bound for this ranking of all ten flats.
set(refused "Old Town loft > Garden flat > Riverside studio > Harbour flat > Suburb house > Campus room > Station apartment > Park view flat > Market square flat > Hillside flat")
# The best model of this one has Kendall 0.82: it is offered for acceptance.
set(offered "Riverside studio > Market square flat > Garden flat > Old Town loft > Hillside flat > Suburb house > Campus room > Park view flat > Harbour flat > Station apartment")

function(cli_case name)
  cmake_parse_arguments(PARSE_ARGV 1 case "" "EXIT" "ARGS;MATCH;REJECT;JSON;JSON_LENGTH;JSON_TYPE")
  list(JOIN case_ARGS "|" args)
  list(JOIN case_MATCH "|" match)
  list(JOIN case_REJECT "|" reject)
  list(JOIN case_JSON "|" json)
  list(JOIN case_JSON_LENGTH "|" json_length)
  list(JOIN case_JSON_TYPE "|" json_type)
  add_test(NAME cli_solve_${name}
           COMMAND ${CMAKE_COMMAND} -DCLI=$<TARGET_FILE:korplus-cli> -DSOURCE_DIR=${CMAKE_SOURCE_DIR}
                   "-DARGS=${args}" -DEXIT=${case_EXIT} "-DMATCH=${match}" "-DREJECT=${reject}"
                   "-DJSON=${json}" "-DJSON_LENGTH=${json_length}" "-DJSON_TYPE=${json_type}"
                   -P ${CMAKE_CURRENT_SOURCE_DIR}/check_run.cmake)
endfunction()

cli_case(fits EXIT 0 ARGS solve ${flat} --order ${fits}
         MATCH "Pass 1    threshold 0.333    Kendall 1.000" "Information: The function found fits your ranking \n"
               "Result: accepted" "r\\.  1\\. U=[0-9.]+    Park view flat")
cli_case(names_fold_case_and_blanks EXIT 0 ARGS solve ${flat} --order "  park VIEW flat>campus ROOM "
         MATCH "fits your ranking")
cli_case(refused EXIT 1 ARGS solve ${flat} --order ${refused}
         MATCH "Post-opt\\. 1    tolerance 0\\.001" "Information: No function found!\n" "Result: not accepted")
cli_case(offered_and_declined EXIT 1 ARGS solve ${flat} --order ${offered}
         MATCH "Question: The function found has Kendall's coeff\\.=0\\.82\nDo you accept it\\? \\[no\\]")
cli_case(offered_and_accepted EXIT 0 ARGS solve ${flat} --order ${offered} --yes
         MATCH "Do you accept it\\? \\[yes\\]" "Result: accepted")
cli_case(stopped EXIT 1 ARGS solve ${flat} --order ${offered} --stop-after 3
         MATCH "Question: Stop calculation\\? \\[yes\\]" "Result: not accepted"
         REJECT "Do you accept" "No function found" "Pass 4")
cli_case(user_threshold EXIT 0 ARGS solve ${flat} --order ${fits} --threshold 0.05
         MATCH "Pass 1    threshold 0.050" "Information: The function found fits your prefrences!\n")
cli_case(intensities EXIT 0 ARGS solve ${flat} --order ${fits} --intensities 0.9,0.5
         MATCH "Pass 1    threshold ---------" "The function found fits your preferences and intensities")
cli_case(json EXIT 0 ARGS solve ${flat} --order ${fits} --json
         MATCH "\"threshold\": 0\\.33333334," "\"kendall\": 1\\.0," "\"objective\": 0\\.0" "\"error\": 0\\.0,"
         JSON "mode=auto" "accepted=ON" "passes.0.pass=1" "passes.0.iterations=1"
              "messages.0.caption=Information" "messages.0.text=The function found fits your ranking "
              "criteria.0.name=Rent" "criteria.0.unit=EUR/month" "criteria.0.kind=cost"
              "ranking.0.rank=1" "ranking.0.reference=ON"
         JSON_TYPE "messages.0.answer=NULL" "criteria.0.utilities.3=NUMBER" "ranking.0.utility=NUMBER"
         JSON_LENGTH "passes=1" "postopt=0" "messages=1" "criteria=6" "criteria.0.breakpoints=4"
                     "criteria.0.utilities=4" "ranking=10")
cli_case(json_refused EXIT 1 ARGS solve ${flat} --order ${refused} --json
         MATCH "\"tolerance\": 0\\.001,"
         JSON "accepted=OFF" "messages.0.text=No function found!"
         JSON_TYPE "postopt.2.kendall=NULL" "postopt.2.objective=NULL" "postopt.1.kendall=NUMBER"
         JSON_LENGTH "passes=4" "postopt=3")
cli_case(json_modes EXIT 0 ARGS solve ${flat} --order ${fits} --threshold 0.05 --json
         MATCH "\"threshold\": 0\\.05,"
         JSON "mode=threshold")
cli_case(unknown_name EXIT 2 ARGS solve ${flat} --order "Park view flat > Nowhere flat"
         MATCH "no alternative is named \"Nowhere flat\"")
cli_case(name_twice EXIT 2 ARGS solve ${flat} --order "Park view flat = Campus room > park view flat"
         MATCH "\"park view flat\" is ranked twice")
cli_case(empty_name EXIT 2 ARGS solve ${flat} --order "Park view flat > = Campus room" MATCH "an empty name")
cli_case(one_name EXIT 2 ARGS solve ${flat} --order "Park view flat" MATCH "at least two alternatives")
cli_case(threshold_out_of_range EXIT 2 ARGS solve ${flat} --order ${fits} --threshold 0 MATCH "threshold must lie")
cli_case(intensities_count EXIT 2 ARGS solve ${flat} --order ${fits} --intensities 1,0.5,0
         MATCH "3 values for 2 ranked alternatives")
cli_case(threshold_and_intensities EXIT 2 ARGS solve ${flat} --order ${fits} --threshold 0.1 --intensities 1,0
         MATCH "excludes")
cli_case(missing_file EXIT 1 ARGS solve no-such-problem.kor --order ${fits} MATCH "Error!: ")
