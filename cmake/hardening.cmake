# The hardening of a distribution's own builds, for every Linux build that is
# optimised and not under a sanitizer: the stack protector, stack clash
# protection, checked string and memory calls, read-only relocations bound at
# start-up, a position-independent program, and the processor's branch
# protection where it has one. Debian's package build gets the same from dpkg
# (its build type is None, so nothing here is given twice).
include(CheckCXXCompilerFlag)
include(CheckPIESupported)

set(optimised Release RelWithDebInfo MinSizeRel)
if(NOT CMAKE_BUILD_TYPE IN_LIST optimised OR CMAKE_CXX_FLAGS MATCHES "sanitize")
  return()
endif()

check_pie_supported(LANGUAGES CXX)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
add_compile_options(-fstack-protector-strong)
# Checked calls at level 2, unless the flags already ask for a level of their own
# (Fedora's give 3, through -Wp): defining it twice warns in every file.
string(TOUPPER "${CMAKE_BUILD_TYPE}" type)
if(NOT "${CMAKE_CXX_FLAGS} ${CMAKE_CXX_FLAGS_${type}} ${CMAKE_C_FLAGS} ${CMAKE_C_FLAGS_${type}}" MATCHES "_FORTIFY_SOURCE")
  add_compile_options(-U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=2)
endif()
add_link_options(-Wl,-z,relro,-z,now)
# The branch protection of the target's own processor (another's flag may be
# taken with only a warning); none on 32-bit x86, whose Debian baseline predates it.
set(flags -fstack-clash-protection)
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64)$")
  list(APPEND flags -fcf-protection)
elseif(CMAKE_SYSTEM_PROCESSOR MATCHES "^(aarch64|arm64)$")
  list(APPEND flags -mbranch-protection=standard)
endif()
foreach(flag IN LISTS flags)
  string(MAKE_C_IDENTIFIER "VALORES_HAS${flag}" known)
  check_cxx_compiler_flag(${flag} ${known})
  if(${known})
    add_compile_options(${flag})
  endif()
endforeach()
