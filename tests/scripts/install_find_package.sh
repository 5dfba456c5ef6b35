#!/usr/bin/env bash
# The engine installed into a temporary prefix, used as a game programmer
# would: a copy of the starter project finds it with find_package(Zorvane),
# builds with nothing from this source tree on its include path, gets the
# font through ZORVANE_FONT_FILE, and runs headless; so does the co-op
# example. The install holds the public headers only.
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

# The co-op example (key state, typed settings, texts, random ranges and
# replication, through the one header), built the same way.
copy_coop
step "configuring and building the co-op example with find_package(Zorvane)"
cat >"$WORK/coop/CMakeLists.txt" <<'EOF'
cmake_minimum_required(VERSION 3.18)
project(Coop LANGUAGES CXX)
set(CMAKE_CXX_STANDARD 17)
find_package(Zorvane 0.1 REQUIRED)
add_executable(coop examples/coop.cpp)
target_include_directories(coop PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(coop PRIVATE Zorvane::zorvane)
EOF
coop_build="$WORK/coop/build"
cmake -S "$WORK/coop" -B "$coop_build" -DCMAKE_PREFIX_PATH="$PREFIX" >"$WORK/coop-configure.txt" 2>&1 ||
  fail "configuring the co-op example failed: $(cat "$WORK/coop-configure.txt")"
cmake --build "$coop_build" >"$WORK/coop-build.txt" 2>&1 ||
  fail "building the co-op example failed: $(cat "$WORK/coop-build.txt")"
run_coop "$coop_build/coop"
step "passed"
