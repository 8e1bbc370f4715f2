#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# One copy at a time: with a session bus, a second start of the reader
# presents the running copy's window and ends at once; the first keeps
# running. With MIRUNE_NON_UNIQUE=1 a second copy starts on its own.
#   unique_test.sh <mirune executable>
set -euo pipefail
exe=$(readlink -f "$1")
work=$(mktemp -d /tmp/mirune_unique_XXXXXX)
trap 'rm -rf "$work"' EXIT
# A portable copy of its own, so that no other test's files are touched.
cp "$exe" "$work/mirune"
cp -r "$(dirname "$exe")/help" "$work/help"

export WORK=$work
timeout 90 dbus-run-session -- xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
  set -u
  export GTK_A11Y=none G_MESSAGES_DEBUG=mirune
  fail() { echo "FAIL: $*"; for f in "$WORK"/*.log; do echo "--- $f"; tail -n 20 "$f"; done; exit 1; }
  "$WORK/mirune" >"$WORK/first.log" 2>&1 &
  first=$!
  for _ in $(seq 150); do
    gdbus call --session --dest io.github.mirune.Mirune --object-path /io/github/mirune/Mirune \
          --method org.gtk.Actions.List 2>/dev/null | grep -qw end && break
    sleep 0.2
  done
  kill -0 $first 2>/dev/null || fail "first copy did not start"
  # The second start hands over and ends by itself.
  timeout 20 "$WORK/mirune" >"$WORK/second.log" 2>&1 || fail "second start did not end by itself"
  for _ in $(seq 50); do grep -q "presenting the running window" "$WORK/first.log" && break; sleep 0.2; done
  grep -q "presenting the running window" "$WORK/first.log" || fail "first copy was not asked to present its window"
  kill -0 $first 2>/dev/null || fail "first copy ended"
  # Side by side on request.
  MIRUNE_NON_UNIQUE=1 "$WORK/mirune" >"$WORK/third.log" 2>&1 &
  third=$!
  sleep 3
  kill -0 $third 2>/dev/null || fail "MIRUNE_NON_UNIQUE=1 copy did not keep running"
  kill $third
  gapplication action io.github.mirune.Mirune end
  for _ in $(seq 100); do kill -0 $first 2>/dev/null || break; sleep 0.2; done
  kill -0 $first 2>/dev/null && { kill $first; fail "first copy did not end with its action"; }
  echo "PASS"
'
