# Sourced by the Windows scripts: a Wine prefix of the build folder's own,
# its server started once for all the runs that follow, and stopped again
# when the calling script ends.
#   ZEMRA_WINE_PREFIX  the prefix folder (set by the caller)
export WINEPREFIX="$ZEMRA_WINE_PREFIX"
export WINEDEBUG=-all
# No menu entries or file types in the desktop for the programs that run.
export WINEDLLOVERRIDES="winemenubuilder.exe=d"

# The desktop window's tests and pictures open real windows: without a
# display of its own, Wine gets one from Xvfb for the length of the script.
start_display() {
  if [ -n "${DISPLAY:-}" ]; then return; fi
  # Xvfb picks a free display number itself and writes it to the pipe:
  # scripts that run side by side never share a display, or stop another's.
  local number_file
  number_file=$(mktemp)
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$number_file" >/dev/null 2>&1 &
  ZEMRA_XVFB_PID=$!
  local tries
  for tries in $(seq 100); do
    if [ -s "$number_file" ]; then
      export DISPLAY=":$(head -n 1 "$number_file")"
      rm -f "$number_file"
      return
    fi
    sleep 0.1
  done
  rm -f "$number_file"
  echo "Xvfb did not start: the window's tests will fail" >&2
}

start_wine() {
  start_display
  mkdir -p "$WINEPREFIX"
  wineserver -p
  # The first start fills the prefix and starts its services; with their
  # output on a pipe, they would keep the pipe (and whoever reads it, such as
  # CTest) open for as long as the server lives.
  wineboot -i </dev/null >/dev/null 2>&1
}

stop_wine() {
  # Waited for: the next script's programs must meet a new server, whose
  # desktop uses that script's display, not this one's.
  wineserver -k 2>/dev/null || true
  wineserver -w 2>/dev/null || true
  if [ -n "${ZEMRA_XVFB_PID:-}" ]; then
    kill "$ZEMRA_XVFB_PID" 2>/dev/null || true
    ZEMRA_XVFB_PID=
  fi
}
