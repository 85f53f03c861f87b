# Debian's hardening flags, as dpkg-buildflags gives them with every
# hardening feature on: fortified C library calls, the stack protector,
# format-string checks, a read-only relocation table bound at start-up.
# Only its hardening flags are taken: the build type keeps its own
# optimisation and debug information. Fortified calls need an optimised
# build, so a Debug build goes without them; the sanitizers' build without
# any. Included from the top-level CMakeLists.txt on Linux.
option(TOLVANE_HARDENING "Build with Debian's hardening flags (dpkg-buildflags)" ON)
find_program(TOLVANE_DPKG_BUILDFLAGS dpkg-buildflags)
if(NOT TOLVANE_HARDENING OR TOLVANE_SANITIZE OR NOT TOLVANE_DPKG_BUILDFLAGS)
  return()
endif()

function(tolvane_buildflags kind out)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
      ${TOLVANE_DPKG_BUILDFLAGS} --get ${kind}
    OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    set(flags "")
  endif()
  separate_arguments(flags UNIX_COMMAND "${flags}")
  # Optimisation, debug information and the build path stay the build
  # type's.
  list(FILTER flags EXCLUDE REGEX "^-(g|O.*|f(file|debug|macro)-prefix-map=.*)$")
  set(${out} "${flags}" PARENT_SCOPE)
endfunction()

tolvane_buildflags(CPPFLAGS tolvane_cppflags)
tolvane_buildflags(CXXFLAGS tolvane_cxxflags)
tolvane_buildflags(LDFLAGS tolvane_ldflags)
foreach(flag IN LISTS tolvane_cppflags)
  if(flag MATCHES "^-D_FORTIFY_SOURCE")
    add_compile_options($<$<NOT:$<CONFIG:Debug>>:${flag}>)
  else()
    add_compile_options(${flag})
  endif()
endforeach()
add_compile_options(${tolvane_cxxflags})
add_link_options(${tolvane_ldflags})
message(STATUS "Hardening flags: ${tolvane_cppflags} ${tolvane_cxxflags} ${tolvane_ldflags}")
