# Shared by scripted tests that drive a terminal program under tmux
# (sourced after scratch.bash): a tmux server of the test's own, removed with
# the work directory, and one pane named PANE to type into and read.

SERVER="zv-$TEST_NAME-$$"
PANE="${PANE:-main}"

tm() { tmux -L "$SERVER" "$@"; }
trap 'tm kill-server 2>/dev/null || true; cleanup' EXIT

# What the pane shows now (tmux drops trailing blanks).
screen() { tm capture-pane -p -t "$PANE"; }
shows() { screen | grep -qF -- "$1"; }
keys() { tm send-keys -t "$PANE" "$@"; }

# Polls until the check passes, for at most the given number of seconds.
wait_for() {
  local seconds=$1
  shift
  local deadline=$((SECONDS + seconds))
  until "$@"; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.1
  done
}

# A pane of the given size running a plain shell in the work directory.
open_pane() {
  tm -f /dev/null new-session -d -s "$PANE" -c "$WORK" -x "$1" -y "$2" \
    "env -i HOME='$WORK' HISTFILE=/dev/null PATH='$PATH' TERM=tmux-256color ALSOFT_DRIVERS=null PS1='$ ' bash --norc --noprofile"
  tm set -g status off
  wait_for 5 shows '$' || fail "no shell prompt"
}
