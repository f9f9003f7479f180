#!/usr/bin/env bash
# Installs the Debian packages that building (run), testing (test), packaging (package) or
# making the Debian 13 root (debian13) needs, when any is missing.
# As root it installs them; otherwise it prints the command to run and fails.
set -euo pipefail

run_pkgs=(cmake g++ make qt6-base-dev qt6-wayland libgl-dev libxcb1-dev fonts-noto-cjk)
# The English translation is built with lrelease (Qt6LinguistTools); Qt's own texts in Japanese
# come from its translations.
run_pkgs+=(qt6-tools-dev qt6-l10n-tools qt6-translations-l10n)
# libclang-rt-dev is the sanitizer and fuzzer runtime of the clang that the clang package installs.
test_pkgs=("${run_pkgs[@]}" python3 libgtest-dev libbenchmark-dev libmuparser-dev clang libclang-rt-dev
           clang-format xvfb xauth xdotool xclip desktop-file-utils hicolor-icon-theme locales libx11-dev
           weston openbox trayer dbus dbus-daemon x11-utils imagemagick)
# The peak memory of the calculator over a long settings file (bench/settings_memory_window.sh).
test_pkgs+=(time)
# The close and summon benchmarks press keys through XTest; the summon reads every draw through
# X Damage.
test_pkgs+=(libxdamage-dev libxtst-dev)
# A summon with an activation token on kwin and mutter: the token comes from a Wayland client
# of the tests' own, mutter's keyboard from a remote-desktop session held over D-Bus.
test_pkgs+=(kwin-wayland mutter libwayland-dev wayland-protocols libwayland-bin python3-gi)
# The screen-reader test: Orca on the accessibility bus, read back through AT-SPI.
test_pkgs+=(orca speech-dispatcher at-spi2-core python3-pyatspi gir1.2-atspi-2.0)

# The Debian package (scripts/package.sh); the tests build it and check it and its documents.
package_pkgs=("${run_pkgs[@]}" dpkg-dev file)
test_pkgs+=(dpkg-dev file lintian mandoc appstream qt6-base-private-dev)
# The help page laid out as a browser lays it out (tests/docs/help_layout.sh).
test_pkgs+=(chromium)
# The reads of the settings file in one start and close (bench/settings_reads.sh).
test_pkgs+=(strace)
# The format check lists the tracked files; the metainfo test composes a software catalogue.
test_pkgs+=(git appstream-compose)
# The Debian 13 root that .ci/run tests in (scripts/debian13.sh).
debian13_pkgs=(mmdebstrap)

case "${1:-run}" in
  run) wanted=("${run_pkgs[@]}") ;;
  test) wanted=("${test_pkgs[@]}") ;;
  package) wanted=("${package_pkgs[@]}") ;;
  debian13) wanted=("${debian13_pkgs[@]}") ;;
  *) echo "usage: $0 run|test|package|debian13" >&2; exit 2 ;;
esac

missing=()
for p in "${wanted[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
else
  echo "Missing packages. Install them with:" >&2
  echo "  sudo apt-get install ${missing[*]}" >&2
  exit 1
fi
