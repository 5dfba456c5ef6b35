#!/usr/bin/env bash
# The engine installed into a temporary prefix, used as a game programmer
# would: a copy of the starter project finds it with find_package(Zorvane),
# builds with nothing from this source tree on its include path, gets the
# font through ZORVANE_FONT_FILE, and runs headless.
set -euo pipefail
source "$(dirname "$0")/support/installed.bash"

install_engine
copy_starter
step "configuring and building the starter with find_package(Zorvane)"
build="$WORK/starter/build"
cmake -S "$WORK/starter" -B "$build" -DCMAKE_PREFIX_PATH="$PREFIX" \
  -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >"$WORK/configure.txt" 2>&1 ||
  fail "configuring the starter failed: $(cat "$WORK/configure.txt")"
grep -q "^Zorvane_DIR:PATH=$PREFIX/" "$build/CMakeCache.txt" ||
  fail "find_package(Zorvane) did not find the package in $PREFIX: $(grep Zorvane_DIR "$build/CMakeCache.txt")"
cmake --build "$build" >"$WORK/build.txt" 2>&1 || fail "building the starter failed: $(cat "$WORK/build.txt")"

# The headers come from the install alone.
grep -q -F -- "$PREFIX/include/zorvane" "$build/compile_commands.json" ||
  fail "the installed include directory is not on the include path: $(cat "$build/compile_commands.json")"
if grep -F -- "$SOURCE_ROOT" "$build/compile_commands.json"; then
  fail "the source tree is on the starter's include path"
fi

run_starter "$build"
step "passed"
