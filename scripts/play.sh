#!/usr/bin/env bash
# Builds everything (installing the Debian packages it needs), builds the demo content pack and
# starts the game in a window. On a machine without a display it says so and plays a stage
# headless with --autoplay instead, printing what it did.
#   scripts/play.sh [game flags...]     e.g. scripts/play.sh --screen 1600x900
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
preset=release
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$(nproc)" --target tuffle content_demo
bin="build/$preset/bin/tuffle"
data="build/$preset/data/demo"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ "${SDL_VIDEODRIVER:-}" != "offscreen" ]; then
  echo "play: no display here (DISPLAY and WAYLAND_DISPLAY are unset): playing one stage headless instead"
  exec "$bin" --data "$data" --headless --autoplay 1 "$@"
fi
exec "$bin" --data "$data" "$@"
