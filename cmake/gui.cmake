# The desktop program: thin Qt over the core, one library per folder, each
# linked to the libraries below it: kor_desktop is the base every window
# shares; kor_ranking and kor_results stand on it, kor_functions on them, and
# kor_app on top.
find_package(Qt6 6.2 COMPONENTS Widgets PrintSupport Svg Test)
if(NOT Qt6_FOUND)
  message(FATAL_ERROR "Qt 6 (Widgets, PrintSupport, Svg, Test) was not found, and the desktop program needs it. "
    "Install it (Debian: apt-get install qt6-base-dev qt6-svg-dev) or configure with -DKOR_BUILD_GUI=OFF "
    "to build only korplus-cli.")
endif()

set(KOR_CORE port model solver files analysis)
kor_layer(desktop ${KOR_CORE})
target_link_libraries(kor_desktop PUBLIC Qt6::Widgets Qt6::PrintSupport)
kor_layer(ranking ${KOR_CORE} desktop)
kor_layer(results ${KOR_CORE} desktop)
kor_layer(functions ${KOR_CORE} desktop ranking results)
# The workspace writes its charts as SVG images.
target_link_libraries(kor_functions PUBLIC Qt6::Svg)
kor_layer(app ${KOR_CORE} desktop ranking results functions)
add_subdirectory(desktop)

# The help pages and the icons are compiled into the program. Added to the
# static library through qt_add_resources, they are registered in every program
# that links it (a plain .qrc in a static library would be silently missing).
set(KOR_HELP_PAGES resources/help/index.html)
foreach(context RANGE 1001 1020)
  list(APPEND KOR_HELP_PAGES resources/help/${context}.html)
endforeach()
foreach(tab resolutions disagreements weights preferences ranks winning rank_next)
  list(APPEND KOR_HELP_PAGES resources/help/analysis_${tab}.html)
endforeach()
qt_add_resources(kor_desktop korplus_resources
  PREFIX /
  BASE ${CMAKE_SOURCE_DIR}/resources
  FILES ${KOR_HELP_PAGES} resources/icons/korplus.png resources/icons/ranking.png resources/icons/solve.png
    resources/icons/function.png resources/icons/final_ranking.png resources/icons/analysis.png)

add_subdirectory(ranking)
add_subdirectory(results)
add_subdirectory(functions)
add_subdirectory(app)
# Forms sit beside their classes: AUTOUIC finds each ui_<name>.h include its <name>.ui.
set_target_properties(kor_desktop kor_ranking kor_results kor_functions kor_app korplus PROPERTIES AUTOMOC ON AUTOUIC ON)

install(TARGETS korplus RUNTIME DESTINATION bin)
install(FILES resources/korplus.desktop DESTINATION share/applications)
install(FILES resources/icons/korplus.png DESTINATION share/icons/hicolor/128x128/apps)
