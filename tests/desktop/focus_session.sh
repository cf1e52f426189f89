#!/usr/bin/env bash
# Where typing goes after もういちど, by real keys and clicks under a window
# manager: back into the box that had the focus when the verdict showed,
# whether the button was clicked or pressed with Space after Tab had walked
# the focus on under the result panel.
# Runs inside scripts/desktop-session. Usage: focus_session.sh COMMAND...
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/await.sh"

windows() { xdotool search --onlyvisible --name '^ヌポの判断$' 2>/dev/null; }
# One box's pixels on the screen, by its place in the client area at 187,141.
pixels() { import -window root -crop "$3x$4+$((187 + $1))+$((141 + $2))" -depth 8 rgb:- | md5sum | cut -d' ' -f1; }
odai() { pixels 77 19 191 18; }
txt1() { pixels 40 68 113 18; }
txt2() { pixels 40 88 113 18; }
result_shown() { [[ "$(import -window root -crop 1x1+$((187 + 162))+$((141 + 140)) -depth 8 txt:- | grep -o '#[0-9A-F]\{6\}')" == "#FFCCCC" ]]; }

for back in click space; do
    "$@" &
    program=$!
    trap 'kill $program 2>/dev/null || true' EXIT
    await "the window" windows
    xdotool windowactivate --sync "$(windows)"

    # The focus is in the topic box from the start; it ends in txt2.
    xdotool type --delay 20 'lunch'
    xdotool key Tab
    xdotool type --delay 20 'curry'
    xdotool key Tab
    xdotool type --delay 20 'noodles'
    xdotool mousemove $((187 + 43)) $((141 + 283)) click 1
    await "the result screen" result_shown
    if [[ $back == click ]]; then
        xdotool mousemove $((187 + 276)) $((141 + 293)) click 1
    else
        # txt3 to txt7, Main and Kekka lie before the button.
        xdotool key --delay 20 Tab Tab Tab Tab Tab Tab Tab Tab space
    fi
    await "the input screen ($back)" eval '! result_shown'

    # The text cursor blinks in the focused box: both of its looks are
    # gathered before typing, so that only a changed text counts.
    looks=()
    both_looks() {
        local look
        look=$(txt2)
        [[ " ${looks[*]} " == *" $look "* ]] || looks+=("$look")
        [[ ${#looks[@]} -ge 2 ]]
    }
    await "the text cursor blinking in txt2, which should have the focus ($back)" both_looks
    new_look() { local look; look=$(txt2); [[ " ${looks[*]} " != *" $look "* ]]; }
    others=("$(odai)" "$(txt1)")
    xdotool type --delay 20 'X'
    await "the typed X in txt2 ($back)" new_look
    [[ "$(odai) $(txt1)" == "${others[*]}" ]] || fail "the X reached another box ($back)"

    kill "$program"
    wait "$program" 2>/dev/null || true
    trap - EXIT
done
echo "focus session: typing after もういちど reaches the box that had the focus, by click and by Space"
