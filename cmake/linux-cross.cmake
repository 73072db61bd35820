# What every Linux cross build shares, for a toolchain file that sets `triple` (the
# Debian triple), `qemu_cpu` and `debian_arch`, and where they apply `rpm_arch`,
# Fedora's name of the architecture, and `qemu_cpu_model`, the processor to
# emulate: Debian's cross compiler, and the tests run under qemu-user with the
# target's libraries from /usr/<triple>.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_C_COMPILER ${triple}-gcc)  # GoogleTest builds some C too
set(CMAKE_CXX_COMPILER ${triple}-g++)
# 32-bit Arm's GCC notes, at every std::sort of a vector, that GCC 7.1 changed how
# such an argument is passed; all the code here is built by one compiler.
if(qemu_cpu STREQUAL arm)
  set(CMAKE_CXX_FLAGS_INIT -Wno-psabi)
endif()

set(CMAKE_FIND_ROOT_PATH /usr/${triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

find_program(QEMU qemu-${qemu_cpu})
# The target's libraries are those of /usr/<triple> alone: where dpkg has the same
# architecture's libraries too (libc6:arm64, for a Debian cross build), their loader
# would otherwise take a C library of another version from there.
if(QEMU)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${QEMU} -L /usr/${triple} -E LD_LIBRARY_PATH=/usr/${triple}/lib)
  if(qemu_cpu_model)
    list(APPEND CMAKE_CROSSCOMPILING_EMULATOR -cpu ${qemu_cpu_model})
  endif()
endif()

# The package's architecture, as dpkg names it, and as Fedora does where it has it.
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${debian_arch})
if(rpm_arch)
  set(CPACK_RPM_PACKAGE_ARCHITECTURE ${rpm_arch})
endif()
