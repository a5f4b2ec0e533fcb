#!/bin/sh
# Runs a test program as an unprivileged user, so that checks of file permissions bind when the
# tests run as root (as CI does); as any other user it runs the program as it is.
# Usage: unprivileged.sh PROGRAM [ARGUMENTS...]
# Exits 77 (skipped) when root has no setpriv to drop its privileges with. Fails when the
# program skipped a test or selected none, since then nothing was checked.
set -eu

if [ "$(id -u)" -ne 0 ]; then
  exec "$@"
fi
if ! command -v setpriv >/dev/null 2>&1; then
  echo "unprivileged.sh: setpriv is missing, so root cannot drop its privileges" >&2
  exit 77
fi

user=65534 # nobody
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The build tree may lie where that user cannot reach it, so the program runs from a copy (it
# links only system libraries), in a folder of the user's own for its files and caches.
chmod 755 "$work"
program=$work/$(basename "$1")
cp "$1" "$program"
shift
mkdir -m 700 "$work/home"
chown "$user:$user" "$work/home"
cd "$work"

status=0
HOME=$work/home TMPDIR=$work/home XDG_RUNTIME_DIR=$work/home XDG_CONFIG_HOME=$work/home/.config \
  XDG_CACHE_HOME=$work/home/.cache XDG_DATA_HOME=$work/home/.local/share setpriv --reuid="$user" --regid="$user" --clear-groups "$program" "$@" >"$work/out" 2>&1 \
  || status=$?
cat "$work/out"
if [ "$status" -eq 0 ] && grep -qE '^SKIP |\[  SKIPPED \]|Running 0 tests' "$work/out"; then
  echo "unprivileged.sh: the program skipped its checks or ran none" >&2
  exit 1
fi
exit "$status"
