#!/usr/bin/env bash
# Builds the Debian package mirvane_<version>_<arch>.deb in build-package/, with Debian's
# hardening flags, and prints its path. Install it with: sudo apt-get install ./<that path>
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh package

export CPPFLAGS="$(dpkg-buildflags --get CPPFLAGS)"
export CXXFLAGS="$(dpkg-buildflags --get CXXFLAGS) $CPPFLAGS"
export LDFLAGS="$(dpkg-buildflags --get LDFLAGS)"
rm -f build-package/*.deb
cmake -S . -B build-package -DCMAKE_BUILD_TYPE=None -DMIRVANE_TESTS=OFF -DMIRVANE_BENCH=OFF
cmake --build build-package -j"$(nproc)"
(cd build-package && cpack -G DEB)
ls "$PWD"/build-package/*.deb
