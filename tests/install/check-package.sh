#!/usr/bin/env bash
# Builds the Debian package from a build tree, as `make package` does but into a folder of its
# own, and holds it to Debian's checks: lintian (pedantic and experimental tags included) finds
# no error and no warning, and every other tag it finds is explained in packaging/README.md (a
# list item "- `tag`: why"); the installed program passes hardening-check.
# Usage: check-package.sh CPACK BUILD_DIR SOURCE_DIR MAINTAINER PROGRAM
# PROGRAM is the build tree's unstripped program, whose code shows the control-flow protection.
set -euo pipefail

cpack=$1 build=$2 source=$3 maintainer=$4 program=$5

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

for tool in lintian hardening-check dpkg-deb objdump; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing; run scripts/install-deps"; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

if ! (cd "$work" && "$cpack" --config "$build/CPackConfig.cmake" -B "$work/out") >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log"
  echo "FAIL: cpack could not build the package"
  exit 1
fi
debs=("$work"/out/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || { echo "FAIL: cpack made no single .deb"; exit 1; }
deb=${debs[0]}

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Maintainer)" = "$maintainer" ] || fail "Maintainer is '$(field Maintainer)', not '$maintainer'"
[ "$(field Section)" = editors ] || fail "Section is '$(field Section)', not editors"

dpkg-deb -x "$deb" "$work/root"

# lintian exits 1 when it finds an error, 2 when it could not check at all.
status=0
lintian -EvIL +pedantic "$deb" >"$work/lintian.log" 2>"$work/lintian.err" || status=$?
if [ "$status" -gt 1 ]; then
  cat "$work/lintian.log" "$work/lintian.err"
  echo "FAIL: lintian could not check the package"
  exit 1
fi
# Every tag line is "LEVEL: package ...: tag [context]"; N: lines are lintian's own notes.
while read -r level tag line; do
  case $level:$tag in
    # lintian runs appstreamcli itself, with nothing allowed: its finding stands unless the
    # only issues are those the project cannot mend (appstream-validate.sh).
    W:appstream-metadata-validation-failed)
      bash "$source/tests/install/appstream-validate.sh" validate-tree "$work/root" >/dev/null \
        || fail "lintian: $line" ;;
    E:* | W:*) fail "lintian: $line" ;;
    *)
      # Whatever is left is written up in the packaging notes, as a list item "- `tag`: why".
      grep -F -- "- \`$tag\`:" "$source/packaging/README.md" | grep -q '^- ' \
        || fail "lintian: $line (neither fixed nor explained in packaging/README.md)"
      ;;
  esac
done < <(sed -n 's/^\([A-Z]\): [^ ]*: \([a-z0-9][a-z0-9+.-]*\).*/\1 \2 &/p' "$work/lintian.log" | grep -v '^N ')

# The program as a user installs it, each check judged where it applies to the architecture.
# Debian 12's and 13's C start-up files carry no control-flow marking, so no program linked with
# them can show one to hardening-check; that the code itself has the protection shows in its
# instructions instead (x86's endbr at main). Branch protection is arm64's: Debian 13's
# hardening-check asks for it on every architecture, Debian 12's not at all.
arch=$(dpkg --print-architecture)
checks=(--nocfprotection)
usage=$(hardening-check --help 2>&1 || true) # it exits 1 after its help
if [ "$arch" != arm64 ] && grep -q -e --nobranchprotection <<<"$usage"; then
  checks+=(--nobranchprotection)
fi
if ! out=$(hardening-check "${checks[@]}" "$work/root/usr/bin/orvedit" 2>&1); then
  fail "hardening-check finds the installed program unprotected:"
  echo "$out"
fi
case $arch in
  amd64) endbr=endbr64 ;;
  i386) endbr=endbr32 ;;
  *) endbr="" ;;
esac
if [ -n "$endbr" ] &&
  ! objdump -d --disassemble=main "$program" | grep -A1 '<main>:' | grep -q "$endbr"; then
  fail "the program was built without control-flow protection (no $endbr at main)"
fi

if [ "$failures" -gt 0 ]; then
  echo "--- lintian said:"
  cat "$work/lintian.log"
  echo "$failures check(s) failed"
  exit 1
fi
echo "$(basename "$deb"): lintian finds no error or warning, hardening-check passes"
