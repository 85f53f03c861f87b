# What cmake --install puts where, after GNUInstallDirs (DESTDIR and
# --prefix honoured): the game, its data folder, the desktop entry, the
# icons, the AppStream metainfo, the man page and the licence. The game
# finds share/tolvane from bin/tolvane however the prefix is moved.
# Included from the top-level CMakeLists.txt.

set(TOLVANE_APP_ID org.tolvane.Tolvane)
set(TOLVANE_ICON_SIZES 16 32 48 64 128 256)

install(TARGETS tolvane RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The data folder: the tile sheet, the sheets drawn for larger scales
# beside it, the window's icons at every size the window offers the
# window manager, and the sound effects.
file(GLOB tolvane_scaled_sheets CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/resources/tile@*.pdn)
file(GLOB tolvane_sounds CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/resources/sound-*.wav)
install(FILES resources/tile.pdn ${tolvane_scaled_sheets} ${tolvane_sounds}
  resources/icon16.png resources/icon32.png resources/icon48.png resources/icon64.png resources/icon128.png
  DESTINATION ${CMAKE_INSTALL_DATADIR}/tolvane)

install(FILES resources/${TOLVANE_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(size IN LISTS TOLVANE_ICON_SIZES)
  install(FILES resources/icon${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
    RENAME ${TOLVANE_APP_ID}.png)
endforeach()

configure_file(resources/${TOLVANE_APP_ID}.metainfo.xml.in
  generated/${TOLVANE_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/generated/${TOLVANE_APP_ID}.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

configure_file(docs/tolvane.6.in generated/tolvane.6 @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/generated/tolvane.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

# Under the package's lower-case name, as Debian keeps it.
install(FILES LICENSE DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/tolvane RENAME copyright)

if(NOT TOLVANE_BUILD_TESTS)
  return()
endif()

find_package(Python3 REQUIRED COMPONENTS Interpreter)
# The installed tree in a temporary DESTDIR, and the installed game in Xvfb.
add_test(NAME install
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/tests/e2e/install_test.py
    --build ${CMAKE_CURRENT_BINARY_DIR} --sim $<TARGET_FILE:tolvane-sim>
    --out ${CMAKE_CURRENT_BINARY_DIR}/e2e-install)
set_tests_properties(install PROPERTIES LABELS e2e TIMEOUT 300 PASS_REGULAR_EXPRESSION "install: passed")

# The .deb built, checked, linted and its extracted game run in Xvfb;
# nothing is installed on the machine.
add_test(NAME package
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/tests/e2e/package_test.py
    --build ${CMAKE_CURRENT_BINARY_DIR} --sim $<TARGET_FILE:tolvane-sim>
    --version ${PROJECT_VERSION} --out ${CMAKE_CURRENT_BINARY_DIR}/e2e-package)
set_tests_properties(package PROPERTIES LABELS "e2e;package" TIMEOUT 600
  PASS_REGULAR_EXPRESSION "package: passed")

# play.sh on made-up machines: what it installs, refuses and warns about.
add_test(NAME play-script
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/tests/play_script_test.py
    ${CMAKE_CURRENT_SOURCE_DIR})
set_tests_properties(play-script PROPERTIES LABELS scripts TIMEOUT 60
  PASS_REGULAR_EXPRESSION "play.sh: [0-9]+ cases passed")

# A packager's build without the tests and their tools.
add_test(NAME packager-build
  COMMAND ${CMAKE_COMMAND} -DSOURCE=${CMAKE_CURRENT_SOURCE_DIR}
    -DBINARY=${CMAKE_CURRENT_BINARY_DIR}/packager-build -P ${CMAKE_CURRENT_SOURCE_DIR}/tests/packager_build.cmake)
set_tests_properties(packager-build PROPERTIES LABELS build TIMEOUT 900
  PASS_REGULAR_EXPRESSION "packager build: passed")
