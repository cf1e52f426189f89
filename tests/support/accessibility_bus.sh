#!/usr/bin/env bash
# Runs a command as on a screen reader's desktop: at-spi2-core's accessibility
# bus and registry on the session bus, and Qt's bridge to them on. The display
# and the session bus come from scripts/desktop-session.
set -euo pipefail
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1

# The launcher and the services it starts write to a log of their own, shown
# only when the command fails.
log=$(mktemp)
/usr/libexec/at-spi-bus-launcher --launch-immediately >"$log" 2>&1 &
launcher=$!
trap 'kill "$launcher" 2>/dev/null || true; wait; rm -f "$log"' EXIT
status=0
"$@" || status=$?
if ((status != 0)); then
    echo "--- the accessibility bus said:" >&2
    cat "$log" >&2
fi
exit "$status"
