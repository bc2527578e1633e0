# Read by cpack before it packs (CPACK_PROJECT_CONFIG_FILE). For the source tarball, every folder
# of the source tree that holds a CMake build (a CMakeCache.txt), one or two levels down, is left
# out whatever its name, as are the build folders the fixed patterns name; otherwise a build
# folder called something else would be packed with its own archives growing inside it.
if(CPACK_DRIFTBLOCK_SOURCE_DIR AND CPACK_INSTALLED_DIRECTORIES)
  file(GLOB build_caches LIST_DIRECTORIES false
    "${CPACK_DRIFTBLOCK_SOURCE_DIR}/*/CMakeCache.txt" "${CPACK_DRIFTBLOCK_SOURCE_DIR}/*/*/CMakeCache.txt")
  foreach(cache ${build_caches})
    get_filename_component(build_dir "${cache}" DIRECTORY)
    string(REGEX REPLACE "([][+.*?()^$|\\])" "\\\\\\1" build_pattern "${build_dir}")
    list(APPEND CPACK_IGNORE_FILES "^${build_pattern}(/|$)")
  endforeach()
endif()
