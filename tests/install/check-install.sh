#!/usr/bin/env bash
# Installs a build tree under a scratch DESTDIR with prefix /usr, as a distribution package does,
# and checks that exactly the program, its launcher, its icons, its metainfo, its manual page and
# its licence and changelog landed there, each valid for the tools that will read it.
# Usage: check-install.sh CMAKE BUILD_DIR PROJECT_VERSION SOURCE_DIR MAINTAINER APP_ID "SIZES"
# (the application id and the icon sizes the build states, SIZES separated by blanks)
set -euo pipefail

cmake=$1 build=$2 version=$3 source=$4 maintainer=$5 id=$6
read -r -a sizes <<<"$7"

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

for tool in desktop-file-validate appstreamcli readelf rsvg-convert compare od man gzip \
  dpkg-parsechangelog; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing; run scripts/install-deps"; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
root=$work/root

if ! DESTDIR=$root "$cmake" --install "$build" --prefix /usr >"$work/install.log" 2>&1; then
  cat "$work/install.log"
  echo "FAIL: cmake --install failed"
  exit 1
fi

# Exactly these files, so a stray install rule (a static library, a header, a test) shows up.
expected=(
  usr/bin/orvedit
  "usr/share/applications/$id.desktop"
  "usr/share/metainfo/$id.metainfo.xml"
  "usr/share/icons/hicolor/scalable/apps/$id.svg"
  usr/share/man/man1/orvedit.1.gz
  usr/share/doc/orvedit/copyright
  usr/share/doc/orvedit/changelog.gz
)
for n in "${sizes[@]}"; do expected+=("usr/share/icons/hicolor/${n}x${n}/apps/$id.png"); done

if ! delta=$(diff <(printf '%s\n' "${expected[@]}" | sort) \
                  <(cd "$root" && find . -mindepth 1 \( -type f -o -type l \) -printf '%P\n' | sort)); then
  fail "installed files differ from the expected ones (< missing, > unexpected):"
  echo "$delta"
fi
empty=$(cd "$root" && find . -mindepth 1 -type d -empty -printf '%P\n')
[ -z "$empty" ] || fail "empty directories installed: $empty"

# The program: an executable ELF program that links Qt and, as it ships no libraries of its own,
# carries no library search path (a path into the build tree or beside the binary would be a bug).
bin=$root/usr/bin/orvedit
if [ -f "$bin" ]; then
  [ -x "$bin" ] || fail "usr/bin/orvedit is not executable"
  [ "$(head -c 4 "$bin" | od -An -c | tr -d ' \n')" = '177ELF' ] || fail "usr/bin/orvedit is not an ELF file"
  readelf -l "$bin" | grep -q 'Requesting program interpreter' || fail "usr/bin/orvedit is not a program"
  readelf -d "$bin" | grep -q 'NEEDED.*libQt6Widgets' || fail "usr/bin/orvedit does not link Qt Widgets"
  if runpath=$(readelf -d "$bin" | grep -E '\((RPATH|RUNPATH)\)'); then
    fail "usr/bin/orvedit carries a library search path: $runpath"
  fi
fi

# The launcher: valid, and naming the installed program and the installed icon.
desktop=$root/usr/share/applications/$id.desktop
if [ -f "$desktop" ]; then
  if ! out=$(desktop-file-validate "$desktop" 2>&1) || grep -qiE 'error|warning' <<<"$out"; then
    fail "desktop-file-validate rejects $id.desktop:"
    echo "$out"
  fi
  key() { sed -n "s/^$1=//p" "$desktop" | head -n 1; }
  [ "$(key Type)" = Application ] || fail "$id.desktop is not of Type=Application"
  [ "$(key Icon)" = "$id" ] || fail "$id.desktop names icon '$(key Icon)', not $id"
  exe=$(key Exec)
  exe=${exe%% *}
  [[ -n $exe && -x $root/usr/bin/$exe ]] || fail "$id.desktop runs '$exe', which is not installed in bin"
fi

# The metainfo: valid, about this id and launcher, and at the project's version.
metainfo=$root/usr/share/metainfo/$id.metainfo.xml
if [ -f "$metainfo" ]; then
  # --strict fails on infos too (a missing content rating is only one); validate-tree also
  # checks that the launcher the metainfo names is installed beside it.
  if ! out=$(bash "$(dirname "$0")/appstream-validate.sh" validate "$metainfo"); then
    fail "appstreamcli rejects $id.metainfo.xml:"
    echo "$out"
  fi
  if ! out=$(bash "$(dirname "$0")/appstream-validate.sh" validate-tree "$root"); then
    fail "appstreamcli rejects the installed tree:"
    echo "$out"
  fi
  grep -q "<id>$id</id>" "$metainfo" || fail "the metainfo's id is not $id"
  grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" \
    || fail "the metainfo does not launch $id.desktop"
  latest=$(grep -o '<release [^>]*version="[^"]*"' "$metainfo" | head -n 1 | sed 's/.*version="//; s/"$//')
  [ "$latest" = "$version" ] || fail "the metainfo's latest release is '$latest', the project is at $version"
fi

# Compressed as Debian wants it: at the highest level and without a name or time in the header
# (gzip -9n), so the same text always gives the same bytes.
for gz in usr/share/man/man1/orvedit.1.gz usr/share/doc/orvedit/changelog.gz; do
  [ -f "$root/$gz" ] || continue
  if ! gzip -dc "$root/$gz" | gzip -9n | cmp -s - "$root/$gz"; then
    fail "$gz is not compressed with gzip -9n"
  fi
done

# The manual page: renders without a complaint from man or groff, with the sections a reader
# looks for, at the project's version.
page=$root/usr/share/man/man1/orvedit.1.gz
if [ -f "$page" ]; then
  if ! out=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null) \
    || [ -n "$out" ]; then
    fail "man -l complains about orvedit.1:"
    echo "$out"
  fi
  text=$(LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$page" 2>/dev/null | col -b)
  for section in NAME SYNOPSIS DESCRIPTION FILES DIAGNOSTICS; do
    grep -qx "$section" <<<"$text" || fail "orvedit.1 has no $section section"
  done
  grep -q '^ *orvedit - ' <<<"$text" || fail "orvedit.1 has no NAME line of the form 'orvedit - ...'"
  gzip -dc "$page" | head -n 1 | grep -qF "\"orvedit $version\"" \
    || fail "orvedit.1 is not at version $version: $(gzip -dc "$page" | head -n 1)"
fi

# The copyright file: Debian's machine-readable format, whose licence text is the LICENSE of the
# source word for word.
copyright=$root/usr/share/doc/orvedit/copyright
if [ -f "$copyright" ]; then
  head -n 1 "$copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' \
    || fail "copyright is not in Debian's machine-readable format"
  # The text follows the last "License: Expat", the stand-alone licence paragraph.
  licence=$(awk '/^License: Expat$/ {text = ""; next} {text = text $0 "\n"} END {printf "%s", text}' \
    "$copyright" | sed 's/^ //; s/^\.$//')
  if ! delta=$(diff <(sed -n '/^Permission/,$p' "$source/LICENSE") <(printf '%s\n' "$licence")); then
    fail "the licence in copyright differs from LICENSE:"
    echo "$delta"
  fi
  grep -q "^Copyright: $(sed -n 's/^Copyright (c) //p' "$source/LICENSE")\$" "$copyright" \
    || fail "copyright does not name the holder that LICENSE names"
fi

# The changelog: one entry for each release, newest first, signed by the configured maintainer,
# and the same releases, with the same dates, as the metainfo's.
changelog=$root/usr/share/doc/orvedit/changelog.gz
if [ -f "$changelog" ] && [ -f "$metainfo" ]; then
  gzip -dc "$changelog" >"$work/changelog"
  if ! versions=$(dpkg-parsechangelog -l "$work/changelog" --all --format rfc822 -S Version 2>&1); then
    fail "dpkg-parsechangelog cannot read changelog.gz: $versions"
  fi
  newer=""
  for v in $versions; do
    [ -z "$newer" ] || dpkg --compare-versions "$newer" gt "$v" \
      || fail "changelog entries are not newest first: $newer before $v"
    newer=$v
  done
  [ "$(dpkg-parsechangelog -l "$work/changelog" -S Version)" = "$version" ] \
    || fail "the changelog's latest entry is not version $version"
  from_changelog=$(dpkg-parsechangelog -l "$work/changelog" --all --format rfc822 |
    awk '/^Version:/ {v = $2} /^Timestamp:/ {print v, $2}' |
    while read -r v stamp; do echo "$v $(date -u -d "@$stamp" +%F)"; done)
  from_metainfo=$(grep -o '<release [^>]*>' "$metainfo" |
    sed -n 's/.*version="\([^"]*\)".*date="\([^"]*\)".*/\1 \2/p')
  [ -n "$from_changelog" ] && [ "$from_changelog" = "$from_metainfo" ] \
    || fail "changelog and metainfo list different releases: '$from_changelog' against '$from_metainfo'"
  releases=$(sed -n '/<releases>/,/<\/releases>/p' "$metainfo" | grep -c '<release ')
  described=$(sed -n '/<releases>/,/<\/releases>/p' "$metainfo" | grep -c '<description>')
  [ "$releases" = "$described" ] || fail "a release in the metainfo has no description"
  signers=$(grep '^ -- ' "$work/changelog" | sed 's/^ -- \(.*>\)  .*/\1/' | sort -u)
  [ "$signers" = "$maintainer" ] || fail "the changelog is signed by '$signers', not '$maintainer'"
fi

# The icons: each PNG is square at its folder's size with transparency, and still matches the
# SVG it was rendered from, so the two cannot drift apart.
svg=$root/usr/share/icons/hicolor/scalable/apps/$id.svg
for n in "${sizes[@]}"; do
  png=$root/usr/share/icons/hicolor/${n}x${n}/apps/$id.png
  [ -f "$png" ] || continue
  read -r -a head <<<"$(od -An -tu1 -N26 "$png" | tr "\n" " ")"
  [ "${head[*]:0:8}" = "137 80 78 71 13 10 26 10" ] || { fail "${n}x${n} icon is not a PNG"; continue; }
  w=$(( (head[16] << 24) | (head[17] << 16) | (head[18] << 8) | head[19] ))
  h=$(( (head[20] << 24) | (head[21] << 16) | (head[22] << 8) | head[23] ))
  [[ $w == "$n" && $h == "$n" ]] || fail "${n}x${n} icon is ${w}x${h}"
  case ${head[25]} in
    4 | 6) ;;
    *) grep -q tRNS "$png" || fail "${n}x${n} icon has no transparency" ;;
  esac
  if [ -f "$svg" ]; then
    if rsvg-convert -w "$n" -h "$n" "$svg" -o "$work/svg-$n.png"; then
      # Allows for rasteriser rounding, not for a changed drawing.
      differ=$(compare -metric AE -fuzz 10% "$png" "$work/svg-$n.png" null: 2>&1 || true)
      [ "${differ%%[^0-9]*}" -le $(( n * n / 50 )) ] 2>/dev/null \
        || fail "${n}x${n} icon differs from the SVG in $differ pixels; regenerate it with make icons"
    else
      fail "the SVG icon does not render"
    fi
  fi
done
if [ -f "$svg" ]; then
  grep -q '<svg[^>]*xmlns="http://www.w3.org/2000/svg"' "$svg" || fail "the SVG icon has no svg root element"
  grep -q 'viewBox=' "$svg" || fail "the SVG icon has no viewBox, so it cannot scale"
  ! grep -qE 'href="(https?:|file:|[^#])' "$svg" || fail "the SVG icon refers to something outside itself"
fi

if [ "$failures" -gt 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "install tree under /usr is complete: ${#expected[@]} files"
