#!/usr/bin/env python3
"""Draws the program's own pictures into resources/Graphics: the window texture, the program
icon and the button images. Run it again after changing a drawing; the output is committed."""
import math
import os
import struct
import zlib

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "Graphics")


class Canvas:
    def __init__(self, width, height, fill=(0, 0, 0, 0)):
        self.width, self.height = width, height
        self.pixels = [list(fill) for _ in range(width * height)]

    def put(self, x, y, color):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.pixels[y * self.width + x] = list(color)

    def disk(self, cx, cy, r, color):
        for y in range(int(cy - r) - 1, int(cy + r) + 2):
            for x in range(int(cx - r) - 1, int(cx + r) + 2):
                if (x - cx) ** 2 + (y - cy) ** 2 <= r * r:
                    self.put(x, y, color)

    def line(self, x1, y1, x2, y2, color):
        steps = max(abs(x2 - x1), abs(y2 - y1), 1)
        for i in range(steps + 1):
            self.put(round(x1 + (x2 - x1) * i / steps), round(y1 + (y2 - y1) * i / steps), color)

    def rect(self, x1, y1, x2, y2, color, fill=None):
        for y in range(y1, y2 + 1):
            for x in range(x1, x2 + 1):
                edge = x in (x1, x2) or y in (y1, y2)
                if edge or fill:
                    self.put(x, y, color if edge else fill)

    def png(self, name):
        rows = b"".join(b"\0" + bytes(c for p in self.pixels[y * self.width:(y + 1) * self.width] for c in p)
                        for y in range(self.height))

        def chunk(kind, data):
            return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

        header = struct.pack(">IIBBBBB", self.width, self.height, 8, 6, 0, 0, 0)
        data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")
        write(name, data)

    def ico(self, name):
        # One 32-bit image: the bitmap rows bottom-up, then an all-clear AND mask.
        xor = b"".join(bytes((p[2], p[1], p[0], p[3])) for y in reversed(range(self.height))
                       for p in self.pixels[y * self.width:(y + 1) * self.width])
        mask = bytes(((self.width + 31) // 32) * 4 * self.height)
        info = struct.pack("<IiiHHIIiiII", 40, self.width, self.height * 2, 1, 32, 0, len(xor) + len(mask), 0, 0, 0, 0)
        image = info + xor + mask
        entry = struct.pack("<BBBBHHII", self.width, self.height, 0, 0, 1, 32, len(image), 22)
        write(name, struct.pack("<HHH", 0, 1, 1) + entry + image)


def write(name, data):
    path = os.path.join(OUT, name)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def texture():
    # A soft woven grey: the form background tiles it at a quarter of its strength.
    c = Canvas(64, 64)
    for y in range(64):
        for x in range(64):
            weave = math.sin(x * math.pi / 8) * math.sin(y * math.pi / 8)
            grain = ((x * 37 + y * 91) * 2654435761 >> 13) % 17 - 8
            v = max(0, min(255, round(160 + 40 * weave + grain)))
            c.put(x, y, (v, v, v, 255))
    c.png("Form.png")


def tree(size, node, edge):
    # A root with two children and four grandchildren, read level by level.
    c = Canvas(size, size)
    s = size / 16
    levels = [[(8, 2.5)], [(4.5, 8), (11.5, 8)], [(2.5, 13.5), (6.5, 13.5), (9.5, 13.5), (13.5, 13.5)]]
    for upper, lower in zip(levels, levels[1:]):
        for i, (x, y) in enumerate(lower):
            px, py = upper[i // 2]
            c.line(round(px * s), round(py * s), round(x * s), round(y * s), edge)
    for level in levels:
        for x, y in level:
            c.disk(x * s - 0.5, y * s - 0.5, 1.8 * s, node)
    return c


def pages(plus):
    c = Canvas(16, 16)
    for offset in (4, 2, 0):
        c.rect(2 + offset, 4 - offset + 2, 9 + offset, 14 - offset, (60, 60, 90, 255), (250, 250, 240, 255))
    for y in (6, 8, 10):
        c.line(4, y, 9, y, (120, 120, 160, 255))
    if plus:
        c.disk(12, 12, 3.5, (40, 150, 60, 255))
        c.line(10, 12, 14, 12, (255, 255, 255, 255))
        c.line(12, 10, 12, 14, (255, 255, 255, 255))
    return c


texture()
tree(32, (30, 110, 40, 255), (90, 60, 30, 255)).ico("treelevels.ico")
tree(16, (30, 110, 40, 255), (90, 60, 30, 255)).png("Images/Tree.png")
pages(False).png("Images/Samples.png")
pages(True).png("Images/GenerateSamples.png")
