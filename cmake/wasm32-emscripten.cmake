# Web build with Debian's emscripten: the programs as WebAssembly for the web page,
# tested in a browser. Node.js, which emscripten runs, comes from elsewhere than
# Debian here, so the web preset gives it NODE_PATH=/usr/share/nodejs for
# emscripten's own modules (acorn).
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

# The page downloads the programs: small before fast.
set(CMAKE_CXX_FLAGS_RELEASE "-Oz -DNDEBUG" CACHE STRING "")
set(CMAKE_C_FLAGS_RELEASE "-Oz -DNDEBUG" CACHE STRING "")
set(CMAKE_EXE_LINKER_FLAGS_RELEASE "-Oz" CACHE STRING "")
