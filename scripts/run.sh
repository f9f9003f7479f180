#!/usr/bin/env bash
# Builds the calculator and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh run
cmake -S . -B build -DMIRVANE_TESTS=OFF >/dev/null
cmake --build build -j"$(nproc)"
if [ -x build/bin/mirvane ]; then
  exec build/bin/mirvane "$@"
fi
exec build/bin/mirvane-calc "$@"
