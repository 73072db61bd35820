# Cross build for 64-bit little-endian POWER (ppc64el). Debian's baseline is the
# POWER8, which the tests emulate, so that a newer instruction would stop them.
set(CMAKE_SYSTEM_PROCESSOR ppc64le)
set(triple powerpc64le-linux-gnu)
set(qemu_cpu ppc64le)
set(qemu_cpu_model power8)
set(debian_arch ppc64el)
set(rpm_arch ppc64le)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
