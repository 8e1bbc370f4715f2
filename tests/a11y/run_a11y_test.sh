#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the AT-SPI test on a session bus of its own (the accessibility bus
# starts on it when first asked for), with the accessibility of GTK on,
# whatever the calling environment chose.
set -euo pipefail
host="$1"
script="$2"
unset GTK_A11Y NO_AT_BRIDGE
export MIRUNE_NON_UNIQUE=1
exec dbus-run-session -- /usr/bin/python3 "$script" "$host"
