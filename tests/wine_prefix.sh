#!/bin/sh
# Makes Wine's prefix once, before the tests that CTest runs side by side: Wine
# makes it on first use, and several processes making it at once can leave one
# without its server. Waits until Wine's server and services have ended, so that
# every test after starts on a finished prefix.
# Usage: wine_prefix.sh WINE
set -u
wine=$1
"$wine" wineboot.exe --init || exit 1
"${wine%/*}/wineserver" -w || exit 1
