#!/usr/bin/env bash
# One session of the real window under a window manager, as a user has it:
# its place, size and frame hints; a warning, a verdict and the return by real
# mouse clicks and typing; the close from the frame, after which the program
# must end by itself with status 0 (a sanitized build fails it on a leak).
# Runs inside scripts/desktop-session.
# Usage: window_session.sh ASSETS COMMAND..., COMMAND starting the program.
set -euo pipefail
assets=$1
shift
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/await.sh"
# The window's places, from the program's own layout table.
layout() { /usr/bin/python3 -m testing "$@"; }
place=($(layout place))
client=($(layout client))
mascot=($(layout center imgJudge))
back=($(layout center comBack))
stderr=$(mktemp)

"$@" 2>"$stderr" &
program=$!
# What the program said is shown whenever the session fails.
trap 'code=$?; kill $program 2>/dev/null || true
      ((code == 0)) || { echo "--- the program said:" >&2; cat "$stderr" >&2; }
      rm -f "$stderr"' EXIT

windows() { xdotool search --onlyvisible --name '^ヌポの判断$' 2>/dev/null; }
window_count() { [[ "$(windows | wc -l)" -eq $1 ]]; }
await "the window" windows
window=$(windows)

geometry=$(xwininfo -id "$window")
field() { awk -F: -v k="$1" '$1 ~ k { gsub(/ /, "", $2); print $2 }' <<<"$geometry"; }
[[ "$(field 'Absolute upper-left X') $(field 'Absolute upper-left Y')" == "${place[*]}" ]] \
    || fail "client area not at ${place[0]},${place[1]}: $geometry"
[[ "$(field Width) $(field Height)" == "${client[*]}" ]] || fail "client area not ${client[0]} x ${client[1]}: $geometry"

hints=$(xprop -id "$window" WM_NORMAL_HINTS)
grep -q "minimum size: ${client[0]} by ${client[1]}" <<<"$hints" || fail "no fixed minimum size: $hints"
grep -q "maximum size: ${client[0]} by ${client[1]}" <<<"$hints" || fail "no fixed maximum size: $hints"
read -r flags functions decorations _ < <(xprop -id "$window" -notype _MOTIF_WM_HINTS | sed 's/.*= //; s/,//g')
(( functions & 0x20 )) || fail "the frame offers no close: functions $functions"
(( functions & 0x18 )) && fail "the frame offers minimise or maximise: functions $functions"
(( decorations & 0x60 )) && fail "the frame draws minimise or maximise buttons: decorations $decorations"

# One pixel of the screen against one pixel of a background, where the two
# screens differ and no control lies.
screen_pixel() { import -window root -crop "1x1+$((place[0] + $1))+$((place[1] + $2))" -depth 8 txt:- | grep -o '#[0-9A-F]\{6\}'; }
picture_pixel() { convert "$assets/$1" -crop "1x1+$2+$3" -depth 8 txt:- | grep -o '#[0-9A-F]\{6\}'; }
shows() { [[ "$(screen_pixel 162 140)" == "$(picture_pixel "$1" 162 140)" ]]; }
click() { xdotool mousemove $((place[0] + $1)) $((place[1] + $2)) click 1; }
# Waits as await does, but a warning box that opens ends the wait at once.
or_a_box() { "$@" || ! window_count 1; }
await_no_box() {
    local what=$1; shift
    await "$what" or_a_box "$@"
    window_count 1 || fail "a warning box opened instead of $what"
}

await "the input screen" shows main.bmp
click "${mascot[@]}"
await "the warning box" window_count 2
box=$(windows | grep -vx "$window")
# Enter presses the box's OK button once the box has the focus; then the
# window must get the focus back before anything is typed.
focused() { [[ "$(xdotool getwindowfocus)" == "$1" ]]; }
await "the focus in the warning box" focused "$box"
xdotool key Return
closed() { ! windows | grep -qx "$1"; }
await "the warning box to close" closed "$box"
await_no_box "the focus back in the window" focused "$window"
shows main.bmp || fail "a warning changed the screen"

# The focus is in the topic box from the start.
xdotool type --delay 20 'lunch'
xdotool key Tab
xdotool type --delay 20 'curry'
xdotool key Tab
xdotool type --delay 20 'noodles'
click "${mascot[@]}"
await_no_box "the result screen" shows kekka.bmp

click "${back[@]}"
await_no_box "the input screen again" shows main.bmp

# Closed from the frame: the window manager asks the program to close.
xdotool windowactivate --sync "$window" key alt+F4
ended() { ! kill -0 "$program" 2>/dev/null; }
await "the program to end when its window was closed" ended
status=0
wait "$program" || status=$?
[[ $status -eq 0 ]] || fail "the program ended with status $status"
echo "real window: placed, fixed, close only; a warning, a verdict and the return by mouse; ended with status 0"
