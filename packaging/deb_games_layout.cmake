# Run by CPack on the staged tree before it is packed. Debian keeps the programs of the games
# section in /usr/games; the program finds its files as ../share/driftblock from there as well.
if(CPACK_GENERATOR STREQUAL "DEB")
  set(staged "${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
  if(NOT EXISTS "${staged}/bin/driftblock")
    message(FATAL_ERROR "the program is not where it was installed: ${staged}/bin/driftblock")
  endif()
  file(MAKE_DIRECTORY "${staged}/games")
  file(RENAME "${staged}/bin/driftblock" "${staged}/games/driftblock")
  file(GLOB others "${staged}/bin/*")
  if(NOT others)
    file(REMOVE_RECURSE "${staged}/bin")
  endif()
endif()
