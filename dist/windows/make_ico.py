#!/usr/bin/env python3
"""Packs PNG images into one Windows icon file (.ico), each PNG stored as it is.

    make_ico.py <out.ico> <png>...

Windows (Vista and later) reads PNG-compressed icon images of every size; the sizes come
from the PNGs' own headers. The images go in from the smallest to the largest.
"""
import struct
import sys


def png_size(data, path):
    if data[:8] != b"\x89PNG\r\n\x1a\n" or data[12:16] != b"IHDR":
        sys.exit(f"make_ico.py: {path} is not a PNG")
    width, height = struct.unpack(">II", data[16:24])
    if not (1 <= width <= 256 and 1 <= height <= 256):
        sys.exit(f"make_ico.py: {path} is {width}x{height}; an icon image is at most 256x256")
    bit_depth, colour_type = data[24], data[25]
    bits = 32 if colour_type == 6 and bit_depth == 8 else 0
    return width, height, bits


def main(argv):
    if len(argv) < 3:
        sys.exit(__doc__)
    out, paths = argv[1], argv[2:]
    images = []
    for path in paths:
        with open(path, "rb") as f:
            data = f.read()
        width, height, bits = png_size(data, path)
        images.append((width, height, bits, data))
    images.sort(key=lambda image: image[0])
    header = struct.pack("<HHH", 0, 1, len(images))
    offset = len(header) + 16 * len(images)
    entries, blobs = b"", b""
    for width, height, bits, data in images:
        # 256 is written as 0: the field is one byte.
        entries += struct.pack("<BBBBHHII", width % 256, height % 256, 0, 0, 1, bits,
                               len(data), offset)
        blobs += data
        offset += len(data)
    with open(out, "wb") as f:
        f.write(header + entries + blobs)


if __name__ == "__main__":
    main(sys.argv)
