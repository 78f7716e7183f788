#!/usr/bin/env bash
# Runs a command with a scratch folder's "home" as the user's home folder in the user database, which
# is what the application scans as Home (not $HOME). It runs in a mount namespace whose /etc/passwd
# names that folder; started as root, the command runs as an unprivileged user there, so that
# permissions hold (an unreadable folder really is unreadable). SCRATCH must exist; SCRATCH/home is
# made. Usage: scripts/with-fixture-home.sh SCRATCH COMMAND [ARGUMENTS...]
set -euo pipefail
scratch="$(realpath "$1")"
shift
chmod 755 "$scratch"
mkdir -p "$scratch/home"
if [ "$(id -u)" -eq 0 ]; then
    uid=65534
    chown "$uid:$uid" "$scratch/home"
    run_as=(setpriv --reuid="$uid" --regid="$uid" --clear-groups)
    namespace=(unshare -m)
else
    uid=0 # the user becomes root of its own user namespace
    run_as=()
    namespace=(unshare -r -m)
fi
grep -v "^[^:]*:[^:]*:$uid:" /etc/passwd >"$scratch/passwd"
echo "walker:x:$uid:$uid:walker:$scratch/home:/bin/sh" >>"$scratch/passwd"
HOME="$scratch/home" "${namespace[@]}" sh -c 'mount --bind "$0" /etc/passwd && exec "$@"' "$scratch/passwd" \
    "${run_as[@]}" "$@"
