#!/usr/bin/env bash
# scripts/install-deps against stand-ins for apt-get, dpkg-query, id and sudo
# that act on a folder of their own: the machine's packages and package locks
# are never touched, and no real apt-get or sudo is on the PATH it gets.
# Usage: install_deps_test.sh SOURCE_DIR
set -euo pipefail
source_dir=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The commands install-deps and the stand-ins use besides the stand-ins.
tools=(bash env timeout dirname stat grep sed sort tee mktemp rm sleep cat touch flock apt-config paste wc)

# The list every case installs: one package already there, one wanted.
list="present
wanted"

# apt-get as install-deps uses it. Like apt 2.6, install waits for dpkg's lock
# only with DPkg::Lock::Timeout, and update never waits for the lists' lock.
# Each call is logged in state/calls with what came of it.
write_apt_get() {
    cat >"$1" <<'EOF'
#!/usr/bin/env bash
state=${0%/*}/../state
[[ $1 == --version ]] && { echo "apt 2.6.1 (stand-in)"; exit 0; }
timeout=
while [[ $1 == -o ]]; do
    [[ $2 == DPkg::Lock::Timeout=* ]] && timeout=${2#*=}
    shift 2
done
command=$1
shift
echo "${DEBIAN_FRONTEND:--}" >>"$state/frontends"
log() { echo "$command${1:+: $1}" >>"$state/calls"; }
# Takes the lock file $1, waiting up to $3 seconds when given; $2 names the failure.
lock() {
    exec {fd}>>"$1"
    flock -n "$fd" && return
    if [[ -n ${3:-} ]]; then
        log "waiting for the dpkg lock"
        flock -w "$3" "$fd" && return
    fi
    echo "E: Could not get lock $1. It is held by another process"
    log "$2"
    exit 100
}
case $command in
update)
    lock "$state/../lists/lock" "lists locked"
    status=0
    case $(cat "$state/failing-source") in
    fetch)
        echo "Err:1 http://stale.invalid/debian bookworm InRelease"
        echo "  400  Bad Request"
        echo "E: Failed to fetch http://stale.invalid/debian/dists/bookworm/InRelease  400  Bad Request" >&2
        status=100 ;;
    release)
        echo "Ign:1 http://bare.invalid/debian bookworm InRelease"
        echo "Err:3 http://bare.invalid/debian bookworm Release"
        echo "  404  Not Found"
        echo "E: The repository 'http://bare.invalid/debian bookworm Release' does not have a Release file." >&2
        echo "N: Updating from such a repository can't be done securely, and is therefore disabled by default." >&2
        status=100 ;;
    esac
    echo "Get:2 http://lists.invalid/debian bookworm InRelease"
    cat "$state/after-update" >>"$state/available"
    log
    exit $status ;;
install)
    lock "$state/../dpkg/lock-frontend" "dpkg locked" "$timeout"
    packages=()
    for package; do [[ $package == -* ]] || packages+=("$package"); done
    for package in "${packages[@]}"; do
        grep -qx "$package" "$state/available" && continue
        echo "E: Unable to locate package $package" >&2
        log "not found"
        exit 100
    done
    printf '%s\n' "${packages[@]}" >>"$state/installed"
    log ;;
esac
EOF
}

write_dpkg_query() {
    cat >"$1" <<'EOF'
#!/usr/bin/env bash
state=${0%/*}/../state
package=${*: -1}
grep -qx "$package" "$state/installed" && { printf 'install ok installed'; exit 0; }
echo "dpkg-query: no packages found matching $package" >&2
exit 1
EOF
}

write_id() {
    cat >"$1" <<'EOF'
#!/usr/bin/env bash
cat "${0%/*}/../state/uid"
EOF
}

# sudo as sudoers lets the user run it: "all" (the variables set before the
# command too, with no password), "apt-get" (that command alone, no
# variables, no password), "password" (all, once the password is given),
# "refusing" (not in the sudoers file: it asks for the password, then
# refuses). Each time it asks is counted in state/prompts; -n never asks, -v
# only validates. Like sudo's env_reset, the command gets a fresh environment.
write_sudo() {
    {
        cat <<'EOF'
#!/usr/bin/env bash
state=${0%/*}/../state
asks=yes
[[ $1 == -n ]] && { asks=; shift; }
password() {
    [[ -e $state/validated ]] && return
    [[ -n $asks ]] || { echo "sudo: a password is required" >&2; exit 1; }
    echo asked >>"$state/prompts"
}
EOF
        case $2 in
        all) echo '[[ $1 == -v ]] && exit 0' ;;
        apt-get) cat <<'EOF' ;;
[[ $1 == -v ]] && exit 0
[[ $1 == *=* ]] && { echo "sudo: sorry, you are not allowed to set the following environment variables: ${1%%=*}" >&2; exit 1; }
[[ $1 == apt-get ]] || { echo "Sorry, user tester is not allowed to execute '$*' as root." >&2; exit 1; }
EOF
        password) echo 'password; touch "$state/validated"; [[ $1 == -v ]] && exit 0' ;;
        refusing) echo 'password; echo "tester is not in the sudoers file." >&2; exit 1' ;;
        esac
        echo 'exec env -i PATH="$PATH" "$@"'
    } >"$1"
}

# Holds the lock file $1 until the calls log shows $2, or ten seconds pass.
hold() {
    exec {fd}>>"$1"
    flock "$fd"
    touch "$case_dir/held"
    local deadline=$((SECONDS + 10))
    until grep -qx "$2" "$case_dir/state/calls" || ((SECONDS >= deadline)); do sleep 0.05; done
}

failures=0
# name | uid | sudo | installed | available | after update | failing source | lock held | status | calls | output line
# | frontend | password prompts
run_case() {
    local name=$1 uid=$2 sudo=$3 installed=$4 available=$5 after_update=$6 failing=$7 held=$8
    local want_status=$9 want_calls=${10} want_line=${11} want_frontend=${12:-} want_prompts=${13:-0}
    case_dir=$work/$name
    mkdir -p "$case_dir"/{bin,state,lists,dpkg,tmp,scripts/packages}
    cp "$source_dir/scripts/install-deps" "$case_dir/scripts/"
    echo "$list" >"$case_dir/scripts/packages/case"
    local tool
    for tool in "${tools[@]}"; do ln -s "$(command -v "$tool")" "$case_dir/bin/$tool"; done
    if [[ $sudo != no-apt ]]; then
        write_apt_get "$case_dir/bin/apt-get"
        write_dpkg_query "$case_dir/bin/dpkg-query"
    fi
    write_id "$case_dir/bin/id"
    [[ $sudo == none || $sudo == no-apt ]] || write_sudo "$case_dir/bin/sudo" "$sudo"
    chmod +x "$case_dir"/bin/*
    echo "$uid" >"$case_dir/state/uid"
    tr ' ' '\n' <<<"$installed" >"$case_dir/state/installed"
    tr ' ' '\n' <<<"$available" >"$case_dir/state/available"
    tr ' ' '\n' <<<"$after_update" >"$case_dir/state/after-update"
    echo "$failing" >"$case_dir/state/failing-source"
    touch "$case_dir/state/calls" "$case_dir/state/frontends" "$case_dir/state/prompts" "$case_dir/lists/lock" "$case_dir/dpkg/lock-frontend"
    echo "Dir::State::Lists \"$case_dir/lists/\";" >"$case_dir/apt.conf"

    local holder=
    case $held in
    dpkg) hold "$case_dir/dpkg/lock-frontend" "install: waiting for the dpkg lock" & holder=$! ;;
    lists) hold "$case_dir/lists/lock" "update: lists locked" & holder=$! ;;
    esac
    if [[ -n $holder ]]; then
        until [[ -e $case_dir/held ]]; do sleep 0.05; done
    fi

    local output status=0
    output=$(env -i PATH="$case_dir/bin" TMPDIR="$case_dir/tmp" APT_CONFIG="$case_dir/apt.conf" \
        timeout 60 bash "$case_dir/scripts/install-deps" case 2>&1) || status=$?
    if [[ -n $holder ]]; then
        kill "$holder" 2>/dev/null || true
        wait "$holder" 2>/dev/null || true
    fi

    local calls frontends prompts problems=()
    calls=$(paste -sd, "$case_dir/state/calls")
    prompts=$(wc -l <"$case_dir/state/prompts")
    frontends=$(sort -u "$case_dir/state/frontends" | paste -sd,)
    [[ $status == "$want_status" ]] || problems+=("ended with status $status, not $want_status")
    [[ $calls == "$want_calls" ]] || problems+=("apt-get calls were '$calls', not '$want_calls'")
    [[ -z $want_line ]] || grep -Eqx -- "$want_line" <<<"$output" || problems+=("no line of its output reads /$want_line/")
    [[ $frontends == "$want_frontend" ]] || problems+=("apt-get ran with DEBIAN_FRONTEND '$frontends', not '$want_frontend'")
    ((prompts == want_prompts)) || problems+=("sudo asked for the password $prompts times, not $want_prompts")
    if [[ $want_status == 0 ]]; then
        local package
        for package in $list; do
            grep -qx "$package" "$case_dir/state/installed" || problems+=("$package is not installed")
        done
    fi
    if ((${#problems[@]} == 0)); then
        echo "ok $name"
        return
    fi
    failures=$((failures + 1))
    echo "FAIL $name:"
    printf '    %s\n' "${problems[@]}"
    echo "  its output:"
    sed 's/^/    | /' <<<"$output"
}

while IFS='|' read -r -a row; do
    [[ ${#row[@]} -eq 0 || ${row[0]} == \#* ]] && continue
    for i in "${!row[@]}"; do
        row[i]=${row[i]#"${row[i]%%[! ]*}"}
        row[i]=${row[i]%"${row[i]##*[! ]}"}
    done
    run_case "${row[@]}"
done <<'EOF'
# name            | uid  | sudo     | installed      | available | after update | failing | held  | status | calls                                                      | output line | frontend | prompts
all_present       | 1000 | none     | present wanted |           |              | no      |       | 0 | | | 
from_the_lists    | 0    | none     | present        | wanted    |              | no      |       | 0 | install | Installing: wanted | noninteractive
not_found_updates | 0    | none     | present        |           | wanted       | no      |       | 0 | install: not found,update,install | Not every package could be found .* updating them\. | noninteractive
failing_source    | 0    | none     | present        |           | wanted       | fetch   |       | 0 | install: not found,update,install | Could not update the package source http://stale\.invalid/debian/dists/bookworm/InRelease \(400  Bad Request\); going on .* | noninteractive
no_release_file   | 0    | none     | present        |           | wanted       | release |       | 0 | install: not found,update,install | Could not update the package source http://bare\.invalid/debian bookworm Release \(does not have a Release file\); going on .* | noninteractive
dpkg_lock_held    | 0    | none     | present        | wanted    |              | no      | dpkg  | 0 | install: waiting for the dpkg lock,install | | noninteractive
lists_lock_held   | 0    | none     | present        |           | wanted       | no      | lists | 0 | install: not found,update: lists locked,update,install | Waiting for another package manager to finish updating the package lists\.\.\. | noninteractive
no_sudo           | 1000 | none     | present        | wanted    |              | no      |       | 1 | | [ ]+apt-get install --no-install-recommends wanted | 
sudo_refusing     | 1000 | refusing | present        | wanted    |              | no      |       | 1 | | [ ]+apt-get install --no-install-recommends wanted | | 1
sudo_password     | 1000 | password | present        | wanted    |              | no      |       | 0 | install | | noninteractive | 1
sudo_apt_get_only | 1000 | apt-get  | present        |           | wanted       | fetch   |       | 0 | install: not found,update,install | Could not update the package source .* | -
sudo_all          | 1000 | all      | present        | wanted    |              | no      |       | 0 | install | | noninteractive
no_apt            | 1000 | no-apt   |                |           |              | no      |       | 1 | | [ ]+case: present wanted |
EOF

((failures == 0)) || { echo "$failures case(s) failed"; exit 1; }
