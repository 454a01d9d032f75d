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
  local number
  for number in $(seq 90 99); do
    [ -e "/tmp/.X11-unix/X$number" ] || [ -e "/tmp/.X$number-lock" ] && continue
    Xvfb ":$number" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    ZEMRA_XVFB_PID=$!
    export DISPLAY=":$number"
    local tries
    for tries in $(seq 50); do
      [ -e "/tmp/.X11-unix/X$number" ] && return
      sleep 0.1
    done
    return
  done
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
  wineserver -k 2>/dev/null || true
  if [ -n "${ZEMRA_XVFB_PID:-}" ]; then
    kill "$ZEMRA_XVFB_PID" 2>/dev/null || true
    ZEMRA_XVFB_PID=
  fi
}
