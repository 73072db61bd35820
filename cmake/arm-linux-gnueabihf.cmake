# Cross build for 32-bit Arm with hardware floating point (armhf), as on Raspberry Pi OS of 32 bits.
set(CMAKE_SYSTEM_PROCESSOR arm)
set(triple arm-linux-gnueabihf)
set(qemu_cpu arm)
set(debian_arch armhf)
set(rpm_arch armv7hl)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
