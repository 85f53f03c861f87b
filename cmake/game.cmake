# The windowed game: the tolvane executable, the shell's tests on a
# scripted window layer, and the end-to-end tests in a real X server.
# Included from the top-level CMakeLists.txt.

add_executable(tolvane
  app/command_line.cpp
  app/main.cpp
)
target_link_libraries(tolvane PRIVATE tolvane-shell tolvane-core tolvane-shell-view tolvane-window
  tolvane-gfx-sdl tolvane-audio tolvane-render tolvane-files tolvane-tree)

if(NOT TOLVANE_BUILD_TESTS)
  return()
endif()

add_executable(tolvane-shell-tests
  tests/about_test.cpp
  tests/board_keys_test.cpp
  tests/command_line_test.cpp
  tests/fake_shell.cpp
  tests/kept_game_test.cpp
  tests/test_environment_posix.cpp
  tests/layout_test.cpp
  tests/settings_test.cpp
  tests/sound_test.cpp
  tests/start_up_test.cpp
  tests/loop_test.cpp
  tests/main_loop_test.cpp
  tests/menu_test.cpp
  tests/test_support.cpp
  tests/window_geometry_test.cpp
  platform/window/desktop_scale.cpp
)
target_link_libraries(tolvane-shell-tests PRIVATE tolvane-shell tolvane-core tolvane-gfx-record tolvane-audio-record
  tolvane-picture tolvane-tree GTest::gtest_main)
target_compile_definitions(tolvane-shell-tests PRIVATE TOLVANE_GAME="$<TARGET_FILE:tolvane>")
add_dependencies(tolvane-shell-tests tolvane)
tolvane_discover_tests(tolvane-shell-tests)

# The real game in Xvfb, driven with xdotool and compared with tolvane-sim.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_test(NAME window-e2e
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/tests/e2e/window_play.py
    --game $<TARGET_FILE:tolvane> --sim $<TARGET_FILE:tolvane-sim>
    --resources ${CMAKE_CURRENT_SOURCE_DIR}/resources
    --out ${CMAKE_CURRENT_BINARY_DIR}/e2e-window)
set_tests_properties(window-e2e PROPERTIES LABELS e2e TIMEOUT 240 RUN_SERIAL TRUE
  PASS_REGULAR_EXPRESSION "window end-to-end: passed")

# A whole move played from the keyboard in the real game, against the same
# move clicked in tolvane-sim.
add_test(NAME window-keys-e2e
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/tests/e2e/window_keys.py
    --game $<TARGET_FILE:tolvane> --sim $<TARGET_FILE:tolvane-sim>
    --resources ${CMAKE_CURRENT_SOURCE_DIR}/resources
    --out ${CMAKE_CURRENT_BINARY_DIR}/e2e-keys)
set_tests_properties(window-keys-e2e PROPERTIES LABELS e2e TIMEOUT 240
  PASS_REGULAR_EXPRESSION "keyboard end-to-end: passed")

# The real game resized, at 2x, fullscreen and started again, under openbox,
# against tolvane-sim at --scale 2.
add_test(NAME window-size-e2e
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/tests/e2e/window_size.py
    --game $<TARGET_FILE:tolvane> --sim $<TARGET_FILE:tolvane-sim>
    --resources ${CMAKE_CURRENT_SOURCE_DIR}/resources
    --out ${CMAKE_CURRENT_BINARY_DIR}/e2e-size)
set_tests_properties(window-size-e2e PROPERTIES LABELS e2e TIMEOUT 420 RUN_SERIAL TRUE
  # A script that returns before playing (no main call) must not pass.
  PASS_REGULAR_EXPRESSION "window size end-to-end: passed")

# The Options menu, the Instant speed kept over a restart, and the hint, in
# the real game at 1x and 2x under openbox, against tolvane-sim.
add_test(NAME window-options-e2e
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/tests/e2e/window_options.py
    --game $<TARGET_FILE:tolvane> --sim $<TARGET_FILE:tolvane-sim>
    --resources ${CMAKE_CURRENT_SOURCE_DIR}/resources
    --out ${CMAKE_CURRENT_BINARY_DIR}/e2e-options)
set_tests_properties(window-options-e2e PROPERTIES LABELS e2e TIMEOUT 240 RUN_SERIAL TRUE
  PASS_REGULAR_EXPRESSION "options end-to-end: passed")

# Start-up failures of the real game: one line, status 1, no window left.
add_test(NAME window-startup
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/tests/e2e/window_startup.py
    --game $<TARGET_FILE:tolvane>)
set_tests_properties(window-startup PROPERTIES LABELS e2e TIMEOUT 120
  PASS_REGULAR_EXPRESSION "window start-up: [0-9]+ passed, 0 failed")

# SIGTERM, SIGINT and SIGHUP: the default action during a hung connect,
# status 0 once the window exists; a file-size limit fails the saves.
add_test(NAME window-signals
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/tests/e2e/window_signals.py
    --game $<TARGET_FILE:tolvane>)
set_tests_properties(window-signals PROPERTIES LABELS e2e TIMEOUT 180
  PASS_REGULAR_EXPRESSION "window signals: [0-9]+ passed, 0 failed")

# Numbered games, the kept game, the scores and the boxes of Help in the
# real game, against tolvane-sim.
add_test(NAME window-keep-e2e
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/tests/e2e/window_keep.py
    --game $<TARGET_FILE:tolvane> --sim $<TARGET_FILE:tolvane-sim>
    --resources ${CMAKE_CURRENT_SOURCE_DIR}/resources
    --out ${CMAKE_CURRENT_BINARY_DIR}/e2e-keep)
set_tests_properties(window-keep-e2e PROPERTIES LABELS e2e TIMEOUT 300
  PASS_REGULAR_EXPRESSION "kept game end-to-end: passed")

# The game's sound through SDL's disk audio driver: a move heard, silence
# after M, and a driver that does not exist giving a silent game.
add_test(NAME window-sound-e2e
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/tests/e2e/window_sound.py
    --game $<TARGET_FILE:tolvane> --sim $<TARGET_FILE:tolvane-sim>
    --resources ${CMAKE_CURRENT_SOURCE_DIR}/resources
    --out ${CMAKE_CURRENT_BINARY_DIR}/e2e-sound)
set_tests_properties(window-sound-e2e PROPERTIES LABELS e2e TIMEOUT 300
  PASS_REGULAR_EXPRESSION "window sound end-to-end: passed")
