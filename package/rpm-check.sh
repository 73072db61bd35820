#!/usr/bin/env bash
# Checks .rpm files: rpmlint must find no error, the changelog must name the
# package's version and release, and the programs of each, unpacked
# into a scratch root, must run there (through qemu-user where the architecture is
# not the machine's):
#   package/rpm-check.sh RPM...
set -euo pipefail
config=$(dirname "$0")/rpmlint.toml
status=0
for rpm in "$@"; do
  rpmlint -c "$config" "$rpm" | grep -E '^[^ ]+: [EW]: |packages and' || true
  rpmlint -c "$config" "$rpm" > /dev/null || { echo "rpmlint: errors in $rpm"; status=1; }
  root=$(mktemp -d)
  rpm2cpio "$rpm" | (cd "$root" && cpio -idm --quiet)
  case $(rpm -qp --queryformat '%{ARCH}' "$rpm") in
    x86_64) run=() ;;
    i686) run=(qemu-i386 -L /usr/i686-linux-gnu -E LD_LIBRARY_PATH=/usr/i686-linux-gnu/lib) ;;
    aarch64) run=(qemu-aarch64 -L /usr/aarch64-linux-gnu -E LD_LIBRARY_PATH=/usr/aarch64-linux-gnu/lib) ;;
    armv7hl) run=(qemu-arm -L /usr/arm-linux-gnueabihf -E LD_LIBRARY_PATH=/usr/arm-linux-gnueabihf/lib) ;;
    s390x) run=(qemu-s390x -L /usr/s390x-linux-gnu -E LD_LIBRARY_PATH=/usr/s390x-linux-gnu/lib) ;;
    riscv64) run=(qemu-riscv64 -L /usr/riscv64-linux-gnu -E LD_LIBRARY_PATH=/usr/riscv64-linux-gnu/lib) ;;
    ppc64le) run=(qemu-ppc64le -L /usr/powerpc64le-linux-gnu -E LD_LIBRARY_PATH=/usr/powerpc64le-linux-gnu/lib) ;;
    *) echo "no way to run $rpm"; exit 1 ;;
  esac
  version=$(rpm -qp --queryformat '%{VERSION}' "$rpm")
  # The newest %changelog entry names this VERSION-RELEASE (a release's dist
  # suffix, such as .fc41, aside).
  release=$(rpm -qp --queryformat '%{RELEASE}' "$rpm")
  entry=$(rpm -qp --changelog "$rpm" | head -n 1 | sed 's/.* - //')
  [ "$version-$release" = "$entry" ] || [[ "$version-$release" == "$entry".* ]] ||
    { echo "$rpm: its newest %changelog entry says $entry, not $version-$release"; status=1; }
  expected=$(printf '\nInsira o %d do valor a guardar: ' 1 2 3 4
             printf '\nVector: (posicao par, conteudo): (0, 10) (2, 30)\nVector: (posicao impar, conteudo): (1, 20) (3, 40)')
  programs=(evenodd overten stockval launcher repeats)
  [ -e "$root/usr/bin/valores-compara" ] && programs+=(valores-compara)
  for program in "${programs[@]}"; do
    [ "$("${run[@]}" "$root/usr/bin/$program" --version)" = "$program (valores) $version" ] ||
      { echo "$rpm: $program does not run from the scratch root"; status=1; }
  done
  [ "$(printf '10 20 30 40\n' | "${run[@]}" "$root/usr/bin/evenodd")" = "$expected" ] ||
    { echo "$rpm: evenodd gives other bytes"; status=1; }
  [ -f "$root/usr/share/man/man1/stockval.1.gz" ] &&
    { [ -f "$root/usr/share/doc/valores/copyright" ] || compgen -G "$root/usr/share/licenses/valores*/LICENSE" > /dev/null; } ||
    { echo "$rpm: manual pages or licence missing"; status=1; }
  echo "$rpm: $(stat -c %s "$rpm") bytes; installed in a scratch root, the programs run"
  rm -rf "$root"
done
exit $status
