#!/usr/bin/env python3
"""Draws the pictures of the about-and-logo library as PNG files into the folder given as the
first argument (the build folder).

logo.png        204 x 210  a borehole cylinder with rock layers and a fracture trace on black
frame_tile.png   32 x 32   the stone texture that fills the logo window's frame
badge.png       124 x 21   a depth-scale badge on black (drawn over its mask)
badge_mask.png  124 x 21   black where the badge covers, white elsewhere
"""
import math
import os
import sys
import struct
import zlib


def write_png(path, width, height, pixel):
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            rows.extend(pixel(x, y))
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
                  + chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b""))


LAYERS = [(150, 110, 70), (196, 160, 102), (120, 96, 80), (170, 150, 120), (96, 110, 118),
          (186, 140, 88), (140, 120, 96)]


def logo(x, y):
    cx, rx, ry, top, bottom = 102.0, 62.0, 18.0, 34.0, 178.0
    dx = (x + 0.5 - cx) / rx
    if abs(dx) > 1.0:
        return (0, 0, 0)
    arc = ry * math.sqrt(1.0 - dx * dx)
    if top - arc <= y + 0.5 <= top + arc:
        # The mouth of the hole: a dark bore inside a light rim.
        inner = (dx * dx) + ((y + 0.5 - top) / ry) ** 2
        return (20, 26, 30) if inner < 0.55 else (214, 206, 186)
    if y + 0.5 < top + arc or y + 0.5 > bottom + arc:
        return (0, 0, 0)
    depth = y + 0.5 - arc - top
    shade = 0.35 + 0.65 * math.sqrt(max(0.0, 1.0 - dx * dx)) * (0.75 + 0.25 * (1.0 - dx) / 2.0)
    # A dipping plane cuts the cylinder as a sine wave on its wall.
    fracture = 92.0 + 16.0 * math.sin(math.asin(max(-1.0, min(1.0, dx))) + 0.6)
    if abs(depth - fracture) < 2.0:
        return (24, 24, 24)
    base = LAYERS[int(depth // 21) % len(LAYERS)]
    return tuple(max(1, min(255, int(c * shade))) for c in base)


def frame_tile(x, y):
    seed = (x * 7919 + y * 104729 + (x * y) * 31) & 0xFFFF
    seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
    grain = (seed >> 16) % 40
    vein = 18 if (x + 2 * y) % 16 in (0, 1) else 0
    return (60 + grain + vein, 84 + grain + vein, 88 + grain + vein)


def badge_covers(x, y):
    if 2 <= y <= 18 and 2 <= x <= 121:
        return True
    return False


def badge(x, y):
    if not badge_covers(x, y):
        return (0, 0, 0)
    if y in (2, 18) or x in (2, 121):
        return (250, 250, 240)
    if y <= 8 and (x - 6) % 10 == 0:
        return (30, 30, 30)
    if y <= 5 and (x - 6) % 5 == 0:
        return (30, 30, 30)
    return (236, 196, 64)


def badge_mask(x, y):
    return (0, 0, 0) if badge_covers(x, y) else (255, 255, 255)


if __name__ == "__main__":
    here = sys.argv[1]
    os.makedirs(here, exist_ok=True)
    write_png(os.path.join(here, "logo.png"), 204, 210, logo)
    write_png(os.path.join(here, "frame_tile.png"), 32, 32, frame_tile)
    write_png(os.path.join(here, "badge.png"), 124, 21, badge)
    write_png(os.path.join(here, "badge_mask.png"), 124, 21, badge_mask)
