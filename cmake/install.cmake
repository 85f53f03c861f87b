# What cmake --install puts where, after GNUInstallDirs (DESTDIR and
# --prefix honoured): the game, its module, its data folder, the desktop
# entry, the icons, the AppStream metainfo, the man page and the licence.
# The game finds share/tolvane and its module from bin/tolvane however the
# prefix is moved.
# Included from the top-level CMakeLists.txt.

set(TOLVANE_APP_ID org.tolvane.Tolvane)
set(TOLVANE_ICON_SIZES 16 32 48 64 128 256)

install(TARGETS tolvane RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The game's own module that spares its Wayland window OpenGL
# (platform/window/vulkan_stand_in.c), private to it: the game loads it from
# bin/tolvane's place, nothing links it. Not executable, as Debian has
# shared objects.
install(TARGETS tolvane-vulkan-stand-in LIBRARY DESTINATION ${TOLVANE_MODULE_DIR}
  PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)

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
