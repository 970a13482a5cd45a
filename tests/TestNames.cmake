# Fails when a CTest name of one suite carries a parameter's printed value ("GetParam() = 144-byte
# object <D8-67 ...>", which differs from build to build) or a bare row number instead of a row
# name, or when the suite lists no tests at all.
#   cmake -DBUILD=<build folder> -DCTEST=<ctest> -DSUITE=<regex of the suite's names> -P TestNames.cmake
execute_process(COMMAND ${CTEST} --test-dir ${BUILD} -N -R ${SUITE}
                        -E "\\.parameterised_rows_have_names$"
                OUTPUT_VARIABLE listing RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "ctest -N failed (${result})")
endif()
string(REGEX MATCHALL "Test +#[0-9]+: [^\n]*" tests "${listing}")
list(LENGTH tests count)
if(count EQUAL 0)
  message(FATAL_ERROR "ctest -N lists no tests matching ${SUITE}")
endif()
set(unreadable "")
foreach(test IN LISTS tests)
  string(REGEX REPLACE "^Test +#[0-9]+: " "" name "${test}")
  if(name MATCHES "GetParam\\(\\)|TypeParam|/[0-9]+$|/[0-9]+<")
    string(APPEND unreadable "\n  ${name}")
  endif()
endforeach()
if(unreadable)
  message(FATAL_ERROR "parameterised rows without a readable name (give the INSTANTIATE_TEST_SUITE_P "
                      "a name generator):${unreadable}")
endif()
message(STATUS "${count} test names matching ${SUITE}, every parameterised row named")
