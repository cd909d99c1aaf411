#!/usr/bin/env python3
"""Writes the decoder tests' small PNG fixtures into fixtures/ beside this script.

filters-{stored,fixed,dynamic}.png: the same 20x10 RGBA picture (large enough for zlib to choose
dynamic codes), its rows filtered with every filter (Paeth and Average also on the first row, where
there is no row above), compressed as deflate stored, fixed-Huffman and dynamic-Huffman blocks. rgb-keyed.png: a 5x3 RGB picture whose tRNS
chunk makes one colour transparent. The tests compute the expected pixels with the same formulas.
Python's standard library only; the output is the same on every run."""
import os
import struct
import zlib

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "fixtures")


def rgba_pixel(x, y):
    # Green and blue are gradients on which Paeth's predictor ties between its neighbours.
    return ((x * 53 + y * 29) & 255, (200 - 10 * x + 5 * y) & 255, (30 + 5 * x - 10 * y) & 255,
            (x * x * 7 + y * 131) & 255)


def rgb_pixel(x, y):
    return (10, 20, 30) if (x + y) % 2 == 0 else ((x * 40) & 255, (y * 90) & 255, 77)


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def filtered(rows, filters, bpp):
    out = bytearray()
    prior = bytes(len(rows[0]))
    for row, f in zip(rows, filters):
        out.append(f)
        for i, value in enumerate(row):
            a = row[i - bpp] if i >= bpp else 0
            b = prior[i]
            c = prior[i - bpp] if i >= bpp else 0
            predicted = [0, a, b, (a + b) // 2, paeth(a, b, c)][f]
            out.append((value - predicted) & 255)
        prior = row
    return bytes(out)


def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


def png(width, height, colour_type, idat, extra=b""):
    header = struct.pack(">IIBBBBB", width, height, 8, colour_type, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + extra + chunk(b"IDAT", idat) +
            chunk(b"IEND", b""))


def deflate(data, level, strategy):
    z = zlib.compressobj(level, zlib.DEFLATED, 15, 9, strategy)
    return z.compress(data) + z.flush()


def block_type(stream):
    return (stream[2] >> 1) & 3  # the first block's BTYPE, after the 2-byte zlib header


def main():
    os.makedirs(HERE, exist_ok=True)
    width, height = 20, 10
    rows = [bytes(v for x in range(width) for v in rgba_pixel(x, y)) for y in range(height)]
    raw = filtered(rows, [4, 3, 1, 2, 3, 4, 0, 2, 1, 4], 4)
    for name, level, strategy, expected in [("stored", 0, zlib.Z_DEFAULT_STRATEGY, 0),
                                            ("fixed", 9, zlib.Z_FIXED, 1),
                                            ("dynamic", 9, zlib.Z_DEFAULT_STRATEGY, 2)]:
        stream = deflate(raw, level, strategy)
        assert block_type(stream) == expected, (name, block_type(stream))
        with open(os.path.join(HERE, f"filters-{name}.png"), "wb") as f:
            f.write(png(width, height, 6, stream))

    width, height = 5, 3
    rows = [bytes(v for x in range(width) for v in rgb_pixel(x, y)) for y in range(height)]
    raw = filtered(rows, [1, 2, 4], 3)
    trns = chunk(b"tRNS", struct.pack(">HHH", 10, 20, 30))
    with open(os.path.join(HERE, "rgb-keyed.png"), "wb") as f:
        f.write(png(width, height, 2, deflate(raw, 9, zlib.Z_DEFAULT_STRATEGY), trns))


if __name__ == "__main__":
    main()
