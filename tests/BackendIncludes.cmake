# Fails when a source outside toolkit/ includes a header of toolkit/backend/: those are the
# backends' side of the toolkit (peers, dispatch, modal showing), and the program and its tests
# reach the toolkit through its public headers alone, a test the backend's inside through the
# backend's test driver (toolkit/qt/TestDriver.h, toolkit/win32/TestDriver.h).
#   cmake -DROOT=<source tree> -P BackendIncludes.cmake
if(NOT ROOT)
  message(FATAL_ERROR "give -DROOT=<source tree>")
endif()
set(folders app base bench forms platform record resources settings tests time tools)
set(offenders "")
foreach(folder IN LISTS folders)
  file(GLOB_RECURSE sources LIST_DIRECTORIES false
       "${ROOT}/${folder}/*.cpp" "${ROOT}/${folder}/*.h" "${ROOT}/${folder}/*.in")
  foreach(source IN LISTS sources)
    file(STRINGS "${source}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]toolkit/backend/")
    foreach(line IN LISTS lines)
      file(RELATIVE_PATH relative "${ROOT}" "${source}")
      string(STRIP "${line}" line)
      list(APPEND offenders "${relative}: ${line}")
    endforeach()
  endforeach()
endforeach()
if(offenders)
  list(JOIN offenders "\n  " listed)
  message(FATAL_ERROR "toolkit/backend/ is included outside toolkit/:\n  ${listed}")
endif()
message(STATUS "toolkit/backend/ is included inside toolkit/ alone")
