# Cross build for IBM Z (s390x): big-endian, so it shows that nothing depends on byte order.
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(triple s390x-linux-gnu)
set(qemu_cpu s390x)
set(debian_arch s390x)
set(rpm_arch s390x)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
