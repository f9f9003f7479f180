#!/usr/bin/env bash
# The help pages (Japanese and English) on a narrow screen: in headless Chromium at 480 px (and
# a phone's 360 px) no element of a page is wider than its column, nor cut off in a box that
# scrolls.
# usage: help_layout.sh SOURCE_DIR
# Exit status: 0 passed, 1 failed, 77 skipped (no Chromium).
set -uo pipefail

src=$1
browser=$(command -v chromium || command -v chromium-browser) || { echo "SKIP: chromium is not installed"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

cp "$(dirname "$0")/help_layout_probe.js" "$work/probe.js"
for page in index.html index.en.html; do
  sed 's#</body>#<script src="probe.js"></script></body>#' "$src/docs/$page" >"$work/$page"
  grep -q 'probe.js' "$work/$page" || { fail "$page has no </body>"; continue; }
  for width in 480 360; do
    # A profile of its own: nothing of the user's browser is read or left behind.
    timeout 120 "$browser" --headless --no-sandbox --disable-gpu --no-first-run \
      --user-data-dir="$work/profile" --window-size="$width,900" --virtual-time-budget=3000 \
      --dump-dom "file://$work/$page" >"$work/dom.$width" 2>"$work/browser.log"
    result=$(sed -n '/<pre id="layout-result">/,/<\/pre>/p' "$work/dom.$width" |
      sed -e 's/<[^>]*>//g' -e 's/&gt;/>/g' -e 's/&lt;/</g' -e 's/&amp;/\&/g')
    [ -n "$result" ] || { fail "$page at $width px was not laid out: $(tail -n3 "$work/browser.log")"; continue; }
    wide=$(tail -n +2 <<<"$result" | grep .)
    [ -z "$wide" ] || fail "$page at $width px, in the $(head -n1 <<<"$result"):"$'\n'"$wide"
  done
done

[ "$failures" -eq 0 ] && echo "both help pages fit a narrow screen"
exit "$failures"
