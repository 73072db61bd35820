#!/bin/sh
# Under Wine, on a console of the program's own: Wine's console over a terminal
# that `script` makes, with no shell of Windows sharing it, as after a
# double-click. The program asks for Enter after its last byte and ends, with its
# status, once an Enter comes. Started from cmd, which shares the console, it ends
# at once, as before. Usage: console_window.sh WINE PROGRAMS_DIR
set -u
wine=$1
cd "$2" || exit 1
ask='Prima Enter para fechar esta janela.'
result='Vector: (posicao impar, conteudo): (1, 20) (3, 40)'

# The answer, then an Enter every second: those before the question are blanks
# that the program skips, and the first after it closes the window.
keys() {
  sleep 1
  printf '10 20 30 40\r'
  for _ in 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15; do sleep 1; printf '\r'; done
}
# What the console showed, without its escape sequences and carriage returns.
shown() { sed 's/\x1b\[[0-9;?]*[a-zA-Z]//g' | tr -d '\r'; }

alone=$(keys | timeout 120 script -qec "$wine evenodd.exe" /dev/null | shown)
status=$?
printf '%s\n' "$alone"
case $alone in
  *"$result"*"$ask"*) ;;
  *) echo "FAIL: alone on its console, no question after the result"; exit 1 ;;
esac

# A line typed ahead, before the question, was meant for the program: it does not
# close the window, which still waits for an Enter when the keys have long run
# out and the bound of the run ends it (status 124).
ahead() {
  sleep 1
  printf '10 20 30 40\rmais\r'
  sleep 25
}
raw=$(mktemp)
ahead | timeout 20 script -qec "$wine evenodd.exe" /dev/null > "$raw"
held=$?
early=$(shown < "$raw")
rm -f "$raw"
printf '%s\n' "$early"
case $early in
  *"$ask"*) ;;
  *) echo "FAIL: no question with a line typed ahead"; exit 1 ;;
esac
[ "$held" = 124 ] || { echo "FAIL: a line typed ahead closed the window (status $held)"; exit 1; }

shared=$(keys | timeout 120 script -qec "$wine cmd /c evenodd.exe" /dev/null | shown)
printf '%s\n' "$shared"
case $shared in
  *"$ask"*) echo "FAIL: the question on a console shared with cmd"; exit 1 ;;
  *"$result"*) ;;
  *) echo "FAIL: no result from cmd"; exit 1 ;;
esac
[ "$status" = 0 ] || { echo "FAIL: status $status"; exit 1; }
echo PASS
