# Cross build for 32-bit x86 (i386), for Debian's baseline: i686, without SSE2, so
# float arithmetic runs on the x87 unit (see entry/exact_float.hpp). The tests run on
# an emulated Pentium II, where a single SSE2 instruction would stop them.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(triple i686-linux-gnu)
set(qemu_cpu i386)
set(qemu_cpu_model pentium2)
set(debian_arch i386)
set(rpm_arch i686)
set(CMAKE_CXX_FLAGS_INIT "-march=i686")
set(CMAKE_C_FLAGS_INIT "-march=i686")
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
