#!/usr/bin/env bash
# Types into the real editor window as a user does, under xvfb-run with xdotool: open a
# savestate by typing its path and Return, show the inventory at once by keyboard and press Up,
# click into the money field, choose View > Character 1, type "99", show the inventory again and
# save. The Up reaches the houses (1); the 99 must go nowhere: the money stays 1234.
#   tests/ui/check-typing.sh path/to/orvedit [SCREENSHOT-DIR]
# With a folder, leaves completion.png, opened.png, character.png and inventory.png in it.
# A missing tool fails the test: it is installed by scripts/install-deps.
set -euo pipefail
shopt -s inherit_errexit # a failed wait inside $(...) ends the test too

app=$(realpath "${1:?usage: check-typing.sh path/to/orvedit [SCREENSHOT-DIR]}")
shots=${2:-}
[ -n "$shots" ] && shots=$(mkdir -p "$shots" && realpath "$shots")

if [ -z "${CHECK_TYPING_INNER:-}" ]; then
  missing=()
  for tool in xvfb-run xauth xdotool timeout od dd ${shots:+import}; do
    command -v "$tool" >/dev/null || missing+=("$tool")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "check-typing: FAILED, missing ${missing[*]} (scripts/install-deps installs them)" >&2
    exit 1
  fi
  exec env CHECK_TYPING_INNER=1 timeout 60 \
    xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$app" "$shots"
fi

work=$(mktemp -d)
file=$work/party.sav
# 1008 bytes: zeros, money 1234, and a character 1 whose fields are all within their limits.
head -c 1008 /dev/zero >"$file"
put() { printf "$2" | dd of="$file" bs=1 seek="$1" conv=notrunc status=none; }
put 28 '\xd2\x04\x00'               # money 1234
put 258 '\x8a\xb1\xb1\xff'          # name "Ann "
put 266 '\x2c\x01\xf4\x01'          # hit points 300 / 500
put 294 '\x07'                      # level 8

shot() { [ -z "$shots" ] || import -window root "$shots/$1.png"; }
fail() { echo "check-typing: FAILED, $*" >&2; exit 1; }
# Waits up to ten seconds for a window with that title to be shown (up) or to go (gone).
up() {
  local w
  for _ in $(seq 200); do
    w=$(xdotool search --onlyvisible --name "$1" | head -1) && [ -n "$w" ] && { echo "$w"; return; }
    sleep 0.05
  done
  fail "no window \"$1\" came up"
}
gone() {
  for _ in $(seq 200); do
    xdotool search --onlyvisible --name "$1" >/dev/null || return 0
    sleep 0.05
  done
  fail "the window \"$1\" did not close"
}
# No window manager runs, so each window gets the X input focus by hand.
focus() {
  local w
  w=$(up "$1")
  xdotool windowfocus --sync "$w"
  echo "$w"
}
# The keys queue in the X server and the editor takes them in order; the pauses only let a
# menu come up before the key that chooses from it.
menu() { xdotool key "alt+$1"; sleep 0.2; xdotool key "$2"; sleep 0.2; }

QT_QPA_PLATFORM=xcb QT_QPA_PLATFORMTHEME= "$app" &
pid=$!
trap 'kill "$pid" 2>/dev/null || true; rm -rf "$work"' EXIT
win=$(focus "Orvane Savestate Editor")
menu f o
focus "Choose a ORV" >/dev/null
# The path typed key by key, so the name box's completion list is up when Return is pressed.
xdotool type --delay 10 "$file"
sleep 0.3
shot completion
xdotool key Return
gone "Choose a ORV"
# No window is given the focus by hand here: the first keys after Return must reach the editor.
shot opened
menu v i
xdotool key Up # the inventory's first Tab stop, the houses' scroll bar: 0 becomes 1
sleep 0.2
xdotool mousemove --window "$win" 134 71 click 1 # the money field
sleep 0.2
menu v 1
xdotool type --delay 30 99
sleep 0.2
shot character
menu v i
shot inventory
menu f s
# Save has written once the editor takes a key again: the About box it opens answers that.
xdotool key alt+h; sleep 0.2; xdotool key a
up "ORV Savestate Editor" >/dev/null

money=$(od -An -tu1 -j28 -N3 "$file" | tr -s ' ')
houses=$(od -An -tu1 -j56 -N1 "$file" | tr -d ' ')
echo "check-typing: money bytes after Save:$money, houses $houses${shots:+ (screenshots in $shots)}"
[ "$money" = " 210 4 0" ] && [ "$houses" = 1 ] || fail "the money is to stay 210 4 0, the houses 1"
