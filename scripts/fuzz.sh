#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a while, as
# many at once as there are cores.
#   scripts/fuzz.sh [SECONDS]   default 60 seconds a target
# New crashes land in build-fuzz/crashes/<target>/; once fixed, keep the
# input in fuzz/regressions/<target>/ so that every test run replays it.
set -euo pipefail
seconds=${1:-60}
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-fuzz"
CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DZEMRA_FUZZ=ON -DZEMRA_GUI=OFF -DZEMRA_TESTS=OFF -DZEMRA_WERROR=ON \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  "-DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all" >/dev/null
cmake --build "$build" --target $(cd "$root/fuzz" && ls fuzz_*.cpp | sed 's/\.cpp$//') >/dev/null
# One target a core at a time: each fuzzes on one thread for the time set.
jobs=$(nproc)
run_target() {
  local name=$1 work="$build/corpus/$1" crashes="$build/crashes/$1" seeds=()
  mkdir -p "$work" "$crashes"
  [ -d "$root/fuzz/corpus/$name" ] && seeds+=("$root/fuzz/corpus/$name")
  [ -d "$root/fuzz/regressions/$name" ] && seeds+=("$root/fuzz/regressions/$name")
  "$build/fuzz/$name" -max_total_time="$seconds" -max_len=70000 -timeout=10 \
    -artifact_prefix="$crashes/" "$work" "${seeds[@]}" >"$build/logs/$name.log" 2>&1
}
mkdir -p "$build/logs"
names=() pids=()
for source in "$root"/fuzz/fuzz_*.cpp; do
  while [ "$(jobs -pr | wc -l)" -ge "$jobs" ]; do wait -n || true; done
  names+=("$(basename "$source" .cpp)")
  run_target "${names[-1]}" &
  pids+=($!)
done
failed=0
for i in "${!names[@]}"; do
  status=0
  wait "${pids[$i]}" || status=$?
  echo "== ${names[$i]} (${seconds}s)$([ "$status" -eq 0 ] || echo ": FAILED, exit status $status")"
  tail -n 3 "$build/logs/${names[$i]}.log"
  [ "$status" -eq 0 ] || failed=1
done
exit "$failed"
