#!/bin/sh
# Counts, under strace, the syncs each of the two SyncTrace tests makes of its savestate: one for
# the save that writes, none for the save with nothing to write. A save that never syncs (a
# flush that does nothing) fails the first; one that syncs what it did not write fails the second.
#   sync-trace.sh COMMAND [ARGUMENTS...]
# COMMAND ARGUMENTS is the codec's test program, or what runs it (run-wine.sh and its arguments);
# each test is run as COMMAND ARGUMENTS --gtest_filter=SyncTrace.NAME, every process it starts
# traced. Exits 77 (skipped) when strace is missing or may not trace.
set -eu

if ! command -v strace >/dev/null 2>&1 || ! strace -o /dev/null true 2>/dev/null; then
  echo "sync-trace.sh: strace is missing or may not trace here" >&2
  exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# LeakSanitizer cannot run under ptrace.
ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
export ASAN_OPTIONS

failed=0
# test, savestate, syncs expected
for row in "ASaveThatWritesSyncsOnce sync-trace-written.sav 1" \
           "ASaveWithNothingToWriteSyncsNothing sync-trace-unchanged.sav 0"; do
  test=${row%% *}
  rest=${row#* }
  file=${rest% *}
  expected=${rest#* }
  status=0
  strace -f -qq -y -o "$work/trace" \
    -e trace=fsync,fdatasync,sync_file_range,msync,syncfs \
    "$@" "--gtest_filter=SyncTrace.$test" >"$work/out" 2>&1 || status=$?
  cat "$work/out"
  if [ "$status" -ne 0 ]; then
    echo "sync-trace.sh: SyncTrace.$test failed ($status)" >&2
    failed=1
    continue
  fi
  if ! grep -q '\[  PASSED  \] 1 test' "$work/out"; then
    echo "sync-trace.sh: SyncTrace.$test did not run" >&2
    failed=1
    continue
  fi
  syncs=$(grep -cE "^[0-9]+ +[a-z_0-9]+\([0-9]+<[^>]*/$file>" "$work/trace" || true)
  echo "sync-trace.sh: SyncTrace.$test synced $file $syncs times"
  if [ "$syncs" -ne "$expected" ]; then
    echo "sync-trace.sh: expected $expected; the trace:" >&2
    grep -F "$file" "$work/trace" >&2 || true
    failed=1
  fi
done
exit "$failed"
