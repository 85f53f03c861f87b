# The windowed game: the tolvane executable. Its tests lie in tests/.
# Included from the top-level CMakeLists.txt.

add_executable(tolvane
  app/command_line.cpp
  app/main.cpp
)
target_link_libraries(tolvane PRIVATE tolvane-shell tolvane-core tolvane-shell-view tolvane-window
  tolvane-gfx-sdl tolvane-audio tolvane-render tolvane-files tolvane-tree)
