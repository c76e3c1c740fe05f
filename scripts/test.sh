#!/usr/bin/env bash
# Builds everything and runs every test.
#   scripts/test.sh          the dev preset (warnings are errors)
#   scripts/test.sh --asan   then the same tests again under AddressSanitizer + UBSan
#   scripts/test.sh --tsan   then the threaded modules' tests (archives, content, audio, video)
#                            under ThreadSanitizer; only their test programs are built for it
# The flags combine (.ci/run passes both). Installs the Debian packages it needs first
# (scripts/install-deps.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
presets=(dev)
for arg in "$@"; do
  case "$arg" in
    --asan) presets+=(asan) ;;
    --tsan) presets+=(tsan) ;;
    *) echo "usage: scripts/test.sh [--asan] [--tsan]" >&2; exit 2 ;;
  esac
done
scripts/install-deps.sh
jobs=$(nproc)
export SDL_AUDIODRIVER=dummy
for preset in "${presets[@]}"; do
  echo "== $preset: configure and build"
  cmake --preset "$preset" >/dev/null
  # The tsan build preset names its targets: the test programs of the threaded modules.
  cmake --build --preset "$preset" -j "$jobs"
  echo "== $preset: tests"
  # The tsan test preset runs only those modules' tests (their labels).
  ctest --preset "$preset" -j "$jobs"
done
