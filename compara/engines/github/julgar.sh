#!/usr/bin/env bash
# The action's step: builds the tool from the action's own checkout (unless
# FERRAMENTA names a folder where it is built), judges the learner's file in the
# workspace, and hands the result to the classroom's reporter through
# GITHUB_OUTPUT, with a table of the cases in GITHUB_STEP_SUMMARY. A wrong
# learner does not fail the step: the reporter reads its result and fails the job.
set -uo pipefail
tool=${FERRAMENTA:-}
if [ -z "$tool" ]; then
  source=$(cd "$GITHUB_ACTION_PATH/../../.." && pwd)
  build=${RUNNER_TEMP:-/tmp}/valores-compara
  cmake -S "$source" -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DVALORES_BENCHMARKS=OFF > "$build.log" 2>&1 &&
    cmake --build "$build" --parallel >> "$build.log" 2>&1 || { tail -n 30 "$build.log"; exit 1; }
  tool=$build/bin
fi
results=$(mktemp -d)
cd "${GITHUB_WORKSPACE:-.}"
# The runner runs the step with -e: the tool's own status is taken, not obeyed.
status=0
"$tool/valores-compara" --semente "${SEMENTE:-1}" --casos "${CASOS:-20}" --pontos "${PONTOS:-100}" \
  --resultado "classroom:$results/classroom" --resultado "markdown:$results/resumo.md" \
  -- "$PROGRAMA" "$FICHEIRO" || status=$?
[ -s "$results/classroom" ] || { echo "valores-compara não deu resultado (estado $status)"; exit 1; }
result=$(tr -d '\n' < "$results/classroom")
case $status in
  0) verdict=pass ;;
  1) verdict=fail ;;
  *) verdict=error ;;
esac
# Not compiling is an error for the classroom, though the tool says 1.
if [ "$verdict" = fail ] && base64 -d "$results/classroom" | grep -q '"status": "error"'; then verdict=error; fi
{
  echo "result=$result"
  echo "status=$verdict"
} >> "$GITHUB_OUTPUT"
if [ -n "${GITHUB_STEP_SUMMARY:-}" ] && [ -s "$results/resumo.md" ]; then cat "$results/resumo.md" >> "$GITHUB_STEP_SUMMARY"; fi
rm -rf "$results"
