#!/usr/bin/env bash
# Runs a command on the current X display under a small window manager, so that windows get
# frames and placement as on a desktop: with_wm.sh COMMAND [ARGS...]
set -euo pipefail
openbox --sm-disable >/dev/null 2>&1 &
wm=$!
trap 'kill "$wm" 2>/dev/null || true' EXIT
# The manager owns the screen once it has set its root property.
for _ in $(seq 50); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window && break
  sleep 0.1
done
# It sets that property before it takes over the screen: a window mapped at once would stay
# unmanaged, without a frame.
sleep 0.5
"$@"
