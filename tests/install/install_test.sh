#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks that a desktop finds everything
# there: the programs, the help document where the program looks for it, the desktop
# entry (valid, in English and Japanese) and the icon in the hicolor theme.
# usage: install_test.sh BUILD_DIR PROBE_EXECUTABLE SOURCE_DIR
set -euo pipefail

build=$1
probe=$2
source=$3
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

cmake --install "$build" --prefix "$prefix" >/dev/null

for program in mirvane mirvane-calc; do
  [ -x "$prefix/bin/$program" ] || fail "bin/$program missing or not executable"
done

help="$prefix/share/mirvane/help/index.html"
help_en="$prefix/share/mirvane/help/index.en.html"
[ -s "$help" ] || fail "help document missing: share/mirvane/help/index.html"
[ -s "$help_en" ] || fail "English help document missing: share/mirvane/help/index.en.html"

# Named after the application id, so that docks group the program's windows with it.
entry="$prefix/share/applications/invalid.mirvane.Mirvane.desktop"
if [ -f "$entry" ]; then
  desktop-file-validate "$entry" || fail "desktop entry does not validate"
  grep -qx 'Exec=mirvane' "$entry" || fail "desktop entry does not start mirvane"
  grep -qx 'Icon=mirvane' "$entry" || fail "desktop entry does not name the mirvane icon"
  # What the icon's menu offers, for a dock's or a menu's right click.
  grep -qx 'Actions=about;quit;' "$entry" || fail "desktop entry lists no about and quit actions"
  # English by default, Japanese under ja: the program's title as its windows show it.
  title_ja='ミルヴァン３号'
  title_en=$(sed -n "/<source>$title_ja<\/source>/{n;s/.*<translation>\(.*\)<\/translation>.*/\1/p}" \
             "$source/resources/mirvane_en.ts")
  [ -n "$title_en" ] || fail "the translation holds no English title"
  grep -qx "Name=$title_en" "$entry" || fail "desktop entry's Name is not $title_en"
  grep -qx "Name\[ja\]=$title_ja" "$entry" || fail "desktop entry's Name[ja] is not $title_ja"
  for key in GenericName Comment Keywords; do
    grep -q "^$key=[ -~]*$" "$entry" || fail "desktop entry has no English $key"
    grep -q "^$key\[ja\]=" "$entry" || fail "desktop entry has no Japanese $key"
  done
  for action in 'about:About:バージョン情報:mirvane --about' 'quit:Quit:終了:mirvane --quit'; do
    IFS=: read -r id name name_ja exec <<<"$action"
    body=$(sed -n "/^\[Desktop Action $id\]/,/^\[/p" "$entry")
    grep -qx "Name=$name" <<<"$body" || fail "action $id is not named $name"
    grep -qx "Name\[ja\]=$name_ja" <<<"$body" || fail "action $id is not named $name_ja in Japanese"
    grep -qx "Exec=$exec" <<<"$body" || fail "action $id does not run $exec"
  done
else
  fail "desktop entry missing"
fi
[ -e "$prefix/share/applications/mirvane.desktop" ] && fail "the entry is installed under its old name too"

for size in 16 32 48 64 128 256; do
  icon="$prefix/share/icons/hicolor/${size}x${size}/apps/mirvane.png"
  if [ -f "$icon" ]; then
    # A PNG's width and height are the big-endian words at bytes 16 and 20.
    dims=$(od -An -tu1 -j16 -N8 "$icon" | awk '{print $1*16777216+$2*65536+$3*256+$4 "x" $5*16777216+$6*65536+$7*256+$8}')
    [ "$dims" = "${size}x${size}" ] || fail "icon ${size}x${size} is $dims"
  else
    fail "icon ${size}x${size} missing"
  fi
done

# The probe runs from the installed bin folder, as the program does, and reports what the
# platform layer resolves from there and which icon sizes the theme lookup finds. The home
# folder is an empty one; the system's share folder stays on the path only for the hicolor
# theme's index, as on a desktop.
cp "$probe" "$prefix/bin/"
home="$prefix/home"
mkdir -p -m 700 "$home"
found=$(cd / && HOME="$home" XDG_DATA_HOME="$home/.local/share" XDG_CONFIG_HOME="$home/.config" \
        XDG_RUNTIME_DIR="$home" XDG_DATA_DIRS="$prefix/share:/usr/share" QT_QPA_PLATFORM=offscreen \
        "$prefix/bin/$(basename "$probe")")
found_help=$(sed -n 1p <<<"$found")
found_icon=$(sed -n 2p <<<"$found")
[ "$(realpath -m "$found_help")" = "$(realpath "$help")" ] \
  || fail "the program looks for its help at $found_help, not at $help"
# An English reader's help is the English one, by the rule that makes the windows English.
found_help_en=$(cd / && LANG=en_US.UTF-8 LC_ALL= LC_MESSAGES= LANGUAGE= HOME="$home" \
                XDG_CONFIG_HOME="$home/.config" XDG_RUNTIME_DIR="$home" QT_QPA_PLATFORM=offscreen \
                "$prefix/bin/$(basename "$probe")" | sed -n 1p)
[ "$(realpath -m "$found_help_en")" = "$(realpath "$help_en")" ] \
  || fail "in English the program looks for its help at $found_help_en, not at $help_en"
if ls /usr/share/icons/hicolor/*/apps/mirvane.png >/dev/null 2>&1; then
  echo "note: a system-wide mirvane icon exists; the theme lookup check is not conclusive"
elif [ "$found_icon" != "16 32 48 64 128 256" ]; then
  fail "the icon theme lookup found the sizes '$found_icon'"
fi

[ "$failures" -eq 0 ] && echo "installed layout complete"
exit "$failures"
