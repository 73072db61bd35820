# The release's version and time as the build reads them from debian/changelog,
# against what dpkg makes of the same lines: cmake -P changelog_test.cmake
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/../cmake/changelog.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/../package/rpm-changelog.cmake)

set(failed FALSE)
function(expect what got want)
  if(NOT got STREQUAL want)
    message(SEND_ERROR "${what}: got \"${got}\", want \"${want}\"")
  endif()
endfunction()

# Each pair of the list: a line, and what `reader` must make of it.
function(expect_each reader)
  set(pairs ${ARGN})
  while(pairs)
    list(POP_FRONT pairs line want)
    cmake_language(CALL ${reader} "${line}" got)
    expect("${line}" "${got}" "${want}")
  endwhile()
endfunction()

# the start of an entry's first line, then the upstream version
set(versions
  "valores (1.1.0) unstable" 1.1.0             # native
  "valores (1.1.0-1) unstable" 1.1.0           # with a Debian revision
  "valores (1:1.1.0-2) unstable" 1.1.0         # with an epoch
  "valores (12:1.1.0-2) unstable" 1.1.0        # an epoch of two digits
  "valores (1.1.0-1+b1) unstable" 1.1.0        # a rebuild of a revision
  "valores (1.1.0+b1) unstable" 1.1.0+b1       # a native package's rebuild
  "valores (1.2.0~rc1) unstable" 1.2.0~rc1     # before 1.2.0
  "valores (1.2.0~rc1-1) experimental" 1.2.0~rc1
  "valores (2:1.0-1-3) unstable" 1.0-1)        # the revision is after the last "-"
expect_each(changelog_upstream_version ${versions})

# trailer lines, then the time that dpkg-parsechangelog -STimestamp gives
set(times
  " -- valores <valores@valores.invalid>  Mon, 21 Dec 2026 16:00:00 +0000" 1797868800
  " -- A B <a@b.invalid>  Thu, 29 Feb 2024 23:59:59 -0130" 1709256599
  " -- A B <a@b.invalid>  Thu, 01 Jan 1970 00:00:00 +0000" 0
  " -- A B <a@b.invalid>  Sat, 1 Mar 2025 01:02:03 +0200" 1740783723)
expect_each(changelog_trailer_time ${times})

# A changelog of several entries: only the newest gives the release, and the
# .rpm's %changelog has each entry as upstream version and the .rpm's release.
set(folder ${CMAKE_CURRENT_BINARY_DIR}/changelog_test)
file(MAKE_DIRECTORY ${folder})
file(WRITE ${folder}/changelog [[
valores (1.2.0-3) unstable; urgency=medium

  * Second.
    Two lines.

 -- A B <a@b.invalid>  Sat, 1 Mar 2025 01:02:03 +0200

valores (2:1.0.0-1) unstable; urgency=medium

  * First.

 -- A B <a@b.invalid>  Thu, 01 Jan 1970 00:00:00 +0000
]])
read_changelog(${folder}/changelog version time)
expect("the newest entry's version" "${version}" 1.2.0)
expect("the newest entry's time" "${time}" 1740783723)
rpm_changelog(${folder}/changelog 1 ${folder}/rpm-changelog)
file(READ ${folder}/rpm-changelog rpm)
expect("the .rpm's %changelog" "${rpm}" [[
* Sat Mar 01 2025 A B <a@b.invalid> - 1.2.0-1
- Second.
  Two lines.

* Thu Jan 01 1970 A B <a@b.invalid> - 1.0.0-1
- First.
]])
file(REMOVE_RECURSE ${folder})
