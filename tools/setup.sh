#!/usr/bin/env bash
# Installs what building, running and testing the game need, and nothing that is already there.
# Debian packages come from tools/packages.txt; the fonts and icons come from npm (package.json).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"

packages=()
while read -r name; do
    [[ -z "$name" || "$name" == \#* ]] && continue
    case "$name" in
        # Node.js may come from elsewhere with npm inside it: a working command is enough.
        nodejs) command -v node >/dev/null && continue ;;
        npm) command -v npm >/dev/null && continue ;;
    esac
    dpkg-query -W -f='${Status}' "$name" 2>/dev/null | grep -q "install ok installed" || packages+=("$name")
done < tools/packages.txt

if ((${#packages[@]})); then
    if ! command -v apt-get >/dev/null; then
        echo "setup: this is not a Debian system; install these packages by hand: ${packages[*]}" >&2
        exit 1
    fi
    sudo=()
    if [[ $(id -u) != 0 ]]; then
        command -v sudo >/dev/null || { echo "setup: need root or sudo to install: ${packages[*]}" >&2; exit 1; }
        sudo=(sudo)
    fi
    echo "setup: installing ${packages[*]}"
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${packages[@]}"
fi

stamp=node_modules/.deadacre-installed
if [[ ! -f $stamp || package-lock.json -nt $stamp ]]; then
    echo "setup: installing fonts and icons from npm"
    npm ci --no-audit --no-fund --loglevel=error
    touch "$stamp"
fi
