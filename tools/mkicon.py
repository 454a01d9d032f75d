#!/usr/bin/env python3
"""Draws the application icon of zemra-inject.exe (data/zemra-inject.ico):
a steel-blue cartridge with a white Z, at 16, 32 and 48 pixels.
  tools/mkicon.py OUTPUT.ico"""
import struct
import sys

BLUE = (180, 130, 70, 255)    # BGRA of the heading's steel blue
DARK = (120, 80, 40, 255)
WHITE = (255, 255, 255, 255)
CLEAR = (0, 0, 0, 0)


def pixel(size, x, y):
    s = size / 16.0
    # The cartridge: a body with a notch cut from its top right corner.
    if x < 1 * s or x >= 15 * s or y < 1 * s or y >= 15 * s:
        return CLEAR
    if x >= 12 * s and y < 4 * s:
        return CLEAR
    edge = x < 2 * s or x >= 14 * s or y < 2 * s or y >= 14 * s
    # The Z: top bar, bottom bar and the diagonal between them.
    top = 4 * s <= y < 6 * s and 4 * s <= x < 12 * s
    bottom = 10 * s <= y < 12 * s and 4 * s <= x < 12 * s
    t = (y - 6 * s) / (4 * s)
    middle = 6 * s <= y < 10 * s and abs(x - (11 * s - t * 6 * s)) < 1.2 * s
    if top or bottom or middle:
        return WHITE
    return DARK if edge else BLUE


def image(size):
    rows = []
    for y in range(size - 1, -1, -1):  # bottom-up, as in a BMP
        rows.append(b"".join(bytes(pixel(size, x, y)) for x in range(size)))
    mask_row = ((size + 31) // 32) * 4
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    return header + b"".join(rows) + b"\0" * (mask_row * size)


def main():
    sizes = [16, 32, 48]
    images = [image(size) for size in sizes]
    out = struct.pack("<HHH", 0, 1, len(sizes))
    offset = 6 + 16 * len(sizes)
    for size, data in zip(sizes, images):
        out += struct.pack("<BBBBHHII", size, size, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    with open(sys.argv[1], "wb") as f:
        f.write(out + b"".join(images))


main()
