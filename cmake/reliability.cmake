# Reliability builds: AddressSanitizer with UndefinedBehaviorSanitizer for the
# whole tree, the random-play soak, and the libFuzzer target of the script
# reader (clang only).
if(NOT TOLVANE_BUILD_TESTS)
  return()
endif()

# The soak: random play with checks after every tick. The short run is part
# of the test suite; `soak-long` runs ten million ticks.
add_executable(tolvane-soak tests/soak/soak.cpp)
target_link_libraries(tolvane-soak PRIVATE tolvane-core tolvane-gfx-record tolvane-tree)
add_test(NAME soak.random-play-200k COMMAND tolvane-soak 200000 20261218)
set_tests_properties(soak.random-play-200k PROPERTIES LABELS soak TIMEOUT 900)
add_custom_target(soak-long
  COMMAND tolvane-soak 10000000 20261218
  DEPENDS tolvane-soak
  USES_TERMINAL)

if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  add_executable(tolvane-script-fuzz tests/fuzz/script_fuzz.cpp tools/sim/script.cpp)
  target_link_libraries(tolvane-script-fuzz PRIVATE tolvane-core tolvane-gfx-record tolvane-tree)
  target_compile_options(tolvane-script-fuzz PRIVATE -fsanitize=fuzzer)
  target_link_options(tolvane-script-fuzz PRIVATE -fsanitize=fuzzer)
  # The seed corpus, once, as a plain test of the harness, in a folder of
  # its own that must stay empty: the harness writes and reads no file.
  add_test(NAME fuzz.script-corpus
    COMMAND sh -c "rm -rf fuzz-work && mkdir fuzz-work && cd fuzz-work && \"$0\" -runs=0 \"$1\" && test -z \"$(ls -A)\" && echo 'script fuzz corpus: ran, no file written'"
      $<TARGET_FILE:tolvane-script-fuzz> ${CMAKE_CURRENT_SOURCE_DIR}/tests/fuzz/corpus)
  set_tests_properties(fuzz.script-corpus PROPERTIES LABELS fuzz
    PASS_REGULAR_EXPRESSION "script fuzz corpus: ran, no file written")
endif()

# Benchmarks: the game's own work per tick, with a back end that draws nothing.
find_package(benchmark QUIET)
if(benchmark_FOUND)
  add_library(tolvane-gfx-null STATIC tools/bench/graphics_null.cpp)
  target_link_libraries(tolvane-gfx-null PUBLIC tolvane-picture-door PRIVATE tolvane-tree)
  add_executable(tolvane-bench-logic tools/bench/logic_bench.cpp tools/bench/sessions.cpp)
  target_link_libraries(tolvane-bench-logic PRIVATE tolvane-script tolvane-core tolvane-gfx-null tolvane-tree
    benchmark::benchmark)
endif()

# The real game with missing, broken and odd tile sheets, in a private X
# server. In the sanitizer build this also shows that no path reports.
find_package(Python3 COMPONENTS Interpreter REQUIRED)
add_test(NAME sheets.bad-tile-sheets
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/tests/e2e/bad_sheets.py
    $<TARGET_FILE:tolvane> ${CMAKE_CURRENT_SOURCE_DIR}/resources)
# Labelled e2e as it needs an X server, and sheets so that the sanitizer
# pass of test.sh, which leaves the other e2e tests out, still runs it.
set_tests_properties(sheets.bad-tile-sheets PROPERTIES LABELS "e2e;sheets" TIMEOUT 300
  PASS_REGULAR_EXPRESSION "bad tile sheets: [0-9]+ passed, [0-9]+ skipped, 0 failed")
if(TOLVANE_SANITIZE)
  # In a real window, what LeakSanitizer finds at exit is the window system's
  # own state: the D-Bus connection SDL keeps for the process, and the GL
  # driver's allocations, whose library is unloaded before the check can name
  # it. Leak checks of our own code run in the offscreen, unit and soak tests
  # of this same build; here the sanitizers still stop at any memory error or
  # undefined behaviour.
  set_tests_properties(sheets.bad-tile-sheets PROPERTIES ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
endif()

# Benchmarks of whole ticks on the offscreen renderer beside the floor of
# plain blended copies. tools/bench.sh runs both benchmarks and reports ratios.
if(benchmark_FOUND)
  add_executable(tolvane-bench-frame tools/bench/frame_bench.cpp tools/bench/sessions.cpp)
  target_link_libraries(tolvane-bench-frame PRIVATE tolvane-script tolvane-core tolvane-gfx-sdl tolvane-tree
    benchmark::benchmark)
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
