# Empties the scratch homes of the desktop tests and makes one per test, with
# the folders its environment names: cmake -DROOT=... -DTESTS=a,b -P reset_scratch.cmake
# Only ever a folder named scratch: a wrong ROOT must not empty anything else.
if(NOT ROOT MATCHES "/scratch$")
  message(FATAL_ERROR "not a scratch folder: ${ROOT}")
endif()
string(REPLACE "," ";" TESTS "${TESTS}")
file(REMOVE_RECURSE "${ROOT}")
foreach(test IN LISTS TESTS)
  foreach(folder config data state cache)
    file(MAKE_DIRECTORY "${ROOT}/${test}/${folder}")
  endforeach()
endforeach()
