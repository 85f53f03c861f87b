# The README and docs/: their links, images and named source paths exist,
# the README's screenshot is what tools/make-screenshot.sh draws now, and
# the README, docs/playing.md, the man page and --help name the same keys
# and options.
# Included from the top-level CMakeLists.txt.
if(NOT TOLVANE_BUILD_TESTS)
  return()
endif()

# The screenshot's comparison uses Pillow, which only Debian's own
# interpreter finds.
find_program(TOLVANE_DOCS_PYTHON NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)
add_test(NAME docs-check
  COMMAND ${TOLVANE_DOCS_PYTHON} ${CMAKE_CURRENT_SOURCE_DIR}/tests/docs_check.py
    --root ${CMAKE_CURRENT_SOURCE_DIR} --sim $<TARGET_FILE:tolvane-sim> --game $<TARGET_FILE:tolvane>)
set_tests_properties(docs-check PROPERTIES LABELS docs TIMEOUT 60
  PASS_REGULAR_EXPRESSION "docs check: [0-9]+ links, [0-9]+ images and [0-9]+ source paths in [0-9]+ pages, the screenshot current, the keys and options agreeing: passed")
add_test(NAME docs-check.self-test
  COMMAND ${TOLVANE_DOCS_PYTHON} ${CMAKE_CURRENT_SOURCE_DIR}/tests/docs_check.py --self-test)
set_tests_properties(docs-check.self-test PROPERTIES LABELS docs TIMEOUT 60
  PASS_REGULAR_EXPRESSION "docs check self-test: passed")
