#!/usr/bin/env bash
# The shell completion offers zemra's commands and each command's options,
# and folders where an option takes a folder. zsh is only checked for its
# syntax (its completion needs an interactive shell); a shell that is not
# installed is skipped.
#   tests/package/completion.sh SOURCE_DIR
set -euo pipefail
source_dir=$1
failures=0
expect() {  # expect WHAT GOT WANTED-WORD
  if ! grep -qx -- "$3" <<<"$2"; then
    echo "FAIL: $1: \"$3\" not offered; got: $(tr '\n' ' ' <<<"$2")" >&2
    failures=$((failures + 1))
  fi
}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/gamefolder"
cd "$work"

# bash: the function the completion file registers, called as bash would.
bash_complete() {
  bash -c 'source "$1"; shift; COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); _zemra; printf "%s\n" "${COMPREPLY[@]}"' \
    bash "$source_dir/data/completion/zemra.bash" "$@"
}
expect "bash, a command" "$(bash_complete zemra bu)" build
expect "bash, a build option" "$(bash_complete zemra build --ga)" --game
expect "bash, a folder after --game" "$(bash_complete zemra build --game game)" gamefolder
expect "bash, a profile" "$(bash_complete zemra build --game x --profile 4)" 4
expect "bash, a vocab command" "$(bash_complete zemra vocab co)" compile
expect "bash, a render option" "$(bash_complete zemra render x.gba --pri)" --priority
expect "bash, a game list option" "$(bash_complete zemra build --games)" --games-from
expect "bash, a JSON option" "$(bash_complete zemra inspect --js)" --json

if command -v fish >/dev/null; then
  fish_complete() { fish --no-config -c "source '$source_dir/data/completion/zemra.fish'; complete -C '$1'" | cut -f1; }
  expect "fish, a command" "$(fish_complete 'zemra insp')" inspect
  expect "fish, a build option" "$(fish_complete 'zemra build --inter')" --interpreter
  expect "fish, a folder after --game" "$(fish_complete 'zemra build --game game')" gamefolder/
  expect "fish, a render option" "$(fish_complete 'zemra render x.gba --al')" --all
  expect "fish, a JSON option" "$(fish_complete 'zemra detect --js')" --json
fi
if command -v zsh >/dev/null; then
  zsh -n "$source_dir/data/completion/_zemra" || failures=$((failures + 1))
fi
[ "$failures" -eq 0 ] && echo "completion: all offered"
exit $((failures > 0))
