#!/usr/bin/env bash
# Fails when a tracked C++ file differs from what clang-format makes of it with the repository's
# .clang-format; lists the files. Fix with: clang-format -i <file>
# .clang-format is written so that clang-format 14 (Debian 12) and 19 (Debian 13) agree.
set -euo pipefail
cd "$(dirname "$0")/.."

command -v clang-format >/dev/null || { echo "clang-format is not installed" >&2; exit 1; }
files=()
while IFS= read -r -d '' file; do files+=("$file"); done < <(git ls-files -z '*.cpp' '*.h')
[ ${#files[@]} -gt 0 ] || { echo "no C++ files found" >&2; exit 1; }

# One run over every file; each finding names its file as "file:line:col: error: ...".
status=0
findings=$(clang-format --dry-run -Werror "${files[@]}" 2>&1) || status=$?
if [ "$status" -ne 0 ]; then
  unformatted=$(sed -n 's/^\(.*\):[0-9]*:[0-9]*: error: .*\[-Wclang-format-violations\]$/\1/p' \
    <<<"$findings" | uniq)
  if [ -z "$unformatted" ]; then
    echo "clang-format failed:" >&2
    head -n 20 <<<"$findings" >&2
  else
    echo "Not formatted with .clang-format by $(clang-format --version) (clang-format -i <file>):" >&2
    sed 's/^/  /' <<<"$unformatted" >&2
  fi
  exit 1
fi
