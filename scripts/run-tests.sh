#!/usr/bin/env bash
# Builds the project and runs every test: once in a plain build, once
# cross-built for Windows and run under Wine (with the Windows images
# compared to the Linux ones and to the recorded ones), once under
# AddressSanitizer and UndefinedBehaviorSanitizer, then a short smoke run
# of each libFuzzer target. A Release build (-O3, as users and packagers
# build) is tested too, since the optimiser finds warnings the others do
# not. Every build here treats warnings as errors. On a machine of two
# cores it takes about half an hour; the time and CPU time of each phase
# are printed at the end.
#
# Each test runs where it can find something new (see the labels in
# tests/CMakeLists.txt): every test in the plain build; every test but the
# frame count over all real pictures under the sanitizers, since the
# emulator counts the same frames in every build; in the Release build all
# but the tests that boot the emulator, whose programs it builds the same
# way in every build, and the desktop window is left out there, since its
# code meets the optimiser's warnings only where warnings are errors. The
# Debian package is built as a packager would and checked from its files
# (scripts/test-package.sh).
#   FUZZ_SECONDS (default 10) sets the smoke time of each fuzz target.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
"$root/scripts/packages.sh" test

# The wall and CPU time (user and system, of every process the phase ran)
# of each phase, printed together at the end.
phase_lines=() phase_start=$(date +%s) phase_cpu=0
phase_times=$(mktemp)
trap 'rm -f "$phase_times"' EXIT
end_phase() {
  local now cpu
  times >"$phase_times"  # in this shell: a subshell would count only its own children
  now=$(date +%s)
  cpu=$(awk 'NR == 2 { split($1, u, /[ms]/); split($2, s, /[ms]/); printf "%d", u[1] * 60 + u[2] + s[1] * 60 + s[2] }' \
    "$phase_times")
  phase_lines+=("$(printf '%-32s %5d s, CPU %5d s' "$1" $((now - phase_start)) $((cpu - phase_cpu)))")
  echo "-- ${phase_lines[-1]}"
  phase_start=$now phase_cpu=$cpu
}

# build_and_test NAME DIR CTEST_OPTIONS CMAKE_OPTIONS...
build_and_test() {
  local name=$1 dir=$2 ctest_options=$3
  shift 3
  cmake -S "$root" -B "$dir" -G Ninja -DZEMRA_TESTS=ON -DZEMRA_WERROR=ON "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
  end_phase "$name build"
  # shellcheck disable=SC2086  # the options are words
  ctest --test-dir "$dir" --output-on-failure -j "$jobs" $ctest_options | tee "$dir/ctest.log"
  end_phase "$name tests"
}

# Line tables are all that the sanitizers' reports and a crash's backtrace
# need; the full debug information of the default build type took a third
# of the compile time, and changes neither the code nor its warnings.
line_tables=-DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG"
# The sanitizer build optimises as for debugging: it checks what the code
# does, while the other builds meet the optimiser's warnings. At -O2 the
# instrumented code took twice as long to compile, and its tests ran no
# faster.
sanitizer_flags=-DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-Og -g1 -DNDEBUG"

echo "== plain build"
build_and_test plain "$root/build" "" -DZEMRA_GUI=ON "$line_tables"

echo "== Windows: zemra.exe and its tests, cross-built and run under Wine"
"$root/scripts/test-windows.sh" "$root/build"
end_phase "Windows build and tests"

echo "== AddressSanitizer + UndefinedBehaviorSanitizer build"
build_and_test sanitizer "$root/build-asan" "-LE frames" -DZEMRA_SANITIZE=ON -DZEMRA_GUI=ON "$sanitizer_flags"

echo "== Release build"
build_and_test Release "$root/build-release" "-LE emulator|frames" -DCMAKE_BUILD_TYPE=Release -DZEMRA_GUI=OFF

echo "== Debian package: built, installed into a scratch root, run, lintian"
"$root/scripts/test-package.sh" "$root/build-package"
end_phase "Debian package"

echo "== fuzz smoke"
"$root/scripts/fuzz.sh" "${FUZZ_SECONDS:-10}"
end_phase "fuzz build and smoke"

echo "== time of each phase (wall, and CPU of all its processes)"
printf '%s\n' "${phase_lines[@]}"
# One closing line for the four test runs together.
total=0
for log in "$root/build/ctest.log" "$root/build-windows/ctest.log" "$root/build-asan/ctest.log" \
  "$root/build-release/ctest.log"; do
  count=$(sed -n 's/.*tests passed, 0 tests failed out of \([0-9]*\).*/\1/p' "$log")
  total=$((total + ${count:-0}))
done
echo "tests: $total passed, 0 failed"
