#!/bin/sh
# Plays the game in a real window under Xvfb, by mouse and keys through xdotool, from the first
# tap to a second run, and keeps a picture of each step:
#   tools/window_play.sh [GAME] [OUT]   (default build/release/deadacre, /tmp/window_play)
# It needs Xvfb, xdotool and xwd (Debian: xvfb, xdotool, x11-apps). The waits are generous
# for a release build on a software renderer; a check build wants SLOW=3 or so. SIZE=1080x1920
# plays it in a window of that size (portrait, 9 by 16); the clicks are scaled to it.
set -eu
game=${1:-build/release/deadacre}
out=${2:-/tmp/window_play}
slow=${SLOW:-1}
size=${SIZE:-540x960}
scale=$(( ${size%x*} * 1000 / 540 ))
for tool in Xvfb xdotool xwd python3; do
    command -v $tool >/dev/null || { echo "window_play: $tool is missing" >&2; exit 1; }
done
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$out" && mkdir -p "$out/data"
display=90
while [ -e /tmp/.X11-unix/X$display ]; do display=$((display + 1)); done
Xvfb :$display -screen 0 ${size}x24 -nolisten tcp >"$out/xvfb.log" 2>&1 &
xvfb=$!
export DISPLAY=:$display
for _ in 1 2 3 4 5 6 7 8 9 10; do [ -e /tmp/.X11-unix/X$display ] && break; sleep 0.5; done
SDL_AUDIODRIVER=dummy "$game" --data-dir "$out/data" --size $size --development >"$out/game.log" 2>&1 &
pid=$!
trap 'kill $pid 2>/dev/null || true; sleep 2; kill $xvfb 2>/dev/null || true' EXIT
pause() { sleep $(echo "$1 * $slow" | bc); }
shot() {
    xwd -root -silent >"$out/screen.xwd" && python3 "$here/xwd2png.py" "$out/screen.xwd" "$out/$1.png"
    echo "window_play: $1"
}
# In units of a 540 x 960 window from the top left, scaled to the window's size.
at() { echo $(($1 * scale / 1000)) $(($2 * scale / 1000)); }
click() { xdotool mousemove $(at $1 $2) click 1; }
hold() { xdotool keydown $1; sleep $2; xdotool keyup $1; }
drag() {
    xdotool mousemove $(at $1 $2) mousedown 1
    for step in 1 2 3 4 5 6 7 8 9 10; do
        xdotool mousemove $(at $(($1 + ($3 - $1) * step / 10)) $(($2 + ($4 - $2) * step / 10))); sleep 0.05
    done
    sleep $5; xdotool mouseup 1
}
xdotool search --sync --name Deadacre >/dev/null
pause 8; shot 01_consent
click 392 700; pause 20; shot 02_ready          # Agree
click 270 685; pause 4; shot 03_run              # Play
hold w 2; hold Left 1; hold s 1; hold Right 1; shot 04_keys
drag 270 800 270 700 1.5; shot 05_stick          # the stick follows the mouse
click 270 820; pause 1; shot 06_ability          # a click dashes
xdotool key Escape; pause 2; shot 07_pause
click 270 649; pause 1; shot 08_sound_off         # Sound: on -> off
xdotool key Escape; pause 2; shot 09_back
kill -TERM $pid; wait $pid || true
# A second launch enters a run again.
SDL_AUDIODRIVER=dummy "$game" --data-dir "$out/data" --size $size --development >>"$out/game.log" 2>&1 &
pid=$!
pause 25; shot 10_second_launch
click 270 685; pause 4; hold a 1; shot 11_second_run
kill -TERM $pid; wait $pid || true
echo "window_play: done; pictures in $out"
