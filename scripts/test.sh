#!/usr/bin/env bash
# Builds everything and runs every test.
#   scripts/test.sh          the dev preset (warnings are errors)
#   scripts/test.sh --asan   then the same tests again under AddressSanitizer + UBSan
# Installs the Debian packages it needs first (scripts/install-deps.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
presets=(dev)
for arg in "$@"; do
  case "$arg" in
    --asan) presets+=(asan) ;;
    *) echo "usage: scripts/test.sh [--asan]" >&2; exit 2 ;;
  esac
done
scripts/install-deps.sh
jobs=$(nproc)
export SDL_AUDIODRIVER=dummy
for preset in "${presets[@]}"; do
  echo "== $preset: configure and build"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  echo "== $preset: tests"
  ctest --preset "$preset" -j "$jobs"
done
