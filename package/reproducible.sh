#!/usr/bin/env bash
# Builds the packages of the last commit twice, in two folders of different names
# and at different times, and fails unless both builds give the same bytes:
#   package/reproducible.sh PRESET...
# The first build takes the commit's time by itself; the second is given it.
set -euo pipefail
repo=$(git -C "$(dirname "$0")/.." rev-parse --show-toplevel)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
epoch=$(git -C "$repo" log -1 --format=%ct)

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
  (unset SOURCE_DATE_EPOCH; build "$work/a" "$preset")
  sleep 1  # the clock moves on: no file time may come from it
  SOURCE_DATE_EPOCH=$epoch build "$work/second-folder" "$preset"
  first=$work/a/build-$preset/packages
  second=$work/second-folder/build-$preset/packages
  if ! diff -r "$first" "$second" > /dev/null; then
    echo "$preset: the two builds differ:"
    (cd "$first" && sha256sum ./*) ; (cd "$second" && sha256sum ./*)
    exit 1
  fi
  (cd "$first" && for package in *; do echo "$preset: $package $(stat -c %s "$package") bytes, the same twice"; done)
done
