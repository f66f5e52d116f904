#!/usr/bin/env python3
"""Writes the tiny images that fixture.rc names. Run from this folder; the output is committed.

pixel.bmp: 2x2, 24 bits, bottom-up. Top row red, green; bottom row blue, white.
panel.ico: four images, each with its top-left pixel transparent in the AND mask:
  32x32  8 bits: palette index (x + y) % 4 of black, red, green, blue
  16x16  4 bits: every pixel index 1 of a 16-colour palette whose entry 1 is 0x123456
  16x16 32 bits: every pixel 0xABCDEF; alpha 0 at (0, 0), 0x80 at (1, 0), 0xFF elsewhere
  24x24 24 bits: top row 0xFF8000, the other rows 0x0080FF
"""
import struct


def stride(width, bits):
    return (width * bits + 31) // 32 * 4


def rows_bottom_up(width, height, bits, pixel):
    """pixel(x, y) gives the bytes of one pixel (bits > 8) or its palette index."""
    data = b""
    for y in reversed(range(height)):
        if bits > 8:
            row = b"".join(pixel(x, y) for x in range(width))
        else:
            value = 0
            for x in range(width):
                value = value << bits | pixel(x, y)
            total = width * bits
            value <<= (8 - total % 8) % 8
            row = value.to_bytes((total + 7) // 8, "big")
        data += row.ljust(stride(width, bits), b"\0")
    return data


def info_header(width, height, bits, colours):
    return struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, 0, 0, 0, 0, colours, 0)


def rgb(value):
    return bytes([value & 0xFF, value >> 8 & 0xFF, value >> 16 & 0xFF])


def palette(colours):
    return b"".join(rgb(c) + b"\0" for c in colours)


def icon_image(size, bits, colours, pixel):
    mask = rows_bottom_up(size, size, 1, lambda x, y: 1 if (x, y) == (0, 0) else 0)
    return (info_header(size, 2 * size, bits, len(colours)) + palette(colours)
            + rows_bottom_up(size, size, bits, pixel) + mask)


def write_bitmap():
    colours = {(0, 0): 0xFF0000, (1, 0): 0x00FF00, (0, 1): 0x0000FF, (1, 1): 0xFFFFFF}
    dib = info_header(2, 2, 24, 0) + rows_bottom_up(2, 2, 24, lambda x, y: rgb(colours[x, y]))
    with open("pixel.bmp", "wb") as out:
        out.write(b"BM" + struct.pack("<IHHI", 14 + len(dib), 0, 0, 54) + dib)


def write_icon():
    def alpha(x, y):
        return {(0, 0): 0x00, (1, 0): 0x80}.get((x, y), 0xFF)

    images = [
        (32, 8, icon_image(32, 8, [0x000000, 0xFF0000, 0x00FF00, 0x0000FF],
                           lambda x, y: (x + y) % 4)),
        (16, 4, icon_image(16, 4, [0] + [0x123456] + [0] * 14, lambda x, y: 1)),
        (16, 32, icon_image(16, 32, [], lambda x, y: rgb(0xABCDEF) + bytes([alpha(x, y)]))),
        (24, 24, icon_image(24, 24, [], lambda x, y: rgb(0xFF8000 if y == 0 else 0x0080FF))),
    ]
    directory = struct.pack("<HHH", 0, 1, len(images))
    offset = len(directory) + 16 * len(images)
    data = b""
    for size, bits, image in images:
        colour_count = 16 if bits == 4 else 0
        directory += struct.pack("<BBBBHHII", size, size, colour_count, 0, 1, bits, len(image),
                                 offset + len(data))
        data += image
    with open("panel.ico", "wb") as out:
        out.write(directory + data)


write_bitmap()
write_icon()
