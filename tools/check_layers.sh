#!/usr/bin/env bash
# Checks that every include in src/ runs one way down: the engine knows nothing above it, the
# platform knows only the engine, the game's lower folders include only themselves and the folders
# below them, and no game folder includes the platform or the program.
set -euo pipefail
cd "$(dirname "$0")/.."

# The game's lower folders, lowest first; each may include itself and those before it. The
# game-flow folders above them may include each other and every lower folder.
lower="core services account meta"
upper="flow actors effects player enemies levelgen presentation ui frontend"

grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]+"[^/"]+/' src --include='*.h' --include='*.cpp' |
    awk -v lower="$lower" -v upper="$upper" '
    BEGIN {
        n = split(lower, low, " "); split(upper, up, " ")
        known["engine"] = known["platform"] = known["app"] = 1
        for (i in low) known[low[i]] = 1
        for (i in up) known[up[i]] = 1
        ok["engine", "engine"] = 1
        ok["platform", "engine"] = ok["platform", "platform"] = 1
        for (f in known) if (f != "app") ok["app", f] = 1
        ok["app", "app"] = 1
        for (i = 1; i <= n; i++) {
            ok[low[i], "engine"] = 1
            for (j = 1; j <= i; j++) ok[low[i], low[j]] = 1
        }
        for (u in up) {
            ok[up[u], "engine"] = 1
            for (f in known) if (f != "platform" && f != "app") ok[up[u], f] = 1
        }
    }
    {
        split($0, parts, ":"); file = parts[1]; line = parts[2]
        split(file, path, "/"); folder = path[2]
        if (path[3] == "" || folder ~ /\.(h|cpp)$/) next
        target = $0; sub(/^[^"]*"/, "", target); sub(/\/.*/, "", target)
        if (!(target in known)) next
        if (!(folder in known)) {
            print file ": the folder \x27" folder "\x27 has no place in the layer order of tools/check_layers.sh" > "/dev/stderr"
            faults++; next
        }
        if (!((folder, target) in ok)) {
            print file ":" line ": src/" folder " may not include src/" target " (see docs/architecture.md)" > "/dev/stderr"
            faults++
        }
    }
    END {
        if (faults) { print "check_layers: " faults " include(s) run against the layer order" > "/dev/stderr"; exit 1 }
        print "check_layers: every include runs one way down"
    }'
