# How to Play's lines, written once in app/shell/how_to_play.txt: made into the
# C++ lines the game's box and its --help show (generated/how_to_play_lines.inc),
# and into TOLVANE_HOW_TO_PLAY_TEXT, the same lines indented for a text
# file (the Windows README.txt). Included from the top-level CMakeLists.txt.

set(tolvane_how_to_play ${CMAKE_CURRENT_SOURCE_DIR}/app/shell/how_to_play.txt)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${tolvane_how_to_play})
file(READ ${tolvane_how_to_play} tolvane_text)
string(REPLACE "\r" "" tolvane_text "${tolvane_text}")
# A line may hold ";", which a CMake list would split at: it stands as
# a word of its own until the lines are written.
string(REPLACE ";" "<semicolon>" tolvane_text "${tolvane_text}")
string(REGEX REPLACE "\n$" "" tolvane_text "${tolvane_text}")
string(REPLACE "\n" ";" tolvane_lines "${tolvane_text}")
set(tolvane_c "// Made by CMake from app/shell/how_to_play.txt: edit that file.\n")
set(TOLVANE_HOW_TO_PLAY_TEXT "")
foreach(line IN LISTS tolvane_lines)
  if(line MATCHES "^#")
    continue()
  endif()
  if(NOT line MATCHES "^[ -~]*$")
    message(FATAL_ERROR "app/shell/how_to_play.txt: a line holds a character other than printable ASCII: ${line}")
  endif()
  string(REPLACE "\\" "\\\\" quoted "${line}")
  string(REPLACE "\"" "\\\"" quoted "${quoted}")
  string(APPEND tolvane_c "    \"${quoted}\",\n")
  if(line STREQUAL "")
    string(APPEND TOLVANE_HOW_TO_PLAY_TEXT "\n")
  else()
    string(APPEND TOLVANE_HOW_TO_PLAY_TEXT "  ${line}\n")
  endif()
endforeach()
string(REPLACE "<semicolon>" ";" tolvane_c "${tolvane_c}")
string(REPLACE "<semicolon>" ";" TOLVANE_HOW_TO_PLAY_TEXT "${TOLVANE_HOW_TO_PLAY_TEXT}")
string(REGEX REPLACE "\n$" "" TOLVANE_HOW_TO_PLAY_TEXT "${TOLVANE_HOW_TO_PLAY_TEXT}")
# Written only when it changes, so that a new configure builds nothing again.
file(WRITE ${PROJECT_BINARY_DIR}/generated/how_to_play_lines.inc.new "${tolvane_c}")
file(COPY_FILE ${PROJECT_BINARY_DIR}/generated/how_to_play_lines.inc.new
  ${PROJECT_BINARY_DIR}/generated/how_to_play_lines.inc ONLY_IF_DIFFERENT)
