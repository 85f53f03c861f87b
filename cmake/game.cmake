# The windowed game: the tolvane executable, app/main/main.cpp over the
# rooms. Its tests lie in tests/.
# Included from the top-level CMakeLists.txt.

add_executable(tolvane
  app/main/main.cpp
)
target_link_libraries(tolvane PRIVATE tolvane-entry tolvane-shell tolvane-keep tolvane-say tolvane-core
  tolvane-shell-view tolvane-window tolvane-gfx-sdl tolvane-audio tolvane-render tolvane-files tolvane-tree)
