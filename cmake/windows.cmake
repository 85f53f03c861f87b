# The Windows release and its tests: the game's icon, version block and
# manifest; a GUI-subsystem game; the data folder beside the built exe as it
# lies beside the installed one; the zip and the installer; the portable
# unit suites and the end-to-end tests under Wine. Included from the
# top-level CMakeLists.txt when building for Windows (tools/build-windows.sh).

set(TOLVANE_ICO ${CMAKE_CURRENT_SOURCE_DIR}/resources/tolvane.ico)
set(TOLVANE_MANIFEST ${CMAKE_CURRENT_BINARY_DIR}/generated/tolvane.manifest)
set(TOLVANE_RC_NAME tolvane)
configure_file(resources/windows/tolvane.manifest.in ${TOLVANE_MANIFEST} @ONLY)
configure_file(resources/windows/tolvane.rc.in generated/tolvane.rc @ONLY)
enable_language(RC)
target_sources(tolvane PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/generated/tolvane.rc)
# No console window; --help and --version attach to the console they were
# started from.
set_target_properties(tolvane PROPERTIES WIN32_EXECUTABLE ON)

# The data folder, as the zip and the installer lay it out beside the exe.
file(GLOB tolvane_scaled_sheets CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/resources/tile@*.pdn)
file(GLOB tolvane_sounds CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/resources/sound-*.wav)
set(TOLVANE_DATA_FILES
  ${CMAKE_CURRENT_SOURCE_DIR}/resources/tile.pdn ${tolvane_scaled_sheets} ${tolvane_sounds}
  ${CMAKE_CURRENT_SOURCE_DIR}/resources/icon16.png ${CMAKE_CURRENT_SOURCE_DIR}/resources/icon32.png
  ${CMAKE_CURRENT_SOURCE_DIR}/resources/icon48.png)
add_custom_command(TARGET tolvane POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E make_directory $<TARGET_FILE_DIR:tolvane>/data
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${TOLVANE_DATA_FILES} $<TARGET_FILE_DIR:tolvane>/data)

# Standard output in binary, so that tolvane-sim's dumps are the same bytes
# as on any other system.
target_sources(tolvane-sim PRIVATE tools/sim/binary_output_win.cpp)

# The release: the game, its data folder, the licence and a short README in
# a folder of their own, zipped, and the installer made from the same
# folder. The exe in them is stripped of its debugging information.
set(TOLVANE_PACKAGE tolvane-${PROJECT_VERSION}-win64)
set(TOLVANE_STAGE ${CMAKE_CURRENT_BINARY_DIR}/stage/${TOLVANE_PACKAGE})
set(TOLVANE_ZIP ${CMAKE_CURRENT_BINARY_DIR}/${TOLVANE_PACKAGE}.zip)
set(TOLVANE_INSTALLER ${CMAKE_CURRENT_BINARY_DIR}/${TOLVANE_PACKAGE}-setup.exe)
configure_file(resources/windows/README.txt.in generated/README.txt @ONLY)
# The installer lists every file it installs, so that its uninstaller
# removes exactly those.
set(TOLVANE_NSIS_INSTALL "  File \"\${STAGE}/tolvane.exe\"\n  File \"\${STAGE}/LICENSE.txt\"\n  File \"\${STAGE}/README.txt\"\n  SetOutPath \"$INSTDIR\\data\"")
set(TOLVANE_NSIS_UNINSTALL "")
set(tolvane_data_kb 0)
foreach(file IN LISTS TOLVANE_DATA_FILES)
  get_filename_component(name ${file} NAME)
  string(APPEND TOLVANE_NSIS_INSTALL "\n  File \"\${STAGE}/data/${name}\"")
  string(APPEND TOLVANE_NSIS_UNINSTALL "  Delete \"$INSTDIR\\data\\${name}\"\n")
  file(SIZE ${file} size)
  math(EXPR tolvane_data_kb "${tolvane_data_kb} + (${size} + 1023) / 1024")
endforeach()
string(APPEND TOLVANE_NSIS_INSTALL "\n  SetOutPath \"$INSTDIR\"")
string(APPEND TOLVANE_NSIS_UNINSTALL "  RMDir \"$INSTDIR\\data\"\n  Delete \"$INSTDIR\\tolvane.exe\"\n  Delete \"$INSTDIR\\LICENSE.txt\"\n  Delete \"$INSTDIR\\README.txt\"")
# The game's few megabytes besides, as Apps & Features shows the size.
math(EXPR TOLVANE_INSTALLED_KB "${tolvane_data_kb} + 4096")
set(TOLVANE_INSTALLER_BMP ${CMAKE_CURRENT_SOURCE_DIR}/resources/installer.bmp)
configure_file(resources/windows/installer.nsi.in generated/installer.nsi @ONLY)
find_program(TOLVANE_MAKENSIS makensis REQUIRED)
add_custom_command(OUTPUT ${TOLVANE_ZIP} ${TOLVANE_INSTALLER}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${CMAKE_CURRENT_BINARY_DIR}/stage
  COMMAND ${CMAKE_COMMAND} -E make_directory ${TOLVANE_STAGE}/data
  COMMAND ${CMAKE_STRIP} -o ${TOLVANE_STAGE}/tolvane.exe $<TARGET_FILE:tolvane>
  COMMAND ${CMAKE_COMMAND} -E copy ${TOLVANE_DATA_FILES} ${TOLVANE_STAGE}/data
  COMMAND ${CMAKE_COMMAND} -DIN=${CMAKE_CURRENT_SOURCE_DIR}/LICENSE -DOUT=${TOLVANE_STAGE}/LICENSE.txt
    -P ${CMAKE_CURRENT_SOURCE_DIR}/cmake/crlf.cmake
  COMMAND ${CMAKE_COMMAND} -DIN=${CMAKE_CURRENT_BINARY_DIR}/generated/README.txt
    -DOUT=${TOLVANE_STAGE}/README.txt -P ${CMAKE_CURRENT_SOURCE_DIR}/cmake/crlf.cmake
  COMMAND ${CMAKE_COMMAND} -E rm -f ${TOLVANE_ZIP}
  COMMAND ${CMAKE_COMMAND} -E chdir ${CMAKE_CURRENT_BINARY_DIR}/stage
    ${CMAKE_COMMAND} -E tar cf ${TOLVANE_ZIP} --format=zip --mtime=2026-01-01 ${TOLVANE_PACKAGE}
  COMMAND ${TOLVANE_MAKENSIS} -V2 -NOCD ${CMAKE_CURRENT_BINARY_DIR}/generated/installer.nsi
  DEPENDS tolvane ${TOLVANE_DATA_FILES} ${CMAKE_CURRENT_BINARY_DIR}/generated/installer.nsi
    ${CMAKE_CURRENT_BINARY_DIR}/generated/README.txt LICENSE cmake/crlf.cmake ${TOLVANE_ICO} ${TOLVANE_INSTALLER_BMP}
  COMMENT "Making ${TOLVANE_PACKAGE}.zip and ${TOLVANE_PACKAGE}-setup.exe"
  VERBATIM)
add_custom_target(windows-packages ALL DEPENDS ${TOLVANE_ZIP} ${TOLVANE_INSTALLER})

# The tests under Wine: the portable unit suites and the Windows cases of
# the data folder, the settings and the files, built with GoogleTest from
# Debian's sources (googletest) and run by CTest through the Wine runner;
# the runner's crash check; and the end-to-end tests in Xvfb. All carry the
# label windows.
option(TOLVANE_WINDOWS_TESTS "Build the tests that run the Windows build under Wine" ON)
if(NOT TOLVANE_WINDOWS_TESTS)
  return()
endif()
enable_testing()
include(GoogleTest)
set(tolvane_wine_dir ${CMAKE_CURRENT_BINARY_DIR}/wine)
set(tolvane_wine_run ${CMAKE_CURRENT_SOURCE_DIR}/tests/wine/run.sh)
set(CMAKE_CROSSCOMPILING_EMULATOR env TOLVANE_WINE_DIR=${tolvane_wine_dir} ${tolvane_wine_run})
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_CURRENT_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)

# Python for the end-to-end tests, Debian's own (its Pillow).
find_program(TOLVANE_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)
# The tests' folders: the rooms' portable cases, the runner's own tests and
# the end-to-end tests under Wine.
add_subdirectory(tests)

# The rooms' portable cases in one program, so that Wine starts once to
# list them.
get_property(tolvane_windows_tests GLOBAL PROPERTY TOLVANE_WINDOWS_TEST_SOURCES)
add_executable(tolvane-win-tests ${tolvane_windows_tests} platform/window/display_error.cpp)
target_link_libraries(tolvane-win-tests PRIVATE tolvane-shell tolvane-keep tolvane-say tolvane-script tolvane-core tolvane-fake-shell
  tolvane-test-support tolvane-gfx-record tolvane-audio-record tolvane-render tolvane-board tolvane-files tolvane-picture tolvane-tree
  gtest_main)
gtest_discover_tests(tolvane-win-tests DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120
  PROPERTIES LABELS windows FIXTURES_REQUIRED wine TIMEOUT 120)
