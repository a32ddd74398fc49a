# What `cmake --install` puts beside the programs, and the Debian package that
# `cpack` makes of it (korplus_<version>_<arch>.deb). korplus-cli, its manual
# page, its bash completion and the examples always; the desktop program's
# MIME type, software-centre data and manual page with the GUI. The programs,
# the desktop entry and the icon are installed where the programs are defined.

set(KOR_PACKAGING_DIR ${CMAKE_SOURCE_DIR}/packaging)
set(KOR_PACKAGING_BINARY_DIR ${CMAKE_BINARY_DIR}/packaging)
# The id under which software centres know the desktop program.
set(KOR_APPSTREAM_ID org.korplus.korplus)

# Manual pages carry the version and are installed gzipped, as Debian keeps them
# (-n: no name or time stamp in the header, so the same page makes the same file).
find_program(KOR_GZIP gzip REQUIRED)
set(KOR_MAN_PAGES korplus-cli)
if(KOR_BUILD_GUI)
  list(APPEND KOR_MAN_PAGES korplus)
endif()
set(KOR_MAN_PAGE_FILES)
foreach(page ${KOR_MAN_PAGES})
  set(page_file ${KOR_PACKAGING_BINARY_DIR}/man1/${page}.1)
  configure_file(${KOR_PACKAGING_DIR}/${page}.1 ${page_file} @ONLY)
  add_custom_command(OUTPUT ${page_file}.gz
    COMMAND ${KOR_GZIP} -9 -n -k -f ${page_file}
    # gzip gives the page's time to the .gz; the build wants the time it was made.
    COMMAND ${CMAKE_COMMAND} -E touch ${page_file}.gz
    DEPENDS ${page_file}
    COMMENT "Compressing the manual page ${page}(1)"
    VERBATIM)
  list(APPEND KOR_MAN_PAGE_FILES ${page_file}.gz)
endforeach()
add_custom_target(korplus_man_pages ALL DEPENDS ${KOR_MAN_PAGE_FILES})

install(FILES ${KOR_MAN_PAGE_FILES} DESTINATION share/man/man1)
install(FILES ${KOR_PACKAGING_DIR}/korplus-cli.bash-completion
  DESTINATION share/bash-completion/completions RENAME korplus-cli)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/examples/ DESTINATION share/korplus/examples)

if(KOR_BUILD_GUI)
  install(FILES ${KOR_PACKAGING_DIR}/korplus.xml DESTINATION share/mime/packages)
  set(metainfo ${KOR_PACKAGING_BINARY_DIR}/${KOR_APPSTREAM_ID}.metainfo.xml)
  configure_file(${KOR_PACKAGING_DIR}/korplus.metainfo.xml.in ${metainfo} @ONLY)
  install(FILES ${metainfo} DESTINATION share/metainfo)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME korplus)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "KOR+")
set(KOR_PACKAGE_MAINTAINER "KOR+ developers <korplus@example.org>"
  CACHE STRING "The Maintainer field of the Debian package: a name and <e-mail address>")
set(CPACK_PACKAGE_CONTACT ${KOR_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "decision aiding by ordinal regression of an additive utility model")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "KOR+ helps a decision analyst turn a decision maker's judgement into a\n"
  "model. From the criteria of a decision, the alternatives evaluated on them\n"
  "and a ranking of a few alternatives, it finds by linear programming one\n"
  "piecewise-linear marginal utility function per criterion whose sum\n"
  "reproduces that ranking as closely as possible, and measures the fit with\n"
  "Kendall's rank correlation coefficient.\n"
  "\n"
  "The package holds the desktop program korplus, korplus-cli, which runs the\n"
  "same core without a window for batch work and scripts, and sample problems.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The run-time libraries, found by dpkg-shlibdeps from what the programs link.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SUGGESTS bash-completion)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
