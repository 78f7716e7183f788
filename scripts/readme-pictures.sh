#!/usr/bin/env bash
# Takes the README's pictures (docs/images) along the walkthrough's first road, on a home folder that
# looks like a user's: a throwaway account's /home/<name>, filled by scripts/make-fixture-home.py, so
# that no picture shows a build folder's path. A manual step, not part of CI: it needs root (useradd),
# and the account, its home folder and everything the road moved to its Trash are removed afterwards.
# Usage: sudo scripts/readme-pictures.sh [BUILD_DIR]   (default build/ci; needs its sorvane-roads)
set -euo pipefail
cd "$(dirname "$0")/.."
build="$(realpath "${1:-build/ci}")"
[ "$(id -u)" -eq 0 ] || { echo "readme pictures: run as root (a throwaway account is made)" >&2; exit 1; }
[ -x "$build/app/sorvane-roads" ] || { echo "readme pictures: build sorvane-roads in $build first" >&2; exit 1; }

account="sam"
getent passwd "$account" >/dev/null && { echo "readme pictures: the account $account exists already" >&2; exit 1; }
work="$(mktemp -d)"
cleanup() {
    # A session bus started for the window may outlive it, and userdel refuses an account in use.
    pkill -KILL -u "$account" >/dev/null 2>&1 || true
    sleep 0.5
    userdel --remove "$account" >/dev/null 2>&1 || true
    rm -rf "$work"
}
trap cleanup EXIT
useradd --create-home --shell /bin/bash "$account"
home="$(getent passwd "$account" | cut -d: -f6)"
chmod 755 "$work"
cp scripts/make-fixture-home.py "$work/"
# The build folder must be readable by the account: the window runs from it.
runuser -u "$account" -- test -x "$build/app/sorvane-roads" ||
    { echo "readme pictures: $account cannot run $build/app/sorvane-roads" >&2; exit 1; }

cat >"$work/road.sh" <<'INNER'
#!/usr/bin/env bash
# As the account, inside one X server: the fixture home, then the road with a screenshot per stage.
set -euo pipefail
build="$1" shots="$2"
eval "$(python3 "$(dirname "$0")/make-fixture-home.py" "$HOME" | sed 's/^/fixture_/')"
mkdir -p "$shots"
SORVANE_WALKTHROUGH=onboarding,overview,scanHome,analyzerShown,browseFolders,rescanHome,browserComparison,browserCleanup,oldLarge,junk,duplicates,quit \
    SORVANE_WALKTHROUGH_SHOTS="$shots" SORVANE_WALKTHROUGH_LARGEST="$fixture_LARGEST" \
    "$build/app/sorvane-roads" -platform xcb
INNER
chmod 755 "$work/road.sh"
runtime="$home/.runtime"
install -d -m 700 -o "$account" "$runtime"
runuser -u "$account" -- env -i HOME="$home" USER="$account" PATH=/usr/bin:/bin LANG=C.UTF-8 \
    XDG_RUNTIME_DIR="$runtime" timeout 300 xvfb-run -a -s "-screen 0 1600x1000x24" \
    "$work/road.sh" "$build" "$home/.shots" >"$work/road.log" 2>&1 || { cat "$work/road.log" >&2; exit 1; }

# The README's pictures, by the stage that took them.
while read -r shot picture; do
    cp "$(ls "$home/.shots/"*-"$shot".png)" "docs/images/$picture.png"
done <<'EOF'
analyzerShown-analyzerMap analyzer
browseFolders-treemap browser-treemap
junk-chosen junk
duplicates-chosen duplicates
EOF
echo "readme pictures: docs/images updated from $account's home $home"
