#!/usr/bin/env bash
# What one engine's job costs, and how far one machine goes: a job from the
# static download to the result (unpacked, then one learner judged: C, Python,
# Java), and --turma -j (the cores) for 30, 300 and 1,000 right C learners, in
# learners a second:
# bench/engines.sh [build folder, default build] [static .tar.gz, default the static preset's]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-build}" && pwd)
tarball=$(realpath "${2:-$(ls "$root"/build-static/packages/valores-*-Linux-"$(uname -m)"-estatico.tar.gz)}")
learners=$root/tests/learners
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
echo "cores: $(nproc), $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//')"

seconds() {
  local start end
  start=$(date +%s.%N)
  "$@" > /dev/null 2>&1 || true
  end=$(date +%s.%N)
  echo "$end - $start" | bc
}

# A job as an engine runs it: a fresh machine unpacks the download and judges
# the one submission, 20 random cases beside the fixed ones.
job() {
  local folder=$1 file=$2
  rm -rf "$work/job"
  mkdir "$work/job"
  tar -xzf "$tarball" -C "$work/job"
  (cd "$folder" && "$work"/job/*/bin/valores-compara --semente 1 evenodd "$file")
}
mkdir -p "$work/c" "$work/python" "$work/java"
cp "$learners/evenodd_right_no_flush.c" "$work/c/evenodd.c"
cp "$learners/evenodd_variant.h" "$work/c/"
cp "$learners/evenodd_right.py" "$work/python/evenodd.py"
cp "$learners/java/Main.java" "$work/java/Main.java"
echo "== one job: unpack the download, judge one learner"
echo "C:      $(seconds job "$work/c" evenodd.c) s"
echo "Python: $(seconds job "$work/python" evenodd.py) s"
echo "Java:   $(seconds job "$work/java" Main.java) s"

echo "== one machine: --turma -j $(nproc), right C learners"
for count in 30 300 1000; do
  rm -rf "$work/turma"
  for k in $(seq -w 1 "$count"); do
    mkdir -p "$work/turma/aluno$k"
    cp "$learners/evenodd_right_no_flush.c" "$work/turma/aluno$k/evenodd.c"
    cp "$learners/evenodd_variant.h" "$work/turma/aluno$k/"
  done
  took=$(seconds "$build/bin/valores-compara" -j "$(nproc)" --semente 1 --turma "$work/turma" evenodd)
  echo "$count learners: $took s, $(echo "$count / $took" | bc -l | cut -c1-5) learners a second"
done
