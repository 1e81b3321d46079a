#!/usr/bin/env bash
# --export-save only reads: it works on a data path mounted read-only and leaves it as it was.
#   export-read-only.sh SKYROTOR WORK
# Needs a user and mount namespace (unshare -rm) for the read-only mount, or a user other than
# root for a folder without write permission; prints SKIPPED when it has neither.
set -euo pipefail
exe=${1:?usage: export-read-only.sh SKYROTOR WORK}
work=${2:?usage: export-read-only.sh SKYROTOR WORK}
rm -rf "$work"
mkdir -p "$work/out"
data="$work/data"
"$exe" --headless --scene Sandbox --frames 10 --data-dir "$data" >/dev/null 2>&1
before=$(cd "$data" && find . -printf '%p %s %T@\n' | sort)

if unshare -rm true 2>/dev/null; then
    status=0
    unshare -rm sh -c 'mount --bind -o ro "$1" "$1" && exec "$2" --export-save "$3" --data-dir "$1"' \
        sh "$data" "$exe" "$work/out/save.json" 2>"$work/stderr" || status=$?
elif [ "$(id -u)" != 0 ]; then
    chmod -R a-w "$data"
    status=0
    "$exe" --export-save "$work/out/save.json" --data-dir "$data" 2>"$work/stderr" || status=$?
    chmod -R u+w "$data"
else
    echo "SKIPPED: no way to make $data read-only here"
    exit 0
fi
if [ "$status" != 0 ]; then
    echo "FAIL: the export on a read-only data path exited $status: $(cat "$work/stderr")"
    exit 1
fi
if ! grep -q '"stageList"' "$work/out/save.json"; then
    echo "FAIL: the exported file is not the save record"
    exit 1
fi
after=$(cd "$data" && find . -printf '%p %s %T@\n' | sort)
if [ "$before" != "$after" ]; then
    echo "FAIL: the export changed the data path"
    diff <(echo "$before") <(echo "$after") || true
    exit 1
fi
echo "exported from a read-only data path, which stayed as it was"
