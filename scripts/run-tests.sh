#!/usr/bin/env bash
# Builds the project and runs every test: once in a plain build, once
# cross-built for Windows and run under Wine (with the Windows images
# compared to the Linux ones), once under AddressSanitizer and
# UndefinedBehaviorSanitizer, then a short smoke run of each libFuzzer
# target. A Release build (-O3, as users and packagers build) is tested
# too, since the optimiser finds warnings the others do not. Every build
# here treats warnings as errors.
#   FUZZ_SECONDS (default 10) sets the smoke time of each fuzz target.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
"$root/scripts/packages.sh" test

echo "== plain build"
cmake -S "$root" -B "$root/build" -G Ninja -DZEMRA_TESTS=ON -DZEMRA_WERROR=ON >/dev/null
cmake --build "$root/build" -j "$jobs"
ctest --test-dir "$root/build" --output-on-failure -j "$jobs" | tee "$root/build/ctest.log"

echo "== Windows: zemra.exe and its tests, cross-built and run under Wine"
"$root/scripts/test-windows.sh" "$root/build"

echo "== AddressSanitizer + UndefinedBehaviorSanitizer build"
cmake -S "$root" -B "$root/build-asan" -G Ninja -DZEMRA_TESTS=ON -DZEMRA_SANITIZE=ON -DZEMRA_WERROR=ON >/dev/null
cmake --build "$root/build-asan" -j "$jobs"
ctest --test-dir "$root/build-asan" --output-on-failure -j "$jobs" | tee "$root/build-asan/ctest.log"

echo "== Release build"
cmake -S "$root" -B "$root/build-release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZEMRA_TESTS=ON -DZEMRA_WERROR=ON \
  >/dev/null
cmake --build "$root/build-release" -j "$jobs"
ctest --test-dir "$root/build-release" --output-on-failure -j "$jobs" | tee "$root/build-release/ctest.log"

echo "== fuzz smoke"
"$root/scripts/fuzz.sh" "${FUZZ_SECONDS:-10}"

# One closing line for the four test runs together.
total=0
for log in "$root/build/ctest.log" "$root/build-windows/ctest.log" "$root/build-asan/ctest.log" \
  "$root/build-release/ctest.log"; do
  count=$(sed -n 's/.*tests passed, 0 tests failed out of \([0-9]*\).*/\1/p' "$log")
  total=$((total + ${count:-0}))
done
echo "tests: $total passed, 0 failed"
