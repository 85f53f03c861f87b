# Tests never touch the player's own folders. Every test gets folders of
# its own for XDG_CONFIG_HOME (the window's size) and XDG_DATA_HOME (kept
# games and scores) under test-home/ of the build folder: each test added
# by name its own, the GoogleTest cases of one executable theirs (those are
# found only when the executable is built, all with the same properties).
# The fixture home-watch notes what stands in the game's folders under the
# real $HOME before the tests and fails afterwards if any of it changed.
# Included from the top-level CMakeLists.txt.

set(TOLVANE_TEST_HOME ${CMAKE_BINARY_DIR}/test-home)

# gtest_discover_tests for target, the discovered cases given the folders
# test-home/<target>/config and data; a second argument is put before
# every case's name.
function(tolvane_discover_tests target)
  set(home ${TOLVANE_TEST_HOME}/${target})
  set(prefix "")
  if(ARGC GREATER 1)
    set(prefix ${ARGV1})
  endif()
  # One variable a property: a list would not survive the way to the
  # discovered tests.
  gtest_discover_tests(${target} TEST_PREFIX "${prefix}" PROPERTIES
    ENVIRONMENT "XDG_CONFIG_HOME=${home}/config"
    ENVIRONMENT_MODIFICATION "XDG_DATA_HOME=set:${home}/data"
    FIXTURES_REQUIRED home-watch)
endfunction()

# The home watch, before and after every other test.
function(tolvane_add_home_watch)
  foreach(mode IN ITEMS before after)
    add_test(NAME home-watch.${mode}
      COMMAND ${CMAKE_COMMAND} -DMODE=${mode} -DSTATE=${TOLVANE_TEST_HOME}/home-watch.txt
        -DTEST_HOME=${TOLVANE_TEST_HOME} -P ${PROJECT_SOURCE_DIR}/tests/tree/home_watch.cmake)
  endforeach()
  set_tests_properties(home-watch.before PROPERTIES FIXTURES_SETUP home-watch LABELS home
    PASS_REGULAR_EXPRESSION "home watch: noted [0-9]+ entries")
  set_tests_properties(home-watch.after PROPERTIES FIXTURES_CLEANUP home-watch LABELS home
    PASS_REGULAR_EXPRESSION "home watch: nothing written under ")
endfunction()

# Every test added by name in the current folder so far: its own folders,
# and the home watch around it. Called once a folder's tests are added.
function(tolvane_isolate_tests)
  get_property(tests DIRECTORY PROPERTY TESTS)
  foreach(test IN LISTS tests)
    if(test MATCHES "^home-watch\\.")
      continue()
    endif()
    set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT_MODIFICATION
      "XDG_CONFIG_HOME=set:${TOLVANE_TEST_HOME}/${test}/config"
      "XDG_DATA_HOME=set:${TOLVANE_TEST_HOME}/${test}/data"
      # Silent: SDL's audio driver that plays nothing; the sound tests
      # choose their own.
      "SDL_AUDIODRIVER=set:dummy")
    set_property(TEST ${test} APPEND PROPERTY FIXTURES_REQUIRED home-watch)
  endforeach()
endfunction()
