#!/usr/bin/env bash
# scripts/run hands the viewer the image's name exactly as the caller gave it, from the caller's
# folder, so that the viewer's own lookup finds it (relative to that folder, in any letter case,
# nothing taken as a pattern); it finds its repository also when run through a link. The build
# and the viewer are stand-ins that record what they were given.
set -euo pipefail
repo=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fake=$work/repo
mkdir -p "$fake/scripts" "$fake/build-release/bin" "$work/stubs" "$work/hole/sub" "$work/bin"
cp "$repo/scripts/run" "$fake/scripts/run"
: > "$fake/scripts/setup"
printf '#!/bin/sh\nexit 0\n' > "$work/stubs/cmake"
printf '#!/bin/sh\nprintf "%%s|%%s|%%s\\n" "$PWD" "$#" "$1" > "%s"\n' "$work/started" > "$fake/build-release/bin/sorbix32"
chmod +x "$work/stubs/cmake" "$fake/build-release/bin/sorbix32"
: > "$work/hole/ボHOLE.MOX"
: > "$work/hole/sub/ボHOLE.MOX"
: > "$work/hole/A.MOX"
ln -s "$fake/scripts/run" "$work/bin/run"
ln -s ../repo/scripts/run "$work/bin/relative-run"
# A folder copied from Windows into a UTF-8 folder: 表ソ (0x95 0x5C 0x83 0x5C) holding 地.MOX.
cp932=$work/ダウンロード/$'\x95\x5c\x83\x5c'
mkdir -p "$cp932"
: > "$cp932/"$'\x92\x6e.MOX'

failed=0
check() {  # folder to start from, argument, expected "cwd|argument count|argument" or "refused", script, display
  local from=$1 argument=$2 expected=$3 script=${4:-$fake/scripts/run} display=${5-:0} got
  rm -f "$work/started"
  if (cd "$from" && DISPLAY=$display PATH="$work/stubs:$PATH" bash "$script" "$argument") >/dev/null 2>&1; then
    got=$(cat "$work/started")
  else
    got=refused
  fi
  if [[ $got != "$expected" ]]; then
    echo "scripts/run $argument from $from: expected '$expected', got '$got'"
    failed=1
  fi
}

# Names in another letter case, relative or whole, in UTF-8 or code page 932 folders, patterns
# and names of no file: each reaches the viewer as typed, which decides.
for argument in ボhole.mox sub/ボHOLE.mox ./SUB/../ボHOLE.MOX "$work/HOLE/ボhole.mox" '*.MOX' '[A].MOX' NONE.MOX \
  "../ダウンロード/"$'\x95\x5c\x83\x5c/\x92\x6e.mox' 'with blank.MOX'; do
  check "$work/hole" "$argument" "$work/hole|1|$argument"
done

# Run through a link to the script, absolute or relative.
check "$work/hole" ボhole.mox "$work/hole|1|ボhole.mox" "$work/bin/run"
check "$work/hole" ボhole.mox "$work/hole|1|ボhole.mox" "$work/bin/relative-run"

# Without a display the viewer is not started.
check "$work/hole" ボhole.mox refused "$fake/scripts/run" ''
exit $failed
