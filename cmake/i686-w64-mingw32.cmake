# Cross build for 32-bit Windows with Debian's mingw-w64; the tests run under 32-bit Wine.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(triple i686-w64-mingw32)
set(wine_loader wine)
# SSE2 arithmetic, which every Windows since 8 requires: the x87 unit would need
# every float stored to round it (see entry/exact_float.hpp).
set(CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse")
set(CMAKE_C_FLAGS_INIT "-msse2 -mfpmath=sse")
include(${CMAKE_CURRENT_LIST_DIR}/windows-cross.cmake)
