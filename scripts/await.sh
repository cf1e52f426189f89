# Sourced by the scripts that drive a real display.
# await WHAT CHECK...: polls the check for up to a minute, a loaded machine's
# worst case for a window to appear, then fails naming what never came.

fail() { echo "FAIL: $*" >&2; exit 1; }

await() {
    local what=$1; shift
    for _ in $(seq 600); do "$@" >/dev/null 2>&1 && return 0; sleep 0.1; done
    fail "timed out waiting for $what"
}
