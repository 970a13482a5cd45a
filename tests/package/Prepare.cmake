# Prepares, in a folder emptied first, what the package tests examine:
#   MODE=install  the Runtime install component, installed with cmake --install under OUT
#   MODE=package  the Debian package, built with cpack into OUT
# Run as: cmake -DMODE=... -DBUILD=<build tree> -DOUT=<folder> [-DCPACK=<cpack>] -P Prepare.cmake
file(REMOVE_RECURSE "${OUT}")
if(MODE STREQUAL "install")
  execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD}" --prefix "${OUT}"
                          --component Runtime
                  RESULT_VARIABLE status)
elseif(MODE STREQUAL "package")
  execute_process(COMMAND "${CPACK}" -G DEB --config "${BUILD}/CPackConfig.cmake" -B "${OUT}"
                  RESULT_VARIABLE status)
else()
  message(FATAL_ERROR "MODE must be install or package, not '${MODE}'")
endif()
if(NOT status EQUAL 0)
  message(FATAL_ERROR "Preparing the ${MODE} for the package tests failed: ${status}")
endif()
