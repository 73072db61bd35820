# The packages depend on the C library alone: fails unless each program needs no
# other shared library. Its maths library and its loader count as part of it, as
# glibc's libc6 holds both: the C++ library inside valores-compara may call the
# first, and on some processors (arm64) the stack protector's guard lives in the
# second.  cmake -DOBJDUMP=... -DPROGRAMS="a;b;..." -P needs_only_libc.cmake
foreach(program IN LISTS PROGRAMS)
  execute_process(COMMAND ${OBJDUMP} -p ${program} OUTPUT_VARIABLE headers RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "cannot read ${program}")
  endif()
  string(REGEX MATCHALL "NEEDED +[^\n]+" needed "${headers}")
  foreach(entry IN LISTS needed)
    if(NOT entry MATCHES "NEEDED +(libc\\.so\\.6|libm\\.so\\.6|libc\\.so\\.7|libc\\.musl.*|ld-linux[-a-z0-9_.]*\\.so\\.[0-9]+|ld64\\.so\\.[0-9]+)$")
      message(FATAL_ERROR "${program} needs more than the C library: ${entry}")
    endif()
  endforeach()
  message(STATUS "${program}: ${needed}")
endforeach()
