# Sourced by the scripts that drive a real display.
# await WHAT CHECK...: polls the check for up to a minute, a loaded machine's
# worst case for a window to appear, then fails naming what never came.
# await_process PID WHAT CHECK...: the same for what a process of ours brings
# up, failing at once when that process has ended instead.

fail() { echo "FAIL: $*" >&2; exit 1; }

await() {
    local what=$1; shift
    for _ in $(seq 600); do "$@" >/dev/null 2>&1 && return 0; sleep 0.1; done
    fail "timed out waiting for $what"
}

await_process() {
    local pid=$1 what=$2 status=0; shift 2
    for _ in $(seq 600); do
        "$@" >/dev/null 2>&1 && return 0
        if ! kill -0 "$pid" 2>/dev/null; then
            "$@" >/dev/null 2>&1 && return 0
            wait "$pid" || status=$?
            fail "$what ended with status $status before it was ready"
        fi
        sleep 0.1
    done
    fail "timed out waiting for $what"
}
