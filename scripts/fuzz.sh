#!/bin/bash
# Builds the fuzz targets of tests/fuzz (Clang: libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs each for the given number of seconds, side by side
# (FUZZ_JOBS at a time, default one per processor), on its seed corpus. What a run adds
# to the corpus is kept in the build folder, never in the repository.
#   scripts/fuzz.sh [seconds] [target...]     e.g. scripts/fuzz.sh 600 soap_reader
# A target that finds a failing input stops; its log and the input are named at the end
# and the script fails.
set -e
cd "$(dirname "$0")/.."
./scripts/packages.sh
SECONDS_EACH="${1:-60}"
[ $# -gt 0 ] && shift
BUILD="${FUZZ_BUILD_DIR:-build-fuzz}"
JOBS="${FUZZ_JOBS:-$(nproc)}"
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF -DCORVANA_FUZZ=ON \
  -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$BUILD" -j "$JOBS" --target corvana_fuzzers

TARGETS="$*"
[ -n "$TARGETS" ] || TARGETS="$(ls tests/fuzz/corpus)"
WORK="$BUILD/fuzz-runs"
mkdir -p "$WORK"

run() {
  t="$1"
  mkdir -p "$WORK/$t/corpus"
  set +e
  QT_QPA_PLATFORM=offscreen "$BUILD/tests/fuzz/fuzz_$t" -max_total_time="$SECONDS_EACH" -timeout=10 \
    -rss_limit_mb=2048 -max_len=16384 -print_final_stats=1 -artifact_prefix="$WORK/$t/" \
    "$WORK/$t/corpus" "tests/fuzz/corpus/$t" >"$WORK/$t/log" 2>&1
  echo $? >"$WORK/$t/status"
  set -e
}

running=0
for t in $TARGETS; do
  [ -x "$BUILD/tests/fuzz/fuzz_$t" ] || { echo "no fuzz target $t" >&2; exit 2; }
  rm -f "$WORK/$t/status" "$WORK/$t/crash-"* "$WORK/$t/timeout-"* "$WORK/$t/oom-"* "$WORK/$t/leak-"*
  run "$t" &
  running=$((running + 1))
  if [ "$running" -ge "$JOBS" ]; then
    wait -n
    running=$((running - 1))
  fi
done
wait

failed=0
printf '%-20s %8s %10s %6s  %s\n' target seconds runs corpus result
for t in $TARGETS; do
  status="$(cat "$WORK/$t/status" 2>/dev/null || echo 1)"
  runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$WORK/$t/log" | tail -1)"
  seconds="$(sed -n 's/^Done [0-9]* runs in \([0-9]*\) second.*/\1/p' "$WORK/$t/log" | tail -1)"
  corpus="$(ls "$WORK/$t/corpus" | wc -l)"
  if [ "$status" = 0 ]; then
    result="nothing found"
  else
    failed=1
    result="FAILED: $WORK/$t/log $(ls "$WORK/$t/"crash-* "$WORK/$t/"timeout-* "$WORK/$t/"oom-* "$WORK/$t/"leak-* 2>/dev/null | tr '\n' ' ')"
  fi
  printf '%-20s %8s %10s %6s  %s\n' "$t" "${seconds:-?}" "${runs:-?}" "$corpus" "$result"
done
if [ "$failed" = 1 ]; then
  for t in $TARGETS; do
    [ "$(cat "$WORK/$t/status" 2>/dev/null || echo 1)" = 0 ] && continue
    echo "==== $t"
    grep -v '^#\|^INFO\|^\s*NEW\|^\s*REDUCE\|^\s*pulse\|^\s*RELOAD' "$WORK/$t/log" | tail -40
  done
  exit 1
fi
