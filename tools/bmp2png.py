#!/usr/bin/env python3
"""Turns the 24-bit BMP files that zemra-inject-shots.exe writes into PNG
files, with the standard library only.
  tools/bmp2png.py INPUT.bmp OUTPUT.png"""
import struct
import sys
import zlib


def main():
    data = open(sys.argv[1], "rb").read()
    offset = struct.unpack_from("<I", data, 10)[0]
    width, height = struct.unpack_from("<ii", data, 18)
    bits = struct.unpack_from("<H", data, 28)[0]
    if bits != 24:
        sys.exit(f"{sys.argv[1]}: {bits}-bit pixels; only 24-bit ones are read")
    stride = (width * 3 + 3) & ~3
    bottom_up = height > 0
    height = abs(height)
    raw = bytearray()
    for y in range(height):
        row = height - 1 - y if bottom_up else y
        start = offset + row * stride
        pixels = data[start:start + width * 3]
        raw.append(0)
        for x in range(0, len(pixels), 3):
            raw += bytes((pixels[x + 2], pixels[x + 1], pixels[x]))

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b"")
    open(sys.argv[2], "wb").write(png)


main()
