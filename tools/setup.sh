#!/usr/bin/env bash
# Installs what building, running and testing the game need, and nothing that is already there.
# Debian packages come from tools/packages.txt; the fonts and icons come from npm (package.json).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"

if ! command -v dpkg-query >/dev/null || ! command -v apt-get >/dev/null; then
    # Elsewhere the packages have other names: check the commands the build calls, and go on when
    # they are all there (CMake then names any library that is missing).
    missing=()
    for command in clang-19 clang++-19 clang-format-19 cmake ninja pkg-config node npm; do
        command -v "$command" >/dev/null || missing+=("$command")
    done
    if ((${#missing[@]})); then
        echo "setup: this is not a Debian system, so nothing is installed for you; missing commands:" \
            "${missing[*]}. Install them and the libraries of tools/packages.txt (Debian 12 names)" \
            "by hand, then run make again." >&2
        exit 1
    fi
else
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
        codename=$( (. /etc/os-release && echo "${ID:-}/${VERSION_CODENAME:-}") 2>/dev/null || true)
        if [[ $codename != debian/bookworm ]]; then
            echo "setup: tools/packages.txt names Debian 12 (bookworm) packages; this is ${codename:-another system}," \
                "so some names may differ" >&2
        fi
        sudo=()
        if [[ $(id -u) != 0 ]]; then
            command -v sudo >/dev/null || { echo "setup: need root or sudo to install: ${packages[*]}" >&2; exit 1; }
            sudo=(sudo)
        fi
        # The package manager's own lines go to a log; on the terminal stay a few lines of ours.
        mkdir -p build
        log=build/setup.log
        echo "setup: installing ${#packages[@]} Debian packages: ${packages[*]}"
        echo "setup: (the package manager writes to $log; this takes a few minutes the first time)"
        # sudo drops the caller's environment, so the front end is set behind it.
        if ! { "${sudo[@]}" apt-get update -qq &&
               "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive \
                   apt-get install -y -qq --no-install-recommends "${packages[@]}"; } >"$log" 2>&1; then
            echo "setup: installing the packages failed; the end of $log:" >&2
            tail -n 20 "$log" >&2
            exit 1
        fi
        echo "setup: the packages are installed"
    fi
fi

stamp=node_modules/.deadacre-installed
if [[ ! -f $stamp || package-lock.json -nt $stamp ]]; then
    echo "setup: installing the fonts and icons from npm"
    mkdir -p build
    if ! npm ci --no-audit --no-fund --loglevel=error >build/setup-npm.log 2>&1; then
        echo "setup: npm failed; the end of build/setup-npm.log:" >&2
        tail -n 20 build/setup-npm.log >&2
        exit 1
    fi
    touch "$stamp"
    echo "setup: done; building the game now"
fi
