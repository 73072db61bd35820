#!/usr/bin/env bash
# Checks the static downloads: every program in each is one file that needs no
# library, no dynamic loader either; another processor's starts under qemu-user;
# and the one for this machine's processor judges a right learner in a root that
# holds only the unpacked folder and the learner, with no C library at all.
# package/static-check.sh valores-VERSION-Linux-PROCESSOR-estatico.tar.gz...
set -euo pipefail
source=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for tarball in "$@"; do
  unpacked=$work/$(basename "$tarball" .tar.gz)
  tar -xzf "$tarball" -C "$work"
  for program in evenodd overten stockval launcher repeats valores-compara; do
    file=$unpacked/bin/$program
    [ -x "$file" ] || { echo "$tarball: no bin/$program"; exit 1; }
    if readelf -l "$file" | grep -q INTERP || readelf -d "$file" | grep -q NEEDED; then
      echo "$tarball: bin/$program needs a library:"
      readelf -d "$file" | grep NEEDED
      exit 1
    fi
  done
  echo "$tarball: 6 programs, each needing no library"
  # Another processor's starts under qemu-user, which needs no library for it.
  if [[ $tarball != *-$(uname -m)-estatico.tar.gz ]]; then
    processor=${tarball%-estatico.tar.gz}
    processor=${processor##*-}
    "qemu-$processor" "$unpacked/bin/valores-compara" --version
    continue
  fi
  # A right learner, linked statically too: the root has no library for anyone.
  mkdir -p "$work/aluno"
  cc -static -O2 -I"$source/tests/learners" -o "$work/aluno/meu_evenodd" "$source/tests/learners/evenodd_right_no_flush.c"
  status=0
  bwrap --ro-bind "$unpacked" /valores --ro-bind "$work/aluno" /aluno --dev /dev --proc /proc --tmpfs /tmp \
    --chdir /aluno --unshare-pid --die-with-parent --clearenv --setenv PATH /valores/bin \
    -- valores-compara --casos 5 --semente 1 evenodd ./meu_evenodd > "$work/report" 2>&1 || status=$?
  if ((status != 0)) || ! grep -q '^37 de 37 casos certos$' "$work/report"; then
    cat "$work/report"
    echo "$tarball: the right learner was not judged right in the bare root (status $status)"
    exit 1
  fi
  echo "$tarball: a right learner judged right in a root with no C library"
done
