#!/usr/bin/env bash
# The help page on a narrow screen: in headless Chromium at 480 px (and a phone's 360 px) no
# element of the page is wider than its column, nor cut off in a box that scrolls.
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
sed 's#</body>#<script src="probe.js"></script></body>#' "$src/docs/index.html" >"$work/index.html"
grep -q 'probe.js' "$work/index.html" || fail "the help page has no </body>"
for width in 480 360; do
  # A profile of its own: nothing of the user's browser is read or left behind.
  timeout 120 "$browser" --headless --no-sandbox --disable-gpu --no-first-run \
    --user-data-dir="$work/profile" --window-size="$width,900" --virtual-time-budget=3000 \
    --dump-dom "file://$work/index.html" >"$work/dom.$width" 2>"$work/browser.log"
  result=$(sed -n '/<pre id="layout-result">/,/<\/pre>/p' "$work/dom.$width" |
    sed -e 's/<[^>]*>//g' -e 's/&gt;/>/g' -e 's/&lt;/</g' -e 's/&amp;/\&/g')
  [ -n "$result" ] || { fail "at $width px the page was not laid out: $(tail -n3 "$work/browser.log")"; continue; }
  wide=$(tail -n +2 <<<"$result" | grep .)
  [ -z "$wide" ] || fail "at $width px, in the $(head -n1 <<<"$result"):"$'\n'"$wide"
done

[ "$failures" -eq 0 ] && echo "the help page fits a narrow screen"
exit "$failures"
