# Cross build for 32-bit Windows with Debian's mingw-w64; the tests run under 32-bit Wine.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(triple i686-w64-mingw32)
set(wine_loader wine)
# SSE2 arithmetic: x87 registers would carry float operations in extra precision.
set(CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse")
set(CMAKE_C_FLAGS_INIT "-msse2 -mfpmath=sse")
include(${CMAKE_CURRENT_LIST_DIR}/windows-cross.cmake)
