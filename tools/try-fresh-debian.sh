#!/usr/bin/env bash
# Plays the README's first minute as a new player on a fresh Debian 12
# system would: a bare Debian 12 (bookworm) root made with debootstrap
# (minbase and sudo, nothing else), a user with passwordless sudo, a clean
# clone of this repository's checked-out commit in that user's home, and as
# that user `bash tools/run.sh` on a virtual 640x480 screen. The script then
# watches the screen and presses keys through X's test extension, printing
# PASS or FAIL for each check:
#   install  run.sh installed every package of tools/setup.sh
#   build    run.sh built the game and started it
#   splash   the splash screen shows (points of its picture)
#   room-0   a key leads to the first room, the bridge (points of its picture)
#   exit     a click on the bridge's exit hotspot ends the game, status 0
#
# usage: sudo bash tools/try-fresh-debian.sh [--root DIR] [--grabs DIR]
#                                            [--tarball FILE] [--keep]
#   --root DIR      where the Debian root is made; DIR must not exist yet
#                   (default /var/tmp/vorantis-fresh-root); removed at the end
#   --grabs DIR     screen grabs, run.sh's output and timings
#                   (default build/fresh-debian in this repository)
#   --tarball FILE  a pristine debootstrapped root: unpacked instead of
#                   running debootstrap when FILE exists, written after
#                   debootstrap when it does not (for quick reruns)
#   --keep          leave the root in place (its mounts are still undone)
#
# It needs root (debootstrap, chroot, mounts) and the network to a Debian
# mirror; the host's own tools (debootstrap, Xvfb, xdotool, xwd, ImageMagick)
# are installed on the host when missing. Not run by CI: the install and the
# build take a quarter of an hour or more. Exit status 0 when every check
# passes. Only committed files reach the clone.
set -euo pipefail

# The whole script is one block, read before it runs: editing this file
# during a trial changes nothing of it.
{

repo=$(cd "$(dirname "$0")/.." && pwd)
root=/var/tmp/vorantis-fresh-root
grabs=$repo/build/fresh-debian
tarball=""
keep=0
mirror=http://deb.debian.org/debian
user=player

usage() {
  sed -n '/^# usage:/,/^#   --keep/p' "$0" | sed 's/^# \{0,1\}//' >&2
  exit 2
}
while [ $# -gt 0 ]; do
  case "$1" in
    --root) [ $# -ge 2 ] || usage; root=$2; shift 2 ;;
    --grabs) [ $# -ge 2 ] || usage; grabs=$2; shift 2 ;;
    --tarball) [ $# -ge 2 ] || usage; tarball=$2; shift 2 ;;
    --keep) keep=1; shift ;;
    *) usage ;;
  esac
done
if [ "$(id -u)" -ne 0 ]; then
  echo "try-fresh-debian: needs root (debootstrap, chroot and mounts)" >&2
  exit 2
fi
case "$root" in
  /*) ;;
  *) root=$PWD/$root ;;
esac
case "$root" in
  *[[:space:]]*) echo "try-fresh-debian: give a root path without spaces" >&2; exit 2 ;;
esac
if [ -e "$root" ]; then
  echo "try-fresh-debian: $root already exists; give a new folder with --root" >&2
  exit 2
fi

# ---- Host tools
host_packages=(debootstrap xvfb xauth xdotool x11-apps imagemagick git)
missing=()
for p in "${host_packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  apt-get update
  DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
fi
# ImageMagick's own convert (a stand-in of that name may come first on PATH).
convert=/usr/bin/convert

mkdir -p "$grabs"
grabs=$(cd "$grabs" && pwd)
rm -f "$grabs"/*.png "$grabs"/*.log "$grabs"/results.txt
start=$(date +%s)
elapsed() { echo $(($(date +%s) - start)); }
failed=0
check() {  # NAME PASS|FAIL DETAIL
  local line
  line=$(printf '%-4s %-8s %s' "$2" "$1" "$3")
  echo "$line"
  echo "$line" >> "$grabs/results.txt"
  [ "$2" = PASS ] || failed=1
}

# ---- Clean-up on every way out: the trial's processes, the mounts, the root
mounts=()
xvfb_pid=""
run_pid=""
made_root=0
# Processes whose root folder is the trial's root, by id.
root_pids() {
  local p r
  for p in /proc/[0-9]*; do
    r=$(readlink "$p/root" 2>/dev/null) || continue
    if [ "$r" = "$root" ]; then echo "${p#/proc/}"; fi
  done
}
cleanup() {
  local status=$? pid i
  set +e
  for pid in $(root_pids); do kill "$pid" 2>/dev/null; done
  sleep 1
  for pid in $(root_pids); do kill -9 "$pid" 2>/dev/null; done
  if [ -n "$run_pid" ]; then wait "$run_pid" 2>/dev/null; fi
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null
    wait "$xvfb_pid" 2>/dev/null
  fi
  for ((i = ${#mounts[@]} - 1; i >= 0; i--)); do
    umount "${mounts[i]}" 2>/dev/null || umount -l "${mounts[i]}"
  done
  if [ "$made_root" -eq 1 ] && [ "$keep" -eq 0 ]; then
    if grep -q " $root/" /proc/mounts; then
      echo "try-fresh-debian: mounts left under $root; not removing it" >&2
    else
      rm -rf --one-file-system "$root"
    fi
  fi
  exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

bind() {  # SOURCE TARGET [mount options...]
  local source=$1 target=$2
  shift 2
  mkdir -p "$target"
  mount "$@" "$source" "$target"
  mounts+=("$target")
}

# ---- 1. The Debian root
mkdir -p "$root"
made_root=1
if [ -n "$tarball" ] && [ -f "$tarball" ]; then
  echo "== Unpacking $tarball into $root"
  tar -xpf "$tarball" -C "$root"
else
  echo "== debootstrap bookworm (minbase and sudo) into $root"
  debootstrap --variant=minbase --include=sudo bookworm "$root" "$mirror" > "$grabs/debootstrap.log" 2>&1 || {
    tail -20 "$grabs/debootstrap.log" >&2
    check root FAIL "debootstrap failed: $grabs/debootstrap.log"
    exit 1
  }
  if [ -n "$tarball" ]; then
    echo "== Keeping the pristine root in $tarball"
    tar -cpf "$tarball" -C "$root" .
  fi
fi
echo "== Root ready after $(elapsed) s"
# What an installed Debian 12 has beside debootstrap's files: its package
# sources with updates, its host names and the network's name servers (the
# root shares this machine's host name).
cat > "$root/etc/apt/sources.list" << EOF
deb $mirror bookworm main
deb $mirror bookworm-updates main
deb ${mirror%/debian}/debian-security bookworm-security main
EOF
hostname > "$root/etc/hostname"
printf '127.0.0.1\tlocalhost\n127.0.1.1\t%s\n::1\tlocalhost ip6-localhost ip6-loopback\n' "$(hostname)" > "$root/etc/hosts"
cp -L /etc/resolv.conf "$root/etc/resolv.conf"
bind proc "$root/proc" -t proc
bind /sys "$root/sys" --bind
bind /dev "$root/dev" --bind
bind /dev/pts "$root/dev/pts" --bind
if mountpoint -q /dev/shm; then bind /dev/shm "$root/dev/shm" --bind; fi

# A desktop user with administrator rights: sudo without a password.
chroot "$root" useradd --create-home --shell /bin/bash --groups sudo "$user"
echo "$user ALL=(ALL) NOPASSWD: ALL" > "$root/etc/sudoers.d/$user"
chmod 0440 "$root/etc/sudoers.d/$user"

# ---- 2. The project, as a clone of the commit checked out here
home=/home/$user
git clone --quiet "$repo" "$root$home/vorantis"
commit=$(git -C "$root$home/vorantis" rev-parse --short HEAD)
chroot "$root" chown -R "$user:$user" "$home/vorantis"
echo "== Cloned $commit into $home/vorantis"

# ---- The virtual screen, on this machine; its socket shows in the root.
fds=$(mktemp)
Xvfb -displayfd 3 -screen 0 640x480x24 -nolisten tcp -noreset 3> "$fds" 2> "$grabs/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
  [ -s "$fds" ] && break
  sleep 0.1
done
display=:$(head -n 1 "$fds")
rm -f "$fds"
if [ "$display" = ":" ]; then
  check screen FAIL "Xvfb did not start: $grabs/xvfb.log"
  exit 1
fi
bind /tmp/.X11-unix "$root/tmp/.X11-unix" --bind
echo "== Virtual screen $display"

# ---- 3. As the new user, the README's Play command
run_start=$(elapsed)
chroot "$root" su - "$user" -c "cd ~/vorantis && DISPLAY=$display bash tools/run.sh" > "$grabs/run.log" 2>&1 &
run_pid=$!
echo "== bash tools/run.sh started; its output: $grabs/run.log"

grab() {  # NAME
  xwd -root -silent -display "$display" | "$convert" xwd:- "$grabs/$1.png"
}
# The colour "R G B" of the pixel (X, Y) of a picture file.
pixel() {  # FILE X Y
  "$convert" "$1" -crop "1x1+$2+$3" -depth 8 txt:- | awk '/^[0-9]/ { split($2, c, /[(),]/); print c[2], c[3], c[4] }'
}
# Whether a grab of the 640 x 480 screen shows a room picture of data/ (a
# 1024 x 512 texture whose lower-left 640 x 480 the screen shows): at least
# 7 of 8 points of the picture, away from the pointer and the hover text,
# within 24 a channel.
shows_picture() {  # GRAB PICTURE
  local alike=0 x y r g b sr sg sb
  for point in "100 100" "540 100" "320 60" "100 380" "540 380" "200 240" "440 240" "320 300"; do
    read -r x y <<< "$point"
    read -r r g b <<< "$(pixel "$2" "$x" $((y + 32)))"
    read -r sr sg sb <<< "$(pixel "$1" "$x" "$y")"
    if [ -n "$r" ] && [ -n "$sr" ] && [ $((sr > r ? sr - r : r - sr)) -le 24 ] &&
      [ $((sg > g ? sg - g : g - sg)) -le 24 ] && [ $((sb > b ? sb - b : b - sb)) -le 24 ]; then
      alike=$((alike + 1))
    fi
  done
  [ "$alike" -ge 7 ]
}
running() { kill -0 "$run_pid" 2>/dev/null; }
# Polls the screen until it shows the picture (a file of data/); keeps the
# last grab as NAME.png.
wait_for_picture() {  # NAME SECONDS PICTURE
  local name=$1 until=$(($(date +%s) + $2))
  while running && [ "$(date +%s)" -lt "$until" ]; do
    grab "$name" 2> /dev/null || true
    if [ -f "$grabs/$name.png" ] && shows_picture "$grabs/$name.png" "$repo/data/$3"; then return 0; fi
    sleep 0.5
  done
  grab "$name" 2> /dev/null || true
  return 1
}

# The install ends where CMake starts; the build where the game speaks.
installed_at="" built_at=""
until_build=$(($(date +%s) + 3 * 3600))
while running && [ "$(date +%s)" -lt "$until_build" ]; do
  if [ -z "$installed_at" ] && grep -q -- '^-- ' "$grabs/run.log"; then installed_at=$(elapsed); fi
  if grep -q '^Vorantis ' "$grabs/run.log"; then
    built_at=$(elapsed)
    break
  fi
  sleep 2
done

# install: every package of tools/setup.sh is there.
packages=$(sed -n '/^packages=(/,/^)/p' "$root$home/vorantis/tools/setup.sh" | sed '1d;$d;s/#.*//' | tr -s ' \n' ' ')
absent=""
for p in $packages; do
  chroot "$root" dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || absent+=" $p"
done
if [ -n "$installed_at" ] && [ -z "$absent" ]; then
  check install PASS "$(echo "$packages" | wc -w) packages of tools/setup.sh installed in $((installed_at - run_start)) s"
else
  check install FAIL "missing:${absent:- (none)}; see $grabs/run.log"
fi
if [ -n "$built_at" ] && [ -x "$root$home/vorantis/build/Vorantis" ]; then
  check build PASS "built and started in $((built_at - ${installed_at:-$run_start})) s"
else
  check build FAIL "the game did not start; see $grabs/run.log"
  tail -30 "$grabs/run.log" >&2
  exit 1
fi

# splash, a key, the first room, the exit hotspot
if wait_for_picture 1-splash 120 splashscreen2.png; then
  check splash PASS "$grabs/1-splash.png"
else
  check splash FAIL "$grabs/1-splash.png"
  exit 1
fi
DISPLAY=$display xdotool key space
if wait_for_picture 2-room-0 30 bridge.png; then
  check room-0 PASS "$grabs/2-room-0.png"
else
  check room-0 FAIL "$grabs/2-room-0.png"
  exit 1
fi
# The bridge's "Leave Vorantis" hotspot.
DISPLAY=$display xdotool mousemove 535 405
sleep 0.2
DISPLAY=$display xdotool click 1
status=timeout
for _ in $(seq 300); do
  running || break
  sleep 0.1
done
if ! running; then
  set +e
  wait "$run_pid"
  status=$?
  set -e
  run_pid=""
fi
grab 3-after-exit 2> /dev/null || true
if [ "$status" = 0 ]; then
  check exit PASS "run.sh ended with status 0 after the exit hotspot"
else
  check exit FAIL "run.sh status $status (timeout: still running 30 s after the click)"
fi
echo "== Commit $commit; $(elapsed) s in all; grabs and logs in $grabs"
if [ "$failed" -ne 0 ]; then exit 1; fi
exit 0
}
