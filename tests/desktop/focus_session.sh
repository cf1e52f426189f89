#!/usr/bin/env bash
# Where typing goes after もういちど, by real keys and clicks under a window
# manager: back into the box that had the focus when the verdict showed,
# whether the button was clicked or pressed with Space after Tab had walked
# the focus on under the result panel.
# Runs inside scripts/desktop-session. Usage: focus_session.sh COMMAND...
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/await.sh"
work=$(mktemp -d)

windows() { xdotool search --onlyvisible --name '^ヌポの判断$' 2>/dev/null; }
# The input boxes by their places in the client area at 187,141.
boxes=(Odai txt1 txt2 txt3 txt4 txt5 txt6 txt7)
place() { [[ $1 == Odai ]] && echo "191x18+77+19" || echo "113x18+40+$((68 + 20 * (${1#txt} - 1)))"; }
# Each box's pixels, from one grab of the part of the window that holds them.
declare -A look
grab() {
    import -window root -crop "269x207+187+141" "$work/boxes.ppm"
    for box in "${boxes[@]}"; do
        look[$box]=$(convert "$work/boxes.ppm" -crop "$(place "$box")" -depth 8 rgb:- | md5sum | cut -d' ' -f1)
    done
}
result_shown() { [[ "$(import -window root -crop 1x1+$((187 + 162))+$((141 + 140)) -depth 8 txt:- | grep -o '#[0-9A-F]\{6\}')" == "#FFCCCC" ]]; }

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
    xdotool mousemove $((187 + 43)) $((141 + 283)) click 1
    await "the result screen" result_shown
    if [[ $back == click ]]; then
        xdotool mousemove $((187 + 276)) $((141 + 293)) click 1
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
