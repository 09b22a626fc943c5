# Sourced by the Windows window and package checks.
# wait_for COMMAND...: runs the command every fifth of a second until it succeeds, for up to
# WAIT_SECONDS (60 unless set); fails when it never does.
wait_for() {
  local _
  for _ in $(seq $((${WAIT_SECONDS:-60} * 5))); do
    "$@" && return 0
    sleep 0.2
  done
  return 1
}
