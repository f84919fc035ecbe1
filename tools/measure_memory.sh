#!/usr/bin/env bash
# Whether memory holds steady over many stages.
#
#   tools/measure_memory.sh [RUNS] [SEED]
#
# Lets the immortal bot, with a magnum and armour, play RUNS runs (default 10) of five stages each, through the progression
# worlds in turn (or WORLDS), in one game (build/release/playtest, offscreen), and reads the process's
# resident memory after every fifth stage. Prints the figures after the fifth and after the last stage
# and the growth between them, and fails when the growth is above 10 %; a play that stops early prints
# the figures it took.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
runs="${1:-10}"
seed="${2:-1}"
tool="${PLAYTEST:-$root/build/release/playtest}"
[[ -x "$tool" ]] || {
    echo "measure_memory: no play-test tool at $tool (make build first)" >&2
    exit 1
}
work="$(mktemp -d /tmp/deadacre-memory.XXXXXX)"
[[ -n "${KEEP:-}" ]] || trap 'rm -rf "$work"' EXIT

worlds=(${WORLDS:-realistic-warped graveyard desert camp rooftops spooky-graveyard golf})
{
    echo 'wait-for text "Agree"'
    echo 'wait 0.5'
    echo 'tap "Agree"'
    echo 'wait-for scene GameplayScene'
    echo 'equip magnum'
    echo 'equip riot-armor'
    echo 'immortal'
    for ((run = 0; run < runs; run++)); do
        echo "start-run ${worlds[run % ${#worlds[@]}]}"
        echo 'wait 2'
        echo 'autoplay stages 5'
        echo 'print memory'
    done
} >"$work/memory.play"

(cd "$root" && SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$tool" --seed "$seed" --out "$work/out" \
    --data-dir "$work/data" "$work/memory.play") >"$work/log" 2>&1 || {
    grep -v '^ALSA\|^AL lib' "$work/log" | tail -n 5 >&2
    # The figures taken before the play stopped, one after every fifth stage.
    sed -n 's/^playtest: memory = //p' "$work/log" | awk '{ printf "after stage %d: %s MiB\n", NR * 5, $1 }' >&2
    exit 1
}
mapfile -t figures < <(sed -n 's/^playtest: memory = //p' "$work/log")
first="${figures[0]}"
last="${figures[-1]}"
python3 - "$first" "$last" "$((runs * 5))" <<'PY'
import sys
first, last, stages = float(sys.argv[1]), float(sys.argv[2]), sys.argv[3]
growth = (last - first) / first * 100
print(f"after stage 5: {first:.1f} MiB; after stage {stages}: {last:.1f} MiB; growth {growth:+.1f} %")
sys.exit(0 if growth <= 10 else 1)
PY
