#!/usr/bin/env bash
# Checks a Windows .zip against what its LEIA-ME tells a learner: extracting it
# makes the one folder that LEIA-ME names, with the programs inside; LEIA-ME is
# UTF-8 with a byte-order mark, so that Notepad shows its accents, and says what
# to do at the prompt for an unsigned program, and how a learner checks their own
# program with valores-compara.exe, which it holds.
#   package/zip-check.sh ZIP...
set -euo pipefail
status=0
fail() { echo "$zip: $*"; status=1; }
for zip in "$@"; do
  folder=$(basename "$zip" .zip)
  tops=$(unzip -Z1 "$zip" | cut -d/ -f1 | sort -u)
  [ "$tops" = "$folder" ] || fail "extracts to $tops, not to one folder $folder"
  for program in evenodd valores-compara; do
    unzip -Z1 "$zip" | grep -qx "$folder/$program.exe" || fail "no $folder/$program.exe"
  done
  root=$(mktemp -d)
  unzip -q "$zip" -d "$root"
  leia=$root/$folder/LEIA-ME.txt
  [ "$(head -c 3 "$leia" | od -An -tx1 | tr -d ' ')" = efbbbf ] || fail "LEIA-ME.txt has no byte-order mark"
  iconv -f UTF-8 -t UTF-8 "$leia" > /dev/null 2>&1 || fail "LEIA-ME.txt is not UTF-8"
  grep -q "chamada $folder," "$leia" || fail "LEIA-ME.txt does not name the folder $folder"
  grep -q '"Executar mesmo assim"' "$leia" || fail "LEIA-ME.txt says nothing of the prompt for an unsigned program"
  grep -q 'Versão' "$leia" || fail "LEIA-ME.txt has lost its accents"
  grep -q 'valores-compara evenodd C:\\caminho\\meu_evenodd.exe' "$leia" || fail "LEIA-ME.txt does not say how to check a learner's program"
  grep -q -- '--sem-sites' "$leia" || fail "LEIA-ME.txt does not say how to keep the browser shut"
  rm -rf "$root"
  [ $status -ne 0 ] || echo "$zip: extracts to $folder, as LEIA-ME.txt says"
done
exit $status
