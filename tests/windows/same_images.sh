#!/usr/bin/env bash
# Builds real games with zemra.exe under Wine and with the Linux zemra, and
# checks that the two images are the same byte for byte: single games of
# both AGI versions, all of them in one image, copies in a folder with a
# non-ASCII name and upper-case file names, an output and games on other
# drive letters and at a drive root, the default zemra.bin and vocab.bin
# found beside zemra.exe, an output replaced by a second build, an output
# that another program holds open, names longer than 260 characters or in
# the \\?\ form, devices, and a game file refused as render's output.
# Then every real game alone must give the image recorded in
# tests/realgames/imagehashes.tsv, as on Linux.
#   tests/windows/same_images.sh LINUX_BUILD WINDOWS_BUILD GAMES_DIR
# Needs WINEPREFIX of the Windows build, its server started
# (scripts/wine-env.sh). Exit status 1 when a check fails.
set -euo pipefail
: "${WINEPREFIX:?is not set: give the Wine prefix of the Windows build (see scripts/wine-env.sh)}"
linux_build=$(cd "$1" && pwd)
win_build=$(cd "$2" && pwd)
games=$(cd "$3" && pwd)
zemra="$linux_build/zemra"
zemra_exe="$win_build/zemra.exe"
vocab="$linux_build/vocab.bin"
# Wine turns its arguments into UTF-16 through the locale.
export LC_ALL=C.UTF-8

work="$win_build/same-images"
rm -rf "$work"
mkdir -p "$work/lin" "$work/win" "$work/elsewhere"
# The interpreter image both tools copy first: the preview program when the
# build has it, else a stand-in; it keeps the default name zemra.bin.
interpreter="$work/zemra.bin"
if [ -f "$linux_build/zemra-preview.bin" ]; then
  cp "$linux_build/zemra-preview.bin" "$interpreter"
else
  head -c 1000 /dev/zero | tr '\0' '\252' >"$interpreter"
fi
failures=0
checks=0

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# The Windows name of a Linux path on drive Z:, which Wine maps to the root.
win() { local path="${1//\//\\}"; printf 'Z:%s' "$path"; }

# Every argument that is a Linux path becomes a Windows one.
windows_arguments() {
  local argument
  for argument in "$@"; do
    if [[ $argument == /* ]]; then win "$argument"; else printf '%s' "$argument"; fi
    printf '\0'
  done
}

# Maps drive LETTER of the prefix to a Linux folder.
map_drive() { ln -sfn "$2" "$WINEPREFIX/dosdevices/$1:"; }

# The lines that name games and the end of the build, without line ends.
progress_lines() { tr -d '\r' <"$1" | grep -E '^(Adding Game: |ROM Build finished)' || true; }

# same LABEL WINDOWS_OUTPUT GAME_ARGUMENTS...: one build on each side; the
# Windows output is given as a Windows path, the game arguments as Linux paths.
same() {
  local label=$1 win_output=$2
  shift 2
  checks=$((checks + 1))
  local -a win_games
  mapfile -d '' win_games < <(windows_arguments "$@")
  if ! "$zemra" build --output "$work/lin/$label.gba" --interpreter "$interpreter" --vocab "$vocab" "$@" \
    >"$work/lin/$label.log" 2>&1; then
    fail "$label: the Linux build failed: $(cat "$work/lin/$label.log")"
    return
  fi
  if ! wine "$zemra_exe" build --output "$win_output" --interpreter "$(win "$interpreter")" --vocab "$(win "$vocab")" \
    "${win_games[@]}" >"$work/win/$label.log" 2>&1; then
    fail "$label: the Windows build failed: $(tr -d '\r' <"$work/win/$label.log")"
    return
  fi
  compare "$label" "$work/lin/$label.gba" "$(linux_path_of "$win_output")"
}

# The Linux file behind a Windows path on Z: or a mapped drive.
linux_path_of() {
  local path="${1//\\//}" drive
  drive=$(printf '%s' "${path:0:1}" | tr 'A-Z' 'a-z')
  printf '%s%s' "$(readlink -f "$WINEPREFIX/dosdevices/$drive:")" "${path:2}"
}

compare() {
  local label=$1 lin=$2 win=$3
  if ! cmp -s "$lin" "$win"; then
    fail "$label: the images differ ($(stat -c %s "$lin") and $(stat -c %s "$win" 2>/dev/null || echo no) bytes)"
    return
  fi
  if [ "$(progress_lines "$work/lin/$label.log")" != "$(progress_lines "$work/win/$label.log")" ]; then
    fail "$label: the messages differ"
    diff <(progress_lines "$work/lin/$label.log") <(progress_lines "$work/win/$label.log") || true
    return
  fi
  echo "same: $label ($(stat -c %s "$lin") bytes)"
}

# A copy of a game folder with every file name in upper case.
upper_case_copy() {
  mkdir -p "$2"
  local file
  for file in "$1"/*; do cp "$file" "$2/$(basename "$file" | tr 'a-z' 'A-Z')"; done
}

checks=$((checks + 1))
if cmp -s "$linux_build/vocab.bin" "$win_build/vocab.bin"; then
  echo "same: vocab.bin compiled by zemra.exe"
else
  fail "vocab.bin compiled by zemra.exe differs from the Linux one"
fi

# zemra render writes its PNG files with an encoder of its own on Windows
# (there is no libpng for it): the same pictures, as PNG files, into a
# folder with a non-ASCII name. What they hold is compared with libpng's in
# the Linux tests of that encoder.
checks=$((checks + 1))
pictures_win="$work/win/Bilder ÄÖ"
"$zemra" render "$linux_build/demo/demo3" --all -o "$work/lin/pictures" >/dev/null 2>&1 || true
wine "$zemra_exe" render "$(win "$linux_build/demo/demo3")" --all -o "$(win "$pictures_win")" >"$work/win/render.log" 2>&1 || true
lin_list=$(cd "$work/lin/pictures" 2>/dev/null && ls)
win_list=$(cd "$pictures_win" 2>/dev/null && ls)
png_ok=yes
for file in $win_list; do
  [ "$(head -c 8 "$pictures_win/$file" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || png_ok=no
done
if [ -n "$lin_list" ] && [ "$lin_list" = "$win_list" ] && [ "$png_ok" = yes ]; then
  echo "same: render of demo3 ($(echo "$win_list" | wc -l) pictures)"
else
  fail "render: zemra.exe wrote [$win_list], the Linux tool [$lin_list]: $(tr -d '\r' <"$work/win/render.log")"
fi

# The text form that zemra.exe lists has Windows line ends (its standard
# output is in text mode) and compiles back to the same file.
checks=$((checks + 1))
wine "$zemra_exe" vocab list "$(win "$vocab")" >"$work/win/vocab.txt"
wine "$zemra_exe" vocab compile "$(win "$work/win/vocab.txt")" -o "$(win "$work/win/vocab.bin")" >/dev/null
if [ "$(tr -d '\r' <"$work/win/vocab.txt")" = "$("$zemra" vocab list "$vocab")" ] && cmp -s "$vocab" "$work/win/vocab.bin"
then
  echo "same: vocab list and compile"
else
  fail "vocab list and compile of zemra.exe differ from the Linux tool's"
fi

# Each game alone, named and profiled by the defaults (folder name, agidata.ovl,
# the <ID>dir file); sq0 given with forward slashes, which Windows takes too.
single=(sq0 kq4dem demo1 xmas vtgadv)
present=()
for game in "${single[@]}"; do
  [ -d "$games/$game" ] && present+=("$game")
done
if [ ${#present[@]} -eq 0 ]; then
  echo "no real games in $games: nothing to compare"
  exit 0
fi
for game in "${present[@]}"; do
  same "$game" "$(win "$work/win/$game.gba")" --game "$games/$game"
done
if [ -d "$games/sq0" ]; then
  checks=$((checks + 1))
  "$zemra" build --output "$work/lin/slashes.gba" --interpreter "$interpreter" --vocab "$vocab" --game "$games/sq0" \
    >"$work/lin/slashes.log" 2>&1
  if wine "$zemra_exe" build --output "Z:$work/win/slashes.gba" --interpreter "Z:$interpreter" --vocab "Z:$vocab" \
    --game "Z:$games/sq0/" >"$work/win/slashes.log" 2>&1; then
    compare slashes "$work/lin/slashes.gba" "$work/win/slashes.gba"
  else
    fail "slashes: the Windows build failed: $(tr -d '\r' <"$work/win/slashes.log")"
  fi
fi

all=()
for game in "${present[@]}"; do all+=(--game "$games/$game"); done
same all "$(win "$work/win/all.gba")" "${all[@]}"

# Non-ASCII folder names (one with letters that no ANSI code page of the
# west holds) and upper-case file names.
home="$work/Jõulumaa ÄÖ"
# A version 2 and a version 3 game; others of the set where those are absent.
v2="$games/xmas" v3="$games/kq4dem"
[ -d "$v2" ] || v2="$games/${present[0]}"
[ -d "$v3" ] || v3="$games/${present[-1]}"
upper_case_copy "$v2" "$home/Jõulukaart"
upper_case_copy "$v3" "$home/KQ4 Ёлка Ümber"
copies=()
for folder in "$home"/*; do copies+=(--game "$folder"); done
same non-ascii "$(win "$work/win/non-ascii.gba")" "${copies[@]}"
same non-ascii-name "$(win "$work/win/Jõulumaa.gba")" "${copies[0]}" "${copies[1]}" --name "Jõulumaa"

# inspect and detect read the same and print the same, names included
# (converted back to UTF-8); only the paths they echo differ.
for image in all non-ascii; do
  checks=$((checks + 1))
  if [ "$("$zemra" inspect "$work/lin/$image.gba" | tail -n +2)" = \
    "$(wine "$zemra_exe" inspect "$(win "$work/win/$image.gba")" | tr -d '\r' | tail -n +2)" ]; then
    echo "same: inspect of $image"
  else
    fail "inspect of $image prints differently"
  fi
done
checks=$((checks + 1))
detect_folders=("$home"/* "$games/${present[0]}")
if [ "$("$zemra" detect "${detect_folders[@]}" | sed 's/^.*: row /row /')" = \
  "$(mapfile -d '' folders < <(windows_arguments "${detect_folders[@]}")
     wine "$zemra_exe" detect "${folders[@]}" | tr -d '\r' | sed 's/^.*: row /row /')" ]; then
  echo "same: detect"
else
  fail "detect prints differently"
fi

# Other drive letters: the output and the games on Y:, a game folder that is
# the root of X:, and an output at the root of Y:.
map_drive y "$work"
map_drive x "$(ls -d "$home"/* | head -1)"
same other-drive 'Y:\win\other-drive.gba' --game "$home/$(ls "$home" | head -1)"
checks=$((checks + 1))
"$zemra" build --output "$work/lin/drive-root.gba" --interpreter "$interpreter" --vocab "$vocab" \
  --game "$(ls -d "$home"/* | head -1)" --name "Drive root" >"$work/lin/drive-root.log" 2>&1
if (cd "$work/elsewhere" && wine "$zemra_exe" build --output 'Y:\drive-root.gba' --interpreter "$(win "$interpreter")" \
  --vocab "$(win "$vocab")" --game 'X:\' --name "Drive root") >"$work/win/drive-root.log" 2>&1; then
  compare drive-root "$work/lin/drive-root.gba" "$work/drive-root.gba"
else
  fail "drive-root: the Windows build failed: $(tr -d '\r' <"$work/win/drive-root.log")"
fi

# zemra.bin and vocab.bin beside zemra.exe, in a folder with a space and
# non-ASCII letters, run from another folder.
programs="$work/Programme ÄÖ"
mkdir -p "$programs"
cp "$zemra_exe" "$interpreter" "$vocab" "$programs/"
checks=$((checks + 1))
if (cd "$work/elsewhere" && wine "$(win "$programs/zemra.exe")" build --output "$(win "$work/win/beside.gba")" \
  --game "$(win "$games/${present[0]}")") >"$work/win/beside.log" 2>&1; then
  cp "$work/lin/${present[0]}.log" "$work/lin/beside.log"
  compare beside "$work/lin/${present[0]}.gba" "$work/win/beside.gba"
else
  fail "program folder: the build with the default inputs failed: $(tr -d '\r' <"$work/win/beside.log")"
fi

# The same, started by its bare name through PATH, as from a Command Prompt:
# the command line then holds no folder at all, and the system still knows it.
checks=$((checks + 1))
if (cd "$work/elsewhere" && WINEPATH="$(win "$programs")" wine zemra build --output "$(win "$work/win/path.gba")" \
  --game "$(win "$games/${present[0]}")") >"$work/win/path.log" 2>&1; then
  cp "$work/lin/${present[0]}.log" "$work/lin/path.log"
  compare path "$work/lin/${present[0]}.gba" "$work/win/path.gba"
else
  fail "program folder through PATH: the build with the default inputs failed: $(tr -d '\r' <"$work/win/path.log")"
fi

# A second build over an existing output replaces it.
checks=$((checks + 1))
cp "$work/lin/all.gba" "$work/win/again.gba"
if wine "$zemra_exe" build --output "$(win "$work/win/again.gba")" --interpreter "$(win "$interpreter")" \
  --vocab "$(win "$vocab")" --game "$(win "$games/${present[0]}")" >"$work/win/again.log" 2>&1; then
  cp "$work/lin/${present[0]}.log" "$work/lin/again.log"
  compare again "$work/lin/${present[0]}.gba" "$work/win/again.gba"
else
  fail "replaced output: the second build failed: $(tr -d '\r' <"$work/win/again.log")"
fi

# An output that another program holds open: the build fails with a message
# and the file keeps its bytes.
checks=$((checks + 1))
held="$work/win/held.gba"
cp "$work/lin/all.gba" "$held"
mkfifo "$work/hold"
wine "$win_build/tests/zemra-holdopen.exe" "$(win "$held")" <"$work/hold" >"$work/held.out" 2>&1 &
holder=$!
exec 3>"$work/hold"
for _ in $(seq 100); do
  grep -q held "$work/held.out" 2>/dev/null && break
  sleep 0.1
done
if ! grep -q held "$work/held.out"; then
  fail "held output: the file could not be held open: $(cat "$work/held.out")"
elif wine "$zemra_exe" build --output "$(win "$held")" --interpreter "$(win "$interpreter")" --vocab "$(win "$vocab")" \
  --game "$(win "$games/${present[0]}")" >"$work/win/held.log" 2>&1; then
  fail "held output: the build reported success"
elif ! cmp -s "$held" "$work/lin/all.gba"; then
  fail "held output: the held file was changed"
elif ! grep -q "open in another program" "$work/win/held.log"; then
  fail "held output: the message does not say why: $(tr -d '\r' <"$work/win/held.log")"
elif ls -A "$work/win" | grep -q '\.tmp$'; then
  fail "held output: a temporary file was left beside it"
else
  echo "held output refused: $(tr -d '\r' <"$work/win/held.log" | grep -v '^Adding Game' | tr '\n' ' ')"
fi
exec 3>&-
wait "$holder" || true

# Long names: a game folder and an output whose full names pass the 260
# characters that the plain Win32 calls take (std::filesystem's listing of
# such a folder read the current folder instead), and names given in the
# \\?\ form, which the system takes as they are.
long="$work/long"
while [ ${#long} -lt 300 ]; do long="$long/a-folder-name-of-forty-characters-or-so"; done
mkdir -p "$long"
upper_case_copy "$games/${present[0]}" "$long/${present[0]}"
same long-names "$(win "$long/long-names.gba")" --game "$long/${present[0]}"
checks=$((checks + 1))
"$zemra" build --output "$work/lin/prefixed.gba" --interpreter "$interpreter" --vocab "$vocab" \
  --game "$games/${present[0]}" >"$work/lin/prefixed.log" 2>&1
if wine "$zemra_exe" build --output "\\\\?\\$(win "$work/win/prefixed.gba")" --interpreter "\\\\?\\$(win "$interpreter")" \
  --vocab "\\\\?\\$(win "$vocab")" --game "\\\\?\\$(win "$games/${present[0]}")" >"$work/win/prefixed.log" 2>&1; then
  compare prefixed "$work/lin/prefixed.gba" "$work/win/prefixed.gba"
else
  fail "prefixed names: the Windows build failed: $(tr -d '\r' <"$work/win/prefixed.log")"
fi

# Devices are written in place, whatever the letter case, and the build
# succeeds; the game's own files are refused in any letter case.
for device in NUL nul; do
  checks=$((checks + 1))
  if wine "$zemra_exe" build --output "$device" --interpreter "$(win "$interpreter")" --vocab "$(win "$vocab")" \
    --game "$(win "$games/${present[0]}")" >"$work/win/device.log" 2>&1 && grep -q Enjoy "$work/win/device.log"; then
    echo "written in place: $device"
  else
    fail "device $device: the build failed: $(tr -d '\r' <"$work/win/device.log")"
  fi
done
checks=$((checks + 1))
game_copy="$work/refused/${present[0]}"
mkdir -p "$game_copy" && cp "$games/${present[0]}"/* "$game_copy/"
picdir=$(cd "$game_copy" && ls | grep -i '^picdir$\|dir$' | head -1)
before=$(sha256sum <"$game_copy/$picdir")
if wine "$zemra_exe" render "$(win "$game_copy")" --picture 1 -o "$(win "$game_copy")\\$(echo "$picdir" | tr 'a-z' 'A-Z')" \
  >"$work/win/refused.log" 2>&1; then
  fail "render over the game's $picdir: zemra.exe reported success"
elif [ "$(sha256sum <"$game_copy/$picdir")" != "$before" ]; then
  fail "render over the game's $picdir: the file was changed"
else
  echo "refused: render over the game's $picdir"
fi

# Every real game alone, as the Linux tests build it
# (tests/realgames/imagehashes_test.cpp): zemra.exe with a stand-in
# interpreter and its own vocab.bin must write the image recorded in the
# table, by size and zlib's CRC-32 (the one gzip keeps in its trailer).
table="$(cd "$(dirname "$0")/.." && pwd)/realgames/imagehashes.tsv"
stand_in="$work/stand-in.bin"
head -c 1000 /dev/zero | tr '\0' '\252' >"$stand_in"
crc32_of() { gzip -1 -c "$1" | tail -c 8 | od -An -N4 -tx4 --endian=little | tr -d ' '; }
recorded=0 matched=0
while IFS=$'\t' read -r folder size crc; do
  [ -d "$games/$folder" ] || { fail "table: $folder is in the table but not in $games"; continue; }
  recorded=$((recorded + 1))
  checks=$((checks + 1))
  image="$work/win/table-$folder.gba"
  if wine "$zemra_exe" build --interpreter "$(win "$stand_in")" --vocab "$(win "$win_build/vocab.bin")" \
    --output "$(win "$image")" --game "$(win "$games/$folder")\\" >"$work/win/table.log" 2>&1; then
    if [ "$size" = fails ]; then
      fail "table: $folder built, but its build must fail"
    elif [ "$(stat -c %s "$image")" != "$size" ] || [ "$(crc32_of "$image")" != "$crc" ]; then
      fail "table: $folder: zemra.exe wrote $(stat -c %s "$image") bytes, CRC-32 $(crc32_of "$image");" \
        "the table holds $size bytes, $crc"
    else
      matched=$((matched + 1))
    fi
  elif [ "$size" != fails ]; then
    fail "table: $folder: the build failed: $(tr -d '\r' <"$work/win/table.log")"
  elif [ -e "$image" ]; then
    fail "table: $folder: the failed build left an image"
  else
    matched=$((matched + 1))
  fi
  rm -f "$image"
done < <(grep -v '^#' "$table" | tail -n +2)
echo "recorded images: $matched of $recorded real games as in $(basename "$table")"

echo "Windows images: $((checks - failures)) of $checks checks passed"
[ "$failures" -eq 0 ]
