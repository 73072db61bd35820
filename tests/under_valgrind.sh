#!/bin/sh
# Runs each program once under valgrind on a session that goes through its main paths:
# any memory error or leak that valgrind finds fails the test.
valgrind=$1
bin=$2
dir=$(mktemp -d) && cd "$dir" || exit 1
failed=0
check() {
  printf '%s' "$2" | "$valgrind" -q --error-exitcode=100 --leak-check=full --errors-for-leak-kinds=all \
    "$bin/$1" > /dev/null
  status=$?
  if [ "$status" -ne 0 ]; then echo "$1: exit status $status under valgrind"; failed=1; fi
}
check evenodd '10 20 30 40'
check overten '5 12 10 40 12'
check stockval '1 2 -1 2.5 3 4 1 1 1 1 1 1000000.3'
check launcher '1 2 3 4 5 6 7 8 9 10 0 1 2 3 4 5 6 7 8 9 10 3'
check repeats '1 2 2 1 3 4 5 6 7 8'
# Reads that fail leave their values as they were: no value may be used unset.
check evenodd '5 x'
check overten ''
check stockval '1 - 2 .'
check repeats '1 2 3 -'
cd / && rm -rf "$dir"
exit $failed
