#!/usr/bin/env bash
# Runs a command (by default the test suite, scripts/test.sh) on Debian 13 (trixie) inside a
# root made with mmdebstrap, as on a fresh Debian 13 machine: everything the suite needs is
# installed there by scripts/deps.sh. Needs root.
#
# usage: scripts/debian13.sh [COMMAND [ARG...]]
#
# The root is kept in ${MIRVANE_DEBIAN13_ROOT:-${XDG_CACHE_HOME:-~/.cache}/mirvane/debian13} and
# reused while it is complete: its stamp file, written last, names the suite and the deps.sh it
# was made for. A root without it (missing, half made, broken, or made for another deps.sh) is
# made again. The checkout's files (tracked and new ones, as they stand) are copied to
# /src/mirvane in the root afresh for each run. Packages the command leaves in build-package/
# there (bash scripts/package.sh) are copied out to build-package-debian13/ of the checkout,
# beside the Debian 12 ones, since the next run wipes the copy.
set -euo pipefail
cd "$(dirname "$0")/.."
src=$PWD
suite=trixie
root=${MIRVANE_DEBIAN13_ROOT:-${XDG_CACHE_HOME:-$HOME/.cache}/mirvane/debian13}
root=$(realpath -m "$root") # as the mount table names it
stamp=$root/.mirvane-root-complete
[ $# -gt 0 ] || set -- bash scripts/test.sh

[ "$(id -u)" -eq 0 ] || { echo "$0: making and entering the root needs root" >&2; exit 1; }
case "$root" in "$src" | "$src"/*) echo "$0: the root must lie outside the checkout" >&2; exit 1 ;; esac
scripts/deps.sh debian13
mkdir -p "$(dirname "$root")"
exec 8>"$root.lock"
flock 8 # one run at a time in one root

mounts=() # in the order mounted; unmounted in reverse
unmount_all() {
  local i
  for ((i = ${#mounts[@]} - 1; i >= 0; i--)); do
    umount "${mounts[i]}" 2>/dev/null || umount -l "${mounts[i]}" 2>/dev/null || true
  done
  mounts=()
}
child=
# A signal ends the command in the root, everything it started with it, and then this script.
stop_child() {
  [ -n "$child" ] && kill -TERM -- "-$child" 2>/dev/null
  [ -n "$child" ] && wait "$child" 2>/dev/null
  exit "$1"
}
trap unmount_all EXIT
trap 'stop_child 130' INT
trap 'stop_child 143' TERM

# Whatever a killed run left mounted under a path, deepest first.
unmount_under() {
  local point
  while read -r point; do
    umount "$point" 2>/dev/null || umount -l "$point"
  done < <(findmnt -rn -o TARGET | awk -v p="$1" 'index($0, p "/") == 1' | sort -r)
}

# Removes a root, never through a mount into the host.
remove_root() {
  [ -e "$1" ] || return 0
  unmount_under "$1"
  rm -rf --one-file-system "$1"
}

wanted_stamp="$suite apt $(sha256sum scripts/deps.sh | cut -d' ' -f1)"
usable() {
  [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$wanted_stamp" ] &&
    [ -x "$root/usr/bin/apt-get" ] && chroot "$root" true 2>/dev/null
}

started=$SECONDS
if usable; then
  echo "Debian 13 root: reusing $root"
else
  echo "Debian 13 root: making $root"
  remove_root "$root.new"
  mmdebstrap --variant=apt "$suite" "$root.new"
  remove_root "$root"
  mv "$root.new" "$root"
  echo "$wanted_stamp" >"$stamp"
fi
echo "Debian 13 root: ready after $((SECONDS - started)) s"

unmount_under "$root"
bind() {
  mkdir -p "$root$1"
  mount --bind "$1" "$root$1"
  mounts+=("$root$1")
}
mkdir -p "$root/proc"
mount -t proc proc "$root/proc"
mounts+=("$root/proc")
bind /sys
bind /dev
bind /dev/pts
bind /dev/shm
cp -L /etc/resolv.conf "$root/etc/resolv.conf" 2>/dev/null || true

# The checkout as it stands, in a repository of its own so that git lists the same files.
dest=$root/src/mirvane
rm -rf --one-file-system "$dest"
mkdir -p "$dest"
git ls-files -z --cached --others --exclude-standard |
  while IFS= read -r -d '' file; do if [ -e "$file" ]; then printf '%s\0' "$file"; fi; done |
  tar --null -T - -cf - | tar -C "$dest" -xf -
git -C "$dest" init -q
git -C "$dest" add -A

# In a process group of its own, waited for in the background, so that a signal reaches the
# traps above at once.
printf -v command '%q ' "$@"
setsid env -i HOME=/root PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
  TERM="${TERM:-dumb}" LANG=C.UTF-8 ${CI:+CI="$CI"} ${MIRVANE_JOBS:+MIRVANE_JOBS="$MIRVANE_JOBS"} \
  chroot "$root" bash -c "cd /src/mirvane && $command" </dev/null &
child=$!
status=0
wait "$child" || status=$?
child=

debs=("$dest"/build-package/*.deb)
if [ -e "${debs[0]}" ]; then
  out=$src/build-package-debian13
  mkdir -p "$out"
  rm -f "$out"/*.deb
  cp "${debs[@]}" "$out/"
  chown -R --reference="$src" "$out" 2>/dev/null || true # the checkout's owner, not root
  for deb in "${debs[@]}"; do echo "Debian 13 package: $out/$(basename "$deb")"; done
fi
exit "$status"
