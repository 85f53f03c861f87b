# Tests of the SDL graphics back end offscreen: its promises on pixels, the
# reference frames of tolvane-sim, and a steady tick allocating nothing.
# Included from the top-level CMakeLists.txt.
if(NOT TOLVANE_BUILD_TESTS)
  return()
endif()

add_executable(tolvane-gfx-tests
  tests/child_process.cpp
  tests/compose_posix_test.cpp
  tests/frames_test.cpp
  tests/gfx_sdl_test.cpp
  tests/glyph_test.cpp
  tests/partial_redraw_test.cpp
  tests/png_decode_test.cpp
  tests/sheet_header_test.cpp
  tests/stop_signals_posix_test.cpp
  tests/font_match_test.cpp
  tests/draw_failure_test.cpp
  tests/sheet_levels_test.cpp
  tests/own_blend_test.cpp
)
target_link_libraries(tolvane-gfx-tests PRIVATE tolvane-core tolvane-gfx-sdl tolvane-image tolvane-render
  tolvane-window tolvane-tree GTest::gtest_main)
target_compile_definitions(tolvane-gfx-tests PRIVATE
  TOLVANE_SIM="$<TARGET_FILE:tolvane-sim>"
  TOLVANE_SOURCE_DIR="${CMAKE_CURRENT_SOURCE_DIR}")
add_dependencies(tolvane-gfx-tests tolvane-sim)
tolvane_discover_tests(tolvane-gfx-tests)

# The allocation count replaces malloc for the whole process, which the
# sanitizers' own allocator does too; it runs in the plain build only.
if(NOT TOLVANE_SANITIZE)
  add_executable(tolvane-alloc-test tests/alloc_test.cpp)
  target_link_libraries(tolvane-alloc-test PRIVATE tolvane-script tolvane-core tolvane-gfx-sdl tolvane-tree
    GTest::gtest_main)
  target_compile_definitions(tolvane-alloc-test PRIVATE
    TOLVANE_SOURCE_DIR="${CMAKE_CURRENT_SOURCE_DIR}")
  tolvane_discover_tests(tolvane-alloc-test)
endif()

# Measures the median time of one offscreen frame at rest and during a move.
add_executable(tolvane-frame-time tools/frame_time/main.cpp)
target_link_libraries(tolvane-frame-time PRIVATE tolvane-script tolvane-core tolvane-gfx-sdl tolvane-tree)
