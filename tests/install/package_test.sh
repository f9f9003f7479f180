#!/usr/bin/env bash
# Builds the Debian package from the build folder and checks it as the package manager and
# Debian's checker see it: lintian reports no error, the files are exactly those the
# install rules put under /usr, the library dependencies were found, and the control data
# names the project's version.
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
for dep in libc6 libqt6widgets6 libqt6gui6 libqt6core6; do
  field Depends | grep -Eq "(^|, )$dep( |,|$)" || fail "Depends lacks $dep: $(field Depends)"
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
            /usr/share/mirvane/help/index.html /usr/share/doc/mirvane/copyright; do
  grep -qx "$path" "$work/packaged" || fail "$path not in the package"
done
# The packaged programs are the built ones, stripped: the version answers.
dpkg-deb -x "$deb" "$work/unpacked"
[ "$("$work/unpacked/usr/bin/mirvane-calc" --version)" = "mirvane-calc $version" ] \
  || fail "packaged mirvane-calc --version"

# Errors fail; warnings are shown. As root lintian says so on stderr, which is not a finding.
if ! lintian --fail-on error --tag-display-limit 0 "$deb" 2>"$work/lintian.err"; then
  cat "$work/lintian.err" >&2
  fail "lintian reports errors"
fi

[ "$failures" -eq 0 ] && echo "package $(basename "$deb") complete"
exit "$failures"
