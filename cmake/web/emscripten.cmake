# Toolchain for the web page: Debian's emscripten, with what emcmake would add.
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)
find_program(MARIVANE_NODE node REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${MARIVANE_NODE})
# emcc's optimiser needs acorn, which Debian keeps where a Node from elsewhere does
# not look; the links run emcc, so they get the path too.
set(web_node_path "$ENV{NODE_PATH}")
list(APPEND web_node_path /usr/share/nodejs)
list(REMOVE_DUPLICATES web_node_path)
string(REPLACE ";" ":" web_node_path "${web_node_path}")
set(ENV{NODE_PATH} ${web_node_path})
set(CMAKE_C_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=${web_node_path})
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=${web_node_path})
