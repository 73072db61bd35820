# Cross build for 64-bit RISC-V (riscv64), the RV64GC that Debian builds for.
set(CMAKE_SYSTEM_PROCESSOR riscv64)
set(triple riscv64-linux-gnu)
set(qemu_cpu riscv64)
set(debian_arch riscv64)
set(rpm_arch riscv64)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
