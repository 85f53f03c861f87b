# The tests' pointer and keyboard for a Wayland compositor without input
# devices (headless sway), and the end-to-end tests in it and in a HiDPI X
# server. Included from the top-level CMakeLists.txt.

if(NOT TOLVANE_BUILD_TESTS)
  return()
endif()

# The protocols' generated glue is C.
enable_language(C)
pkg_check_modules(TOLVANE_WL_INPUT REQUIRED IMPORTED_TARGET wayland-client xkbcommon)
pkg_get_variable(tolvane_wayland_scanner wayland-scanner wayland_scanner)
set(tolvane_protocols ${CMAKE_CURRENT_BINARY_DIR}/protocols)
file(MAKE_DIRECTORY ${tolvane_protocols})
set(tolvane_protocol_sources)
foreach(protocol virtual-pointer virtual-keyboard)
  set(xml ${CMAKE_CURRENT_SOURCE_DIR}/tests/protocols/${protocol}.xml)
  add_custom_command(
    OUTPUT ${tolvane_protocols}/${protocol}-client.h ${tolvane_protocols}/${protocol}-protocol.c
    COMMAND ${tolvane_wayland_scanner} client-header ${xml} ${tolvane_protocols}/${protocol}-client.h
    COMMAND ${tolvane_wayland_scanner} private-code ${xml} ${tolvane_protocols}/${protocol}-protocol.c
    DEPENDS ${xml}
    VERBATIM)
  list(APPEND tolvane_protocol_sources ${tolvane_protocols}/${protocol}-client.h
    ${tolvane_protocols}/${protocol}-protocol.c)
endforeach()
add_executable(tolvane-wl-input tests/wayland_input.cpp ${tolvane_protocol_sources})
target_include_directories(tolvane-wl-input PRIVATE ${tolvane_protocols})
target_link_libraries(tolvane-wl-input PRIVATE PkgConfig::TOLVANE_WL_INPUT)

# The tests that compare large screenshots use Pillow, Debian's
# python3-pil, which only Debian's own interpreter finds.
find_program(TOLVANE_DEBIAN_PYTHON NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)

# The real game natively on Wayland in headless sway at output scales 1, 2
# and 1.5, windowed and fullscreen, against tolvane-sim.
add_test(NAME wayland-e2e
  COMMAND ${TOLVANE_DEBIAN_PYTHON} ${CMAKE_CURRENT_SOURCE_DIR}/tests/e2e/wayland_play.py
    --game $<TARGET_FILE:tolvane> --sim $<TARGET_FILE:tolvane-sim> --input $<TARGET_FILE:tolvane-wl-input>
    --resources ${CMAKE_CURRENT_SOURCE_DIR}/resources
    --out ${CMAKE_CURRENT_BINARY_DIR}/e2e-wayland)
set_tests_properties(wayland-e2e PROPERTIES LABELS e2e TIMEOUT 900 RUN_SERIAL TRUE
  PASS_REGULAR_EXPRESSION "wayland end-to-end: passed")

# The real game on a HiDPI X11 desktop (Xft.dpi 192) under openbox: the
# first window at 2x, its WM_CLASS and icons, kept sizes that no longer fit
# and a kept maximised window.
add_test(NAME window-hidpi-e2e
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/tests/e2e/window_hidpi.py
    --game $<TARGET_FILE:tolvane> --resources ${CMAKE_CURRENT_SOURCE_DIR}/resources)
set_tests_properties(window-hidpi-e2e PROPERTIES LABELS e2e TIMEOUT 300
  PASS_REGULAR_EXPRESSION "HiDPI X11 end-to-end: passed")

# Under a compositor that draws no title bars (weston, nested in Xvfb) the
# window draws its own through libdecor: a title bar with a working close
# box.
add_test(NAME wayland-decorations-e2e
  COMMAND ${TOLVANE_DEBIAN_PYTHON} ${CMAKE_CURRENT_SOURCE_DIR}/tests/e2e/wayland_decorations.py
    --game $<TARGET_FILE:tolvane> --resources ${CMAKE_CURRENT_SOURCE_DIR}/resources
    --out ${CMAKE_CURRENT_BINARY_DIR}/e2e-decorations)
set_tests_properties(wayland-decorations-e2e PROPERTIES LABELS e2e TIMEOUT 120
  PASS_REGULAR_EXPRESSION "wayland decorations end-to-end: passed")
