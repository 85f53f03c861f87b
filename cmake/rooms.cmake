# How the tree's code becomes libraries. Each layer (board/, render/, app/)
# and each room of platform/ is one static library whose users see only its
# door headers: the doors are reached through forwarding headers generated
# in the build tree, under the same paths as in the source tree, so a file
# that includes another room's private header, or a header of a layer
# above its own, does not compile. A library's own files see the headers of
# their own folder besides; tests and tools link tolvane-tree, the whole
# tree.
# Included from the top-level CMakeLists.txt.

# The warnings every target of ours builds with.
add_library(tolvane-warnings INTERFACE)
target_compile_options(tolvane-warnings INTERFACE -Wall -Wextra -Wpedantic -Wshadow
  $<$<BOOL:${TOLVANE_WERROR}>:-Werror>)

# The whole source tree and the generated headers, for tests and tools.
add_library(tolvane-tree INTERFACE)
target_include_directories(tolvane-tree INTERFACE ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR}/generated)

# tolvane_room(NAME
#   DOORS headers others may include, relative to the tree's root
#   [SOURCES files]        the library's sources; none: only the door
#   [DOOR_USES targets]    what the door headers themselves include
#   [USES targets]         what the sources use besides)
# Makes NAME-door, an interface target of the doors, and NAME, the library
# linked with NAME-door. A door target lets a library be built against a
# room that is linked in later (the back ends chosen at link time).
function(tolvane_room name)
  cmake_parse_arguments(PARSE_ARGV 1 ROOM "" "" "DOORS;SOURCES;DOOR_USES;USES")
  set(doors ${PROJECT_BINARY_DIR}/doors/${name})
  foreach(door IN LISTS ROOM_DOORS)
    file(CONFIGURE OUTPUT ${doors}/${door}
      CONTENT "#include \"${PROJECT_SOURCE_DIR}/${door}\"\n" @ONLY)
  endforeach()
  add_library(${name}-door INTERFACE)
  target_include_directories(${name}-door INTERFACE ${doors})
  target_link_libraries(${name}-door INTERFACE ${ROOM_DOOR_USES})
  if(ROOM_SOURCES)
    # The library's own files see every header of their folder, besides the
    # doors of what they use.
    set(own ${PROJECT_BINARY_DIR}/rooms/${name})
    file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    foreach(header IN LISTS headers)
      file(RELATIVE_PATH path ${PROJECT_SOURCE_DIR} ${header})
      file(CONFIGURE OUTPUT ${own}/${path} CONTENT "#include \"${header}\"\n" @ONLY)
    endforeach()
    add_library(${name} STATIC ${ROOM_SOURCES})
    target_include_directories(${name} PRIVATE ${own} ${PROJECT_BINARY_DIR}/generated)
    target_link_libraries(${name} PUBLIC ${name}-door PRIVATE ${ROOM_USES})
  endif()
endfunction()

# Links the warnings into every library and executable of a folder and the
# folders below it, once they are all defined.
function(tolvane_warn_every_target folder)
  get_property(targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "STATIC_LIBRARY" OR type STREQUAL "EXECUTABLE")
      target_link_libraries(${target} PRIVATE tolvane-warnings)
    endif()
  endforeach()
  get_property(folders DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS folders)
    tolvane_warn_every_target(${sub})
  endforeach()
endfunction()
