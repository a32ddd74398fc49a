# The desktop program: thin Qt over the core.

file(GLOB KOR_GUI_SOURCES CONFIGURE_DEPENDS
  app/*.cpp app/*.h ranking/*.cpp ranking/*.h functions/*.cpp functions/*.h
  results/*.cpp results/*.h)
list(FILTER KOR_GUI_SOURCES EXCLUDE REGEX ".*/app/main\\.cpp$")
# The dialog forms are compiled by explicit rules, so that every edit of a form
# rebuilds its header at once (the automatic scan finds forms in another folder
# only on a second build).
file(GLOB KOR_GUI_FORMS CONFIGURE_DEPENDS resources/dialogs/*.ui)
qt_wrap_ui(KOR_GUI_FORM_HEADERS ${KOR_GUI_FORMS})
add_library(korgui STATIC ${KOR_GUI_SOURCES} ${KOR_GUI_FORM_HEADERS})
set_target_properties(korgui PROPERTIES AUTOMOC ON)
target_include_directories(korgui PUBLIC ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_BINARY_DIR})
target_link_libraries(korgui PUBLIC korcore Qt6::Widgets Qt6::PrintSupport)

# The help pages and the icons are compiled into the program. Added to the
# static library through qt_add_resources, they are registered in every program
# that links it (a plain .qrc in a static library would be silently missing).
file(GLOB KOR_HELP_PAGES CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR}
  ${CMAKE_SOURCE_DIR}/resources/help/*.html ${CMAKE_SOURCE_DIR}/resources/help/*.css
  ${CMAKE_SOURCE_DIR}/resources/help/*.png)
qt_add_resources(korgui korplus_resources
  PREFIX /
  BASE ${CMAKE_SOURCE_DIR}/resources
  FILES ${KOR_HELP_PAGES} resources/icons/korplus.png)

if(EXISTS ${CMAKE_SOURCE_DIR}/app/main.cpp)
  add_executable(korplus app/main.cpp)
  target_link_libraries(korplus PRIVATE korgui)
  install(TARGETS korplus korplus-cli RUNTIME DESTINATION bin)
  install(FILES resources/korplus.desktop DESTINATION share/applications)
  install(FILES resources/icons/korplus.png DESTINATION share/icons/hicolor/128x128/apps)
endif()
