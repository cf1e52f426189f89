#!/usr/bin/env bash
# Runs a command with a real Japanese input method: fcitx5 with its Anthy
# engine (which, unlike Mozc's server, runs as root too), in a home and a
# configuration of its own, and Qt's fcitx5 module in the programs the
# command starts. The display and the session bus come from
# scripts/desktop-session.
set -euo pipefail
source "$(dirname "$0")/../../scripts/await.sh"

home=$(mktemp -d)
log=$home/fcitx5.log
fcitx=
cleanup() {
    local status=$?
    if [[ -n $fcitx ]]; then kill "$fcitx" 2>/dev/null || true; wait "$fcitx" 2>/dev/null || true; fi
    if ((status != 0)); then
        echo "--- fcitx5 said:" >&2
        cat "$log" >&2
    fi
    rm -rf "$home"
}
trap cleanup EXIT
export HOME=$home XDG_CONFIG_HOME=$home/config XDG_DATA_HOME=$home/data XDG_CACHE_HOME=$home/cache
mkdir -p "$XDG_CONFIG_HOME/fcitx5"
# Anthy and the plain keyboard in one group, Anthy the one switched on.
cat >"$XDG_CONFIG_HOME/fcitx5/profile" <<'PROFILE'
[Groups/0]
Name=Default
Default Layout=us
DefaultIM=anthy

[Groups/0/Items/0]
Name=keyboard-us
Layout=

[Groups/0/Items/1]
Name=anthy
Layout=

[GroupOrder]
0=Default
PROFILE

# Only what typing into an X window needs; no tray, no clipboard, no emoji.
fcitx5 --verbose='*=2' --disable=all --enable=xcb,dbus,dbusfrontend,classicui,keyboard,anthy >"$log" 2>&1 &
fcitx=$!
# Asked before it owns its bus name, fcitx5-remote would have the bus start a
# second fcitx5, without this configuration, and the two fight over the name.
fcitx_on_bus() {
    dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.NameHasOwner string:org.fcitx.Fcitx5 | grep -q 'boolean true'
}
await_process "$fcitx" fcitx5 fcitx_on_bus
export QT_IM_MODULE=fcitx
"$@"

