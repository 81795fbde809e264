#!/bin/sh
# Runs a link command as its launcher, keeping what it prints in MAP: with
# -Wl,--print-map that is wasm-ld's link map (emcc drops --Map=FILE).
#   link_map.sh MAP COMMAND...
map=$1
shift
"$@" > "$map" || { status=$?; cat "$map"; exit "$status"; }
