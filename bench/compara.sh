#!/usr/bin/env bash
# Benchmarks valores-compara: a default run of each reference program judged
# against a copy of itself, on one core; the jail's cost a run, jailed against
# bare; and a class of 30 right C learners with -j 8, jailed and not:
# bench/compara.sh [build folder, default build]
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
tool=$build/bin/valores-compara
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
echo "cores: $(nproc), $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//')"

seconds() {
  local start end
  start=$(date +%s.%N)
  "$@" > /dev/null || true
  end=$(date +%s.%N)
  echo "$end - $start" | bc
}

# A reference's own file is no learner's: each is judged as a copy.
for program in evenodd overten stockval launcher repeats; do cp "$build/bin/$program" "$work/meu_$program"; done

echo "== a default run against a copy of itself, on one core (20 random cases and the fixed ones)"
for program in evenodd overten stockval launcher repeats; do
  echo "$program: $(seconds taskset -c 0 "$tool" --semente 1 "$program" "$work/meu_$program") s"
done

echo "== the jail's cost a run: evenodd, 200 random cases, one learner run each"
bare=$(seconds "$tool" --sem-isolamento --casos 200 --semente 1 evenodd "$work/meu_evenodd")
jailed=$(seconds "$tool" --casos 200 --semente 1 evenodd "$work/meu_evenodd")
echo "bare $bare s, jailed $jailed s: $(echo "($jailed - $bare) * 1000 / 217" | bc -l | cut -c1-5) ms a run"

echo "== a class of 30 right C learners, -j 8"
for k in $(seq -w 1 30); do
  mkdir -p "$work/turma/aluno$k"
  cp "$(dirname "$0")/../tests/learners/evenodd_right_no_flush.c" "$work/turma/aluno$k/evenodd.c"
  cp "$(dirname "$0")/../tests/learners/evenodd_variant.h" "$work/turma/aluno$k/"
done
echo "jailed: $(seconds "$tool" -j 8 --turma "$work/turma" evenodd) s"
echo "bare:   $(seconds "$tool" -j 8 --sem-isolamento --turma "$work/turma" evenodd) s"
