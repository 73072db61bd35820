#!/usr/bin/env bash
# Packages from the release tarball, as a distribution builds them: the tree of
# `git archive`, with no git and no SOURCE_DATE_EPOCH. cpack makes every kind of
# package there, whose file times must be the newest changelog entry's; then
# rpmbuild builds the Fedora recipe from the tarball, rpmlint finds no error in the
# source and binary .rpm, and the programs run from a scratch root.
#   package/from-tarball.sh
set -euo pipefail
cd "$(dirname "$0")/.."
version=$(sed -n '1s/^[^(]*(\([^)]*\)).*/\1/p' debian/changelog | sed 's/^[0-9]*://; s/-[^-]*$//')
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
git archive --format=tar.gz --prefix="valores-$version/" HEAD > "$work/valores-$version.tar.gz"
tar -xzf "$work/valores-$version.tar.gz" -C "$work"

(
  unset SOURCE_DATE_EPOCH
  cd "$work"
  cmake -S "valores-$version" -B build -DBUILD_TESTING=OFF -DVALORES_BENCHMARKS=OFF > build.log
  cmake --build build -j "$(nproc)" >> build.log
  cpack --config build/CPackConfig.cmake -B packages -G "DEB;RPM;TGZ" | grep generated
)
# dpkg's own reading of the newest entry's date.
stamp=$(date -u -d "@$(dpkg-parsechangelog -l debian/changelog -S Timestamp)" '+%Y-%m-%d %H:%M')
for deb in "$work"/packages/*.deb; do
  times=$(dpkg-deb --fsys-tarfile "$deb" | tar -tv --full-time | awk '{print $4" "substr($5, 1, 5)}' | sort -u)
  [ "$times" = "$stamp" ] || { echo "$deb: file times $times, not the changelog's $stamp"; exit 1; }
done
echo "from the tarball: every file of the .deb dated $stamp, the newest changelog entry"

top=$work/rpmbuild
mkdir -p "$top/SOURCES"
cp "$work/valores-$version.tar.gz" "$top/SOURCES/"
# The build dependencies are Fedora's names, which Debian's rpm database does not
# hold. The compiler flags are Fedora's, whose checked calls are at level 3: the
# build must take them as they are, without a warning.
rpmbuild -ba --nodeps --define "_topdir $top" \
  --define "optflags -O2 -g -Wall -Werror=format-security -Wp,-D_FORTIFY_SOURCE=3 -fstack-protector-strong" \
  "$work/build/package/valores.spec" > "$work/rpmbuild.log" 2>&1 || { tail -n 40 "$work/rpmbuild.log"; exit 1; }
if grep -m 3 'redefined' "$work/rpmbuild.log"; then
  echo "rpmbuild: macros defined twice with Fedora's flags"
  exit 1
fi
grep -E '^[0-9]+% tests passed' "$work/rpmbuild.log"
source_rpm=$(ls "$top"/SRPMS/*.src.rpm)
binary_rpm=$(ls "$top"/RPMS/*/valores-"$version"-*.rpm | grep -v debug)
rpmlint -c package/rpmlint.toml "$source_rpm" | grep -E '^[^ ]+: [EW]: |packages and' || true
rpmlint -c package/rpmlint.toml "$source_rpm" > /dev/null || { echo "rpmlint: errors in $source_rpm"; exit 1; }
package/rpm-check.sh "$binary_rpm"
# A distribution's build links the shared C++ library, which the recipe asks for.
rpm -qp --requires "$binary_rpm" | grep -q '^libstdc++\.so\.6' ||
  { echo "$binary_rpm: valores-compara is not linked with the shared C++ library"; exit 1; }
grep -q '^BuildRequires: *gcc$' "$work/build/package/valores.spec" ||
  { echo "the recipe does not ask for the C compiler that the tests use"; exit 1; }
package/hardening-check.sh "$binary_rpm" "$work"/packages/*.deb
