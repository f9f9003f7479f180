#!/usr/bin/env bash
# The manual pages lint clean and render with their sections; the metainfo validates and
# names the project's version as its release, and composes into one description per language.
# usage: documents_test.sh SOURCE_DIR VERSION
set -euo pipefail

src=$1
version=$2
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

for page in "$src"/install/man/*.1; do
  out=$(mandoc -T lint -W warning "$page" 2>&1) || true
  [ -z "$out" ] || fail "mandoc -T lint $page: $out"
  text=$(mandoc -T ascii "$page" | sed -e 's/.\x08//g')
  for section in NAME SYNOPSIS DESCRIPTION OPTIONS FILES "EXIT STATUS" EXAMPLES; do
    grep -qx "$section" <<<"$text" || fail "$(basename "$page") has no $section section"
  done
  for option in --help --version; do
    grep -q -- "$option" <<<"$text" || fail "$(basename "$page") does not describe $option"
  done
  grep -q 'MIRVANE.INI' <<<"$text" || fail "$(basename "$page") does not name the settings file"
  # Header and footer name the project and its version, as mandoc and man (groff) set them.
  for renderer in mandoc man; do
    if [ "$renderer" = mandoc ]; then
      shown=$(mandoc -T ascii "$page" | sed -e 's/.\x08//g')
    else
      command -v groff >/dev/null || continue
      shown=$(MANWIDTH=80 man -l "$page" 2>/dev/null | sed -e 's/.\x08//g')
    fi
    grep -q 'BSD' <<<"$shown" && fail "$(basename "$page") under $renderer names BSD: $(grep BSD <<<"$shown" | head -n2)"
    tail -n1 <<<"$shown" | grep -q "^Mirvane $version " ||
      fail "$(basename "$page") under $renderer ends: $(tail -n1 <<<"$shown")"
  done
done
text=$(mandoc -T ascii "$src/install/man/mirvane.1" | sed -e 's/.\x08//g')
for option in --quit --about; do
  grep -q -- "$option" <<<"$text" || fail "mirvane(1) does not describe $option"
done
grep -Eq '^ +255 ' <<<"$text" || fail "mirvane(1) does not give the exit status 255"

metainfo="$src/resources/invalid.mirvane.Mirvane.metainfo.xml"
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli validate $metainfo"
grep -q "<release version=\"$version\"" "$metainfo" || fail "metainfo has no release $version"
for lang in summary description; do
  grep -q "<$lang xml:lang=\"ja\">\|<p xml:lang=\"ja\">" "$metainfo" || fail "metainfo has no Japanese $lang"
done

# What a software centre shows: the catalogue that appstreamcli composes from the installed
# files has an English description with no Japanese in it, and a Japanese one that holds the
# Japanese text of every paragraph and item.
compose=$(mktemp -d)
trap 'rm -rf "$compose"' EXIT
tree=$compose/tree/usr/share
mkdir -p "$tree/metainfo" "$tree/applications" "$tree/icons/hicolor/128x128/apps"
cp "$metainfo" "$tree/metainfo/"
cp "$src/resources/invalid.mirvane.Mirvane.desktop" "$tree/applications/"
cp "$src/resources/icons/mirvane-128.png" "$tree/icons/hicolor/128x128/apps/mirvane.png"
if appstreamcli compose --no-net --origin=mirvane --result-root="$compose/out" "$compose/tree" \
  >"$compose/log" 2>&1; then
  catalogue=$(find "$compose/out" -name 'mirvane.xml.gz' -exec zcat {} + | tr '\n' ' ')
  described() { sed -n "s|.*<description$1>\\(.*\\)</description>.*|\\1|p" <<<"$catalogue" | sed 's|</description>.*||'; }
  english=$(described '')
  japanese=$(described ' xml:lang="ja"')
  items() { grep -o '<\(p\|li\)>[^<]*</\(p\|li\)>' <<<"$1" | sed 's/<[^>]*>//g; s/^ *//; s/ *$//'; }
  [ -n "$english" ] || fail "composed catalogue has no English description"
  [ -n "$japanese" ] || fail "composed catalogue has no Japanese description"
  LC_ALL=C grep -q '[^ -~]' <<<"$english" && fail "English description holds Japanese: $english"
  [ "$(items "$english" | grep -c .)" -eq "$(items "$japanese" | grep -c .)" ] ||
    fail "the two descriptions differ in length: $english / $japanese"
  while IFS= read -r item; do
    LC_ALL=C grep -q '[^ -~]' <<<"$item" || fail "Japanese description holds English: $item"
  done < <(items "$japanese")
else
  cat "$compose/log" >&2
  fail "appstreamcli compose"
fi

[ "$failures" -eq 0 ] && echo "manual pages and metainfo valid"
exit "$failures"
