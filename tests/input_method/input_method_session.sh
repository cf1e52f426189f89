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
    if [[ -n $fcitx ]]; then kill "$fcitx" 2>/dev/null || true; wait "$fcitx" 2>/dev/null || true; fi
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
await fcitx5 fcitx5-remote -n
export QT_IM_MODULE=fcitx
status=0
"$@" || status=$?
if ((status != 0)); then
    echo "--- fcitx5 said:" >&2
    cat "$log" >&2
fi
exit "$status"
