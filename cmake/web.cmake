# The game for the browser (tools/build-web.sh): tolvane.js, tolvane.wasm
# and tolvane.data. The data holds what every start reads, in the data
# folder a POSIX install has (/usr/share/tolvane): the first tile sheet and
# the fonts, which the build script lays out in TOLVANE_WEB_DATA; the
# larger sheets stay beside the page (platform/gfx/sheets_web.js). The
# page's side of the window, the player's storage and the sheets are the
# JavaScript files passed here. Included from the top-level CMakeLists.txt
# when building with Emscripten.

set(TOLVANE_WEB_DATA "" CACHE PATH "The folder packed as the game's data (tile.pdn, fonts/)")
if(NOT TOLVANE_WEB_DATA)
  message(FATAL_ERROR "TOLVANE_WEB_DATA names no folder; tools/build-web.sh lays it out")
endif()
# ASYNCIFY lets the game's nested loops (the main loop, the menus', the
# About box's) sleep in the page as they sleep on a desktop: the page's
# sleep unwinds the stack to the browser and rewinds it on waking. No call
# through a function pointer leads to a sleep, so only direct calls are
# followed: 52 KB of wasm instead of 637 KB for every call.
# TOLVANE_WEB_ALL_CALLS follows every call, to measure the difference.
option(TOLVANE_WEB_ALL_CALLS "ASYNCIFY follows calls through function pointers too" OFF)
option(TOLVANE_WEB_ASYNCIFY "Build the web game with ASYNCIFY (without it, it links but cannot wait)" ON)

set(tolvane_web_js
  ${CMAKE_CURRENT_SOURCE_DIR}/platform/window/page_web.js
  ${CMAKE_CURRENT_SOURCE_DIR}/platform/files/files_web.js
  ${CMAKE_CURRENT_SOURCE_DIR}/platform/files/storage_web.js
  ${CMAKE_CURRENT_SOURCE_DIR}/platform/gfx/sheets_web.js)
file(GLOB_RECURSE tolvane_web_data_files CONFIGURE_DEPENDS ${TOLVANE_WEB_DATA}/*)

target_link_options(tolvane PRIVATE
  "SHELL:--js-library ${CMAKE_CURRENT_SOURCE_DIR}/platform/window/page_web.js"
  "SHELL:--js-library ${CMAKE_CURRENT_SOURCE_DIR}/platform/files/files_web.js"
  "SHELL:--pre-js ${CMAKE_CURRENT_SOURCE_DIR}/platform/files/storage_web.js"
  "SHELL:--pre-js ${CMAKE_CURRENT_SOURCE_DIR}/platform/gfx/sheets_web.js"
  "SHELL:--preload-file ${TOLVANE_WEB_DATA}@/usr/share/tolvane"
  -lidbfs.js
  -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH=1
  -sEXIT_RUNTIME=0
  "-sEXPORTED_FUNCTIONS=[_main,_umask]"
  "-sEXPORTED_RUNTIME_METHODS=[FS]"
  $<$<BOOL:${TOLVANE_WEB_ASYNCIFY}>:-sASYNCIFY>
  $<$<BOOL:${TOLVANE_WEB_ASYNCIFY}>:-sASYNCIFY_STACK_SIZE=65536>
  $<$<AND:$<BOOL:${TOLVANE_WEB_ASYNCIFY}>,$<NOT:$<BOOL:${TOLVANE_WEB_ALL_CALLS}>>>:-sASYNCIFY_IGNORE_INDIRECT>
  "$<$<BOOL:${TOLVANE_WEB_ASYNCIFY}>:-sASYNCIFY_IMPORTS=[tolvane_page_sleep]>")
set_target_properties(tolvane PROPERTIES SUFFIX .js
  LINK_DEPENDS "${tolvane_web_js};${tolvane_web_data_files}")
