#!/bin/sh
# Renders every window as on a KDE desktop with the Breeze Dark colour scheme, into the folder
# given as $2: tests/ui/dark-desktop.sh build/tests/ui/screenshots DIR. The colours come from a
# kdeglobals file in a throw-away home, read by Qt's own KDE platform theme under Xvfb.
set -eu
program=$1
out=$(realpath "$2")
here=$(dirname "$(realpath "$0")")
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
mkdir -p "$home/.config" "$out"
cp "$here/breeze-dark.kdeglobals" "$home/.config/kdeglobals"
env -u QT_QPA_PLATFORMTHEME HOME="$home" XDG_CONFIG_HOME="$home/.config" \
    XDG_CACHE_HOME="$home/.cache" XDG_DATA_HOME="$home/.local/share" \
    XDG_CURRENT_DESKTOP=KDE KDE_SESSION_VERSION=5 KDE_FULL_SESSION=true QT_QPA_PLATFORM=xcb \
    sh "$here/with-xvfb.sh" "$program" "$out"
