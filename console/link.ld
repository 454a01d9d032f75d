/* Memory of the preview program: code and constant data in the cartridge
   ROM (the program's part of it is at most 128 KB), initialised data and
   ARM hot code copied to IWRAM at start, the probe block and the picture
   canvas in EWRAM. */
OUTPUT_FORMAT("elf32-littlearm")
OUTPUT_ARCH(arm)
ENTRY(_start)

MEMORY {
    rom   (rx)  : ORIGIN = 0x08000000, LENGTH = 128K
    iwram (rwx) : ORIGIN = 0x03000000, LENGTH = 32K - 512
    ewram (rw)  : ORIGIN = 0x02000000, LENGTH = 256K
}

SECTIONS {
    .text : {
        KEEP(*(.header))
        *(.text.start)
        EXCLUDE_FILE(*.iwram.o) *(.text .text.* .gnu.linkonce.t.*)
        *(.glue_7 .glue_7t .vfp11_veneer .v4_bx)
    } > rom
    .rodata : {
        EXCLUDE_FILE(*.iwram.o) *(.rodata .rodata.* .gnu.linkonce.r.*)
        . = ALIGN(4);
        KEEP(*(.savetype))
        __init_array_start = .;
        KEEP(*(SORT(.init_array.*)))
        KEEP(*(.init_array))
        __init_array_end = .;
    } > rom
    .ARM.exidx : { *(.ARM.exidx* .gnu.linkonce.armexidx.*) } > rom

    /* Copied to IWRAM by the start code. */
    .iwram : ALIGN(4) {
        __iwram_start = .;
        *(.iwram .iwram.*)
        *.iwram.o(.text .text.* .rodata .rodata.*)
        *(.data .data.* .gnu.linkonce.d.*)
        . = ALIGN(4);
        __iwram_end = .;
    } > iwram AT > rom
    __iwram_load = LOADADDR(.iwram);

    .bss (NOLOAD) : ALIGN(4) {
        __bss_start = .;
        *(.bss .bss.* .gnu.linkonce.b.* COMMON)
        . = ALIGN(4);
        __bss_end = .;
    } > iwram

    /* The probe block first, at the fixed address the harness reads. */
    .probe 0x02000000 (NOLOAD) : { KEEP(*(.probe)) } > ewram
    .ewram (NOLOAD) : ALIGN(4) {
        __ewram_bss_start = .;
        *(.ewram .ewram.*)
        . = ALIGN(4);
        __ewram_bss_end = .;
    } > ewram

    __rom_end = LOADADDR(.iwram) + SIZEOF(.iwram);

    /DISCARD/ : { *(.comment) *(.ARM.attributes) *(.note*) }
}
