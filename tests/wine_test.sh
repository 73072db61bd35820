#!/bin/sh
# Runs a test under Wine, its output kept in a file and shown as it comes. Wine's
# own processes (its server, its services, its desktop) keep the output of the
# test whose start started them, and live on while other tests run: through the
# pipe that CTest reads, that test would seem to run until the last one ended.
# Usage: wine_test.sh WINE PROGRAM [ARGUMENTS...]
log=$(mktemp) || exit 1
"$@" > "$log" 2>&1 &
test=$!
tail -s 0.2 -f --pid=$test "$log"
wait $test
status=$?
rm -f "$log"
exit $status
