# What the measuring scripts share; sourced by them, with `name` set to the script's own name
# for its messages.

# Fails unless the file is an executable: `need_executable "$tool" "a play-test tool"`.
need_executable() {
    [[ -x "$1" ]] || {
        echo "$name: no $2 at $1 (make build first)" >&2
        exit 1
    }
}

# Fails unless each command is on the path.
need_commands() {
    for command in "$@"; do
        command -v "$command" >/dev/null || {
            echo "$name: needs $command" >&2
            exit 1
        }
    done
}

# Starts a 540 x 960 virtual X server on a display number nobody uses, logging into DIR, and waits
# for it to listen: sets `display` (the number) and `server` (its process), which the caller's
# clean-up stops.
start_xvfb() {
    display=90
    while [[ -e /tmp/.X11-unix/X$display || -e /tmp/.X$display-lock ]]; do display=$((display + 1)); done
    Xvfb ":$display" -screen 0 540x960x24 -br -nolisten tcp >"$1/xvfb.log" 2>&1 &
    server=$!
    for _ in $(seq 100); do
        [[ -e /tmp/.X11-unix/X$display ]] && break
        sleep 0.05
    done
}
