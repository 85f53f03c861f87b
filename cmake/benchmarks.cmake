# The benchmarks, the frame-time measure and the smoke tests of both and of
# the window measure (tools/). The tests of the game itself lie in tests/.
# Included from the top-level CMakeLists.txt.
if(NOT TOLVANE_BUILD_TESTS)
  return()
endif()

# Measures the median time of one offscreen frame at rest and during a move.
add_executable(tolvane-frame-time tools/frame_time/main.cpp)
target_link_libraries(tolvane-frame-time PRIVATE tolvane-script tolvane-core tolvane-gfx-sdl tolvane-tree)

# Benchmarks: the game's own work per tick, with a back end that draws nothing.
find_package(benchmark QUIET)
if(benchmark_FOUND)
  add_library(tolvane-gfx-null STATIC tools/bench/graphics_null.cpp)
  target_link_libraries(tolvane-gfx-null PUBLIC tolvane-picture-door PRIVATE tolvane-tree)
  add_executable(tolvane-bench-logic tools/bench/logic_bench.cpp tools/bench/sessions.cpp)
  target_link_libraries(tolvane-bench-logic PRIVATE tolvane-script tolvane-core tolvane-gfx-null tolvane-tree
    benchmark::benchmark)
endif()

# Benchmarks of whole ticks on the offscreen renderer beside the floor of
# plain blended copies. tools/bench.sh runs both benchmarks and reports ratios.
if(benchmark_FOUND)
  add_executable(tolvane-bench-frame tools/bench/frame_bench.cpp tools/bench/sessions.cpp)
  target_link_libraries(tolvane-bench-frame PRIVATE tolvane-script tolvane-core tolvane-gfx-sdl tolvane-tree
    benchmark::benchmark)
endif()

# Stand-ins for the floor under the cascade on X11 (a bare wake-up a tick,
# a window waited on, a shared-memory put a tick), which
# tools/measure-window.py --floor measures beside the game. Not installed.
if(NOT WIN32 AND NOT EMSCRIPTEN)
  add_executable(tolvane-floor tools/floor/floor_x11.cpp)
  target_link_libraries(tolvane-floor PRIVATE PkgConfig::TOLVANE_SDL2 PkgConfig::TOLVANE_X11)
endif()

# The benchmarks and the window measure run once, briefly, as smoke tests:
# their figures are not judged, only that they get through every case and
# print them.
if(benchmark_FOUND)
  add_test(NAME bench-frame-smoke
    COMMAND tolvane-bench-frame --scale 2 --benchmark_min_time=0.01
    WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/resources)
  set_tests_properties(bench-frame-smoke PROPERTIES LABELS smoke TIMEOUT 120
    PASS_REGULAR_EXPRESSION "BM_Floor +[0-9.]+ [nu]s")
endif()
add_test(NAME measure-window-smoke
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/tools/measure-window.py --table --rounds 1
    --cascade 1 --game $<TARGET_FILE:tolvane>)
set_tests_properties(measure-window-smoke PROPERTIES LABELS "e2e;smoke" TIMEOUT 240
  PASS_REGULAR_EXPRESSION "exec to first frame \\(every start, at 640x480\\): [0-9.]+ ms")
