# Run by CPack on the staged files before it packs them: the program folder's
# zone, empty as installed, becomes a link to the folder outside /usr where
# the package's maintainer scripts keep the street directories.
set(zone "${CPACK_TEMPORARY_DIRECTORY}${CPACK_LUMETRA_ZONE}")
file(GLOB inside "${zone}/*")
if(inside)
  message(FATAL_ERROR "the package's ${CPACK_LUMETRA_ZONE} is not empty: ${inside}")
endif()
file(REMOVE_RECURSE "${zone}")
file(CREATE_LINK "${CPACK_LUMETRA_ZONE_TARGET}" "${zone}" SYMBOLIC)
