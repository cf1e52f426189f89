#!/usr/bin/env bash
# screen_move.sh x11|sway TEST: runs TEST with screens of scale 1 and 2
# side by side. x11: the session's X screen split into three monitors by
# RandR, at 1, 1.5 and 2, scaled as Plasma on X11 scales mixed screens
# (QT_SCREEN_SCALE_FACTORS by name). sway: two outputs of sway on its X11
# backend inside the session's display, X11-1 at 1 and X11-2 at 2, the test
# natively on Wayland; TEST learns the outputs' X windows and the scales to
# move to from the environment. Runs inside scripts/desktop-session.
set -euo pipefail
way=$1
test=$2
source "$(dirname "$0")/../../scripts/await.sh"
case $way in
x11)
    # The X server's own monitor for its one output gives way to LEFT.
    xrandr --setmonitor LEFT 1024/270x1024/270+0+0 screen >/dev/null
    xrandr --setmonitor MIDDLE 1024/270x1024/270+1024+0 none >/dev/null
    xrandr --setmonitor RIGHT 1024/270x1024/270+2048+0 none >/dev/null
    QT_QPA_PLATFORM=xcb QT_SCREEN_SCALE_FACTORS="LEFT=1;MIDDLE=1.5;RIGHT=2" NUPO_MOVES="2 1 1.5 1" "$test"
    ;;
sway)
    runtime=$(mktemp -d)
    # What sway said is shown when the test fails.
    trap 'status=$?; kill "$sway" 2>/dev/null; wait; ((status == 0)) || cat "$runtime/sway.log" >&2; rm -rf "$runtime"' EXIT
    printf '%s\n' 'xwayland disable' 'default_border normal' \
        'output X11-1 position 0 0 scale 1' 'output X11-2 position 1024 0 scale 2' >"$runtime/config"
    as=()
    # sway refuses to run as root.
    if ((EUID == 0)); then
        chown -R 65534:65534 "$runtime"
        as=(setpriv --reuid=65534 --regid=65534 --clear-groups)
    fi
    XDG_RUNTIME_DIR=$runtime HOME=$runtime WLR_BACKENDS=x11 WLR_X11_OUTPUTS=2 WLR_RENDERER=pixman \
        WLR_LIBINPUT_NO_DEVICES=1 "${as[@]}" sway -c "$runtime/config" >"$runtime/sway.log" 2>&1 &
    sway=$!
    listening() { compgen -G "$runtime/sway-ipc.*.sock" >/dev/null && compgen -G "$runtime/wayland-?" >/dev/null; }
    await_process "$sway" sway listening
    export SWAYSOCK=$(compgen -G "$runtime/sway-ipc.*.sock")
    output() { xwininfo -root -tree | awk -v name="\"wlroots - $1\":" '$2 " " $3 " " $4 == name { print $1 }'; }
    outputs() { [[ -n $(output X11-1) && -n $(output X11-2) ]]; }
    await_process "$sway" "sway's outputs" outputs
    # Side by side, where neither covers the other.
    xdotool windowmove "$(output X11-1)" 0 0 windowmove "$(output X11-2)" 1040 0
    WAYLAND_DISPLAY=$(compgen -G "$runtime/wayland-?") QT_QPA_PLATFORM=wayland \
        NUPO_MOVES="2 1 2" \
        NUPO_OUTPUT_WINDOW_1=$(output X11-1) NUPO_OUTPUT_WINDOW_2=$(output X11-2) "$test"
    ;;
*)
    echo "no such way: $way" >&2
    exit 2
    ;;
esac
