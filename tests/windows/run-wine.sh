#!/bin/sh
# Runs a Windows program under Wine in a prefix of the build tree, with the exit status of the
# program. usage: run-wine.sh WINE WINESERVER BASEDIR PROGRAM [ARGUMENTS...]
# BASEDIR holds the prefix and the home Wine sees, so nothing is written to the user's home.
set -u
wine=$1 wineserver=$2 base=$3
shift 3
for tool in "$wine" "$wineserver"; do
    if [ ! -x "$tool" ]; then
        echo "run-wine.sh: no Wine ($tool); scripts/install-deps installs wine64" >&2
        exit 1
    fi
done

mkdir -p "$base/home" || exit 1
export WINEPREFIX="$base/prefix" HOME="$base/home" WINEDEBUG=-all
unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME
# No Mono or Gecko to offer, no menu entries or file associations for the desktop.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"

"$wine" "$@"
status=$?
# Wine's services would hold the output open a few seconds after the program ends; ending them
# now keeps the run short. -w waits for the server to save the prefix's registry.
"$wineserver" -k 2>/dev/null
"$wineserver" -w 2>/dev/null
exit $status
