# Sourced by the Windows scripts: Wine with a prefix of its own, quiet, its server started
# once for the whole script; a virtual X display for the window. Both are stopped when the
# script ends.

_wine_env_cleanups=()
_wine_env_cleanup() {
  local c
  for c in "${_wine_env_cleanups[@]}"; do eval "$c"; done
}
trap _wine_env_cleanup EXIT

# wine_start PREFIX: makes the prefix on the first run and starts its server.
wine_start() {
  export WINEPREFIX=$1 WINEDEBUG=-all
  # Its .NET and browser engine are not wanted: it does not offer to download them.
  export WINEDLLOVERRIDES="mscoree,mshtml="
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    echo "wine: making the prefix $WINEPREFIX"
    mkdir -p "$WINEPREFIX"
    wineboot --init >/dev/null 2>&1
    wineserver --wait
  fi
  # The server and Wine's background services are started here rather than by the first
  # program, which would hand them its output stream and keep whoever reads it (ctest, a
  # pipe) waiting for it to close.
  _wine_env_cleanups=("WINEPREFIX='$WINEPREFIX' wineserver --kill 2>/dev/null || true"
    "${_wine_env_cleanups[@]}")
  wineserver --persistent >/dev/null 2>&1 </dev/null
  wineboot >/dev/null 2>&1 </dev/null
}

# xvfb_start: a virtual screen 1024 pixels wide, the width the window is laid out for, on a
# free display number; DISPLAY names it. Start it before Wine, whose desktop takes the
# display it finds when it starts.
xvfb_start() {
  local numbers
  numbers=$(mktemp)
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$numbers" >/dev/null 2>&1 &
  local pid=$!
  _wine_env_cleanups+=("kill $pid 2>/dev/null || true")
  for _ in $(seq 100); do
    [ -s "$numbers" ] && break
    sleep 0.1
  done
  [ -s "$numbers" ] || { echo "xvfb: the virtual display did not start" >&2; return 1; }
  export DISPLAY=":$(head -1 "$numbers")"
  rm -f "$numbers"
}
