#!/usr/bin/env python3
"""Draws the program's built-in mouse cursor, a 32 x 32 arrow with its tip at (2, 2), and writes it
as a PNG inside framework/graphics/SystemCursorImage.cpp. Pure white is the cursor's transparent
colour, so the arrow's own white is drawn 254.

    make_system_cursor.py [--png FILE] [OUTPUT.cpp]
    make_system_cursor.py --check OUTPUT.cpp

Without an output file the source goes to standard output; --check compares instead of writing and
fails when the file differs. The PNG is stored uncompressed, so the bytes do not depend on the zlib
version."""

import struct
import sys
import zlib

SIZE = 32
TRANSPARENT, OUTLINE, FILL = 0, 1, 2
PALETTE = [(255, 255, 255), (0, 0, 0), (254, 254, 254)]
# The arrow's outline in pixel coordinates, clockwise from the tip.
ARROW = [(2, 2), (19, 19), (12.5, 19), (16.5, 27.5), (13, 29), (9, 20.5), (2, 24)]


def inside(x, y):
    """Even-odd test of a point against the arrow."""
    result = False
    for (x0, y0), (x1, y1) in zip(ARROW, ARROW[1:] + ARROW[:1]):
        if (y0 > y) != (y1 > y) and x < x0 + (y - y0) * (x1 - x0) / (y1 - y0):
            result = not result
    return result


def draw():
    # A pixel belongs to the arrow when any of its four quarter points does.
    shape = [[any(inside(x + dx, y + dy) for dx in (0.25, 0.75) for dy in (0.25, 0.75)) for x in range(SIZE)]
             for y in range(SIZE)]

    def filled(x, y):
        return 0 <= x < SIZE and 0 <= y < SIZE and shape[y][x]

    rows = []
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            if not shape[y][x]:
                row.append(TRANSPARENT)
            elif all(filled(x + dx, y + dy) for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1))):
                row.append(FILL)
            else:
                row.append(OUTLINE)
        rows.append(row)
    return rows


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def png(rows):
    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 3, 0, 0, 0)
    palette = b"".join(bytes(colour) for colour in PALETTE)
    raw = b"".join(b"\0" + bytes(row) for row in rows)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"PLTE", palette) +
            chunk(b"IDAT", zlib.compress(raw, 0)) + chunk(b"IEND", b""))


def source(data):
    lines = [
        "// The built-in mouse cursor: a 32 x 32 PNG of an arrow with its tip at (2, 2), pure white",
        "// (transparent) around it. Made by tools/make_system_cursor.py.",
        '#include "framework/graphics/SystemCursorImage.h"',
        "",
        "const unsigned char kSystemCursorPng[] = {",
    ]
    for start in range(0, len(data), 16):
        lines.append("    " + " ".join("0x%02x," % b for b in data[start:start + 16]))
    lines += ["};", "", "const unsigned kSystemCursorPngSize = sizeof kSystemCursorPng;", ""]
    return "\n".join(lines)


def main(arguments):
    if arguments[:1] == ["--check"]:
        with open(arguments[1]) as existing:
            if existing.read() != source(png(draw())):
                sys.exit("%s differs from what tools/make_system_cursor.py makes" % arguments[1])
        return
    png_path = None
    if arguments[:1] == ["--png"]:
        png_path, arguments = arguments[1], arguments[2:]
    data = png(draw())
    if png_path:
        with open(png_path, "wb") as out:
            out.write(data)
    text = source(data)
    if arguments:
        with open(arguments[0], "w") as out:
            out.write(text)
    else:
        sys.stdout.write(text)


if __name__ == "__main__":
    main(sys.argv[1:])
