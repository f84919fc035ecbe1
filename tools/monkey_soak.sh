#!/usr/bin/env bash
# Whether random taps and drags, many of them, leave the game sound.
#
#   tools/monkey_soak.sh [TAPS] [CHUNK] [SEED]
#
# Plays TAPS (default 20000) monkey taps and drags in chunks of CHUNK (default 1000) on the check
# build's play-test tool (build/check/playtest, offscreen; PLAYTEST names another): in each chunk,
# half over the home base and half over a run of one of the progression worlds in turn, and after
# each half the immortal bot starts a run and must kill in it within twenty seconds (a rooftop
# stage may take ten to bring the first zombie into reach), which a game held for good would not
# let it do. It fights with a magnum: the starting pistol may take longer than that over the first
# kill in a late world's crowd, which holds nothing. The game relaunches on its stored settings
# between chunks. JOBS (default 1) plays that many streams of chunks side by side, each in a game
# and a data folder of its own. A chunk that ends the play is reported and the stream goes on from
# the next chunk on a fresh data folder. Prints a line for each chunk that failed (crash, logged
# error or hold) and a summary of the taps played; fails when any chunk failed. KEEP=1 keeps the
# work folder.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
name=monkey_soak
source "$root/tools/measure_common.sh"
taps="${1:-20000}"
chunk="${2:-1000}"
seed="${3:-1}"
jobs="${JOBS:-1}"
tool="${PLAYTEST:-$root/build/check/playtest}"
need_executable "$tool" "play-test tool"
need_commands python3
((chunk >= 2 && taps >= chunk)) || {
    echo "$name: wants TAPS >= CHUNK >= 2" >&2
    exit 2
}
work="$(mktemp -d /tmp/deadacre-monkey.XXXXXX)"
[[ -n "${KEEP:-}" ]] || trap 'rm -rf "$work"' EXIT

chunks=$((taps / chunk))
half=$((chunk / 2))
worlds=(${WORLDS:-realistic-warped graveyard desert camp rooftops spooky-graveyard golf})

# Writes the script of a stream's chunks FIRST, FIRST + JOBS, ... into FILE; each chunk's first
# line is marked "# chunk N", so that a failing line names its chunk, and each chunk prints a
# line as it begins, so that a game that dies under the script is known by the chunk it began.
write_script() {
    local first="$1" file="$2" index
    {
        echo 'wait-for text "Agree"'
        echo 'wait 0.5'
        echo 'tap "Agree"'
        echo 'wait-for scene GameplayScene'
        for ((index = first; index < chunks; index += jobs)); do
            echo "# chunk $index"
            [[ $index == "$first" ]] || echo 'relaunch'
            echo 'print stage'
            echo 'mortal'
            echo 'start-run home_base'
            echo 'wait 3'
            echo "monkey $half"
            echo 'equip magnum'
            echo 'immortal'
            echo "start-run ${worlds[index % ${#worlds[@]}]}"
            echo 'wait 8'
            echo 'autoplay seconds 20'
            echo 'expect kills >= 1'
            echo 'mortal'
            echo "monkey $((chunk - half))"
            echo 'equip magnum'
            echo 'immortal'
            echo "start-run ${worlds[(index + 1) % ${#worlds[@]}]}"
            echo 'wait 8'
            echo 'autoplay seconds 20'
            echo 'expect kills >= 1'
        done
    } >"$file"
}

# The chunk that holds a line of a script.
chunk_of_line() {
    awk -v line="$2" 'NR <= line && /^# chunk / { found = $3 } END { print found }' "$1"
}

# Plays one stream from its chunk FIRST on, starting again after each chunk that fails.
stream() {
    local first="$1" attempt=0 script log status line failed kind begun
    while ((first < chunks)); do
        script="$work/stream$1.$attempt.play"
        log="$work/stream$1.$attempt.log"
        write_script "$first" "$script"
        status=0
        (cd "$root" && SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$tool" --seed "$((seed + first))" \
            --out "$work/out$1.$attempt" --data-dir "$work/data$1.$attempt" "$script") >"$log" 2>&1 ||
            status=$?
        ((status == 0)) && return 0
        line="$(sed -n "s|^playtest: $script:\([0-9]*\): .*|\1|p" "$log" | tail -n 1)"
        if [[ -n "$line" ]]; then
            failed="$(chunk_of_line "$script" "$line")"
            if grep -q "an error was logged" "$log"; then
                kind=error
            elif grep -q "expected kills\|waited 60 s\|without progress\|fails after\|did not" "$log"; then
                kind=hold
            else
                kind=unmet
            fi
        else
            # No line of the script ended it: the game died under it. The last chunk begun is the
            # one it died in.
            begun="$(grep -c '^playtest: stage = ' "$log" || true)"
            failed=$((first + (begun > 0 ? begun - 1 : 0) * jobs))
            kind=crash
        fi
        {
            echo "chunk $failed: $kind (status $status)"
            grep -v '^ALSA\|^AL lib\|^{' "$log" | tail -n 12 | sed 's/^/    /'
        } >>"$work/failures"
        cp "$log" "$work/failed-chunk$failed.log"
        first=$((failed + jobs))
        attempt=$((attempt + 1))
    done
}

start=$(date +%s)
for ((job = 0; job < jobs && job < chunks; job++)); do
    stream "$job" &
done
wait
seconds=$(($(date +%s) - start))
played=$((chunks * chunk))
if [[ -s "$work/failures" ]]; then
    cat "$work/failures"
    failed=$(grep -c '^chunk ' "$work/failures")
    echo "$name: $failed of $chunks chunks failed ($played taps and drags in ${seconds} s)"
    [[ -n "${KEEP:-}" ]] && echo "$name: the logs are in $work"
    exit 1
fi
echo "$name: $played taps and drags in $chunks chunks, no crash, logged error or hold (${seconds} s)"
