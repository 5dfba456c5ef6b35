# Shared by scripted tests (sourced): a temporary directory WORK, removed
# when the test passes and kept, its path printed, when it fails; fail()
# ends the test with a message. TEST_NAME is the script's name.

TEST_NAME="$(basename "$0" .sh)"
WORK="$(mktemp -d "/tmp/zorvane-$TEST_NAME-XXXXXX")"

cleanup() {
  local status=$?
  if [ "$status" -ne 0 ]; then
    echo "$TEST_NAME: files kept in $WORK"
  else
    rm -rf "$WORK"
  fi
}
trap cleanup EXIT

fail() {
  echo "$TEST_NAME: FAILED: $*" >&2
  exit 1
}
