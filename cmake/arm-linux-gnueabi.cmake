# Cross build for 32-bit Arm with software floating point (armel). Debian's baseline
# is the ARMv5TE, so the tests run on an emulated ARM926, where a newer instruction
# would stop them. Fedora has no such architecture: no .rpm.
set(CMAKE_SYSTEM_PROCESSOR armv5tel)  # as uname -m says on armel, and so its .tar.gz is named
set(triple arm-linux-gnueabi)
set(qemu_cpu arm)
set(qemu_cpu_model arm926)
set(debian_arch armel)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
