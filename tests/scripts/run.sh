#!/usr/bin/env bash
# scripts/run hands the viewer the image the caller named, found as the viewer finds it: a
# relative path from the caller's folder, folders and file in any letter case (the second byte of
# a code page 932 character keeps its case), nothing in the name taken as a pattern; the viewer
# starts in the image's folder. The script finds its repository also when run through a link.
# The build and the viewer are stand-ins that record what they were given.
set -euo pipefail
repo=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fake=$work/repo
mkdir -p "$fake/scripts" "$fake/build-release/bin" "$work/stubs" "$work/hole/sub" "$work/bin" "$work/twins"
cp "$repo/scripts/run" "$fake/scripts/run"
: > "$fake/scripts/setup"
printf '#!/bin/sh\nexit 0\n' > "$work/stubs/cmake"
printf '#!/bin/sh\nprintf "%%s|%%s\\n" "$PWD" "$1" > "%s"\n' "$work/started" > "$fake/build-release/bin/sorbix32"
chmod +x "$work/stubs/cmake" "$fake/build-release/bin/sorbix32"
: > "$work/hole/HOLE1.MOX"
: > "$work/hole/A.MOX"
: > "$work/hole/[B]*.MOX"
: > "$work/twins/HOLE2.MOX"
: > "$work/twins/hole2.mox"
ln -s "$fake/scripts/run" "$work/bin/run"
ln -s ../repo/scripts/run "$work/bin/relative-run"
# A folder copied from Windows into a UTF-8 folder: 表ソ (0x95 0x5C 0x83 0x5C) holding 地.MOX
# (0x92 0x6E: its second byte is an 'n'; 誰 is 0x92 0x4E).
downloads=$work/ダウンロード
cp932=$downloads/$'\x95\x5c\x83\x5c'
mkdir -p "$cp932"
: > "$cp932/"$'\x92\x6e.MOX'

failed=0
caller_locale=C.UTF-8
check() {  # folder to start from, argument, expected "cwd|image" or "refused", script to run
  local from=$1 argument=$2 expected=$3 script=${4:-$fake/scripts/run} got
  rm -f "$work/started"
  if (cd "$from" && DISPLAY=:0 LC_ALL=$caller_locale PATH="$work/stubs:$PATH" bash "$script" "$argument") >/dev/null 2>&1; then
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
check "$work/hole" hole1.mox "$hole|$hole/HOLE1.MOX"
check "$work/hole/sub" ../HOLE1.MOX "$hole|$hole/HOLE1.MOX"
check "$work" "$work/hole/HOLE1.MOX" "$hole|$hole/HOLE1.MOX"
check "$work/hole" NONE.MOX refused

# Folders in another letter case.
check "$work" HOLE/hole1.mox "$hole|$hole/HOLE1.MOX"
check "$work/hole/sub" "$work/HOLE/SUB/../Hole1.Mox" "$hole|$hole/HOLE1.MOX"

# Of two names that differ in letter case only, the first in byte order, also where the caller's
# locale sorts lower case first.
twins=$(cd "$work/twins" && pwd -P)
if locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  caller_locale=de_DE.UTF-8
fi
check "$work/twins" Hole2.mox "$twins|$twins/HOLE2.MOX"
caller_locale=C.UTF-8

# Names are literal: a pattern that matches a file is no file's name.
check "$work/hole" '*.MOX' refused
check "$work/hole" '[AB].MOX' refused
check "$work/hole" '?.MOX' refused
check "$work/hole" '[b]*.mox' "$hole|$hole/[B]*.MOX"

# Code page 932 names under a UTF-8 folder.
found=$(cd "$cp932" && pwd -P)
check "$work" "ダウンロード/"$'\x95\x5c\x83\x5c/\x92\x6e.mox' "$found|$found/"$'\x92\x6e.MOX'
check "$work" "ダウンロード/"$'\x95\x5c\x83\x5c/\x92\x4e.MOX' refused

# Run through a link to the script, absolute or relative.
check "$work/hole" HOLE1.MOX "$hole|$hole/HOLE1.MOX" "$work/bin/run"
check "$work/hole" HOLE1.MOX "$hole|$hole/HOLE1.MOX" "$work/bin/relative-run"
exit $failed
