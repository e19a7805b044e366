# The web build: Debian's Emscripten (the emscripten package) compiles the
# game to WebAssembly for the page in web/.
#
# Debian keeps Emscripten's own JavaScript helpers (acorn and its kin) in
# /usr/share/nodejs, where node does not look by itself: every compile and
# link runs with NODE_PATH pointing there.
set(TQ_EMSCRIPTEN_ROOT "/usr/share/emscripten" CACHE PATH "Where Emscripten is installed")
set(TQ_NODE_PATH "/usr/share/nodejs" CACHE PATH "Where Emscripten's node modules are")
include("${TQ_EMSCRIPTEN_ROOT}/cmake/Modules/Platform/Emscripten.cmake")
set(ENV{NODE_PATH} "${TQ_NODE_PATH}")
set(CMAKE_CXX_COMPILER_LAUNCHER "${CMAKE_COMMAND};-E;env;NODE_PATH=${TQ_NODE_PATH}")
set(CMAKE_CXX_LINKER_LAUNCHER "${CMAKE_COMMAND};-E;env;NODE_PATH=${TQ_NODE_PATH}")
