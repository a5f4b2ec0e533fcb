#!/bin/sh
# Runs the open-file dialog's tests under strace, with a home, configuration, cache and data
# folder of their own, and checks from outside the process what it does to files:
# - every Open (the test marks where each begins and ends) reads either nothing or exactly the
#   1008 bytes of one savestate, in the user-interface thread, and nothing maps a test file;
# - no test file is read outside an Open, by any thread;
# - HOME, XDG_CONFIG_HOME, XDG_CACHE_HOME and XDG_DATA_HOME are as empty afterwards as before
#   (fontconfig's cache, which that library keeps for every program, aside).
# Usage: filedialog-io.sh PROGRAM. Exits 77 (skipped) when strace is missing or may not trace.
set -eu

program=$1
if ! command -v strace >/dev/null 2>&1 || ! strace -o /dev/null true 2>/dev/null; then
  echo "filedialog-io.sh: strace is missing or may not trace here" >&2
  exit 77
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for folder in home config cache data tmp runtime; do
  mkdir -m 700 "$work/$folder"
done

# LeakSanitizer cannot run under ptrace; the program's own run in the same tree checks leaks.
ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
export ASAN_OPTIONS
status=0
HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_CACHE_HOME=$work/cache \
  XDG_DATA_HOME=$work/data XDG_RUNTIME_DIR=$work/runtime TMPDIR=$work/tmp \
  strace -ff -qq -y -s 0 -o "$work/trace" \
  -e trace=%file,read,pread64,readv,preadv,preadv2,mmap \
  "$program" >"$work/out" 2>&1 || status=$?
cat "$work/out"
failed=0
if [ "$status" -ne 0 ]; then
  failed=1
elif grep -qE '^SKIP |Totals: [0-9]+ passed, 0 failed, [1-9]' "$work/out"; then
  echo "filedialog-io.sh: the program skipped its checks" >&2
  failed=1
fi
left=$(find "$work/home" "$work/config" "$work/cache" "$work/data" -mindepth 1 \
  ! -path "$work/cache/fontconfig" ! -path "$work/cache/fontconfig/*")
if [ -n "$left" ]; then
  echo "filedialog-io.sh: the run left files behind:" >&2
  echo "$left" >&2
  failed=1
fi

# One strace log for each thread; the user-interface thread's is the one with the marks.
opens=0
for log in "$work"/trace.*; do
  if grep -q '/orvedit-trace/open-begins' "$log"; then
    main=1
  else
    main=0
  fi
  summary=$(awk -v files="$work/tmp/" -v main="$main" '
    function fail(why) { print "filedialog-io.sh: " why ": " $0; bad = 1 }
    /\/orvedit-trace\/open-begins/ { inside = 1; bytes = 0; ended = 0; file = ""; next }
    /\/orvedit-trace\/open-ends/ {
      # A file shorter than a savestate is read to its end, to tell it is short; no more.
      if (bytes != 0 && bytes != 1008 && !(bytes < 1008 && ended)) {
        print "filedialog-io.sh: an Open read " bytes " bytes of " file; bad = 1
      }
      if (bytes == 1008) { count++ }
      inside = 0; next
    }
    index($0, files) == 0 { next }
    /^mmap\(/ { fail("a test file was mapped") ; next }
    /^(read|pread64|readv|preadv|preadv2)\(/ {
      start = index($0, "<") + 1
      name = substr($0, start, index($0, ">") - start)
      if (!main || !inside) { fail("a test file was read outside an Open"); next }
      if (file != "" && file != name) { fail("an Open read a second file") }
      file = name
      result = $NF
      if (result ~ /^[0-9]+$/) { bytes += result; ended = result == 0 }
    }
    END { print "opens " count + 0; exit bad }
  ' "$log")  || failed=1
  echo "$summary" | grep -v '^opens ' >&2 || true
  opens=$((opens + $(echo "$summary" | sed -n 's/^opens //p')))
done

if [ "$opens" -eq 0 ]; then
  echo "filedialog-io.sh: no Open read a savestate, so nothing was counted" >&2
  failed=1
fi
echo "filedialog-io.sh: $opens Opens read exactly 1008 bytes each; the others read nothing or a short file whole"
exit "$failed"
