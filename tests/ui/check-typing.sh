#!/usr/bin/env bash
# Types into the real editor window as a user does, under an Xvfb of its own with xdotool: open a
# savestate by typing its path and Return, show the inventory at once by keyboard and press Up,
# click into the money field, choose View > Character 1, type "99", show the inventory again and
# save. The Up reaches the houses (one more); the 99 must go nowhere: the money stays. Last, File,
# Exit: the save prompt must be transient for the main window (xprop's WM_TRANSIENT_FOR).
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
  for tool in Xvfb xauth xdotool xprop timeout od dd ${shots:+import}; do
    command -v "$tool" >/dev/null || missing+=("$tool")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "check-typing: FAILED, missing ${missing[*]} (scripts/install-deps installs them)" >&2
    exit 1
  fi
  exec env CHECK_TYPING_INNER=1 timeout 60 \
    sh "$(dirname "$0")/with-xvfb.sh" "$0" "$app" "$shots"
fi

work=$(mktemp -d)
file=$work/party.sav
# 1008 bytes: zeros, and the party the other tests open too (tests/data/party.txt).
facts=$(dirname "$0")/../data
head -c 1008 /dev/zero >"$file"
put() { printf "$2" | dd of="$file" bs=1 seek="$1" conv=notrunc status=none; }
# An inventory field's offset and what the party holds there, as od prints it.
offset() { awk -v name="$1" '!/^#/ && $2 == name { print $3 }' "$facts/inventory_offsets.txt"; }
held() {
  local b
  for b in $(sed 's/#.*//' "$facts/party.txt" | awk -v n="$1" '$1 == n { $1 = ""; print }'); do
    printf ' %d' "0x$b"
  done
}
sed 's/#.*//' "$facts/party.txt" | while read -r place bytes; do
  [ -n "$place" ] || continue
  case $place in
    c[1-4]+* | m[1-4]+*)
      base=256
      [ "${place:0:1}" = m ] && base=768
      at=$((base + 64 * (${place:1:1} - 1) + ${place#*+})) ;;
    *) at=$(offset "$place") ;;
  esac
  # shellcheck disable=SC2086 # one \x escape for each byte of the row
  put "$at" "$(printf '\\x%s' $bytes)"
done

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
# How many windows of the editor are on screen: a menu that drops down is one more.
shown() { xdotool search --onlyvisible --pid "$pid" 2>/dev/null | wc -l; }
# Waits up to ten seconds for that many windows of the editor to be on screen.
count() {
  for _ in $(seq 200); do [ "$(shown)" -eq "$1" ] && return; sleep 0.05; done
  fail "$2"
}
# Alt and the menu's letter, then the item's letter once the menu is on screen; returns when
# the menu has gone again (and the window the item opens, if a third argument says so, is up),
# so the next key reaches what the item left with the focus.
menu() {
  local before
  before=$(shown)
  xdotool key "alt+$1"
  count $((before + 1)) "alt+$1 opened no menu"
  xdotool key "$2"
  count $((before + ${3:-0})) "the menu of alt+$1 stayed up after $2"
}
# Waits up to ten seconds for the X input focus to be on that window.
focused() {
  for _ in $(seq 200); do [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ] && return; sleep 0.05; done
  fail "$2"
}

QT_QPA_PLATFORM=xcb QT_QPA_PLATFORMTHEME= "$app" &
pid=$!
trap 'kill "$pid" 2>/dev/null || true; rm -rf "$work"' EXIT
win=$(focus "Orvane Savestate Editor")
menu f o 1
focus "Choose a ORV" >/dev/null
# The path typed key by key, so the name box's completion list is up when Return is pressed.
xdotool type --delay 10 "$file"
sleep 0.3
shot completion
xdotool key Return
gone "Choose a ORV"
# No window is given the focus by hand here: the editor must take it back by itself, and the
# first keys after Return must reach it.
focused "$win" "the editor did not take the keyboard back after the dialog closed"
shot opened
menu v i
xdotool key Up # the inventory's first Tab stop, the houses' scroll bar: one house more
xdotool mousemove --window "$win" 134 71 click 1 # the money field
menu v 1
xdotool type --delay 30 99
shot character
menu v i
shot inventory
menu f s
# Save has written once the editor takes a key again: the About box it opens answers that.
menu h a 1
up "ORV Savestate Editor" >/dev/null

money=$(od -An -tu1 -j"$(offset Money)" -N3 "$file" | tr -s ' ')
houses=$(od -An -tu1 -j"$(offset House)" -N1 "$file" | tr -d ' ')
echo "check-typing: money bytes after Save:$money, houses $houses${shots:+ (screenshots in $shots)}"
want_money=$(held Money)
want_houses=$(($(held House) + 1))
[ "$money" = "$want_money" ] && [ "$houses" = "$want_houses" ] ||
  fail "the money is to stay$want_money, the houses $want_houses"

# The save prompt is the main window's dialog: X11 keeps it above that window (WM_TRANSIENT_FOR),
# so a click there cannot hide the question.
xdotool key Escape
gone "ORV Savestate Editor"
xdotool windowfocus --sync "$win"
menu f x 1
sure=$(up "Are you sure")
transient=$(xprop -id "$sure" WM_TRANSIENT_FOR)
[ "$transient" = "WM_TRANSIENT_FOR(WINDOW): window id # $(printf '0x%x' "$win")" ] ||
  fail "the save prompt is not transient for the main window ($transient)"
