# A packager's build: configured with TOLVANE_BUILD_TESTS off while
# GoogleTest, Google Benchmark and Python cannot be found, it still makes
# the game, tolvane-sim and the art tool.
# Run as: cmake -DSOURCE=<tree> -DBINARY=<scratch folder> -P packager_build.cmake

file(REMOVE_RECURSE "${BINARY}")
execute_process(
  COMMAND ${CMAKE_COMMAND} -S "${SOURCE}" -B "${BINARY}" -G Ninja -DTOLVANE_BUILD_TESTS=OFF
    -DCMAKE_BUILD_TYPE=Release
    -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON
    -DCMAKE_DISABLE_FIND_PACKAGE_Python3=ON
  RESULT_VARIABLE status OUTPUT_QUIET)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "configuring without the test tools failed")
endif()
execute_process(
  # A few jobs only: the rest of the suite runs beside it.
  COMMAND ${CMAKE_COMMAND} --build "${BINARY}" --parallel 4 --target tolvane tolvane-sim tolvane-art
  RESULT_VARIABLE status OUTPUT_QUIET)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "building the game, the sim and the art tool failed")
endif()
file(REMOVE_RECURSE "${BINARY}")
message("packager build: passed")
