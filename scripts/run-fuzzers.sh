#!/usr/bin/env bash
# Builds the libFuzzer targets (the fuzz preset) and runs each of them for a bounded time on a
# scratch copy of its seed corpus, all of them at once; the committed corpus is never grown.
# Fails when any target reports a finding; the failing inputs are kept in build/fuzz/findings.
#
# Usage: scripts/run-fuzzers.sh [seconds per target, default 60]
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-60}"
targets=(fuzz_screen_file fuzz_numbers fuzz_calculation fuzz_key_decoder fuzz_command_line fuzz_dialogue
         fuzz_plant_file)

scripts/install-deps.sh --fuzz
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j4

# The longest input worth trying: a screen file of 24 long lines; 16 number patterns and their
# text; 20 field values and the optimizer byte; a few escape sequences; a command line of many
# options; a session of several hundred keys; a plant file of a few heaters.
max_len_of() {
  case "$1" in
    fuzz_screen_file) echo 4096 ;;
    fuzz_numbers) echo 256 ;;
    fuzz_calculation) echo 84 ;;
    fuzz_key_decoder) echo 128 ;;
    fuzz_command_line) echo 256 ;;
    fuzz_dialogue) echo 512 ;;
    fuzz_plant_file) echo 2048 ;;
  esac
}

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
findings="build/fuzz/findings"
rm -rf "$findings"

pids=()
for target in "${targets[@]}"; do
  mkdir -p "$scratch/$target/corpus" "$scratch/$target/artifacts"
  cp fuzz/corpus/"$target"/* "$scratch/$target/corpus/"
  build/fuzz/fuzz/"$target" "$scratch/$target/corpus" \
    -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len="$(max_len_of "$target")" \
    -print_final_stats=1 -artifact_prefix="$scratch/$target/artifacts/" \
    >"$scratch/$target/log" 2>&1 &
  pids+=($!)
done

status=0
for i in "${!targets[@]}"; do
  target="${targets[$i]}"
  if ! wait "${pids[$i]}"; then
    status=1
    echo "=== $target: FINDING" >&2
    tail -n 80 "$scratch/$target/log" >&2
    mkdir -p "$findings/$target"
    cp "$scratch/$target/artifacts/"* "$findings/$target/" 2>/dev/null || true
    cp "$scratch/$target/log" "$findings/$target/log"
    echo "inputs kept in $findings/$target" >&2
  fi
done

echo "Executions per fuzz target ($seconds s each):"
for target in "${targets[@]}"; do
  runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$scratch/$target/log" | tail -n 1)"
  printf '  %-18s %s\n' "$target" "${runs:-none (see the log above)}"
done
if [[ $status -ne 0 ]]; then
  echo "fuzzing found faults" >&2
fi
exit "$status"
