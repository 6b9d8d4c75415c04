#!/bin/sh
# Runs a Windows program under Wine: wine-run.sh PREFIX LOADER PROGRAM [ARGUMENTS...].
# The Wine prefix is the build folder's own, made on first use (one maker at a time, as
# tests start in parallel); one server, kept up between programs, serves the whole run
# and goes a minute after the last program ends.
set -e
prefix=$1 loader=$2
shift 2
export WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" WINELOADER="$loader"
if [ ! -f "$prefix/system.reg" ]; then
  mkdir -p "$prefix"
  flock "$prefix.lock" sh -c '[ -f "$WINEPREFIX/system.reg" ] || "$WINELOADER" wineboot -i >/dev/null 2>&1'
fi
wineserver=$(dirname "$loader")/wineserver
[ -x "$wineserver" ] || wineserver=wineserver
# The server and the services Wine starts outlive this program: they must hold none of
# its streams open, or whoever reads the program's output waits for them.
"$wineserver" -p60 </dev/null >/dev/null 2>&1 || true
# The first program of a session starts Wine's services, which inherit its streams; a
# program of no output starts them when the session is new, and costs little when not.
"$loader" cmd.exe /c exit </dev/null >/dev/null 2>&1 || true
exec "$loader" "$@"
