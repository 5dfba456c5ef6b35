#!/usr/bin/env bash
# The line between public and internal headers, as cmake/ZorvaneHeaders.cmake
# draws it (internal: under a detail/ folder): engine/zorvane.h brings in
# every public header and nothing else; no installed header includes an
# internal one that is not installed; every internal still installed lies
# outside detail/, exists and is included by an installed header (the list
# shrinks as they stop being needed).
#
# Run from the project root.
set -euo pipefail

fail() {
  echo "public_headers: FAILED: $*" >&2
  exit 1
}

list() { cmake -DZV_PRINT="$1" -P cmake/ZorvaneHeaders.cmake; }
public=$(list public)
internal=$(list internal)
installed_internal=$(list installed-internal)
# The engine headers a header includes, by their path from the root.
includes() { sed -n 's/^#include "\(engine\/[^"]*\)".*/\1/p' "$1"; }
among() { grep -qxF -- "$1" <<<"$2"; }

for header in $installed_internal; do
  [ -f "$header" ] || fail "$header is named an installed internal but does not exist"
  case "$header" in
  */detail/*) fail "$header lies under detail/, whose headers are never installed" ;;
  esac
done

# engine/zorvane.h: every public header but itself, once.
expected=$(grep -vxF engine/zorvane.h <<<"$public" | sort)
included=$(includes engine/zorvane.h | sort)
[ "$included" = "$expected" ] ||
  fail "engine/zorvane.h does not include exactly the public headers: $(diff <(echo "$expected") <(echo "$included") || true)"

# Only installed headers reach the install: the generated one is in the build.
installed=$(printf '%s\n%s\n' "$public" "$installed_internal" | grep -vxF engine/core/Version.h)
needed=""
for header in $installed; do
  for included in $(includes "$header"); do
    if among "$included" "$internal"; then
      among "$included" "$installed_internal" ||
        fail "$header includes the internal $included, which is not installed"
      needed=$(printf '%s\n%s' "$needed" "$included")
    fi
  done
done
for header in $installed_internal; do
  among "$header" "$internal" || fail "$header is installed as an internal but not named one"
  among "$header" "$needed" ||
    fail "$header is installed as an internal, but no installed header includes it any more"
done
echo "public_headers: $(wc -l <<<"$public") public headers, $(wc -w <<<"$installed_internal") internals still installed"
