#!/usr/bin/env bash
# The program writes no file and reads none of the project's: strace follows
# it and its threads through a session of start-up, a warning, a judgement
# and the close. Runs inside scripts/desktop-session. Usage:
# no_files_test.sh PROGRAM ASSETS TREE... where each TREE (the source and the
# build tree) is the project's.
set -euo pipefail
here=$(dirname "$0")
program=$1
assets=$2
shift 2
trees=("$@")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# A home of its own, to tell apart what the system's libraries keep there,
# and a working folder that is none of the project's.
export HOME=$work/home XDG_CACHE_HOME=$work/home/.cache
mkdir -p "$HOME" "$work/cwd" "$work/traces"
# Every call that opens a file or changes the file system, one trace a thread.
calls=open,openat,openat2,creat,truncate,mkdir,mkdirat,rename,renameat,renameat2,unlink,unlinkat,link,linkat
calls+=,symlink,symlinkat,mknod,mknodat,chmod,fchmodat,chown,fchownat,lchown,utime,utimes,utimensat
(cd "$work/cwd" && bash "$here/../support/window_session.sh" "$assets" \
    strace -f -ff -qq -o "$work/traces/trace" -e trace="$calls" "$program")

# Writing: a call that changes the file system, or an open with a flag that
# writes. A write tried counts even if it failed; a read that found nothing
# read nothing.
writes() {
    grep -hE '^(creat|truncate|mkdir|mkdirat|rename|renameat|renameat2|unlink|unlinkat|link|linkat|symlink|symlinkat|mknod|mknodat|chmod|fchmodat|chown|fchownat|lchown|utime|utimes|utimensat)\(' "$work"/traces/* || true
    grep -hE '^open(at2?)?\(.*O_(WRONLY|RDWR|CREAT|TRUNC|APPEND|TMPFILE)' "$work"/traces/* || true
}
reads() { grep -hE '^open(at2?)?\(.*\) = [0-9]+$' "$work"/traces/* || true; }
path() { sed -E 's/^[a-z0-9]+\((AT_FDCWD, |[0-9]+, )?"([^"]*)".*/\2/'; }

# What the system's libraries keep for themselves: the session's runtime
# folder and fontconfig's cache; and /dev/null, which is no file.
kept_by_the_system() {
    [[ $1 == "$XDG_RUNTIME_DIR" || $1 == "$XDG_RUNTIME_DIR"/* || $1 == "$XDG_CACHE_HOME"/fontconfig* \
        || $1 == /dev/null ]]
}
# A relative path names a folder strace does not show, so it may be the project's.
of_the_project() {
    local tree
    for tree in "${trees[@]}"; do [[ $1 == "$(realpath "$tree")"/* || $1 != /* ]] && return 0; done
    return 1
}

[[ -n "$(reads)" ]] || fail "strace saw no file opened at all"
found=0
while IFS= read -r call; do
    kept_by_the_system "$(path <<<"$call")" && continue
    echo "written: $call" >&2
    found=1
done < <(writes)
while IFS= read -r call; do
    of_the_project "$(path <<<"$call")" || continue
    echo "read of the project's: $call" >&2
    found=1
done < <(reads)
[[ $found -eq 0 ]] || fail "the program touched files"
echo "no files: nothing written, nothing of the project read, through a warning, a verdict and the close"
