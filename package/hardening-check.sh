#!/bin/sh
# Every Linux program of every package, unpacked, checked by Debian's
# hardening-check: any missing protection fails, with two exceptions, each for a
# reason that the build cannot change.
#
# - Fortify: the flag is on, but the programs copy and read only into buffers whose
#   size the compiler cannot see where it makes the call, so it leaves the plain
#   memcpy and read and no checked one: the line then says "no, only unprotected
#   functions found" (or "no protectable libc functions used"), and that is let
#   through. Any other "no" on that line fails.
# - Control flow integrity: -fcf-protection is given on x86, but Debian 12's own
#   start files (crt1.o, crti.o) carry no IBT and SHSTK marks, so the linker marks
#   no program on this system, and the line is not asked for.
#
#   package/hardening-check.sh PACKAGE...
set -eu
failed=0
for package in "$@"; do
  package=$(realpath "$package")
  root=$(mktemp -d)
  case $package in
    *.deb) dpkg-deb -x "$package" "$root" ;;
    *.rpm) (cd "$root" && rpm2cpio "$package" | cpio -idm --quiet) ;;
    *.tar.gz) tar -xzf "$package" -C "$root" ;;
  esac
  programs=$(find "$root" -path '*/bin/*' -type f)
  [ -n "$programs" ] || { echo "hardening: no program in $package"; failed=1; }
  for program in $programs; do
    report=$(hardening-check --nocfprotection "$program" 2>&1) || true
    missing=$(printf '%s\n' "$report" | grep ': no' | grep -v '(ignored)$' | grep -v 'Fortify Source functions: no, only unprotected functions found!' || true)
    if [ -n "$missing" ]; then
      printf 'hardening: %s in %s:\n%s\n' "${program#"$root"/}" "$package" "$missing"
      failed=1
    fi
  done
  echo "hardening: $package: $(printf '%s\n' "$programs" | wc -l) programs checked"
  rm -rf "$root"
done
exit "$failed"
