#!/usr/bin/env bash
# The program started where no display can be opened: one line on standard
# error naming the display, and the exit status the manual page gives for it.
# Usage: no_display_test.sh PROGRAM MANUAL_PAGE
set -uo pipefail
program=$1
manual=$2
fail() { echo "FAIL: $*" >&2; exit 1; }

# The status the manual page names for a display that cannot be opened.
expected=$(awk '/^\.SH EXIT STATUS/ { on = 1; next } /^\.SH/ { on = 0 } on && /no display/ { print $1 }' "$manual")
[[ $expected =~ ^[0-9]+$ ]] || fail "the manual page names no exit status for a display that cannot be opened"

runtime=$(mktemp -d)
trap 'rm -rf "$runtime"' EXIT
# name|environment|the line expected
cases=(
    "a display no server holds|DISPLAY=:999 QT_QPA_PLATFORM=xcb|nupo: could not open the X display \":999\""
    "an empty DISPLAY|DISPLAY= QT_QPA_PLATFORM=xcb|nupo: could not open an X display (DISPLAY is not set)"
    "Wayland without a compositor|QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=nupo-none XDG_RUNTIME_DIR=$runtime|nupo: could not open the Wayland display \"nupo-none\""
    "Qt's default platform|DISPLAY=:999 QT_QPA_PLATFORM= XDG_SESSION_TYPE=|nupo: could not open the X display \":999\""
)
for row in "${cases[@]}"; do
    IFS='|' read -r name environment line <<<"$row"
    said=$(env $environment timeout 30 "$program" 2>&1 >/dev/null)
    status=$?
    [[ $status -eq $expected ]] || fail "$name: status $status, not $expected; it said: $said"
    [[ $said == "$line" ]] || fail "$name: it said \"$said\", not the one line \"$line\""
    echo "$name: status $status, \"$said\""
done
