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

# Wine starts services (wineserver, winedevice.exe) that live on after the program. Given the
# caller's output they keep it open, and ninja or ctest then waits for them; a service that
# hangs (winedevice.exe once did, during wineboot --init) would hold the build for ever. So the
# program writes to a file of its own, which is shown once it has ended, and has a time limit.
log="$base/run.$$.log"
timeout 120 "$wine" "$@" >"$log" 2>&1 </dev/null
status=$?
cat "$log"
rm -f "$log"
[ $status -eq 124 ] && echo "run-wine.sh: $* did not end within 120 s" >&2

# Ending the services now keeps the run short; -w waits for the server to save the prefix's
# registry. Whatever of this prefix still runs after that is stuck, and goes too.
timeout 20 "$wineserver" -k 2>/dev/null
timeout 20 "$wineserver" -w 2>/dev/null
for environ in /proc/[0-9]*/environ; do
    pid=${environ#/proc/}
    pid=${pid%/environ}
    [ "$pid" = $$ ] && continue # this script has the prefix in its environment too
    if { tr '\0' '\n' <"$environ"; } 2>/dev/null | grep -qxF "WINEPREFIX=$WINEPREFIX"; then
        kill -9 "$pid" 2>/dev/null
    fi
done
exit $status
