#!/usr/bin/env bash
# Runs every example of the README and of the manual pages as it is
# written, so that an example that changes is tested as it now reads:
#   - in README.md, each line of a ```sh block;
#   - in doc/man/*.scd, each line "$ COMMAND" of a ``` block, with /usr/
#     read as a scratch root that holds what the package installs there.
# Each file's examples run in order, in a scratch folder of their own that
# looks like the project's root after scripts/run-demo.sh: build/ holds the
# tools' data, the demo games and build/demo.gba. The programs are the
# build's, found through PATH; printf writes an example's input. A line whose command is not one of the
# project's programs (the build's own commands, an emulator, the Windows
# tool) is named as not run, with the reason; a command this script knows
# nothing of fails the test, so that no new kind of example is skipped
# without a word.
#   tests/examples/run-examples.sh SOURCE_DIR BINARY_DIR
set -euo pipefail
source_dir=$(cd "$1" && pwd)
binary_dir=$(cd "$2" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export PATH="$binary_dir:$PATH" XDG_DATA_HOME="$scratch/xdg"
unset DISPLAY WAYLAND_DISPLAY
export QT_QPA_PLATFORM=offscreen

# What an example needs besides the programs, when the build has it.
preview="$binary_dir/zemra-preview.bin"
have_preview=1
if [ ! -f "$preview" ]; then
  # Without the ARM toolchain: a stand-in the image builder copies as it
  # copies any interpreter image; only the emulator needs the real one.
  have_preview=0
  preview="$scratch/stand-in.bin"
  head -c 4096 /dev/zero >"$preview"
fi

# A scratch folder laid out as the project's root after the demo.
make_work() {
  local work=$1
  mkdir -p "$work/build/demo"
  cp -r "$binary_dir/demo/demo2" "$binary_dir/demo/demo3" "$work/build/demo/"
  cp "$binary_dir/vocab.bin" "$work/build/vocab.bin"
  cp "$preview" "$work/build/zemra-preview.bin"
  zemra build --output "$work/build/demo.gba" --interpreter "$work/build/zemra-preview.bin" \
    --vocab "$work/build/vocab.bin" --game "$work/build/demo/demo2" --game "$work/build/demo/demo3" >/dev/null
}

# The scratch root the manual pages' /usr/ stands for.
usr="$scratch/root/usr"
mkdir -p "$usr/share/zemra" "$usr/share/doc/zemra/examples"
cp "$binary_dir/vocab.bin" "$preview" "$usr/share/zemra/"
[ -f "$usr/share/zemra/zemra-preview.bin" ] || mv "$usr/share/zemra/$(basename "$preview")" "$usr/share/zemra/zemra-preview.bin"
cp -r "$binary_dir/demo/demo2" "$binary_dir/demo/demo3" "$usr/share/doc/zemra/examples/"

# Why a line is not run, or nothing when it is to be run.
not_run_reason() {
  local command=${1%% *}
  case $command in
    zemra|printf) ;;  # the project's program, and the shell's, which writes an input of the next
    zemra-screens)
      if ! command -v zemra-screens >/dev/null; then echo "zemra-screens is not built (libmgba-dev is missing)"
      elif [ "$have_preview" = 0 ]; then echo "the console preview program is not built (no ARM toolchain)"
      fi ;;
    zemra-inject) command -v zemra-inject >/dev/null || echo "the window is not built" ;;
    scripts/*|cmake|cpack|cd) echo "a step of building the project, which the test scripts and CI run" ;;
    build-zemra/zemra) echo "the program the build steps before it make" ;;
    mgba-qt) echo "an emulator's window" ;;
    zemra.exe) echo "the Windows program" ;;
    *) echo "UNKNOWN" ;;
  esac
}

failed=0
run_examples() {
  local file=$1 work=$2
  local name=${file#"$source_dir"/}
  while IFS= read -r example; do
    [ -n "$example" ] || continue
    local reason
    reason=$(not_run_reason "$example")
    if [ "$reason" = UNKNOWN ]; then
      echo "FAIL $name: no rule for running this example: $example"
      failed=1
      continue
    fi
    if [ -n "$reason" ]; then
      echo "not run ($reason): $example"
      continue
    fi
    if (cd "$work" && bash -euc "$example" >"$scratch/out" 2>"$scratch/err"); then
      echo "ok $name: $example"
    else
      echo "FAIL $name: $example"
      sed 's/^/    /' "$scratch/err"
      failed=1
    fi
  done
}

readme_work="$scratch/readme"
make_work "$readme_work"
run_examples "$source_dir/README.md" "$readme_work" \
  < <(awk '/^```/ { inside = ($0 == "```sh") && !inside; next } inside { print }' "$source_dir/README.md")

for page in "$source_dir"/doc/man/*.scd; do
  work="$scratch/$(basename "$page" .scd)"
  mkdir -p "$work"
  run_examples "$page" "$work" \
    < <(awk '/^```/ { inside = !inside; next } inside && /^\$ / { print substr($0, 3) }' "$page" | sed "s|/usr/|$usr/|g")
done
exit "$failed"
