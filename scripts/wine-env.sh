# Sourced by the Windows scripts: a Wine prefix of the build folder's own,
# its server started once for all the runs that follow, and stopped again
# when the calling script ends.
#   ZEMRA_WINE_PREFIX  the prefix folder (set by the caller)
export WINEPREFIX="$ZEMRA_WINE_PREFIX"
export WINEDEBUG=-all
# No menu entries or file types in the desktop for the programs that run.
export WINEDLLOVERRIDES="winemenubuilder.exe=d"

start_wine() {
  mkdir -p "$WINEPREFIX"
  wineserver -p
  # The first start fills the prefix and starts its services; with their
  # output on a pipe, they would keep the pipe (and whoever reads it, such as
  # CTest) open for as long as the server lives.
  wineboot -i </dev/null >/dev/null 2>&1
}

stop_wine() {
  wineserver -k 2>/dev/null || true
}
