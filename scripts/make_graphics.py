#!/usr/bin/env python3
"""Draws the program's own pictures into resources/Graphics: the window texture, the program
icon and the button images; and the program icon in every size of the desktop's icon theme into
packaging/icons. Run it again after changing a drawing; the output is committed."""
import math
import os
import struct
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
OUT = os.path.join(ROOT, "resources", "Graphics")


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

    def thick_line(self, x1, y1, x2, y2, r, color):
        steps = round(max(abs(x2 - x1), abs(y2 - y1), 1))
        for i in range(steps + 1):
            self.disk(x1 + (x2 - x1) * i / steps, y1 + (y2 - y1) * i / steps, r, color)

    def rect(self, x1, y1, x2, y2, color, fill=None):
        for y in range(y1, y2 + 1):
            for x in range(x1, x2 + 1):
                edge = x in (x1, x2) or y in (y1, y2)
                if edge or fill:
                    self.put(x, y, color if edge else fill)

    def png(self, name, out=OUT):
        rows = b"".join(b"\0" + bytes(c for p in self.pixels[y * self.width:(y + 1) * self.width] for c in p)
                        for y in range(self.height))

        def chunk(kind, data):
            return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

        header = struct.pack(">IIBBBBB", self.width, self.height, 8, 6, 0, 0, 0)
        data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")
        write(name, data, out)

    def ico(self, name):
        # One 32-bit image: the bitmap rows bottom-up, then an all-clear AND mask.
        xor = b"".join(bytes((p[2], p[1], p[0], p[3])) for y in reversed(range(self.height))
                       for p in self.pixels[y * self.width:(y + 1) * self.width])
        mask = bytes(((self.width + 31) // 32) * 4 * self.height)
        info = struct.pack("<IiiHHIIiiII", 40, self.width, self.height * 2, 1, 32, 0, len(xor) + len(mask), 0, 0, 0, 0)
        image = info + xor + mask
        entry = struct.pack("<BBBBHHII", self.width, self.height, 0, 0, 1, 32, len(image), 22)
        write(name, struct.pack("<HHH", 0, 1, 1) + entry + image)


def write(name, data, out=OUT):
    path = os.path.join(out, name)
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
            if size >= 64:
                # Large icons keep the branches as heavy, relative to the nodes, as the small ones.
                c.thick_line(px * s, py * s, x * s, y * s, 0.3 * s, edge)
            else:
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


INK, PAPER = (60, 60, 90, 255), (250, 250, 240, 255)


def exit_door():
    c = Canvas(16, 16)
    c.rect(3, 1, 10, 14, (110, 70, 30, 255), (190, 140, 80, 255))
    c.disk(8.5, 8, 0.8, INK)
    for y in (7, 8, 9):
        c.line(9, y, 15, y, (200, 40, 40, 255))
    c.line(13, 5, 15, 8, (200, 40, 40, 255))
    c.line(13, 11, 15, 8, (200, 40, 40, 255))
    return c


def view():
    # A magnifying glass over a page.
    c = Canvas(16, 16)
    c.rect(1, 1, 10, 13, INK, PAPER)
    c.disk(9, 8, 3.6, (40, 90, 160, 255))
    c.disk(9, 8, 2.4, (200, 225, 250, 255))
    for i in range(4):
        c.line(11 + i, 11 + i, 12 + i, 10 + i, (90, 60, 30, 255))
    return c


def options():
    # A gear: a disk with teeth and a hole.
    c = Canvas(16, 16)
    for dx, dy in ((0, -6), (0, 6), (-6, 0), (6, 0), (-4, -4), (4, 4), (-4, 4), (4, -4)):
        c.disk(7.5 + dx, 7.5 + dy, 1.5, (110, 110, 130, 255))
    c.disk(7.5, 7.5, 5, (110, 110, 130, 255))
    c.disk(7.5, 7.5, 2, (0, 0, 0, 0))
    return c


def sound():
    c = Canvas(16, 16)
    c.rect(1, 5, 4, 10, INK, (120, 120, 140, 255))
    for i in range(5):
        c.line(5 + i, 5 - i, 5 + i, 10 + i, INK)
    for r, y in ((3, 0), (5, 0)):
        for dy in range(-r, r + 1):
            c.put(11 + r - abs(dy) // 2, 7 + dy, (40, 90, 160, 255))
    return c


def globe():
    c = Canvas(16, 16)
    c.disk(7.5, 7.5, 7, (40, 110, 190, 255))
    c.disk(5, 6, 2.5, (60, 160, 70, 255))
    c.disk(10, 10, 2, (60, 160, 70, 255))
    return c


def info():
    c = Canvas(16, 16)
    c.disk(7.5, 7.5, 7, (40, 90, 160, 255))
    c.disk(7.5, 4, 1.2, (255, 255, 255, 255))
    c.rect(7, 7, 8, 12, (255, 255, 255, 255), (255, 255, 255, 255))
    return c


def update():
    # Two arrows on a circle.
    c = Canvas(16, 16)
    green = (40, 150, 60, 255)
    c.disk(7.5, 7.5, 6, green)
    c.disk(7.5, 7.5, 4, (0, 0, 0, 0))
    c.rect(0, 6, 15, 9, (0, 0, 0, 0), (0, 0, 0, 0))
    c.line(10, 6, 15, 6, green)
    c.line(11, 7, 14, 7, green)
    c.line(0, 9, 5, 9, green)
    c.line(1, 8, 4, 8, green)
    return c


def bubble():
    c = Canvas(16, 16)
    c.rect(1, 2, 14, 10, INK, PAPER)
    c.line(4, 11, 4, 14, INK)
    c.line(4, 14, 7, 11, INK)
    for y in (5, 7):
        c.line(4, y, 11, y, (120, 120, 160, 255))
    return c


def log_page():
    c = Canvas(16, 16)
    c.rect(2, 1, 13, 14, INK, PAPER)
    for y in (4, 6, 8, 10, 12):
        c.line(4, y, 11, y, (120, 120, 160, 255))
    return c


texture()
tree(32, (30, 110, 40, 255), (90, 60, 30, 255)).ico("treelevels.ico")
tree(16, (30, 110, 40, 255), (90, 60, 30, 255)).png("Images/Tree.png")
pages(False).png("Images/Samples.png")
pages(True).png("Images/GenerateSamples.png")
tree(48, (30, 110, 40, 255), (90, 60, 30, 255)).png("treelevels.png")
for size in (16, 32, 48, 64, 128, 256):
    tree(size, (30, 110, 40, 255), (90, 60, 30, 255)).png(f"{size}x{size}/apps/treelevels.png",
                                                          os.path.join(ROOT, "packaging", "icons"))
exit_door().png("Images/Exit.png")
view().png("Images/View.png")
options().png("Images/GlobalOptions.png")
sound().png("Images/Sounds.png")
log_page().png("Images/Log.png")
globe().png("Images/WebHomepage.png")
globe().png("Images/LocalHomepage.png")
bubble().png("Images/Messages.png")
update().png("Images/CheckForUpdate.png")
info().png("Images/About.png")
