# The desktop program: thin Qt over the core.

file(GLOB KOR_GUI_SOURCES CONFIGURE_DEPENDS
  app/*.cpp app/*.h ranking/*.cpp ranking/*.h functions/*.cpp functions/*.h
  results/*.cpp results/*.h resources/dialogs/*.ui)
list(FILTER KOR_GUI_SOURCES EXCLUDE REGEX ".*/app/main\\.cpp$")
add_library(korgui STATIC ${KOR_GUI_SOURCES})
set_target_properties(korgui PROPERTIES AUTOMOC ON AUTOUIC ON AUTORCC ON
  AUTOUIC_SEARCH_PATHS ${CMAKE_SOURCE_DIR}/resources/dialogs)
target_include_directories(korgui PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(korgui PUBLIC korcore Qt6::Widgets Qt6::PrintSupport)

if(EXISTS ${CMAKE_SOURCE_DIR}/app/main.cpp)
  add_executable(korplus app/main.cpp)
  target_link_libraries(korplus PRIVATE korgui)
  install(TARGETS korplus korplus-cli RUNTIME DESTINATION bin)
endif()
