#!/usr/bin/env bash
# One session of the real window: start-up, a warning, a judgement by real
# clicks, and the close from the frame. Runs inside scripts/desktop-session,
# which gives it a session bus.
# Usage: session.sh ASSETS COMMAND... where COMMAND starts the program in the
# caller's folder and environment. Fails unless the program ends by itself
# with status 0 when its window is closed.
set -euo pipefail
assets=$1
shift
work=$(mktemp -d)
pids=()
cleanup() {
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/await.sh"

"$@" 2>"$work/stderr" &
program=$!
pids+=($program)

windows() { xdotool search --onlyvisible --name '^ヌポの判断$' 2>/dev/null; }
windows_are() { [[ "$(windows | wc -l)" -eq $1 ]]; }
screen_pixel() { import -window root -crop "1x1+$((187 + $1))+$((141 + $2))" -depth 8 txt:- | grep -o '#[0-9A-F]\{6\}'; }
picture_pixel() { convert "$assets/$1" -crop "1x1+$2+$3" -depth 8 txt:- | grep -o '#[0-9A-F]\{6\}'; }
shows() { [[ "$(screen_pixel 162 30)" == "$(picture_pixel "$1" 162 30)" ]]; }
click() { xdotool mousemove $((187 + $1)) $((141 + $2)) click 1; }
mascot=(43 283)

await "the window" windows
window=$(windows)
await "the input screen" shows main.bmp

click "${mascot[@]}"
await "the warning box" windows_are 2
xdotool windowactivate --sync "$(windows | grep -vx "$window")" key Return
await "the warning box to close" windows_are 1

xdotool type --delay 20 'lunch'
xdotool key Tab
xdotool type --delay 20 'curry'
xdotool key Tab
xdotool type --delay 20 'noodles'
click "${mascot[@]}"
await "the verdict" shows kekka.bmp

# Closed from the frame, as the user closes it: the window manager asks it to.
xdotool windowactivate --sync "$window" key alt+F4
for _ in $(seq 200); do kill -0 "$program" 2>/dev/null || break; sleep 0.1; done
kill -0 "$program" 2>/dev/null && fail "the program did not end when its window was closed"
status=0
wait "$program" || status=$?
[[ $status -eq 0 ]] || { cat "$work/stderr" >&2; fail "the program ended with status $status"; }
echo "session: a warning, a verdict and the close; the program ended with status 0"
