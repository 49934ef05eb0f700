#!/usr/bin/env bash
# Assembles StandIn.s (needs binutils-m68k-linux-gnu) and writes its listing,
# StandIn.lst, and the assembled executable as bytes, StandIn.inc, which the
# WHDLoad end-to-end test reads. Run it after changing StandIn.s and commit the
# three files together; the tests reassemble the source and compare.
set -euo pipefail
cd "$(dirname "$0")"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

m68k-linux-gnu-as -m68000 -aln=StandIn.lst -o "$work/StandIn.o" StandIn.s
m68k-linux-gnu-objcopy -O binary -j .text "$work/StandIn.o" "$work/StandIn.bin"
{
    echo "// Assembled from StandIn.s by assemble_stand_in.sh; do not edit."
    od -An -v -tx1 -w12 "$work/StandIn.bin" | sed -E 's/ ([0-9a-f]{2})/0x\1, /g; s/^ *//; s/, $/,/'
} >StandIn.inc
