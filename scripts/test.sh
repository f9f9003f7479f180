#!/usr/bin/env bash
# Checks the formatting, builds everything with warnings as errors and runs the whole test suite:
# the normal build with the GUI tests, then the plain C++ parts again under
# AddressSanitizer/UndefinedBehaviorSanitizer with a bounded fuzz run.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh test
jobs=${MIRVANE_JOBS:-$(nproc)} # fewer on a shared machine
scripts/check-format.sh

cmake -S . -B build -DMIRVANE_TESTS=ON -DMIRVANE_BENCH=ON -DMIRVANE_WERROR=ON
cmake --build build -j"$jobs"
(cd build && ctest --output-on-failure -j"$jobs")

CC=clang CXX=clang++ cmake -S . -B build-sanitize -DMIRVANE_GUI=OFF -DMIRVANE_BENCH=OFF \
  -DMIRVANE_SANITIZE=ON -DMIRVANE_FUZZ=ON -DMIRVANE_WERROR=ON
cmake --build build-sanitize -j"$jobs"
(cd build-sanitize && ctest --output-on-failure -j"$jobs")
