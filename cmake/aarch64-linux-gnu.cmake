# Cross build for 64-bit Arm (arm64), as on a Raspberry Pi 3, 4 or 5 with a 64-bit system.
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(triple aarch64-linux-gnu)
set(qemu_cpu aarch64)
set(debian_arch arm64)
set(rpm_arch aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
