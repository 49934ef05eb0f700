#!/usr/bin/env bash
# Assembles BootBlock.s (needs binutils-m68k-linux-gnu) and writes its listing,
# BootBlock.lst, and the assembled block 0 as C++ initialiser bytes, BootBlock.inc,
# which the demo data generator compiles in. Run it after changing BootBlock.s and
# commit the three files together; the tests reassemble the source and compare.
set -euo pipefail
cd "$(dirname "$0")"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

m68k-linux-gnu-as -m68000 -aln=BootBlock.lst -o "$work/BootBlock.o" BootBlock.s
m68k-linux-gnu-objcopy -O binary -j .text "$work/BootBlock.o" "$work/BootBlock.bin"
{
    echo "// Assembled from BootBlock.s by assemble_boot_block.sh; do not edit."
    od -An -v -tx1 -w12 "$work/BootBlock.bin" | sed -E 's/ ([0-9a-f]{2})/0x\1, /g; s/^ *//; s/, $/,/'
} >BootBlock.inc
