#!/usr/bin/env bash
# Builds the program into build/ and starts it from its ready program folder,
# build/ZarVO/, on the shipped demo data, with games playable in FS-UAE.
#
# The bridge is registered as the handler of ".uae" files in a private desktop
# environment inside the build folder (build/desktop/: its own XDG data, config
# and state folders and Wine prefix), never in the user's own settings. Kickstart
# files that are missing get placeholders, so that the launcher lets games start;
# the bridge then runs them on FS-UAE's built-in replacement ROM. The program needs
# a desktop (an X11 session, or Wayland with XWayland).
set -euo pipefail

cd "$(dirname "$0")/.."
scripts/install-deps.sh

cmake -S . -B build
cmake --build build -j2 --target zarvo zarvo-uae-bridge

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "Built build/ZarVO/zarvo. It needs a desktop: run this command from a graphical session." >&2
    exit 1
fi

desktop="$(pwd)/build/desktop"
export XDG_DATA_HOME="$desktop/data" XDG_CONFIG_HOME="$desktop/config" XDG_STATE_HOME="$desktop/state"
export WINEPREFIX="$desktop/wine"
mkdir -p "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" "$XDG_STATE_HOME" "$WINEPREFIX"
build/ZarVO/zarvo-uae-bridge --install

for kickstart in kick13 kick20 kick30; do
    rom="build/ZarVO/$kickstart.rom"
    if [ ! -e "$rom" ]; then
        printf 'PLACEHOLDER, not a Kickstart ROM: replace this file with your own %s.rom image.\n' \
            "$kickstart" >"$rom"
    fi
done

echo "The bridge logs each start in $XDG_STATE_HOME/zarvo/uae-bridge.log"
exec build/ZarVO/zarvo "$@"
