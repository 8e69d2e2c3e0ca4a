#!/usr/bin/env bash
# scripts/run hands the viewer the image the caller named: a relative path is taken from the
# caller's folder, in any letter case, and the viewer starts in the image's folder. The build
# and the viewer are stand-ins that record what they were given.
set -euo pipefail
repo=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fake=$work/repo
mkdir -p "$fake/scripts" "$fake/build-release/bin" "$work/stubs" "$work/hole/sub"
cp "$repo/scripts/run" "$fake/scripts/run"
: > "$fake/scripts/setup"
printf '#!/bin/sh\nexit 0\n' > "$work/stubs/cmake"
printf '#!/bin/sh\nprintf "%%s|%%s\\n" "$PWD" "$1" > "%s"\n' "$work/started" > "$fake/build-release/bin/sorbix32"
chmod +x "$work/stubs/cmake" "$fake/build-release/bin/sorbix32"
: > "$work/hole/HOLE1.MOX"

failed=0
check() {  # folder to start from, argument, expected "cwd|image" or "refused"
  local from=$1 argument=$2 expected=$3 got
  rm -f "$work/started"
  if (cd "$from" && DISPLAY=:0 PATH="$work/stubs:$PATH" bash "$fake/scripts/run" "$argument") >/dev/null 2>&1; then
    got=$(cat "$work/started")
  else
    got=refused
  fi
  if [[ $got != "$expected" ]]; then
    echo "scripts/run $argument from $from: expected '$expected', got '$got'"
    failed=1
  fi
}

hole=$(cd "$work/hole" && pwd -P)
check "$work/hole" HOLE1.MOX "$hole|$hole/HOLE1.MOX"
check "$work/hole" hole1.mox "$hole|$hole/hole1.mox"
check "$work/hole/sub" ../HOLE1.MOX "$hole|$hole/HOLE1.MOX"
check "$work" "$work/hole/HOLE1.MOX" "$hole|$hole/HOLE1.MOX"
check "$work/hole" NONE.MOX refused
exit $failed
