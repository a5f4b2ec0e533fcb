#!/bin/sh
# Runs the kernel-file test under strace and checks from outside the process that none of the
# devices and kernel files it tries is opened for reading or writing: each may only be looked
# at (O_PATH). Usage: kernel-files.sh PROGRAM. Exits 77 (skipped) when strace may not trace.
set -eu

program=$1
if ! command -v strace >/dev/null 2>&1 || ! strace -o /dev/null true 2>/dev/null; then
  echo "kernel-files.sh: strace is missing or may not trace here" >&2
  exit 77
fi
log=$(mktemp)
trap 'rm -f "$log"' EXIT
# LeakSanitizer cannot run under ptrace.
ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
  strace -f -qq -o "$log" -e trace=open,openat,openat2,creat \
  "$program" --gtest_filter=KernelFilesPosix.AreRefusedWithoutBeingOpened
files='"(/dev/null|/dev/zero|/proc/kmsg|/proc/self/status|/sys/kernel/address_bits|/sys/bus/pci/devices/0000:00:00.0/config)"'
looked=$(grep -cE "$files.*O_PATH" "$log" || true)
opened=$(grep -E "$files" "$log" | grep -v O_PATH || true)
if [ -n "$opened" ]; then
  echo "kernel-files.sh: opened for reading or writing:" >&2
  echo "$opened" >&2
  exit 1
fi
if [ "$looked" -lt 6 ]; then
  echo "kernel-files.sh: only $looked looks at the files were seen, so nothing was checked" >&2
  exit 1
fi
echo "kernel-files.sh: $looked looks (O_PATH) at devices and kernel files, no open for reading or writing"
