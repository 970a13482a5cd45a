# The Python desktop suites (tests/e2e, tests/wine): every one is registered with
#
#   varnetto_python_suite(<prefix> PYTHON <interpreter> LABELS <label>...
#     [ENVIRONMENT <NAME=value>...]        the environment of each test
#     [PROPERTIES <property> <value>...])  more CTest properties of each test
#
# which makes each test method of the test_*.py files in the calling folder one CTest entry,
# <prefix>.<module without test_>.<method without test_>, run as `<interpreter> -m unittest -v`
# in the folder's build folder and labelled LABELS, and never_retried besides for a method
# decorated with @never_retried (e2e_case.py): the test command never gives that one a second run.
#
# Its test methods are found by reading the files:
#
#   varnetto_python_test_cases(<module file> <out var>)
#
# sets <out var> to one entry per test method, "<module>.<Class>.<method>|<never retried>", the
# second field ON for a method decorated with @never_retried (on the line above its def). The file
# becomes a configure dependency, so a new method is never left out of the run; a test method
# written any other way (indented otherwise, nested, outside a class) stops the configure step.
function(varnetto_python_test_cases module_file out_var)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${module_file})
  get_filename_component(module ${module_file} NAME_WE)
  file(STRINGS ${module_file} lines REGEX "^(class |    @|    def |    async def )")
  set(class "")
  set(never_retried OFF)
  set(cases "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^class ([A-Za-z0-9_]+)")
      set(class ${CMAKE_MATCH_1})
    elseif(line MATCHES "^    @never_retried *$")
      set(never_retried ON)
    elseif(line MATCHES "^    def (test_[A-Za-z0-9_]+)\\(")
      if(class STREQUAL "")
        message(FATAL_ERROR "${module_file}: ${CMAKE_MATCH_1} is outside a test class")
      endif()
      list(APPEND cases "${module}.${class}.${CMAKE_MATCH_1}|${never_retried}")
      set(never_retried OFF)
    elseif(line MATCHES "^    (async )?def ")
      set(never_retried OFF)
    endif()
  endforeach()
  file(STRINGS ${module_file} every_test REGEX "^[ \t]*(async )?def test_")
  list(LENGTH every_test written)
  list(LENGTH cases found)
  if(found EQUAL 0 OR NOT found EQUAL written)
    message(FATAL_ERROR "${module_file}: ${found} of its ${written} test methods found; "
                        "write each as \"    def test_...(self):\" in a class at the top level")
  endif()
  set(${out_var} "${cases}" PARENT_SCOPE)
endfunction()

function(varnetto_python_suite prefix)
  cmake_parse_arguments(PARSE_ARGV 1 SUITE "" "PYTHON" "LABELS;ENVIRONMENT;PROPERTIES")
  if(NOT SUITE_PYTHON OR NOT SUITE_LABELS OR SUITE_UNPARSED_ARGUMENTS
     OR "ENVIRONMENT" IN_LIST SUITE_PROPERTIES)
    message(FATAL_ERROR "varnetto_python_suite(${prefix}): give PYTHON and LABELS; variables go "
                        "in ENVIRONMENT, not in PROPERTIES (unknown: ${SUITE_UNPARSED_ARGUMENTS})")
  endif()
  file(GLOB modules CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/test_*.py)
  foreach(module_file IN LISTS modules)
    varnetto_python_test_cases(${module_file} cases)
    foreach(entry IN LISTS cases)
      string(REPLACE "|" ";" fields "${entry}")
      list(GET fields 0 case)
      list(GET fields 1 never_retried)
      string(REGEX REPLACE "^test_([^.]+)\\.[^.]+\\.test_(.+)$" "\\1.\\2" name "${case}")
      add_test(NAME ${prefix}.${name}
               COMMAND ${SUITE_PYTHON} -m unittest -v ${case}
               WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
      set(labels ${SUITE_LABELS})
      if(never_retried)
        list(APPEND labels never_retried)
      endif()
      set_tests_properties(${prefix}.${name} PROPERTIES
        LABELS "${labels}" ENVIRONMENT "${SUITE_ENVIRONMENT}" ${SUITE_PROPERTIES})
    endforeach()
  endforeach()
endfunction()
