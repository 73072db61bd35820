#!/usr/bin/env bash
# Checks what a .deb promises about its programs: the C library it depends on is
# at least the newest symbol version that any program asks of it, and no program
# keeps the compiler's .comment section; every folder and file has the mode a
# package must give it, whatever the umask of its build.
#   package/deb-check.sh DEB...
set -euo pipefail
status=0
for deb in "$@"; do
  root=$(mktemp -d)
  dpkg-deb -x "$deb" "$root"
  depends=$(dpkg-deb -f "$deb" Depends)
  floor=$(sed -n 's/.*\blibc6 (>= \([^)]*\)).*/\1/p' <<< "$depends")
  needed=0
  for program in "$root"/usr/bin/*; do
    newest=$(objdump -T "$program" | grep -oE '\(GLIBC_[0-9.]+\)' | tr -dc '0-9.\n' | sort -V | tail -n 1)
    if dpkg --compare-versions "$newest" gt "$needed"; then needed=$newest; fi
    if readelf -S -W "$program" | grep -q ' \.comment '; then
      echo "$deb: ${program#"$root"} keeps its .comment section"
      status=1
    fi
  done
  if dpkg --compare-versions "$needed" gt "${floor:-0}"; then
    echo "$deb: Depends: $depends, but its programs need GLIBC_$needed"
    status=1
  fi
  odd=$(dpkg-deb --fsys-tarfile "$deb" | tar -tv | awk '
    $1 ~ /^d/ && $1 != "drwxr-xr-x" { print }
    $1 ~ /^-/ && $1 != "-rw-r--r--" && $1 != "-rwxr-xr-x" { print }')
  if [ -n "$odd" ]; then
    printf '%s: modes that no package should have:\n%s\n' "$deb" "$odd"
    status=1
  fi
  echo "$deb: Depends: $depends; its programs need GLIBC_$needed"
  rm -rf "$root"
done
exit $status
