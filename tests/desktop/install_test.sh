#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The installed reader as an ordinary user would meet it:
#   cmake --install into a temporary prefix (checked: the desktop's files,
#   nothing at the prefix root); then, as an unprivileged user with a fresh
#   HOME, under Xvfb and a session bus of its own:
#   1. a first start, ended with 終了 (the application's action "end", the
#      button's handler): the user's data folder is made owner-only and holds
#      mirune.ini (0600) and log/; nothing is written beside the executable;
#   2. a second start shows the installed help pages in the main pane.
# Needs root (it creates the user "mirune-test" when missing); skipped
# otherwise. Every wait is bounded.
#   install_test.sh <build dir>
set -euo pipefail

build=$(cd "$1" && pwd)
user=mirune-test
app_id=io.github.mirune.Mirune

if [ "$(id -u)" -ne 0 ]; then
  echo "SKIP: needs root to create an unprivileged user"
  exit 77
fi
if ! id -u "$user" >/dev/null 2>&1; then
  useradd --system --no-create-home --shell /bin/sh "$user"
fi
# The web engine's sandbox gives each web process namespaces of its own,
# which an ordinary user can make only where the kernel allows it (not in a
# chroot, for one: the fresh-Debian check runs there).
if ! runuser -u "$user" -- unshare --user true 2>/dev/null; then
  echo "SKIP: an ordinary user cannot create a user namespace here, which the web engine's sandbox needs"
  exit 77
fi

work=$(mktemp -d /tmp/mirune_install_XXXXXX)
chmod 755 "$work"
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
home=$work/home

fail() {
  echo "FAIL: $*"
  for f in "$home"/*.log; do [ -f "$f" ] && { echo "--- $f"; tail -n 30 "$f"; }; done
  exit 1
}

cmake --install "$build" --prefix "$prefix" >"$work/install.log"

# The layout: the program, its helper, help pages and the desktop's files.
for f in bin/mirune libexec/mirune/mirune-bind-helper share/mirune/help/index.htm \
  "share/applications/$app_id.desktop" "share/icons/hicolor/scalable/apps/$app_id.svg" \
  "share/metainfo/$app_id.metainfo.xml"; do
  [ -e "$prefix/$f" ] || fail "not installed: $f"
done
root_entries=$(cd "$prefix" && ls -A | sort | tr '\n' ' ')
[ "$root_entries" = "bin libexec share " ] || fail "prefix root holds: $root_entries"
bin_before=$(ls -A "$prefix/bin")

mkdir -p "$home"
chown "$user" "$home"
chmod 700 "$home"

# Runs the installed reader as the user until the action "end" ends it.
# $1: name of the run; the reader's messages go to $home/$1.log. $2: "page"
# to wait until the main pane has shown its first page.
run_once() {
  local name=$1 wait_page=${2:-}
  runuser -u "$user" -- env -i HOME="$home" PATH=/usr/bin:/bin LANG=C.UTF-8 GTK_A11Y=none \
    G_MESSAGES_DEBUG=mirune PREFIX="$prefix" LOG="$home/$name.log" APP_ID="$app_id" \
    WAIT_PAGE="$wait_page" \
    timeout 120 dbus-run-session -- xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
      "$PREFIX/bin/mirune" >"$LOG" 2>&1 &
      pid=$!
      # Registered on the bus and its window made: the action is there.
      for _ in $(seq 150); do
        gdbus call --session --dest io.github.mirune.Mirune --object-path /io/github/mirune/Mirune \
          --method org.gtk.Actions.List 2>/dev/null | grep -qw end && break
        sleep 0.2
      done
      if [ -n "$WAIT_PAGE" ]; then
        for _ in $(seq 100); do grep -q "WB1 shows" "$LOG" && break; sleep 0.2; done
      fi
      gapplication action "$APP_ID" end
      for _ in $(seq 100); do kill -0 $pid 2>/dev/null || break; sleep 0.2; done
      if kill -0 $pid 2>/dev/null; then kill $pid; echo "still running after end" >>"$LOG"; exit 1; fi
      wait $pid' >>"$home/$name.session.log" 2>&1
}

run_once run1 || fail "first run did not end with its action"
data=$home/.local/share/mirune
[ -d "$data" ] || fail "no data folder $data"
[ "$(stat -c %a "$data")" = 700 ] || fail "data folder mode $(stat -c %a "$data")"
[ "$(stat -c %U "$data/mirune.ini")" = "$user" ] || fail "mirune.ini missing or not the user's"
[ "$(stat -c %a "$data/mirune.ini")" = 600 ] || fail "mirune.ini mode $(stat -c %a "$data/mirune.ini")"
[ -d "$data/log" ] || fail "no log/ in the data folder"
[ "$(ls -A "$prefix/bin")" = "$bin_before" ] || fail "files written beside the executable"
if find "$prefix" -name 'mirune.ini' -o -name 'log' -type d | grep -q .; then
  fail "user files under the prefix"
fi

# With a settings file, start-up opens the help pages of the installed share folder.
run_once run2 page || fail "second run did not end with its action"
grep -q "WB1 shows file://$prefix/share/mirune/help/index.htm" "$home/run2.log" ||
  fail "the main pane did not show the installed help page"
[ "$(stat -c %a "$data/mirune.ini")" = 600 ] || fail "mirune.ini mode after the second run"
echo "PASS: installed copy keeps its files in $data and shows the installed help pages"
