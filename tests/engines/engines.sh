#!/usr/bin/env bash
# The engines' ready files, run as each engine runs them, offline, on a right
# learner, a wrong one and one that does not compile: GitHub's action checked by
# action-validator and its step run in a runner's layout, its result added up as
# the classroom's reporter adds it; GitLab's pipeline run by gitlab-ci-local with
# the shell executor; Gradescope's autograder run under bubblewrap with a scratch
# folder at /autograder. tests/engines/engines.sh BIN, where BIN holds the built
# valores-compara and the reference programs.
set -euo pipefail
bin=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
engines=$root/compara/engines
learners=$root/tests/learners
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The checkers from the lock file, in the scratch folder: none in the tree.
mkdir "$work/npm"
cp "$here/package.json" "$here/package-lock.json" "$work/npm/"
(cd "$work/npm" && npm ci --silent --no-audit --no-fund)
bins=$work/npm/node_modules/.bin
failed=0
check() {  # what, expected, got
  if [ "$2" = "$3" ]; then echo "ok: $1: $3"; else echo "FALHOU: $1: esperado '$2', veio '$3'"; failed=1; fi
}

# The learner's file as evenodd.c in folder $2, with its header: right, wrong, broken.
learner() {
  mkdir -p "$2"
  case $1 in
    right) cp "$learners/evenodd_right_no_flush.c" "$2/evenodd.c" ;;
    wrong) cp "$learners/evenodd_takes_next_byte.c" "$2/evenodd.c" ;;
    broken) cp "$learners/broken/evenodd_broken.c" "$2/evenodd.c" ;;
  esac
  cp "$learners/evenodd_variant.h" "$2/"
}

"$bins/action-validator" "$engines/github/action.yml"
"$bins/action-validator" "$engines/github/modelo/.github/workflows/classroom.yml"
echo "ok: action-validator: action.yml e classroom.yml"

# GitHub: the action's one step, as the runner runs a composite action's bash
# step, with the inputs in its environment as action.yml maps them.
grep -q 'run: .*"$GITHUB_ACTION_PATH/julgar.sh"' "$engines/github/action.yml"
for kind in right:32/32:pass wrong:28/32:fail broken:0/32:error; do
  IFS=: read -r name marks status <<< "$kind"
  runner=$work/github-$name
  learner "$name" "$runner/workspace"
  mkdir -p "$runner/temp"
  step=0
  GITHUB_WORKSPACE=$runner/workspace GITHUB_ACTION_PATH=$engines/github GITHUB_OUTPUT=$runner/output \
    GITHUB_STEP_SUMMARY=$runner/summary RUNNER_TEMP=$runner/temp PROGRAMA=evenodd FICHEIRO=evenodd.c SEMENTE=1 \
    PONTOS=32 CASOS=0 FERRAMENTA=$bin bash --noprofile --norc -eo pipefail "$engines/github/julgar.sh" > "$runner/log" ||
    step=$?
  check "github $name: o passo" 0 "$step"
  ((step == 0)) || { cat "$runner/log"; continue; }
  reported=$(EVENODD_RESULTS=$(sed -n 's/^result=//p' "$runner/output") node "$here/classroom_reporter.js" evenodd) || true
  check "github $name: o relator" "$marks ${status/error/fail}" "$reported"
  check "github $name: status" "$status" "$(sed -n 's/^status=//p' "$runner/output")"
  check "github $name: o resumo" "1" "$(grep -c '^### valores-compara evenodd' "$runner/summary")"
done

# GitLab: the pipeline in a course repository of its own, the tool given ready.
for kind in right:0:0 wrong:1:4; do
  IFS=: read -r name job failures <<< "$kind"
  project=$work/gitlab-$name
  learner "$name" "$project"
  cp "$engines/gitlab/.gitlab-ci.yml" "$project/"
  git -C "$project" init -q && git -C "$project" add . &&
    git -C "$project" -c user.name=curso -c user.email=curso@example.org commit -qm entrega
  status=0
  (cd "$project" && "$bins/gitlab-ci-local" --force-shell-executor --variable "VALORES_PRONTO=$bin" \
    --variable CASOS=0 julgar) \
    > "$project.log" 2>&1 || status=$?
  check "gitlab $name: o trabalho" "$job" "$((status != 0))"
  junit=$(grep -A3 'reports:' "$project/.gitlab-ci.yml" | sed -n 's/^ *junit: *//p')
  artifact=$project/.gitlab-ci-local/artifacts/julgar/$junit
  [ -s "$artifact" ] || { tail -n 30 "$project.log"; }
  check "gitlab $name: falhas no JUnit" "$failures $failures" "$(python3 "$here/junit_failures.py" "$artifact" 2>&1)"
done

# Gradescope: run_autograder in a root of its own, /autograder a scratch folder
# laid out as Gradescope lays it out: the zip in source/, run_autograder copied
# beside it, the submission and the results.
for kind in right:'32/32 0' wrong:'28/32 4' broken:'0/32 1'; do
  name=${kind%%:*}
  place=$work/gradescope-$name
  mkdir -p "$place/source" "$place/results"
  cp "$engines/gradescope/"* "$place/source/"
  cp "$engines/gradescope/run_autograder" "$place/"
  sed -i 's/^PONTOS=.*/PONTOS=32/; s/^CASOS=.*/CASOS=0/' "$place/source/config.sh"
  learner "$name" "$place/submission"
  bwrap --ro-bind /usr /usr --symlink usr/bin /bin --symlink usr/lib /lib --symlink usr/lib64 /lib64 \
    --ro-bind /etc /etc --dev /dev --proc /proc --tmpfs /tmp --ro-bind "$bin" "$bin" --bind "$place" /autograder \
    --setenv VALORES_PRONTO "$bin" --setenv HOME /tmp -- /autograder/run_autograder > "$place.log" 2>&1 ||
    { cat "$place.log"; check "gradescope $name: run_autograder" 0 1; continue; }
  check "gradescope $name: results.json" "${kind#*:}" "$(python3 "$here/gradescope_reads.py" "$place/results/results.json")"
done
exit "$failed"
