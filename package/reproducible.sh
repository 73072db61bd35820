#!/usr/bin/env bash
# Builds the packages of the last commit twice, in two folders of different names
# and at different times, and fails unless both builds give the same bytes:
#   package/reproducible.sh [--first-from-tree] PRESET...
# The first build takes the commit's time by itself; the second is given it, and
# builds under another umask. With
# --first-from-tree the first build is the one already in this tree's own build
# folder of the preset, whose packages cpack has made (as CI's packages leg does),
# and only the second is built here.
set -euo pipefail
repo=$(git -C "$(dirname "$0")/.." rev-parse --show-toplevel)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
epoch=$(git -C "$repo" log -1 --format=%ct)
from_tree=false
if [ "${1-}" = --first-from-tree ]; then
  from_tree=true
  shift
fi

build() {
  local folder=$1 preset=$2
  [ -d "$folder" ] || git clone --quiet --no-local "$repo" "$folder"
  local dir=$folder/build-$preset
  cmake -S "$folder" -B "$dir" --preset "$preset" -DBUILD_TESTING=OFF > "$work/log" 2>&1 &&
    cmake --build "$dir" -j 4 >> "$work/log" 2>&1 &&
    cpack --config "$dir/CPackConfig.cmake" -B "$dir/packages" >> "$work/log" 2>&1 ||
    { tail -n 30 "$work/log"; return 1; }
  rm -rf "$dir/packages/_CPack_Packages"
}

for preset in "$@"; do
  if $from_tree; then
    first=$repo/$( [ "$preset" = default ] && echo build || echo "build-$preset" )/packages
    [ -d "$first" ] || { echo "$preset: no packages in $first"; exit 1; }
  else
    (unset SOURCE_DATE_EPOCH; build "$work/a" "$preset")
    first=$work/a/build-$preset/packages
  fi
  sleep 1  # the clock moves on: no file time may come from it
  # and a umask that lets the group write: no mode may come from it either
  (umask 002; SOURCE_DATE_EPOCH=$epoch build "$work/second-folder" "$preset")
  second=$work/second-folder/build-$preset/packages
  if ! diff -r "$first" "$second" > /dev/null; then
    echo "$preset: the two builds differ:"
    (cd "$first" && sha256sum ./*) ; (cd "$second" && sha256sum ./*)
    exit 1
  fi
  (cd "$first" && for package in *; do echo "$preset: $package $(stat -c %s "$package") bytes, the same twice"; done)
done
