#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a while.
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
for source in "$root"/fuzz/fuzz_*.cpp; do
  name=$(basename "$source" .cpp)
  work="$build/corpus/$name"; crashes="$build/crashes/$name"
  mkdir -p "$work" "$crashes"
  seeds=()
  [ -d "$root/fuzz/corpus/$name" ] && seeds+=("$root/fuzz/corpus/$name")
  [ -d "$root/fuzz/regressions/$name" ] && seeds+=("$root/fuzz/regressions/$name")
  echo "== $name (${seconds}s)"
  "$build/fuzz/$name" -max_total_time="$seconds" -max_len=70000 -timeout=10 \
    -artifact_prefix="$crashes/" "$work" "${seeds[@]}" 2>&1 | tail -n 3
done
