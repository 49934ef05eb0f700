| A stand-in for WHDLoad in the tests (68000, GNU as), assembled into a whole
| AmigaDOS executable: the hunk header, one code hunk, the hunk end. It does what
| a test can see of a WHDLoad game: it looks for its save file in the current
| folder (the game's folder, where the start-up script changes to), writes it
| when it is missing, and paints the whole screen in one colour for ever:
|   RED    no save was there; the save has been written
|   GREEN  the save of an earlier start was there (and is left as it is)
|   BLUE   the save could not be written
| Regenerate StandIn.lst and StandIn.inc with assemble_stand_in.sh.

        .text

| exec.library
        .equ    ExecBase, 4
        .equ    OpenLibrary, -552
| dos.library
        .equ    Open, -30
        .equ    Close, -36
        .equ    Write, -48
        .equ    MODE_OLDFILE, 1005
        .equ    MODE_NEWFILE, 1006

| custom chip registers, relative to CUSTOM
        .equ    CUSTOM, 0xdff000
        .equ    DMACON, 0x096
        .equ    INTENA, 0x09a
        .equ    INTREQ, 0x09c
        .equ    BPLCON0, 0x100
        .equ    BPLCON3, 0x106
        .equ    COLOR00, 0x180

        .equ    RED, 0xf00
        .equ    GREEN, 0x0f0
        .equ    BLUE, 0x00f

        .equ    HUNK_HEADER, 0x3f3
        .equ    HUNK_CODE, 0x3e9
        .equ    HUNK_END, 0x3f2

        .long   HUNK_HEADER
        .long   0                       | no resident library names
        .long   1                       | one hunk, numbered 0 to 0
        .long   0
        .long   0
        .long   CODE_LONGS              | its size in longs
        .long   HUNK_CODE
        .long   CODE_LONGS

code:
        move.l  ExecBase.w,%a6
        lea     dos_name(%pc),%a1
        moveq   #0,%d0
        jsr     OpenLibrary(%a6)
        move.w  #BLUE,%d5               | d5: the colour shown
        tst.l   %d0
        beq.w   paint
        move.l  %d0,%a6

        lea     save_name(%pc),%a0
        move.l  %a0,%d1
        move.l  #MODE_OLDFILE,%d2
        jsr     Open(%a6)
        tst.l   %d0
        beq.w   write_save
        move.l  %d0,%d1
        jsr     Close(%a6)
        move.w  #GREEN,%d5
        bra.w   paint

write_save:
        lea     save_name(%pc),%a0
        move.l  %a0,%d1
        move.l  #MODE_NEWFILE,%d2
        jsr     Open(%a6)
        move.l  %d0,%d4                 | d4: the new file
        beq.w   paint
        move.l  %d4,%d1
        lea     save_text(%pc),%a0
        move.l  %a0,%d2
        moveq   #SAVE_TEXT_LENGTH,%d3
        jsr     Write(%a6)
        move.l  %d0,%d6                 | d6: bytes written
        move.l  %d4,%d1
        jsr     Close(%a6)
        cmp.l   #SAVE_TEXT_LENGTH,%d6
        bne.w   paint
        move.w  #RED,%d5

| The machine is taken over as a game would: no interrupts, no DMA, so no copper
| list rewrites COLOR00 and no bitplane covers it.
paint:
        lea     CUSTOM,%a0
        move.w  #0x7fff,INTENA(%a0)
        move.w  #0x7fff,INTREQ(%a0)
        move.w  #0x7fff,DMACON(%a0)
        move.w  #0x0200,BPLCON0(%a0)    | no bitplanes, colour on
        move.w  #0x0c00,BPLCON3(%a0)
forever:
        move.w  %d5,COLOR00(%a0)
        bra.s   forever

dos_name:
        .asciz  "dos.library"
save_name:
        .asciz  "StandIn.save"
save_text:
        .ascii  "saved by the WHDLoad stand-in\n"
        .equ    SAVE_TEXT_LENGTH, . - save_text
        .balign 4
code_end:
        .equ    CODE_LONGS, (code_end - code) / 4
        .long   HUNK_END
