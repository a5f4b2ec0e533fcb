#!/bin/sh
# Runs a command under an X server of its own: Xvfb, 1024x768 in 24-bit colour, on a display
# that no other server on the machine holds and that only this command may use.
#   tests/ui/with-xvfb.sh COMMAND [ARGUMENTS...]
# xvfb-run -a looks for a free display first and takes it afterwards, so two started at the same
# moment can pick the same one. With -displayfd the server itself takes the first display whose
# lock and sockets it can claim and then names it, so there is no moment between choosing and
# taking. Only clients that hold the cookie made here get in. The command's exit status is this
# script's.
set -eu

for tool in Xvfb xauth od; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "with-xvfb.sh: $tool is missing (scripts/install-deps installs it)" >&2
    exit 1
  fi
done

work=$(mktemp -d)
server=
cleanup() {
  if [ -n "$server" ]; then
    kill "$server" 2>/dev/null || true
    wait "$server" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

# The server takes every cookie of its file whatever display the entry names; the client's file
# gets the same cookie under the display the server chose.
cookie=$(od -An -tx1 -N16 /dev/urandom | tr -d ' \n')
touch "$work/server-auth" "$work/client-auth"
xauth -q -f "$work/server-auth" add :0 . "$cookie"
mkfifo "$work/display"
# -noreset: by default the server resets when its last client leaves, and a client that connects
# meanwhile (the editor, while AT-SPI's launcher has just let go) is turned away.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset -auth "$work/server-auth" \
  3>"$work/display" >"$work/log" 2>&1 &
server=$!
display=
read -r display <"$work/display" || true
if [ -z "$display" ]; then
  echo "with-xvfb.sh: Xvfb did not start:" >&2
  cat "$work/log" >&2
  exit 1
fi

XAUTHORITY=$work/client-auth
DISPLAY=:$display
export XAUTHORITY DISPLAY
xauth -q add "$DISPLAY" . "$cookie"

status=0
"$@" || status=$?
exit "$status"
