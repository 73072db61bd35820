# Run by cpack after it has made the packages: the members of a .deb's outer ar
# archive take the modes of cpack's scratch files, which the builder's umask
# sets. dpkg ignores them, but two builds of one commit must give the same bytes,
# so each is set to 100644, as dpkg-deb writes it. An ar member's header is 60
# bytes of text, with its mode at offset 40 (8 bytes) and its size at 48 (10); a
# member's data is padded to an even length.
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  if(NOT package MATCHES "\\.deb$")
    continue()
  endif()
  file(SIZE "${package}" size)
  set(offset 8)  # after "!<arch>\n"
  while(offset LESS size)
    file(READ "${package}" header OFFSET ${offset} LIMIT 60)
    string(SUBSTRING "${header}" 48 10 length)
    string(STRIP "${length}" length)
    if(NOT length MATCHES "^[0-9]+$")
      message(FATAL_ERROR "${package}: no ar member header at ${offset}")
    endif()
    math(EXPR mode_at "${offset} + 40")
    execute_process(COMMAND sh -c "printf '100644  ' | dd of=\"$1\" bs=1 seek=\"$2\" conv=notrunc 2>/dev/null"
                            sh "${package}" ${mode_at} RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR "${package}: cannot set the mode of its member at ${offset}")
    endif()
    math(EXPR offset "${offset} + 60 + ${length} + ${length} % 2")
  endwhile()
endforeach()
