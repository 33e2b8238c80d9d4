#!/usr/bin/env bash
# Builds the fuzz preset and runs each fuzz target for SECONDS (default 60), two at a time
# (FUZZ_JOBS to change). Each target grows its own corpus in build-fuzz/fuzz-run/<target>/,
# starting from the seeds in fuzz/corpus/<target>/, which it only reads; crashing inputs land in
# build-fuzz/fuzz-run/artifacts/, the logs in build-fuzz/fuzz-run/logs/. Ends with one line a
# target: executions, corpus size and crashes; the status is 1 when any target crashed.
#
# To keep a crash found: fix it, then copy the input into fuzz/corpus/<target>/ so the test
# command replays it. To keep a few inputs that add coverage:
#   build-fuzz/fuzz/<target> -merge=1 fuzz/corpus/<target> build-fuzz/fuzz-run/<target>
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
jobs=${FUZZ_JOBS:-2}
targets=(fuzz_statement_keys fuzz_number_file fuzz_program_data fuzz_assign_sys fuzz_config_answers)

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "${FUZZ_BUILD_JOBS:-$(nproc)}"
run=$PWD/build-fuzz/fuzz-run
mkdir -p "$run/artifacts" "$run/logs"

fuzz_one() {
  local target=$1
  mkdir -p "$run/$target"
  # Leaks are checked per input; a statement that takes a second is a hang.
  build-fuzz/fuzz/"$target" "$run/$target" "fuzz/corpus/$target" -dict="fuzz/$target.dict" \
    -max_total_time="$seconds" -timeout=10 -detect_leaks=1 -print_final_stats=1 \
    -artifact_prefix="$run/artifacts/$target-" >"$run/logs/$target.log" 2>&1
}

status=0
running=0
for target in "${targets[@]}"; do
  if [ "$running" -ge "$jobs" ]; then
    wait -n || status=1
    running=$((running - 1))
  fi
  fuzz_one "$target" &
  running=$((running + 1))
done
for ((; running > 0; running--)); do wait -n || status=1; done

for target in "${targets[@]}"; do
  log=$run/logs/$target.log
  executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  crashes=$(find "$run/artifacts" -name "$target-*" | wc -l)
  printf '%-22s %12s executions %7s corpus files %3s crashes\n' "$target" "${executions:-?}" \
    "$(find "$run/$target" -type f | wc -l)" "$crashes"
done
exit $status
