#!/usr/bin/env bash
# Gradescope runs this once, as root, when it makes the autograder's image: the
# compilers and bubblewrap, then the tool made from the project's sources, which
# go in this folder's valores/ before it is zipped.
set -euo pipefail
apt-get update -q
DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends cmake make g++ python3 bubblewrap
cmake -S /autograder/source/valores -B /autograder/valores -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DVALORES_BENCHMARKS=OFF
cmake --build /autograder/valores --parallel
