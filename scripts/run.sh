#!/usr/bin/env bash
# Builds the program into build/ and starts it from its ready program folder,
# build/ZarVO/, on the shipped demo data. The program needs a desktop (an X11 or
# Wayland session).
set -euo pipefail

cd "$(dirname "$0")/.."
scripts/install-deps.sh

cmake -S . -B build
cmake --build build -j2 --target zarvo

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "Built build/ZarVO/zarvo. It needs a desktop: run this command from a graphical session." >&2
    exit 1
fi

exec build/ZarVO/zarvo "$@"
