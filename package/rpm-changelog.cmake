# Writes the entries of a Debian changelog as the %changelog of an .rpm, newest first:
#   * Mon Dec 21 2026 name <mail> - 1.1.0-1
#   - what changed,
#     and its continuation lines
# Each entry's version is the rpm's VERSION-RELEASE: the upstream version, as dpkg
# takes it from the entry's, and the .rpm's own release, never Debian's revision.
include(${CMAKE_CURRENT_LIST_DIR}/../cmake/changelog.cmake)
function(rpm_changelog debian_changelog release output)
  file(STRINGS ${debian_changelog} lines)
  set(text "")
  set(items "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^[a-z0-9.+-]+ \\(")
      changelog_upstream_version("${line}" version)
    elseif(line MATCHES "^  \\* (.*)$")
      string(APPEND items "- ${CMAKE_MATCH_1}\n")
    elseif(line MATCHES "^    (.*)$")
      string(APPEND items "  ${CMAKE_MATCH_1}\n")
    elseif(line MATCHES "^ -- (.+)  ([A-Z][a-z][a-z]), ([0-9]+) ([A-Z][a-z][a-z]) ([0-9]+) ")
      math(EXPR day "${CMAKE_MATCH_3}")  # "01" and "1" alike, as rpm wants it: "01"
      if(day LESS 10)
        set(day "0${day}")
      endif()
      if(text)
        string(APPEND text "\n")
      endif()
      string(APPEND text "* ${CMAKE_MATCH_2} ${CMAKE_MATCH_4} ${day} ${CMAKE_MATCH_5} ${CMAKE_MATCH_1} - ${version}-${release}\n"
                         "${items}")
      set(items "")
    endif()
  endforeach()
  file(WRITE ${output} "${text}")
endfunction()
