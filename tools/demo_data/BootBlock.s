| Boot block of the demo disks (68000, GNU as). It shows which demo disk sits in
| which drive: the screen is painted in four horizontal bands, band i in the colour
| that the disk in drive DFi carries at COLOUR, grey for a drive without a demo disk.
|
| The Kickstart loads the first 1024 bytes of the disk in DF0 and calls START with
|   a6 = exec.library base, a1 = the trackdisk.device request that read them.
| The code reads block 0 of units 1 to 3 through exec (OpenDevice, DoIO with
| CMD_READ), stops the drive motors, then takes the machine over: interrupts and
| DMA off, no bitplanes, so the whole display shows COLOR00, which the loop
| rewrites from the beam's line for ever.
|
| The generator fills in CHECKSUM and COLOUR, and puts a label into block 1.
| Regenerate BootBlock.lst and BootBlock.inc with assemble_boot_block.sh.

        .text

| exec.library
        .equ    AllocMem, -198
        .equ    OpenDevice, -444
        .equ    DoIO, -456
        .equ    MEMF_PUBLIC, 1
        .equ    MEMF_CHIP, 2            | the trackdisk.device of Kickstart 1.x reads only into chip memory

| struct IOStdReq
        .equ    IO_COMMAND, 28
        .equ    IO_LENGTH, 36
        .equ    IO_DATA, 40
        .equ    IO_OFFSET, 44
        .equ    IOSTD_SIZE, 48
        .equ    CMD_READ, 2
        .equ    TD_MOTOR, 9
        .equ    BLOCK_SIZE, 512

| custom chip registers, relative to CUSTOM
        .equ    CUSTOM, 0xdff000
        .equ    VPOSR, 0x004            | bit 0: V8, the beam line's ninth bit
        .equ    VHPOSR, 0x006           | high byte: V7-V0
        .equ    DMACON, 0x096
        .equ    INTENA, 0x09a
        .equ    INTREQ, 0x09c
        .equ    BPLCON0, 0x100
        .equ    BPLCON3, 0x106          | ECS/AGA: colour bank 0, border not blanked
        .equ    COLOR00, 0x180

| The four bands split the lines that FS-UAE shows of a PAL frame by default,
| 37 to 306, into quarters of 67 or 68 lines; lines above belong to band 0, lines
| below to band 3 (an NTSC frame ends at line 261, inside band 3).
        .equ    BAND1_LINE, 105
        .equ    BAND2_LINE, 172
        .equ    BAND3_LINE, 239

        .equ    GREY, 0x888             | colour of a drive without a demo disk

| The chip memory block that START allocates
        .equ    REQUEST, 0              | our request, a copy of the boot request
        .equ    SECTOR, IOSTD_SIZE      | block 0 of the disk being read
        .equ    COLOURS, SECTOR+BLOCK_SIZE  | the colours of bands 0 to 3, one word each
        .equ    WORKSPACE_SIZE, COLOURS+8

boot:
        .ascii  "DOS"
        .byte   0                       | DOS\0: the original file system
checksum:
        .long   0                       | makes the sum of the 256 longwords 0xFFFFFFFF
        .long   880                     | root block

start:
        move.l  %a1,%a5                 | a5: the boot request, unit 0
        move.l  #WORKSPACE_SIZE,%d0
        moveq   #MEMF_CHIP+MEMF_PUBLIC,%d1
        jsr     AllocMem(%a6)
        tst.l   %d0
        bne.s   have_memory
        moveq   #-1,%d0                 | cannot boot: the Kickstart asks for another disk
        rts

have_memory:
        move.l  %d0,%a4                 | a4: the workspace
        lea     COLOURS(%a4),%a2        | a2: next band's colour
        move.w  colour(%pc),(%a2)+      | band 0: this disk, already in memory
        moveq   #1,%d7                  | d7: unit number

read_unit:
        move.w  #GREY,%d6               | d6: the band's colour unless a demo disk answers
        move.l  %a5,%a0                 | a copy of the boot request brings the reply port
        move.l  %a4,%a1
        moveq   #IOSTD_SIZE/4-1,%d0
copy_request:
        move.l  (%a0)+,(%a1)+
        dbra    %d0,copy_request

        lea     trackdisk(%pc),%a0
        move.l  %d7,%d0
        move.l  %a4,%a1
        moveq   #0,%d1
        jsr     OpenDevice(%a6)
        tst.b   %d0
        bne.s   next_unit               | no such drive

        move.l  %a4,%a1
        move.w  #CMD_READ,IO_COMMAND(%a1)
        move.l  #BLOCK_SIZE,IO_LENGTH(%a1)
        lea     SECTOR(%a4),%a0
        move.l  %a0,IO_DATA(%a1)
        clr.l   IO_OFFSET(%a1)
        jsr     DoIO(%a6)
        tst.b   %d0
        bne.s   stop_unit               | no disk, or an unreadable one
        move.l  SECTOR+tag-boot(%a4),%d0
        cmp.l   tag(%pc),%d0
        bne.s   stop_unit               | not a demo disk
        move.w  SECTOR+colour-boot(%a4),%d6
stop_unit:
        move.l  %a4,%a1
        bsr.s   stop_motor
next_unit:
        move.w  %d6,(%a2)+
        addq.l  #1,%d7
        cmp.w   #4,%d7
        bne.s   read_unit

        move.l  %a5,%a1
        bsr.s   stop_motor              | DF0's motor too

        lea     CUSTOM,%a0
        move.w  #0x7fff,INTENA(%a0)     | all interrupts off
        move.w  #0x7fff,INTREQ(%a0)
        move.w  #0x7fff,DMACON(%a0)     | all DMA off
        move.w  #0x0200,BPLCON0(%a0)    | no bitplanes, colour on
        move.w  #0x0c00,BPLCON3(%a0)
        lea     COLOURS(%a4),%a1

| Reading V7-V0 before V8 keeps the band right when the line turns from 255 to 256
| between the two reads: the low byte then still says 255, which is in band 3.
paint:
        move.b  VHPOSR(%a0),%d0
        moveq   #6,%d1                  | d1: offset of the band's colour
        btst    #0,VPOSR+1(%a0)
        bne.s   set_colour              | line 256 or below
        moveq   #0,%d1
        cmp.b   #BAND1_LINE,%d0
        bcs.s   set_colour
        moveq   #2,%d1
        cmp.b   #BAND2_LINE,%d0
        bcs.s   set_colour
        moveq   #4,%d1
        cmp.b   #BAND3_LINE,%d0
        bcs.s   set_colour
        moveq   #6,%d1
set_colour:
        move.w  (%a1,%d1.w),COLOR00(%a0)
        bra.s   paint

| Switches off the motor of the drive that the open request in a1 addresses.
stop_motor:
        move.w  #TD_MOTOR,IO_COMMAND(%a1)
        clr.l   IO_LENGTH(%a1)
        jmp     DoIO(%a6)

trackdisk:
        .asciz  "trackdisk.device"

| Fixed offsets in block 0, the only block read from the other drives.
        .org    0x1f8
tag:
        .ascii  "ZRVO"                  | marks a demo disk
colour:
        .word   0                       | this disk's colour, 0x0RGB
        .word   0
