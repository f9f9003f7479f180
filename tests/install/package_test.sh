#!/usr/bin/env bash
# Builds the Debian package from the build folder and checks it as the package manager and
# Debian's checker see it: lintian --pedantic reports no error and no warning, the files are
# exactly those the install rules put under /usr, the library dependencies and a Japanese font
# are dependencies, and the control data names the project's version. As root it also
# installs the package, runs both programs, removes it (no "rc" entry is left) and purges it.
# usage: package_test.sh BUILD_DIR VERSION
set -euo pipefail

build=$1
version=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/out" >"$work/cpack.log" 2>&1 \
  || { cat "$work/cpack.log" >&2; exit 1; }
debs=("$work"/out/*.deb)
[ ${#debs[@]} -eq 1 ] || { echo "FAIL: expected one package, got: ${debs[*]}" >&2; exit 1; }
deb=${debs[0]}
arch=$(dpkg --print-architecture)
[ "$(basename "$deb")" = "mirvane_${version}_${arch}.deb" ] || fail "package named $(basename "$deb")"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = mirvane ] || fail "Package is $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version is $(field Version), the project's is $version"
# Debian 13 renamed libqt6core6 for its 64-bit time_t: libqt6core6t64.
for dep in libc6 libqt6widgets6 libqt6gui6 'libqt6core6(t64)?'; do
  field Depends | grep -Eq "(^|, )$dep( |,|$)" || fail "Depends lacks $dep: $(field Depends)"
done
# Installed without its recommendations, a Japanese window still has Qt's texts in Japanese,
# and the icons their theme's index.
for dep in qt6-translations-l10n hicolor-icon-theme; do
  field Depends | grep -Eq "(^|, )$dep( |,|$)" || fail "Depends lacks $dep: $(field Depends)"
done
# One group of alternatives in Depends is of Japanese fonts, each a package of this release.
fonts=$(field Depends | tr ',' '\n' | grep -E '^ *fonts-' | head -n1)
[ -n "$fonts" ] || fail "Depends names no font: $(field Depends)"
for font in $(tr '|' ' ' <<<"$fonts"); do
  [[ $font == fonts-* ]] || fail "the font alternatives hold $font"
  # grep -c reads the whole answer: grep -q would leave apt-cache a closed pipe.
  [ "$(apt-cache show --no-all-versions "$font" 2>/dev/null | grep -c '^Package:')" -ge 1 ] ||
    fail "Depends names $font, which this release does not have"
done
dpkg-deb -e "$deb" "$work/control"
for script in preinst postinst prerm postrm; do
  [ -e "$work/control/$script" ] && fail "the package has a $script"
done

# The package holds exactly what the install rules put under /usr, and nothing outside it.
DESTDIR="$work/root" cmake --install "$build" --prefix /usr >/dev/null
(cd "$work/root" && find . -type f | sed 's|^\./|/|' | sort) >"$work/expected"
dpkg-deb --fsys-tarfile "$deb" | tar -t | grep -v '/$' | sed 's|^\./|/|' | sort >"$work/packaged"
diff -u "$work/expected" "$work/packaged" || fail "package files differ from the install rules"
grep -v '^/usr/' "$work/packaged" && fail "files outside /usr"
for path in /usr/bin/mirvane /usr/bin/mirvane-calc /usr/lib/mirvane/libmirvane_gui.so \
            /usr/share/man/man1/mirvane.1.gz \
            /usr/share/man/man1/mirvane-calc.1.gz /usr/share/metainfo/invalid.mirvane.Mirvane.metainfo.xml \
            /usr/share/mirvane/help/index.html /usr/share/mirvane/help/index.en.html \
            /usr/share/doc/mirvane/copyright; do
  grep -qx "$path" "$work/packaged" || fail "$path not in the package"
done
# The packaged programs are the built ones, stripped: the version answers.
dpkg-deb -x "$deb" "$work/unpacked"
[ "$("$work/unpacked/usr/bin/mirvane-calc" --version)" = "mirvane-calc $version" ] \
  || fail "packaged mirvane-calc --version"

# As root lintian says so on stderr, which is not a finding.
if ! lintian --pedantic --fail-on error,warning,pedantic --tag-display-limit 0 "$deb" \
  >"$work/lintian.out" 2>"$work/lintian.err"; then
  cat "$work/lintian.out" "$work/lintian.err" >&2
  fail "lintian --pedantic reports errors or warnings"
fi

# The package as a user has it: installed with what it needs, both programs run, removed
# without a trace in dpkg's list, purged without a file left. Only as root, and only where no
# mirvane is installed already; one such run at a time on a machine.
status_of() { dpkg-query -W -f='${db:Status-Abbrev}' mirvane 2>/dev/null | tr -d ' '; }
apt_get() { DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=300 -y -qq "$@"; }
if [ "$(id -u)" -ne 0 ]; then
  echo "not root: the package is not installed"
else
  exec 9>/run/lock/mirvane-package-test.lock
  flock 9
  if [ -n "$(status_of)" ] && [ "$(status_of)" != un ]; then
    echo "a mirvane package is installed ($(status_of)): the package is not installed again"
  else
    apt_get install --no-install-recommends "$deb" >"$work/apt.log" 2>&1 ||
      { cat "$work/apt.log" >&2; fail "apt-get install $deb"; }
    [ "$(status_of)" = ii ] || { fail "installed, mirvane is '$(status_of)'"; exit 1; }
    [ "$(/usr/bin/mirvane --version 2>&1)" = "mirvane $version" ] || fail "installed mirvane --version"
    [ "$(/usr/bin/mirvane-calc 1+2 2>&1)" = 3 ] || fail "installed mirvane-calc 1+2"
    apt_get remove mirvane >>"$work/apt.log" 2>&1 || fail "apt-get remove mirvane"
    [ -z "$(status_of)" ] || [ "$(status_of)" = un ] || fail "removed, mirvane is '$(status_of)'"
    apt_get install --no-install-recommends "$deb" >>"$work/apt.log" 2>&1 &&
      apt_get purge mirvane >>"$work/apt.log" 2>&1 || fail "apt-get install, then purge"
    [ -z "$(status_of)" ] || [ "$(status_of)" = un ] || fail "purged, mirvane is '$(status_of)'"
    while IFS= read -r path; do
      [ -e "$path" ] && fail "$path is left after the purge"
    done <"$work/packaged"
  fi
  flock -u 9
fi

[ "$failures" -eq 0 ] && echo "package $(basename "$deb") complete"
exit "$failures"
