# The desktop program: thin Qt over the core, in two libraries. kordesktop is
# the base every window shares; korgui holds the feature folders and the top.
find_package(Qt6 6.2 COMPONENTS Widgets PrintSupport Svg Test)
if(NOT Qt6_FOUND)
  message(FATAL_ERROR "Qt 6 (Widgets, PrintSupport, Svg, Test) was not found, and the desktop program needs it. "
    "Install it (Debian: apt-get install qt6-base-dev qt6-svg-dev) or configure with -DKOR_BUILD_GUI=OFF "
    "to build only korplus-cli.")
endif()

add_library(kordesktop STATIC)
target_include_directories(kordesktop PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(kordesktop PUBLIC korcore Qt6::Widgets Qt6::PrintSupport)
add_subdirectory(desktop)

# The help pages and the icons are compiled into the program. Added to the
# static library through qt_add_resources, they are registered in every program
# that links it (a plain .qrc in a static library would be silently missing).
set(KOR_HELP_PAGES resources/help/index.html)
foreach(context RANGE 1001 1020)
  list(APPEND KOR_HELP_PAGES resources/help/${context}.html)
endforeach()
foreach(tab disagreements resolutions weights preferences)
  list(APPEND KOR_HELP_PAGES resources/help/analysis_${tab}.html)
endforeach()
qt_add_resources(kordesktop korplus_resources
  PREFIX /
  BASE ${CMAKE_SOURCE_DIR}/resources
  FILES ${KOR_HELP_PAGES} resources/icons/korplus.png resources/icons/ranking.png resources/icons/solve.png
    resources/icons/function.png resources/icons/final_ranking.png resources/icons/analysis.png)

add_library(korgui STATIC)
# The workspace writes its charts as SVG images.
target_link_libraries(korgui PUBLIC kordesktop Qt6::Svg)
add_subdirectory(ranking)
add_subdirectory(results)
add_subdirectory(functions)
add_subdirectory(app)
# Forms sit beside their classes: AUTOUIC finds each ui_<name>.h include its <name>.ui.
set_target_properties(kordesktop korgui korplus PROPERTIES AUTOMOC ON AUTOUIC ON)

install(TARGETS korplus RUNTIME DESTINATION bin)
install(FILES resources/korplus.desktop DESTINATION share/applications)
install(FILES resources/icons/korplus.png DESTINATION share/icons/hicolor/128x128/apps)
