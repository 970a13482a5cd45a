#!/bin/sh
# The installer under Wine, in a prefix of its own: a silent install puts the program, its
# README, licence and uninstaller in %LOCALAPPDATA%\Programs\Varnetto and the Start-menu entry
# in place; the installed program starts and keeps running. An uninstall while it runs: with the
# program hung it stops with nothing removed and a non-zero exit code; with the program
# answering it closes the program and removes it. A silent uninstall from a fresh install
# removes all of it and leaves the user's settings file as it was.
#   installer-test.sh <wine-run> <wineserver> <setup.exe>
set -eu
run=$1 wineserver=$2 setup=$3
work=$(mktemp -d)
export VARNETTO_WINE_PREFIX="$work/prefix"
cleanup() { WINEPREFIX="$VARNETTO_WINE_PREFIX" "$wineserver" -k 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT
fail() { echo "installer test: $*" >&2; exit 1; }

"$run" "$setup" /S || fail "the silent install failed"
user="$work/prefix/drive_c/users/$(id -un)"
installed="$user/AppData/Local/Programs/Varnetto"
shortcut="$user/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Varnetto.lnk"
for file in varnetto.exe uninstall.exe README.txt LICENSE.txt; do
  [ -f "$installed/$file" ] || fail "$file is not in $installed"
done
[ -f "$shortcut" ] || fail "no Start-menu entry"

# The installed program runs on a display of its own until it is ended. Under Wine 8 the first
# window program in a new prefix sets up the prefix's desktop and ends with status 1 (found while
# building this test, with the program's first start there): the desktop is set up first with a
# start that may end so, then the start that counts.
xvfb-run -a "$run" "$installed/varnetto.exe" >/dev/null 2>&1 &
warmup=$!
sleep 4
"$run" taskkill /f /im varnetto.exe >/dev/null 2>&1 || true
wait "$warmup" || true
xvfb-run -a -e "$work/xvfb.log" "$run" "$installed/varnetto.exe" >"$work/program.log" 2>&1 &
program=$!
# Wine may run the program on from a process of its own, so it is found by its Windows path, and
# by this test's prefix in its environment: other Wine prefixes on the machine (other test runs)
# may run the same installed program at the same time.
# Prints their ids; fails when there is none.
running() {
  own=
  for pid in $(pgrep -f 'Programs.Varnetto.varnetto\.exe'); do
    if tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null |
      grep -qxF "WINEPREFIX=$VARNETTO_WINE_PREFIX"; then
      own="$own $pid"
    fi
  done
  [ -n "$own" ] && echo "${own# }"
}
sleep 8
if ! running >/dev/null; then
  cat "$work/xvfb.log" "$work/program.log" >&2
  fail "the installed program did not keep running"
fi

# Run in place (_?=), the uninstaller's exit code is the uninstall's; otherwise it runs on from a
# copy of itself and returns at once.
in_place="_?=C:\\users\\$(id -un)\\AppData\\Local\\Programs\\Varnetto"
entry='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Varnetto'
has_entry() { "$run" reg query "$entry" >/dev/null 2>&1; }

# A hung program neither closes nor lets its file go: nothing is removed, the entry stays.
pids=$(running)
# shellcheck disable=SC2086
kill -STOP $pids
status=0
"$run" "$installed/uninstall.exe" /S "$in_place" || status=$?
# shellcheck disable=SC2086
kill -CONT $pids
[ "$status" -ne 0 ] || fail "a silent uninstall that could not finish returned 0"
for file in varnetto.exe README.txt LICENSE.txt; do
  [ -f "$installed/$file" ] || fail "$file went, though the uninstall stopped"
done
[ -f "$shortcut" ] || fail "the Start-menu entry went, though the uninstall stopped"
has_entry || fail "the uninstall entry went, though the uninstall stopped"
running >/dev/null || fail "the hung program ended"

# The program answers now: it is asked to close, and everything goes.
"$run" "$installed/uninstall.exe" /S "$in_place" || fail "the uninstall of a running program failed"
for _ in $(seq 1 40); do
  running >/dev/null || break
  sleep 0.5
done
running >/dev/null && fail "the running program was not closed"
wait "$program" || true
for file in varnetto.exe README.txt LICENSE.txt; do
  [ ! -e "$installed/$file" ] || fail "$file is still installed after the uninstall of a running program"
done
[ ! -e "$shortcut" ] || fail "the Start-menu entry is still there after the uninstall of a running program"
has_entry && fail "the uninstall entry is still there after the uninstall of a running program"

"$run" "$setup" /S || fail "the second silent install failed"
settings="$user/AppData/Roaming/Kelsbrook.INI"
printf '[Form]\r\nLeft=12\r\nTop=34\r\nAlways on Top=0\r\n' >"$settings"
cp "$settings" "$work/settings-before"
"$run" "$installed/uninstall.exe" /S || fail "the silent uninstall failed"
# The uninstaller runs on from a copy of itself: wait for it to finish.
for _ in $(seq 1 60); do
  [ -e "$installed/uninstall.exe" ] || break
  sleep 0.5
done
for file in varnetto.exe uninstall.exe README.txt LICENSE.txt; do
  [ ! -e "$installed/$file" ] || fail "$file is still installed"
done
[ ! -e "$shortcut" ] || fail "the Start-menu entry is still there"
cmp -s "$settings" "$work/settings-before" || fail "the settings file did not stay as it was"
echo "installer test: installed, ran, uninstalled; the settings file stayed"
