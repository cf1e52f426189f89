#!/usr/bin/env bash
# Where typing goes after もういちど, by real keys and clicks under a window
# manager: back into the box that had the focus when the verdict showed,
# whether the button was clicked or pressed with Space after Tab had walked
# the focus on under the result panel.
# Runs inside scripts/desktop-session. Usage: focus_session.sh COMMAND...
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/await.sh"
work=$(mktemp -d)

# The window's places, from the program's own layout table.
layout() { /usr/bin/python3 -m testing "$@"; }
window_place=($(layout place))
mascot_at=($(layout center imgJudge))
back_at=($(layout center comBack))
windows() { xdotool search --onlyvisible --name '^ヌポの判断$' 2>/dev/null; }
# The input boxes by their places in the client area, and the part of the
# client area that holds them all.
boxes=(Odai txt1 txt2 txt3 txt4 txt5 txt6 txt7)
declare -A place
right=0 bottom=0
for box in "${boxes[@]}"; do
    rect=($(layout rect "$box"))
    place[$box]=${rect[2]}x${rect[3]}+${rect[0]}+${rect[1]}
    right=$((rect[0] + rect[2] > right ? rect[0] + rect[2] : right))
    bottom=$((rect[1] + rect[3] > bottom ? rect[1] + rect[3] : bottom))
done
# Each box's pixels, from one grab of the part of the window that holds them.
declare -A look
grab() {
    import -window root -crop "${right}x${bottom}+${window_place[0]}+${window_place[1]}" "$work/boxes.ppm"
    for box in "${boxes[@]}"; do
        look[$box]=$(convert "$work/boxes.ppm" -crop "${place[$box]}" -depth 8 rgb:- | md5sum | cut -d' ' -f1)
    done
}
result_shown() {
    [[ "$(import -window root -crop 1x1+$((window_place[0] + 162))+$((window_place[1] + 140)) -depth 8 txt:- \
        | grep -o '#[0-9A-F]\{6\}')" == "#FFCCCC" ]]
}
click() { xdotool mousemove $((window_place[0] + $1)) $((window_place[1] + $2)) click 1; }

# The text cursor blinks in the box with the focus: the first box seen with
# two looks has it. Every box's looks are kept, so that afterwards only a
# changed text counts.
declare -A looks
focused=
blinking() {
    grab
    for box in "${boxes[@]}"; do
        [[ " ${looks[$box]:-} " == *" ${look[$box]} "* ]] || looks[$box]+=" ${look[$box]}"
        if [[ $(wc -w <<<"${looks[$box]}") -ge 2 ]]; then
            focused=$box
            return 0
        fi
    done
    return 1
}
expect_focus() {
    looks=()
    await "a text cursor blinking in an input box $2" blinking
    [[ $focused == "$1" ]] || fail "$2 the focus is in $focused, not in $1"
}

for back in click space; do
    "$@" &
    program=$!
    trap 'kill $program 2>/dev/null || true; rm -rf "$work"' EXIT
    await "the window" windows
    xdotool windowactivate --sync "$(windows)"
    expect_focus Odai "at the start ($back)"

    # The focus ends in txt2.
    xdotool type --delay 20 'lunch'
    xdotool key Tab
    xdotool type --delay 20 'curry'
    xdotool key Tab
    xdotool type --delay 20 'noodles'
    click "${mascot_at[@]}"
    await "the result screen" result_shown
    if [[ $back == click ]]; then
        click "${back_at[@]}"
    else
        # txt3 to txt7, Main and Kekka lie before the button.
        xdotool key --delay 20 Tab Tab Tab Tab Tab Tab Tab Tab space
    fi
    await "the input screen ($back)" eval '! result_shown'
    expect_focus txt2 "after もういちど ($back)"

    xdotool type --delay 20 'X'
    typed() { grab; [[ " ${looks[txt2]} " != *" ${look[txt2]} "* ]]; }
    await "the typed X in txt2 ($back)" typed
    for box in "${boxes[@]}"; do
        [[ $box == txt2 || ${looks[$box]} == " ${look[$box]}" ]] || fail "the X reached $box too ($back)"
    done

    kill "$program"
    wait "$program" 2>/dev/null || true
    trap 'rm -rf "$work"' EXIT
done
echo "focus session: the focus starts in the topic box; typing after もういちど reaches the box that had the focus, by click and by Space"
