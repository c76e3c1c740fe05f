#!/bin/sh
# Writes the title and lobby screenshots of one language into OUT (default: the current folder):
#   tests/scenarios/title_shots/make.sh LANG OUT [DATA]      LANG: 0 English, 1 Korean, 2 Japanese
# Runs the game headless on offscreen GL over a fresh user folder.
set -e
here=$(cd "$(dirname "$0")" && pwd)
lang=$1
out=${2:-.}
data=${3:-$here/../../../build/dev/data/demo}
game=${TUFFLE:-$here/../../../build/dev/bin/tuffle}
user=$(mktemp -d)
mkdir -p "$out"
sed "s/@LANG@/$lang/g" "$here/shots.script" >"$user/shots.script"
cd "$out"
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$game" --headless --quiet --data "$data" --user "$user" \
  --seed 4 --script "$user/shots.script"
rm -rf "$user"
