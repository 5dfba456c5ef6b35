# Shared by the install tests (sourced): installs the engine and the game
# from the build into a temporary prefix and checks what runs from there.
#
# Run from the project root. ZV_BUILD_DIR names the build directory (default
# build). The temporary directory is removed when the test passes.

SOURCE_ROOT="$PWD"
BUILD_DIR="${ZV_BUILD_DIR:-build}"

# The sanitizer build has no install rules: what it would install needs the
# sanitizer runtimes in every program built on it.
if grep -q '^ZV_SANITIZE:BOOL=ON$' "$BUILD_DIR/CMakeCache.txt" 2>/dev/null; then
  echo "$(basename "$0" .sh): skipped in the sanitizer build"
  exit 77
fi

# shellcheck source=scratch.bash
source tests/scripts/support/scratch.bash
PREFIX="$WORK/prefix"

step() { echo "$TEST_NAME: $*"; }

install_engine() {
  step "installing into $PREFIX"
  cmake --install "$BUILD_DIR" --prefix "$PREFIX" >"$WORK/install.txt" ||
    fail "cmake --install failed: $(tail -n 5 "$WORK/install.txt")"
  check_installed_headers
}

# The headers installed are the public ones, and the internals a public
# header still includes: those cmake/ZorvaneHeaders.cmake names.
check_installed_headers() {
  local expected installed
  expected=$( (cmake -DZV_PRINT=public -P cmake/ZorvaneHeaders.cmake
    cmake -DZV_PRINT=installed-internal -P cmake/ZorvaneHeaders.cmake) | sort)
  installed=$(cd "$PREFIX/include/zorvane" && find engine -name '*.h' | sort)
  [ "$installed" = "$expected" ] ||
    fail "the installed headers are not the public ones: $(diff <(echo "$expected") <(echo "$installed") || true)"
}

# The programs a newcomer builds include the engine through its one header.
check_one_header() {
  local source=$1 included
  included=$(sed -n 's/^#include "\(engine\/[^"]*\)".*/\1/p' "$source")
  [ "$included" = "engine/zorvane.h" ] || fail "$source includes engine headers but the one: $included"
}

# A copy of the starter, outside this tree, as a newcomer starts.
copy_starter() {
  cp -r "$SOURCE_ROOT/examples/starter" "$WORK/starter"
  rm -rf "$WORK/starter/build"
  check_one_header "$WORK/starter/main.cpp"
}

# A copy of the co-op example, outside this tree, with its helper and data.
copy_coop() {
  mkdir -p "$WORK/coop/examples/data"
  cp "$SOURCE_ROOT/examples/coop.cpp" "$SOURCE_ROOT/examples/Child.h" "$WORK/coop/examples/"
  cp "$SOURCE_ROOT"/examples/data/coop-ship-spr.txt "$SOURCE_ROOT"/examples/data/star-spr.txt \
    "$WORK/coop/examples/data/"
  check_one_header "$WORK/coop/examples/coop.cpp"
}

# Runs the co-op example headless from its folder: a host, a partner let in
# and one refused, which check themselves.
run_coop() {
  local program=$1 dir="$WORK/coop"
  printf 'headless:true,\nframe_time:0,\n' >"$dir/zv-config.txt"
  step "running the co-op example headless"
  local status=0
  (cd "$dir" && ZORVANE_CONFIG="$dir/zv-config.txt" ZORVANE_LOG="$dir/zorvane.log" \
    ALSOFT_DRIVERS=null timeout 60 "$program" >"$dir/out.txt") || status=$?
  [ "$status" -eq 0 ] || fail "the co-op example exited with code $status: $(cat "$dir/out.txt")"
  grep -q "Each side saw what it should." "$dir/out.txt" ||
    fail "the co-op example did not check its sides: $(cat "$dir/out.txt")"
}

# Runs the starter headless in its folder for some steps, as fast as it
# goes, and checks its exit code and log.
run_starter() {
  local dir=$1
  local log="$dir/zorvane.log"
  printf 'headless:true,\nframe_time:0,\n' >"$dir/zv-config.txt"
  step "running the starter headless"
  local status=0
  (cd "$dir" && ALSOFT_DRIVERS=null timeout 60 ./starter 100) || status=$?
  [ "$status" -eq 0 ] || fail "the starter exited with code $status: $(cat "$log" 2>/dev/null)"
  grep -q "RM::loadSprite(): Loading sprite 'sprites/ship-spr.txt'." "$log" ||
    fail "the starter did not load its sprite: $(cat "$log")"
  if grep -E 'Error!|Warning!|not loaded' "$log"; then fail "the starter's log holds problems"; fi
  tail -n 1 "$log" | grep -q 'Game engine stopped' || fail "the engine did not stop cleanly: $(cat "$log")"
}
