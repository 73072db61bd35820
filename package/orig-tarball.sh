#!/usr/bin/env bash
# The upstream tarball of the Debian source package, valores_VERSION.orig.tar.gz,
# from the last commit, into FOLDER (the parent of the tree that dpkg-source
# builds): the same bytes each time. It is the release tarball without debian/,
# which the Debian source package adds as its own part.
#   package/orig-tarball.sh FOLDER
set -euo pipefail
cd "$(dirname "$0")/.."
folder=$1
version=$(dpkg-parsechangelog -S Version | sed 's/^[0-9]*://; s/-[^-]*$//')
git archive --format=tar --prefix="valores-$version/" HEAD -- . ':!debian' | gzip -9n > "$folder/valores_$version.orig.tar.gz"
echo "$folder/valores_$version.orig.tar.gz"
