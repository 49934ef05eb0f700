#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing the program need,
# and only those that are missing. Runs apt-get as root, or through sudo otherwise.
set -euo pipefail

PACKAGES=(
    # compiler and build
    cmake g++ make pkg-config
    # libraries of the program
    qt6-base-dev libzip-dev libjpeg62-turbo-dev libisal-dev libx11-dev libpugixml-dev zlib1g-dev
    # LHA archives (WHDLoad games)
    liblhasa-dev
    # the unpacker the scan runs on DMS disk images (and the tests check their fixture with)
    xdms
    # the emulator that games run in, through the project's bridge
    fs-uae
    # tests (xmllint checks a written DAT against the Logiqx DTD)
    libgtest-dev python3 libxml2-utils
    # the cross assembler that checks the demo disks' boot code against its source
    binutils-m68k-linux-gnu
    # the fuzz targets: clang with libFuzzer
    clang-14 libclang-rt-14-dev
    # real tools that make test fixtures: archives, JPEGs, an 8-bit locale (localedef)
    zip unzip gzip p7zip-full imagemagick libjpeg-turbo-progs locales
    # LHA archives for the WHDLoad tests (lhasa only unpacks; jlha packs)
    jlha-utils
    # the desktop the end-to-end tests drive: X server, input, file associations
    # (mimetype from libfile-mimeinfo-perl lets xdg-mime honour MIME globs)
    xvfb xauth xdotool xdg-utils libfile-mimeinfo-perl desktop-file-utils shared-mime-info
    # the per-user install (scripts/install.sh): the icon's PNG sizes drawn from its SVG
    librsvg2-bin
    # fonts the window draws with
    fonts-dejavu-core fonts-liberation
)

missing=()
for package in "${PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$package")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
    as_root=()
elif command -v sudo >/dev/null 2>&1; then
    as_root=(sudo)
else
    echo "These Debian packages are missing and neither root nor sudo is available: ${missing[*]}" >&2
    exit 1
fi

echo "Installing missing Debian packages: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
