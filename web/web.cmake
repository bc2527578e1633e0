# The WebAssembly build, made with emcmake (web.sh runs it). Included by the top-level
# CMakeLists.txt when the compiler is Emscripten's; nothing here touches the desktop build.
#
# The libraries come from a folder built by web/build_libs.sh from Debian's source packages
# (DRIFTBLOCK_WEB_LIBS). They are linked by path: a plain -lSDL2 would make Emscripten fetch its
# own copy of SDL from the internet.
#
# Targets:
#   driftblock       the page: site/ with index.html, driftblock.js, driftblock.wasm and
#                    driftblock.data (the game's files, preloaded into the browser's memory)
#   driftblock-node  the same game for Node, reading and writing the real disk (NODERAWFS);
#                    build/driftblock-node runs it with the desktop's command line
#   test_stats       the statistics tests, run under Node
#   test_platform    the documents files and the project's sine and cosine (the same bits as on the
#                    desktop, used by Box2D), run under Node

set(DRIFTBLOCK_WEB_LIBS "" CACHE PATH "folder of the web libraries (web/build_libs.sh prints it)")
if(NOT EXISTS "${DRIFTBLOCK_WEB_LIBS}/lib/libSDL2.a")
  message(FATAL_ERROR "DRIFTBLOCK_WEB_LIBS must name the folder that web/build_libs.sh made")
endif()
set(DRIFTBLOCK_WEB_FONT "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf" CACHE FILEPATH
  "the bold font shipped with the page (Debian's fonts-dejavu-core)")

# The game's code throws and catches (the layout checker, the command line), which Emscripten
# leaves off unless asked. driftcore exists already, so it and everything that links it are told.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
target_compile_options(driftcore PUBLIC -fexceptions)
target_link_options(driftcore PUBLIC -fexceptions)

set(web_lib ${DRIFTBLOCK_WEB_LIBS}/lib)
add_library(driftweblibs INTERFACE)
target_include_directories(driftweblibs SYSTEM INTERFACE
  ${DRIFTBLOCK_WEB_LIBS}/include ${DRIFTBLOCK_WEB_LIBS}/include/SDL2)
target_compile_definitions(driftweblibs INTERFACE FMT_HEADER_ONLY=1)
target_link_libraries(driftweblibs INTERFACE
  ${web_lib}/libSDL2_image.a ${web_lib}/libSDL2_ttf.a ${web_lib}/libSDL2_mixer.a ${web_lib}/libfreetype.a
  ${web_lib}/libSDL2.a ${web_lib}/libbox2d.a)

target_link_libraries(driftcore PUBLIC driftweblibs)

# Helpers SDL 2.26 expects from a newer Emscripten than Debian's, named in a file: their names
# begin with a $, which does not pass through the build tool's command lines unharmed.
set(web_link_common
  "SHELL:-s ALLOW_MEMORY_GROWTH=1"
  "SHELL:-s DEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${PROJECT_SOURCE_DIR}/web/sdl_library_functions.txt")
# A program for Node, reading and writing the real disk, that ends when main returns.
set(web_link_node ${web_link_common}
  "SHELL:-s ENVIRONMENT=node" "SHELL:-s NODERAWFS=1" "SHELL:-s EXIT_RUNTIME=1"
  "SHELL:--pre-js ${PROJECT_SOURCE_DIR}/web/node_environment.js")

# The page's data: the game's files as the desktop has them, but the two background music files
# re-encoded smaller within their own formats, and the font cut down to the characters the game
# writes (the page loads all of this before the menu shows).
set(web_data ${CMAKE_BINARY_DIR}/web-data)
file(GLOB_RECURSE asset_files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/assets/*)
file(GLOB_RECURSE level_files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/level/levels/*)
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/driftblock.data.stamp
  COMMAND ${PROJECT_SOURCE_DIR}/web/stage_data.sh ${PROJECT_SOURCE_DIR} ${web_data} ${DRIFTBLOCK_WEB_FONT}
  COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/driftblock.data.stamp
  DEPENDS ${asset_files} ${level_files} ${PROJECT_SOURCE_DIR}/web/stage_data.sh
  COMMENT "Staging the page's data")
add_custom_target(driftblock-data DEPENDS ${CMAKE_BINARY_DIR}/driftblock.data.stamp)

# The folder of static files that any web server can host: site/.
set(web_site ${CMAKE_BINARY_DIR}/site)
add_executable(driftblock ${PROGRAM_SOURCES})
target_link_libraries(driftblock PRIVATE driftcore driftdevices)
set_target_properties(driftblock PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${web_site})
add_dependencies(driftblock driftblock-data)
target_link_options(driftblock PRIVATE ${web_link_common}
  "SHELL:-s ENVIRONMENT=web"
  "SHELL:-s EXPORTED_RUNTIME_METHODS=[FS]"
  "SHELL:-l idbfs.js"
  "SHELL:--pre-js ${PROJECT_SOURCE_DIR}/web/browser_storage.js")
# The packager takes a folder's files in the order the file system lists them, which differs
# from one disk to the next: the files are named one by one, sorted, so driftblock.data is laid out
# the same way wherever it is built. The staged folder holds the same names as the sources (the
# packager stops on a name it cannot find).
set(web_data_files fonts/DejaVuSans-Bold.ttf)
foreach(file ${asset_files} ${level_files})
  file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${file})
  list(APPEND web_data_files ${relative})
endforeach()
list(SORT web_data_files)
foreach(relative ${web_data_files})
  target_link_options(driftblock PRIVATE "SHELL:--preload-file ${web_data}/${relative}@/${relative}")
endforeach()
set_property(TARGET driftblock APPEND PROPERTY LINK_DEPENDS
  ${CMAKE_BINARY_DIR}/driftblock.data.stamp ${PROJECT_SOURCE_DIR}/web/browser_storage.js)
# The packager gives driftblock.data a random id on every link (its cache key in the browser's
# storage); it is replaced by one made from the data's own bytes, the same for the same data. Then
# the page itself, written by hand, is copied next to the program.
add_custom_command(TARGET driftblock POST_BUILD
  COMMAND ${CMAKE_COMMAND} -DJS=${web_site}/driftblock.js -DDATA=${web_site}/driftblock.data
    -P ${PROJECT_SOURCE_DIR}/web/stable_package_id.cmake
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/web/index.html ${web_site}/index.html)

add_executable(driftblock-node ${PROGRAM_SOURCES})
target_link_libraries(driftblock-node PRIVATE driftcore driftdevices)
target_link_options(driftblock-node PRIVATE ${web_link_node})
set_property(TARGET driftblock-node APPEND PROPERTY LINK_DEPENDS ${PROJECT_SOURCE_DIR}/web/node_environment.js)
# Runs it as the desktop program runs: build/driftblock-node --headless --input FILE --trace -.
file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/driftblock-node CONTENT "#!/bin/sh
# The game's files are the source folder's unless DRIFTBLOCK_ROOT says otherwise. Node's own fetch
# would try to load the .wasm from a URL instead of the disk.
DRIFTBLOCK_ROOT=\"\${DRIFTBLOCK_ROOT:-${PROJECT_SOURCE_DIR}}\" exec node --no-experimental-fetch \"\$(dirname \"\$0\")/driftblock-node.js\" \"\$@\"
" FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

if(BUILD_TESTING)
  # As on the desktop, one test program a tests/ folder, test_FOLDER; here with the files of the
  # folder whose code the web build has (no window, no sound, no processes of the game's own).
  function(driftblock_web_tests folder)
    list(TRANSFORM ARGN PREPEND ${PROJECT_SOURCE_DIR}/tests/${folder}/)
    add_executable(test_${folder} ${ARGN})
    target_link_libraries(test_${folder} PRIVATE driftcore ${web_lib}/libgtest_main.a ${web_lib}/libgtest.a)
    target_compile_definitions(test_${folder} PRIVATE DRIFTBLOCK_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
    target_link_options(test_${folder} PRIVATE ${web_link_node})
    set_property(TARGET test_${folder} APPEND PROPERTY LINK_DEPENDS ${PROJECT_SOURCE_DIR}/web/node_environment.js)
  endfunction()

  file(GLOB stats_tests CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR}/tests/stats ${PROJECT_SOURCE_DIR}/tests/stats/*.cpp)
  driftblock_web_tests(stats ${stats_tests})
  driftblock_web_tests(platform documents_test.cpp det_math_test.cpp)
  # The web libraries' Box2D is compiled apart and calls the C library's names.
  target_compile_definitions(test_platform PRIVATE DRIFTBLOCK_BOX2D_BUILT_IN=0)

  # The test suites' trace checker, for the traces of the runs under Node.
  add_executable(driftblock-trace-check ${PROJECT_SOURCE_DIR}/tools/trace_check.cpp)
  target_include_directories(driftblock-trace-check PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(driftblock-trace-check PRIVATE driftweblibs)
  target_link_options(driftblock-trace-check PRIVATE ${web_link_node})
endif()
