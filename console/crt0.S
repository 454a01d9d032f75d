@ Cartridge header and start code of the preview program (ARM state: the
@ console enters the cartridge at 0x08000000 in ARM state, and the BIOS
@ calls the interrupt handler in ARM state).
    .syntax unified
    .arm
    .section .header, "ax"
    .global _start
_start:
    b       start
    @ 156 bytes where the console maker's logo would stand: left zero, the
    @ logo is not ours to carry and emulators boot without it.
    .fill   156, 1, 0
    .ascii  "ZEMRAPREVIEW"      @ title, 12 characters
    .ascii  "ZPRV"              @ game code
    .ascii  "ZM"                @ maker code
    .byte   0x96                @ fixed value
    .byte   0x00                @ main unit code
    .byte   0x00                @ device type
    .fill   7, 1, 0             @ reserved
    .byte   0x00                @ software version
    .byte   0x00                @ complement check, filled by cartheader after linking
    .fill   2, 1, 0             @ reserved

    .section .text.start, "ax"
start:
    @ Stacks: interrupt mode just below the BIOS's area, system mode below it.
    mov     r0, #0x92           @ IRQ mode, interrupts masked
    msr     cpsr_c, r0
    ldr     sp, =0x03007FA0
    mov     r0, #0x9F           @ system mode, interrupts masked
    msr     cpsr_c, r0
    ldr     sp, =0x03007F00

    @ Copy the IWRAM part (code and initialised data) from ROM.
    ldr     r0, =__iwram_load
    ldr     r1, =__iwram_start
    ldr     r2, =__iwram_end
1:  cmp     r1, r2
    ldrlo   r3, [r0], #4
    strlo   r3, [r1], #4
    blo     1b

    @ Clear .bss in IWRAM and the EWRAM variables (probe block included).
    mov     r3, #0
    ldr     r1, =__bss_start
    ldr     r2, =__bss_end
2:  cmp     r1, r2
    strlo   r3, [r1], #4
    blo     2b
    ldr     r1, =0x02000000
    ldr     r2, =__ewram_bss_end
3:  cmp     r1, r2
    strlo   r3, [r1], #4
    blo     3b

    @ Static constructors, should any exist.
    ldr     r4, =__init_array_start
    ldr     r5, =__init_array_end
4:  cmp     r4, r5
    bhs     5f
    ldr     r0, [r4], #4
    mov     lr, pc
    bx      r0
    b       4b

    @ Hand the interrupt vector to our handler and enter main (Thumb).
5:  ldr     r0, =0x03007FFC
    ldr     r1, =HandleInterrupt
    str     r1, [r0]
    mov     r0, #0x1F           @ system mode, interrupts on
    msr     cpsr_c, r0
    ldr     r0, =main
    mov     lr, pc
    bx      r0
6:  b       6b

@ Interrupt handler, called by the BIOS with the interrupt registers saved.
@ Acknowledges what is pending and counts vertical blanks in the probe.
    .section .iwram.irq, "ax"
    .global HandleInterrupt
HandleInterrupt:
    mov     r3, #0x04000000
    ldr     r2, [r3, #0x200]    @ IE in the low half, IF in the high half
    and     r2, r2, r2, lsr #16
    add     r3, r3, #0x200
    strh    r2, [r3, #2]        @ acknowledge in IF
    ldr     r1, =0x03007FF8     @ the BIOS's copy, for IntrWait
    ldrh    r0, [r1]
    orr     r0, r0, r2
    strh    r0, [r1]
    tst     r2, #1
    bxeq    lr
    ldr     r1, =0x02000000 + 20 @ probe frame counter
    ldr     r0, [r1]
    add     r0, r0, #1
    str     r0, [r1]
    @ Keys: note every key pressed since the last frame in gKeyPresses, so
    @ that a press made while a page is being drawn is acted on afterwards.
    ldr     r1, =0x04000130
    ldrh    r0, [r1]
    mvn     r0, r0, lsl #22
    mov     r0, r0, lsr #22     @ held keys, a bit set for each
    ldr     r1, =gKeyState
    ldr     r2, [r1]            @ held at the last frame
    str     r0, [r1]
    bic     r0, r0, r2          @ newly pressed
    ldr     r2, [r1, #4]
    orr     r2, r2, r0
    str     r2, [r1, #4]
    bx      lr
    .pool
