#!/usr/bin/env bash
# Builds the release preset and its demo pack, runs the benchmarks that have a floor, and prints
# one table: what was measured, the figure, its floor measured in the same run, their ratio and
# the goal. Each timed figure is the median of 5 runs.
#   scripts/bench.sh           every row (about five minutes on 6 cores)
#   scripts/bench.sh --quick   without the content generator's scaling (two demo generations)
set -euo pipefail
cd "$(dirname "$0")/.."
quick=0
for arg in "$@"; do
  case "$arg" in
    --quick) quick=1 ;;
    *) echo "usage: scripts/bench.sh [--quick]" >&2; exit 2 ;;
  esac
done
scripts/install-deps.sh >/dev/null
export SDL_AUDIODRIVER=dummy
build=build/release
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" >/dev/null
cmake --build --preset release -j "$(nproc)" --target content_demo >/dev/null
bin=$build/bin
demo=$build/data/demo
tiny=$build/data/tiny
[ -d "$tiny" ] || cmake --build --preset release --target content_tiny >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

rows=()
# row WHAT FIGURE FLOOR UNIT GOAL: the ratio is FIGURE / FLOOR; the goal is the largest ratio
# that meets it.
row() {
  local ratio met
  ratio=$(awk -v a="$2" -v b="$3" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }')
  met=$(awk -v r="$ratio" -v g="$5" 'BEGIN { print (r <= g ? "yes" : "no") }')
  rows+=("$(printf '%-44s %10.1f %10.1f %-4s %6s  ≤ %-5s %s' "$1" "$2" "$3" "$4" "$ratio" "$5" "$met")")
}
# median PROGRAM FILTER NAME ARGS...: the median real time (ms) of benchmark NAME over 5 runs.
declare -A medians
run_bench() {
  local program=$1 filter=$2
  shift 2
  "$bin/$program" "$@" --benchmark_filter="$filter" --benchmark_repetitions=5 \
    --benchmark_report_aggregates_only=true --benchmark_format=json --benchmark_time_unit=ms \
    >"$work/$program.json" 2>"$work/$program.err" || { cat "$work/$program.err" >&2; return 1; }
  while IFS=$'\t' read -r name value; do medians[$name]=$value; done < <(
    jq -r '.benchmarks[] | select(.aggregate_name == "median") | [.run_name, (.real_time | tostring)] | @tsv' \
      "$work/$program.json")
}
median() { echo "${medians[$1]:-0}"; }

echo "bench: the start (demo pack)" >&2
run_bench bench_boot '.' "$demo"
row "start to the touch screen (demo)" "$(median BM_StartToTouchScreen/iterations:10/manual_time)" \
    "$(median BM_ReadAndDecodeTitle/iterations:10)" ms 1.5
row "--level 1 to a playable stage (demo)" "$(median BM_StartToStage/iterations:10/manual_time)" \
    "$(median BM_ReadAndDecodeStage/iterations:10)" ms 1.5
demo_boot=$(median BM_StartToTouchScreen/iterations:10/manual_time)
if [ -d "$build/data/full" ]; then
  echo "bench: the start (full-size pack)" >&2
  run_bench bench_boot '.' "$build/data/full"
  row "start to the touch screen (full)" "$(median BM_StartToTouchScreen/iterations:10/manual_time)" \
      "$(median BM_ReadAndDecodeTitle/iterations:10)" ms 1.5
  row "full-size start against the demo start" "$(median BM_StartToTouchScreen/iterations:10/manual_time)" \
      "$demo_boot" ms 1.2
fi

echo "bench: the stage set-up (tiny pack)" >&2
run_bench bench_stage 'BM_StageSetUp|BM_ReadAndDecodePictures' "$tiny"
row "stage set-up (tiny)" "$(median BM_StageSetUp/iterations:20/manual_time)" \
    "$(median BM_ReadAndDecodePictures/iterations:20)" ms 1.2

echo "bench: the stage's memory (demo pack)" >&2
printf 'wait-log 30 Stage 1: playable\nframes 60\nquit\n' >"$work/stage.script"
memory=$("$bin/tuffle" --headless --seed 1 --level 1 --data "$demo" --user "$work/user" \
  --script "$work/stage.script" 2>&1 | grep -o 'Memory: peak resident [0-9.]* MiB; textures held at most [0-9.]* MiB' || true)
rss=$(echo "$memory" | awk '{print $4}')
textures=$(echo "$memory" | awk '{print $10}')
# The goal is 1.5 × the textures + 40 MiB: the row's floor is that sum, its goal ratio 1.
row "peak RSS in a stage vs 1.5×textures+40 MiB" "${rss:-0}" \
    "$(awk -v t="${textures:-0}" 'BEGIN { print 1.5 * t + 40 }')" MiB 1.0

echo "bench: tuffle-pack build (demo pack, 6 jobs)" >&2
run_bench bench_pack '.' "$build/gen/demo"
row "tuffle-pack build, 6 jobs (demo)" "$(median BM_PackBuild/iterations:3/real_time)" \
    "$(median BM_PackFloor/iterations:3/real_time)" ms 1.5

if [ "$quick" -eq 0 ]; then
  echo "bench: tuffle-contentgen with 2 and with 6 jobs (demo pack)" >&2
  gen_time() {
    local start end
    start=$(date +%s.%N)
    "$bin/tuffle-contentgen" --out "$work/gen$1" --tables content/tables \
      --stage-screen content/Resource/ingame/03_Ingame.prefab --seed 1 --jobs "$1" >/dev/null 2>&1
    end=$(date +%s.%N)
    rm -rf "$work/gen$1"
    awk -v s="$start" -v e="$end" 'BEGIN { printf "%.0f", (e - s) * 1000 }'
  }
  two=$(gen_time 2)
  six=$(gen_time 6)
  # Scaling is the 2-job time over the 6-job time; the goal is at least 2.7, so the row shows
  # its inverse against 1/2.7.
  row "contentgen 6 jobs over 2 jobs (goal 2.7× faster)" "$six" "$two" ms 0.37
fi

printf '%-44s %10s %10s %-4s %6s  %-7s %s\n' what figure floor unit ratio goal met
for r in "${rows[@]}"; do echo "$r"; done
