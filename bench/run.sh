#!/usr/bin/env bash
# Benchmarks the programs against the same programs written the plain way (scanf, and
# fflush before every read), and against merely copying the same bytes, then runs the
# library's microbenchmarks: bench/run.sh [build folder, default build] [runs, default 5]
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
runs=${2:-5}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
echo "cores: $(nproc), $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//')"

workload() {
  local kind=$1 program=$2 passes=$3
  "$build/bench/workload" "$kind" "$passes" > "$work/$kind.in"
  echo "== $kind, $passes passes before the last ($(du -m "$work/$kind.in" | cut -f1) MB of input)"
  mkdir -p "$work/run"
  "$build/bench/measure" "$runs" "$work/$kind.in" "$work/run" "$build/bin/$program" "$build/bench/plain_$program"
}
workload launcher launcher 1000000
workload launcher-digits launcher 300000
workload stockval stockval 1000000
workload stockval-prices stockval 300000

echo "== evenodd, four values: instructions under callgrind"
"$build/bench/workload" evenodd > "$work/evenodd.in"
count() {
  valgrind --tool=callgrind --callgrind-out-file=/dev/null "$1" < "$work/evenodd.in" 2>&1 >/dev/null |
    sed -n 's/.*Collected : *//p'
}
ours=$(count "$build/bin/evenodd")
plain=$(count "$build/bench/plain_evenodd")
echo "instructions: ours $ours, plain $plain, ratio $(awk "BEGIN { printf \"%.3f\", $ours / $plain }")"

if [ -x "$build/bench/entry_bench" ]; then
  echo "== microbenchmarks of the library"
  "$build/bench/entry_bench" --benchmark_repetitions="$runs" --benchmark_report_aggregates_only=true 2>&1 |
    grep -v 'built as DEBUG'
fi
