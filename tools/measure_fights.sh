#!/usr/bin/env bash
# How fast a fight is drawn in every world, in a real window.
#
#   tools/measure_fights.sh [SECONDS] [SEED]
#
# Opens a 540 x 960 window under a virtual X server of its own (Xvfb, software-rendered OpenGL:
# llvmpipe), starts a fresh game in it (build/release/playtest --window, the settings a fresh
# install plays with), and lets the immortal bot fight through the second stage of each world for
# 5 s and then SECONDS more (default 12). Prints, for each world, the median wall time of the last
# 600 frames drawn and the frames a second it gives, and the resident memory; then the process's
# peak memory. Fails when a world is drawn at fewer than 40 frames a second or the peak is 300 MiB
# or more. WORLDS="desert camp" measures only those; PLAYTEST names another play-test tool.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
name=measure_fights
source "$root/tools/measure_common.sh"
seconds="${1:-12}"
seed="${2:-1}"
tool="${PLAYTEST:-$root/build/release/playtest}"
need_executable "$tool" "play-test tool"
need_commands Xvfb
work="$(mktemp -d /tmp/deadacre-fights.XXXXXX)"
server=""
cleanup() {
    [[ -n "$server" ]] && kill "$server" 2>/dev/null && wait "$server" 2>/dev/null
    [[ -n "${KEEP:-}" ]] || rm -rf "$work"
}
trap cleanup EXIT

start_xvfb "$work"

worlds=(${WORLDS:-realistic-warped graveyard desert camp rooftops spooky-graveyard golf warp})
{
    echo 'wait-for text "Agree"'
    echo 'wait 0.5'
    echo 'tap "Agree"'
    echo 'wait-for scene GameplayScene'
    echo 'immortal'
    for world in "${worlds[@]}"; do
        echo "start-run $world 1"
        echo 'wait 2'
        echo 'autoplay seconds 5'
        echo "autoplay seconds $seconds"
        echo 'print fps'
        echo 'print frame-ms'
        echo 'print memory'
    done
} >"$work/fights.play"

(cd "$root" && DISPLAY=":$display" SDL_AUDIODRIVER=dummy LIBGL_ALWAYS_SOFTWARE=1 GALLIUM_DRIVER=llvmpipe \
    "$tool" --window --seed "$seed" --out "$work/out" --data-dir "$work/data" "$work/fights.play") \
    >"$work/log" 2>&1 || {
    grep -v '^ALSA\|^AL lib' "$work/log" | tail -n 5 >&2
    exit 1
}
python3 - "$work/log" "${worlds[@]}" <<'PY'
import json, re, sys
log, worlds = open(sys.argv[1]).read(), sys.argv[2:]
figures = re.findall(r"^playtest: (fps|frame-ms|memory) = ([0-9.]+)$", log, re.M)
summary = json.loads([line for line in log.splitlines() if line.startswith("{")][-1])
failed = False
for index, world in enumerate(worlds):
    fps, ms, memory = (float(value) for _, value in figures[index * 3:index * 3 + 3])
    slow = fps < 40
    failed |= slow
    print(f"{world:18} {fps:5.1f} frames a second ({ms:.1f} ms a frame), {memory:.0f} MiB"
          + ("  < 40" if slow else ""))
peak = summary["peakRssMiB"]
failed |= peak >= 300
print(f"peak memory {peak:.0f} MiB" + ("  >= 300" if peak >= 300 else ""))
sys.exit(1 if failed else 0)
PY
