#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Where a copy of the reader and its web engine keep their files, and that
# every folder they create is owner-only even under umask 000:
#   1. a portable copy (the program with help/ beside it in a fresh folder)
#      keeps the engine's data and cache beside its executable and creates
#      nothing in the home folder's data and cache folders;
#   2. an installed layout (<prefix>/bin and <prefix>/share/mirune/help)
#      keeps them in $XDG_DATA_HOME/mirune and $XDG_CACHE_HOME/mirune and
#      writes nothing beside the executable.
# Each run loads the help pages, then ends with the action "end".
#   private_folders_test.sh <mirune executable> <help folder>
set -euo pipefail

exe=$1
help=$2
app_id=io.github.mirune.Mirune
work=$(mktemp -d /tmp/mirune_private_XXXXXX)
trap 'rm -rf "$work"' EXIT

fail() {
  echo "FAIL: $*"
  for f in "$work"/*.log; do [ -f "$f" ] && { echo "--- $f"; tail -n 20 "$f"; }; done
  exit 1
}

# Runs the copy at $1 under umask 000 with HOME and the XDG folders in
# $work/<name>/, until its action "end" ends it.
run_copy() {
  local program=$1 name=$2
  local home=$work/$name/home
  mkdir -p "$home"
  env -i HOME="$home" XDG_DATA_HOME="$home/data" XDG_CACHE_HOME="$home/cache" \
    XDG_CONFIG_HOME="$home/config" PATH=/usr/bin:/bin LANG=C.UTF-8 GTK_A11Y=none \
    PROGRAM="$program" LOG="$work/$name.log" APP_ID="$app_id" \
    timeout 120 dbus-run-session -- xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
      umask 000
      "$PROGRAM" >"$LOG" 2>&1 &
      pid=$!
      for _ in $(seq 150); do
        gdbus call --session --dest io.github.mirune.Mirune --object-path /io/github/mirune/Mirune \
          --method org.gtk.Actions.List 2>/dev/null | grep -qw end && break
        sleep 0.2
      done
      sleep 3  # the panes load their first pages
      gapplication action "$APP_ID" end
      for _ in $(seq 100); do kill -0 $pid 2>/dev/null || break; sleep 0.2; done
      if kill -0 $pid 2>/dev/null; then kill $pid; echo "still running after end" >>"$LOG"; exit 1; fi
      wait $pid' >>"$work/$name.session.log" 2>&1
}

# Every folder below $1 (and $1 itself, unless $2 is "below") is 0700.
all_private() {
  local open depth=0
  [ "${2:-}" = below ] && depth=1
  open=$(find "$1" -mindepth $depth -type d ! -perm 0700 -printf '%m %p\n')
  [ -z "$open" ] || fail "folders open to others:
$open"
}

# 1. Portable.
portable=$work/portable
mkdir -p "$portable"
cp "$exe" "$portable/mirune"
cp -r "$help" "$portable/help"
run_copy "$portable/mirune" portable || fail "the portable copy did not end with its action"
[ -d "$portable/engine" ] || fail "no engine data folder beside the executable"
[ -d "$portable/engine-cache" ] || fail "no engine cache folder beside the executable"
all_private "$portable/engine"
all_private "$portable/engine-cache"
all_private "$portable/log"
for d in data cache; do
  [ ! -e "$work/portable/home/$d/mirune" ] || fail "a portable copy wrote into the home's $d folder"
done
all_private "$work/portable/home" below
# The engine's sandbox keeps its accessibility bus socket in the cache
# folder; nothing else of the engine may land in its default folders.
engine_default() { find "$1" -path '*webkitgtk*' ! -path '*/webkitgtk' ! -path '*/at-spi-bus*'; }
[ -z "$(engine_default "$work/portable/home")" ] ||
  fail "the engine's default folders were used: $(engine_default "$work/portable/home" | head -3)"

# 2. Installed layout.
prefix=$work/prefix
mkdir -p "$prefix/bin" "$prefix/share/mirune"
cp "$exe" "$prefix/bin/mirune"
cp -r "$help" "$prefix/share/mirune/help"
run_copy "$prefix/bin/mirune" installed || fail "the installed copy did not end with its action"
home=$work/installed/home
[ -f "$home/data/mirune/mirune.ini" ] || fail "no settings file in \$XDG_DATA_HOME/mirune"
[ -d "$home/cache/mirune" ] || fail "no engine cache in \$XDG_CACHE_HOME/mirune"
all_private "$home/data/mirune"
all_private "$home/cache/mirune"
[ "$(ls -A "$prefix/bin")" = mirune ] || fail "files written beside the executable: $(ls -A "$prefix/bin")"
all_private "$home" below
[ -z "$(engine_default "$home")" ] ||
  fail "the engine's default folders were used: $(engine_default "$home" | head -3)"
echo "PASS: the engine's files beside a portable copy, in the XDG folders for an installed one, every folder 0700 under umask 000"
