#!/usr/bin/env bash
# Benchmarks the programs against the same programs written the plain way (scanf, and
# fflush before every read): bench/run.sh [build folder, default build] [runs, default 5]
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
runs=${2:-5}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for program in launcher stockval; do
  "$build/bench/workload" "$program" 1000000 > "$work/$program.in"
  echo "== $program, 1,000,000 passes before the last ($(du -m "$work/$program.in" | cut -f1) MB of input)"
  mkdir -p "$work/run"
  "$build/bench/measure" "$runs" "$work/$program.in" "$work/run" "$build/bin/$program" "$build/bench/plain_$program"
done

echo "== evenodd, four values: instructions under callgrind"
"$build/bench/workload" evenodd > "$work/evenodd.in"
count() {
  valgrind --tool=callgrind --callgrind-out-file=/dev/null "$1" < "$work/evenodd.in" 2>&1 >/dev/null |
    sed -n 's/.*Collected : *//p'
}
ours=$(count "$build/bin/evenodd")
plain=$(count "$build/bench/plain_evenodd")
echo "instructions: ours $ours, plain $plain, ratio $(awk "BEGIN { printf \"%.3f\", $ours / $plain }")"
