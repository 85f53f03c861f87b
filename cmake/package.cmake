# The Debian package: cpack -G DEB in the build folder writes
# tolvane_<version>_<arch>.deb from what cmake --install puts under /usr,
# laid out as Debian wants a game (cmake/deb_layout.cmake).
# Included from the top-level CMakeLists.txt.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tolvane)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Tolvane developers")
set(CPACK_PACKAGE_CONTACT "The Tolvane developers <developers@tolvane.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "tile puzzle of swapping tiles until their pipes link up")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "A board of six by nine tiles, each with pipe openings towards some of its
neighbours. Swap two neighbouring tiles, and every tile linked with two or
more neighbours vanishes with the tiles linked to it; the tiles above fall,
new ones grow in, and cascades repeat. Every click on the board costs three
points, every tile that vanishes or grows in brings one.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Depends from the libraries the binary links (dpkg-shlibdeps). A font comes
# with fontconfig's own dependencies; the About box's Korean text wants one
# with Hangul. On a Wayland desktop whose compositor draws no title bars
# (GNOME's), SDL draws the window's own through libdecor, which shows none
# without its drawing plugin: Debian's libdecor only recommends it.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-nanum, libdecor-0-plugin-1-cairo")
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_SOURCE_DIR}/cmake/deb_layout.cmake)
# CPack hands only CPACK_ variables to the script.
set(CPACK_TOLVANE_CHANGELOG ${CMAKE_CURRENT_SOURCE_DIR}/docs/changelog)
include(CPack)
