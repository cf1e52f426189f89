#!/usr/bin/env bash
# Runs a command as on a screen reader's desktop: a private D-Bus session bus
# with at-spi2-core's accessibility bus and registry on it, and Qt's bridge to
# them on. The display comes from outside (scripts/desktop-session).
set -euo pipefail
log=$(mktemp)
trap 'rm -f "$log"' EXIT
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1

# The buses and the services they start write to a log of their own, shown
# only when the command fails; the command keeps this script's output.
exec 3>&1 4>&2
status=0
dbus-run-session -- bash -c '
    /usr/libexec/at-spi-bus-launcher --launch-immediately &
    launcher=$!
    status=0
    "$@" >&3 2>&4 3>&- 4>&- || status=$?
    kill "$launcher"
    wait
    exit $status' accessibility-bus "$@" >"$log" 2>&1 || status=$?
if ((status != 0)); then
    echo "--- the buses said:" >&2
    cat "$log" >&2
fi
exit "$status"
