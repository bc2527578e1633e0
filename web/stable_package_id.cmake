# Gives the page's data package an id made from its own bytes instead of the random one Emscripten's
# packager writes into the loader, so two builds of the same sources give the same driftblock.js.
#   cmake -DJS=site/driftblock.js -DDATA=site/driftblock.data -P web/stable_package_id.cmake
file(SHA256 "${DATA}" data_hash)
# A name-based UUID (version 5): the same data always gives the same id, other data another.
string(UUID package_id NAMESPACE 6ba7b811-9dad-11d1-80b4-00c04fd430c8 NAME "driftblock.data:${data_hash}" TYPE SHA1)
file(READ "${JS}" loader)
set(id_pattern "\"package_uuid\": ?\"[0-9a-f-]+\"")
string(REGEX MATCHALL "${id_pattern}" ids "${loader}")
list(LENGTH ids id_count)
if(NOT id_count EQUAL 1)
  message(FATAL_ERROR "${JS}: expected one package id from the packager, found ${id_count}")
endif()
string(REGEX REPLACE "${id_pattern}" "\"package_uuid\":\"${package_id}\"" loader "${loader}")
file(WRITE "${JS}" "${loader}")
