# Run by cpack between installing into its staging folder and packing the
# .deb: Debian's layout for a game. The game goes to /usr/games (it still
# finds /usr/share/tolvane from there), the man page is compressed, and the
# changelog is added beside the copyright, compressed without a timestamp.

set(root "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr")
if(NOT EXISTS "${root}/bin/tolvane")
  message(FATAL_ERROR "deb layout: no ${root}/bin/tolvane in the staging folder")
endif()
file(MAKE_DIRECTORY "${root}/games")
file(RENAME "${root}/bin/tolvane" "${root}/games/tolvane")
file(REMOVE_RECURSE "${root}/bin")

foreach(file IN ITEMS "${root}/share/man/man6/tolvane.6")
  execute_process(COMMAND gzip -9nf "${file}" RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "deb layout: cannot compress ${file}")
  endif()
endforeach()

set(changelog "${root}/share/doc/tolvane/changelog")
file(COPY_FILE "${CPACK_TOLVANE_CHANGELOG}" "${changelog}")
execute_process(COMMAND gzip -9nf "${changelog}" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "deb layout: cannot compress ${changelog}")
endif()
