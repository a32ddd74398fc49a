# What `cmake --install` puts beside the programs, and the Debian packages that
# `cpack` makes of it, one per install component: korplus
# (korplus_<version>-<release>_<arch>.deb) holds korplus-cli, its manual page,
# its bash completion, the examples and the package's copyright and changelog
# always; the desktop program's MIME type, software-centre data and manual
# page with the GUI. The programs, the desktop entry and the icon are
# installed where the programs are defined; every install() that names no
# component belongs to korplus (CMAKE_INSTALL_DEFAULT_COMPONENT_NAME).

set(KOR_PACKAGING_DIR ${CMAKE_SOURCE_DIR}/packaging)
set(KOR_PACKAGING_BINARY_DIR ${CMAKE_BINARY_DIR}/packaging)
# The id under which software centres know the desktop program.
set(KOR_APPSTREAM_ID org.korplus.KORPlus)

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

# The Debian changelog of the package, compressed as Debian keeps it. Newest
# entry first; every version the package carries has its entry there (the
# package test compares the first with the package's version).
set(KOR_DEBIAN_CHANGELOG ${KOR_PACKAGING_BINARY_DIR}/changelog.Debian.gz)
add_custom_command(OUTPUT ${KOR_DEBIAN_CHANGELOG}
  COMMAND ${KOR_GZIP} -9 -n -c ${KOR_PACKAGING_DIR}/changelog.Debian > ${KOR_DEBIAN_CHANGELOG}
  DEPENDS ${KOR_PACKAGING_DIR}/changelog.Debian
  COMMENT "Compressing the Debian changelog"
  VERBATIM)
add_custom_target(korplus_debian_changelog ALL DEPENDS ${KOR_DEBIAN_CHANGELOG})

install(FILES ${KOR_MAN_PAGE_FILES} DESTINATION share/man/man1)
install(FILES ${KOR_PACKAGING_DIR}/copyright ${KOR_DEBIAN_CHANGELOG} DESTINATION share/doc/korplus)
# The package checker's findings that are not faults of this package, each with its reason.
install(FILES ${KOR_PACKAGING_DIR}/korplus.lintian-overrides DESTINATION share/lintian/overrides RENAME korplus)
install(FILES ${KOR_PACKAGING_DIR}/korplus-cli.bash-completion
  DESTINATION share/bash-completion/completions RENAME korplus-cli)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/examples/ DESTINATION share/korplus/examples)

if(KOR_BUILD_GUI)
  install(FILES ${KOR_PACKAGING_DIR}/korplus.xml DESTINATION share/mime/packages)
  set(metainfo ${KOR_PACKAGING_BINARY_DIR}/${KOR_APPSTREAM_ID}.metainfo.xml)
  configure_file(${KOR_PACKAGING_DIR}/korplus.metainfo.xml.in ${metainfo} @ONLY)
  install(FILES ${metainfo} DESTINATION share/metainfo)
endif()

# A stripping install (cpack, `cmake --install --strip`) strips the programs
# as Debian does: their symbols, and the compilers' notes in .comment and .note.
set(KOR_INSTALLED_PROGRAMS bin/korplus-cli)
if(KOR_BUILD_GUI)
  list(APPEND KOR_INSTALLED_PROGRAMS bin/korplus)
endif()
foreach(program ${KOR_INSTALLED_PROGRAMS})
  install(CODE "if(CMAKE_INSTALL_DO_STRIP)
  execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
                          \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${program}\" COMMAND_ERROR_IS_FATAL ANY)
endif()")
endforeach()

# One Debian package per component; a further package is one more component
# in CPACK_COMPONENTS_ALL with its CPACK_DEBIAN_<COMPONENT>_* fields.
set(CPACK_GENERATOR DEB)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL korplus)
set(CPACK_PACKAGE_NAME korplus)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "KOR+")
set(KOR_DEBIAN_MAINTAINER "KOR+ Team <team@korplus.org>"
  CACHE STRING "The Maintainer field of the Debian packages: a name and <e-mail address>")
set(CPACK_PACKAGE_CONTACT ${KOR_DEBIAN_MAINTAINER})
# The packages' own revision of the upstream version: 1.0.0-1.
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(KOR_DEBIAN_VERSION ${PROJECT_VERSION}-${CPACK_DEBIAN_PACKAGE_RELEASE})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The run-time libraries, found by dpkg-shlibdeps from what the programs link.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

set(CPACK_DEBIAN_KORPLUS_PACKAGE_NAME korplus)
set(CPACK_DEBIAN_KORPLUS_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_KORPLUS_PACKAGE_SECTION science)
set(CPACK_DEBIAN_KORPLUS_PACKAGE_SUGGESTS bash-completion)
# The first line is the package's synopsis.
if(KOR_BUILD_GUI)
  set(KOR_PACKAGE_HOLDS
    "The package holds the desktop program korplus, korplus-cli, which runs the\n"
    "same core without a window for batch work and scripts, and sample problems.")
else()
  set(KOR_PACKAGE_HOLDS
    "The package holds korplus-cli, which runs the core without a window for\n"
    "batch work and scripts, and sample problems.")
endif()
string(CONCAT CPACK_DEBIAN_KORPLUS_DESCRIPTION
  "decision aiding by ordinal regression of an additive utility model\n"
  "KOR+ helps a decision analyst turn a decision maker's judgement into a\n"
  "model. From the criteria of a decision, the alternatives evaluated on them\n"
  "and a ranking of a few alternatives, it finds by linear programming one\n"
  "piecewise-linear marginal utility function per criterion whose sum\n"
  "reproduces that ranking as closely as possible, and measures the fit with\n"
  "Kendall's rank correlation coefficient.\n"
  "\n"
  ${KOR_PACKAGE_HOLDS})

# python3-korplus: the korplus module (python/) for the Debian Python 3 it is
# built for, with the copyright and changelog of the release; made when the
# module is built.
if(TARGET korplus_python_module)
  list(APPEND CPACK_COMPONENTS_ALL python)
  install(FILES ${KOR_PACKAGING_DIR}/copyright ${KOR_DEBIAN_CHANGELOG} DESTINATION share/doc/python3-korplus
    COMPONENT python)
  install(FILES ${KOR_PACKAGING_DIR}/python3-korplus.lintian-overrides DESTINATION share/lintian/overrides
    RENAME python3-korplus COMPONENT python)
  set(CPACK_DEBIAN_PYTHON_PACKAGE_NAME python3-korplus)
  set(CPACK_DEBIAN_PYTHON_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PYTHON_PACKAGE_SECTION python)
  # The module is built for one Python (its ABI tag names it) and takes its arrays from numpy.
  math(EXPR KOR_PYTHON_NEXT_MINOR "${KOR_PYTHON_VERSION_MINOR} + 1")
  set(CPACK_DEBIAN_PYTHON_PACKAGE_DEPENDS
    "python3 (>= ${KOR_PYTHON_VERSION}~), python3 (<< ${KOR_PYTHON_VERSION_MAJOR}.${KOR_PYTHON_NEXT_MINOR}), python3-numpy")
  string(CONCAT CPACK_DEBIAN_PYTHON_DESCRIPTION
    "decision aiding by ordinal regression of an additive utility model (Python 3)\n"
    "KOR+ helps a decision analyst turn a decision maker's judgement into a\n"
    "model: one piecewise-linear marginal utility function per criterion whose\n"
    "sum reproduces a ranking of a few alternatives as closely as possible.\n"
    "\n"
    "The package holds the module korplus, the core of KOR+ for notebooks and\n"
    "scripts: it reads and writes problems, rankings and models in every format\n"
    "of KOR+, fits models, explains them over the models compatible with them,\n"
    "with numpy arrays where numbers come in tables.")
endif()
include(CPack)
