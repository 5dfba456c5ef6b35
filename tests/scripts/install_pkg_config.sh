#!/usr/bin/env bash
# The engine installed into a temporary prefix, used through pkg-config: the
# starter's source compiled and linked by hand with the flags of zorvane.pc
# (the private ones too, for the static library), the font copied from
# where the fontfile variable says, and run headless; the co-op example
# too.
set -euo pipefail
source "$(dirname "$0")/support/installed.bash"

install_engine
copy_starter
pc_file=$(find "$PREFIX" -name zorvane.pc)
[ -n "$pc_file" ] || fail "no zorvane.pc under $PREFIX"
export PKG_CONFIG_PATH
PKG_CONFIG_PATH="$(dirname "$pc_file")"
flags=$(pkg-config --static --cflags --libs zorvane) || fail "pkg-config does not know zorvane"
case "$flags" in
  *-lX11*) ;;
  *) fail "the private link libraries are missing: $flags" ;;
esac
case "$flags" in
  *"$SOURCE_ROOT"*) fail "pkg-config names the source tree: $flags" ;;
esac

step "compiling the starter with: $flags"
dir="$WORK/starter"
# Word splitting of the flags is what pkg-config output is made for.
# shellcheck disable=SC2086
c++ -std=c++17 -o "$dir/starter" "$dir/main.cpp" $flags >"$WORK/build.txt" 2>&1 ||
  fail "compiling the starter failed: $(cat "$WORK/build.txt")"
font=$(pkg-config --variable=fontfile zorvane)
[ -f "$font" ] || fail "the fontfile variable names no file: '$font'"
cp "$font" "$dir/zv-font.ttf"

run_starter "$dir"

copy_coop
step "compiling the co-op example with the same flags"
# shellcheck disable=SC2086
c++ -std=c++17 -I"$WORK/coop" -o "$WORK/coop/coop" "$WORK/coop/examples/coop.cpp" $flags \
  >"$WORK/coop-build.txt" 2>&1 || fail "compiling the co-op example failed: $(cat "$WORK/coop-build.txt")"
run_coop "$WORK/coop/coop"
step "passed"
