#!/bin/sh
# The hand-made seeds in the corpus are what fuzz/make_seeds.py makes from the codec's byte map
# now: a change to the map or to the generator that leaves them behind, or a seed it no longer
# makes, fails here.
# Usage: check-seeds.sh PYTHON PRINT_BYTE_MAP CORPUS_DIR
set -eu
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$1" "$(dirname "$0")/make_seeds.py" "$2" "$work" >/dev/null
status=0
for made in "$work"/seed-*; do
  if ! cmp -s "$made" "$3/$(basename "$made")"; then
    echo "check-seeds: $(basename "$made") differs from what make_seeds.py makes now" >&2
    status=1
  fi
done
for kept in "$3"/seed-*; do
  if [ ! -e "$work/$(basename "$kept")" ]; then
    echo "check-seeds: $(basename "$kept") is no longer made by make_seeds.py" >&2
    status=1
  fi
done
exit $status
