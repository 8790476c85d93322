#!/usr/bin/env bash
# The README's two set-up commands on a fresh Debian machine. Makes a debootstrap minbase root of
# this machine's Debian release from its configured mirror, adds only git and ca-certificates,
# clones this checkout's committed HEAD into /root/pelorix there and runs, as root inside it,
# `bash tools/benchmark.sh` and then `bash tools/test.sh`. Whoever changes an install line runs
# it before they stop. Needs root; 9 to 12 minutes on 15 shared cores (not part of CI).
#
#   bash tools/fresh-debian.sh [--keep] [FOLDER]
#
# FOLDER (default: a new one under /var/tmp) must not hold a root yet; it receives the root and
# fresh-debian.log. The root is removed when both commands pass (kept with --keep) and kept for a
# look when one fails. Everything mounted for it is mounted in a mount and PID namespace of the
# script's own: unmounted at the end, also on a failure, and whatever still runs there is ended.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
fail() { echo "fresh-debian: $*" >&2; exit 1; }

if [[ ${1:-} == --inner ]]; then
    # Inside the namespaces, as their first process: mount, run, unmount.
    root=$2
    [[ $$ -eq 1 ]] || fail "the inner part runs only as the first process of a PID namespace"
    mounted=()
    finish() {
        local status=$? pid point i
        # Whatever the commands left running in the root would keep its mounts busy.
        for pid in /proc/[0-9]*; do
            pid=${pid#/proc/}
            [[ $pid -eq 1 ]] || kill -KILL "$pid" 2>/dev/null || true
        done
        sleep 0.5
        for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do
            point=${mounted[i]}
            umount -R "$point" || { echo "fresh-debian: cannot unmount $point" >&2; status=1; }
        done
        [[ ${#mounted[@]} -eq 0 ]] || echo "fresh-debian: unmounted ${mounted[*]#"$root"}" >&2
        exit $status
    }
    trap finish EXIT
    trap 'exit 130' INT TERM
    mount -t proc proc "$root/proc"
    mounted+=("$root/proc")
    mount --rbind /sys "$root/sys"
    mounted+=("$root/sys")
    mount --rbind /dev "$root/dev"
    mounted+=("$root/dev")

    # As root logs in: a clean environment, root's groups, no terminal. Waited for in the
    # background, so that a signal to this process ends the run at once, through finish.
    in_root() {
        chroot "$root" /usr/bin/env -i HOME=/root USER=root LOGNAME=root SHELL=/bin/bash \
            PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
            setpriv --init-groups --reuid=0 --regid=0 -- bash -c "$1" </dev/null &
        wait $!
    }
    in_root "git -c advice.detachedHead=false clone -q /tmp/pelorix.bundle /root/pelorix &&
        git -C /root/pelorix log --oneline -1"
    for command in "bash tools/benchmark.sh" "bash tools/test.sh"; do
        echo "fresh-debian: $command" >&2
        start=$SECONDS
        status=0
        in_root "cd /root/pelorix && $command" || status=$?
        took=$((SECONDS - start))
        echo "fresh-debian: $command: exit $status after $((took / 60)) min $((took % 60)) s" >&2
        [[ $status -eq 0 ]] || exit $status
    done
    exit 0
fi

keep=0
[[ ${1:-} == --keep ]] && { keep=1; shift; }
[[ $(id -u) -eq 0 ]] || fail "needs root (debootstrap, chroot and mounts)"
bash "$top/tools/require.sh" debootstrap:debootstrap unshare:util-linux setpriv:util-linux
folder=${1:-$(mktemp -d /var/tmp/pelorix-fresh-debian.XXXXXX)}
mkdir -p "$folder"
folder=$(cd "$folder" && pwd)
root=$folder/root
[[ ! -e $root ]] || fail "$root exists already: a fresh root needs a folder of its own"

# The release of this machine and the first mirror its apt sources give for it, with the file
# that names it, which the root then uses as its own sources.
. /etc/os-release
release=${VERSION_CODENAME:?this machine names no Debian release in /etc/os-release}
mirror="" sources=""
for file in /etc/apt/sources.list.d/*.sources; do
    [[ -f $file ]] || continue
    # Stanzas of a deb822 file are separated by blank lines; take the first "deb" one for the release.
    mirror=$(awk -v release="$release" '
        BEGIN { RS = ""; FS = "\n" }
        {
            types = uris = suites = ""
            for (i = 1; i <= NF; i++) {
                if ($i ~ /^Types:/) types = $i
                if ($i ~ /^URIs:/) uris = $i
                if ($i ~ /^Suites:/) suites = $i
            }
            if (types ~ /[ \t]deb([ \t]|$)/ && (suites " ") ~ ("[ \t]" release "[ \t]")) {
                split(uris, words, /[ \t]+/); print words[2]; exit
            }
        }' "$file")
    [[ -n $mirror ]] && { sources=$file; break; }
done
if [[ -z $mirror && -f /etc/apt/sources.list ]]; then
    mirror=$(awk -v release="$release" '$1 == "deb" && $0 ~ ("[ \t]" release "[ \t]") {
        for (i = 2; i <= NF; i++) if ($i ~ /^[a-z]+:\/\//) { print $i; exit } }' /etc/apt/sources.list)
    [[ -n $mirror ]] && sources=/etc/apt/sources.list
fi
[[ -n $mirror ]] || fail "no apt source of this machine names a mirror for $release"

exec > >(tee "$folder/fresh-debian.log") 2>&1
echo "fresh-debian: $release from $mirror ($sources) into $root"
begin=$SECONDS
debootstrap --variant=minbase --include=git,ca-certificates "$release" "$root" "$mirror" \
    >"$folder/debootstrap.log" 2>&1 ||
    { tail -30 "$folder/debootstrap.log"; fail "debootstrap failed (all of it in $folder/debootstrap.log)"; }
echo "fresh-debian: debootstrap took $((SECONDS - begin)) s"
rm -f "$root/etc/apt/sources.list" "$root"/etc/apt/sources.list.d/*
cp "$sources" "$root/etc/apt/${sources#/etc/apt/}"
git -C "$top" bundle create "$root/tmp/pelorix.bundle" HEAD || fail "git bundle of $top failed"

status=0
unshare --mount --propagation private --pid --fork --kill-child --mount-proc bash "$0" --inner "$root" || status=$?
# The namespace is gone with its mounts; nothing of the root may still be mounted out here.
if grep -qF " $root/" /proc/self/mounts; then
    echo "fresh-debian: still mounted under $root:"
    grep -F " $root/" /proc/self/mounts
    exit 1
fi
echo "fresh-debian: all steps took $(((SECONDS - begin) / 60)) min $(((SECONDS - begin) % 60)) s"
# What the suites skipped on the fresh machine, each with its reason: none may be a missing tool.
for log in "$root"/root/pelorix/build*/Testing/Temporary/LastTest.log; do
    [[ -f $log ]] || continue
    echo "fresh-debian: skipped in ${log#"$root"}:"
    awk '/: Skipped$/ { getline reason; next }
         /^\[  SKIPPED \] .* \([0-9]+ ms\)$/ { print "    " $4 ": " reason }' "$log" | sort -u
done
if [[ $status -ne 0 ]]; then
    echo "fresh-debian: FAILED (exit $status); the root stays at $root for a look"
    exit $status
fi
if [[ $keep -eq 1 ]]; then
    echo "fresh-debian: passed; the root stays at $root"
else
    rm -rf --one-file-system "$root"
    echo "fresh-debian: passed; the root is removed"
fi
