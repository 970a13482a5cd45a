#!/usr/bin/env bash
# The first run on a fresh machine: a minimal Debian 12 root (debootstrap) with nothing installed,
# this source tree copied into it, and scripts/run.sh as the first command run there. The root
# has no display, so a good run builds the program, starts it, and ends with its no-display
# message and exit status 1.
#   tests/fresh/fresh-debian.sh <work folder>
# The pristine root and the downloaded packages are kept in the work folder, so a second run
# starts from them; a clean clone makes both from scratch. Needs root and debootstrap.
set -euo pipefail
source_tree=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mkdir -p "$1" && cd "$1" && pwd)
suite=bookworm
pristine=$work/$suite-minbase.tar
packages=$work/apt-archives
root=$work/root
log=$work/run.log

if [ "$(id -u)" -ne 0 ]; then
  echo "fresh Debian root: needs root (debootstrap and chroot)" >&2
  exit 77
fi

# The Debian mirror this machine's apt uses, so the root is made from what apt already reaches.
host_mirror() {
  local file
  for file in /etc/apt/sources.list.d/*.sources; do
    [ -f "$file" ] || continue
    awk -v suite="$suite" '
      /^URIs:/ { uri = $2 }
      /^Suites:/ { for (i = 2; i <= NF; i++) if ($i == suite) found = 1 }
      /^$/ { if (found && uri) { print uri; exit } uri = ""; found = 0 }
      END { if (found && uri) print uri }' "$file"
  done
  [ -f /etc/apt/sources.list ] &&
    awk -v suite="$suite" '$1 == "deb" && $3 == suite { print $2 }' /etc/apt/sources.list
  return 0
}
mirror=$(host_mirror | head -n 1)

mounted=()
cleanup() {
  local i
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do
    umount "${mounted[i]}" 2>/dev/null || umount -l "${mounted[i]}" 2>/dev/null || true
  done
  mounted=()
}
trap cleanup EXIT INT TERM
mount_in_root() { # mount_in_root <mount arguments...> <target inside the root>
  local target=$root${*: -1}
  mkdir -p "$target"
  mount "${@:1:$#-1}" "$target"
  mounted+=("$target")
}

# Removes the root, once nothing is mounted in it any more (an interrupted run may have left its
# mounts): rm must never reach the machine's /dev or the package cache through a mount.
remove_root() {
  [ -d "$root" ] || return 0
  findmnt -rn -o TARGET | awk -v root="$root/" 'index($0 "/", root) == 1' | sort -r |
    while read -r target; do umount "$target" 2>/dev/null || umount -l "$target"; done
  if findmnt -rn -o TARGET | awk -v root="$root/" 'index($0 "/", root) == 1' | grep -q .; then
    echo "fresh Debian root: $root still has mounts; not removed" >&2
    exit 1
  fi
  rm -rf --one-file-system "$root"
}
remove_root

started=$SECONDS
if [ ! -f "$pristine" ]; then
  echo "fresh Debian root: debootstrap $suite ${mirror:-(the default mirror of debootstrap)}"
  rm -rf "$work/bootstrap"
  # shellcheck disable=SC2086
  if ! debootstrap --variant=minbase "$suite" "$work/bootstrap" $mirror >"$work/debootstrap.log" 2>&1; then
    tail -n 30 "$work/debootstrap.log" >&2
    exit 1
  fi
  tar -C "$work/bootstrap" -cf "$pristine.part" . && mv "$pristine.part" "$pristine"
  rm -rf --one-file-system "$work/bootstrap"
fi
mkdir -p "$root" "$packages/partial"
tar -C "$root" -xf "$pristine"
cp /etc/resolv.conf "$root/etc/resolv.conf"

# The source tree as it stands: tracked and new files, without build folders or ignored files.
mkdir -p "$root/src"
(cd "$source_tree" && git ls-files -z --cached --others --exclude-standard |
  while IFS= read -r -d '' file; do [ -e "$file" ] && printf '%s\0' "$file"; done |
  tar --null -T - -cf -) | tar -C "$root/src" -xf -

mount_in_root -t proc proc /proc
mount_in_root -t sysfs sysfs /sys
mount_in_root --bind /dev /dev
mount_in_root -t devpts -o newinstance,ptmxmode=0666 devpts /dev/pts
mount_in_root --bind "$packages" /var/cache/apt/archives

echo "fresh Debian root: scripts/run.sh as the first command (log: $log)"
set +e
chroot "$root" /usr/bin/env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
  HOME=/root LANG=C.UTF-8 TERM=dumb DEBIAN_FRONTEND=noninteractive \
  /bin/bash -c 'cd /src && scripts/run.sh' >"$log" 2>&1
status=$?
set -e
cleanup

expected="Varnetto needs a graphical desktop"
if [ "$status" -eq 1 ] && grep -q "$expected" "$log"; then
  echo "fresh Debian root: built and started; without a display it said so and exited 1" \
       "($((SECONDS - started)) s)"
  remove_root
  exit 0
fi
echo "fresh Debian root: FAILED, scripts/run.sh ended with status $status" \
     "(wanted 1 and \"$expected\"); the end of $log:" >&2
tail -n 40 "$log" >&2
exit 1
