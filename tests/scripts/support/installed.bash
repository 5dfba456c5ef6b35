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
}

# A copy of the starter, outside this tree, as a newcomer starts.
copy_starter() {
  cp -r "$SOURCE_ROOT/examples/starter" "$WORK/starter"
  rm -rf "$WORK/starter/build"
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
