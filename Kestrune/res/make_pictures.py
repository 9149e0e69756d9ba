#!/usr/bin/env python3
"""Draws the settings library's pictures (toolbar strips, icon, row buttons)
into this folder. Run by hand when a picture changes; the outputs are kept."""
import struct

BG = (212, 208, 200)  # the toolbar strips' mask colour


def bmp24(path, w, h, px):
    row = (w * 3 + 3) & ~3
    data = bytearray()
    for y in range(h - 1, -1, -1):
        line = bytearray()
        for x in range(w):
            r, g, b = px(x, y)
            line += bytes((b, g, r))
        line += b"\0" * (row - len(line))
        data += line
    head = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    open(path, "wb").write(head + info + data)


def in_rect(x, y, l, t, r, b):
    return l <= x < r and t <= y < b


def glyph(i, x, y, hot):
    """Button i of the toolbar at a pixel of its 24 x 24 cell."""
    tint = 40 if hot else 0
    cx, cy = x - 12, y - 12
    if i == 0:  # save: a disk
        if in_rect(x, y, 4, 4, 20, 20):
            if in_rect(x, y, 8, 4, 16, 10):
                return (230, 230, 230)
            if in_rect(x, y, 7, 13, 17, 20):
                return (250, 250, 250)
            return (30 + tint, 60 + tint, 150 + tint)
    elif i == 1:  # restore: a ring with a gap
        d = cx * cx + cy * cy
        if 36 <= d <= 72 and not (cx > 0 and cy < 0 and cx > -cy):
            return (20 + tint, 140 + tint, 40)
        if in_rect(x, y, 15, 4, 21, 8):
            return (20 + tint, 140 + tint, 40)
    elif i == 2:  # about: an "i" in a disc
        if cx * cx + cy * cy <= 81:
            if in_rect(x, y, 11, 6, 13, 8) or in_rect(x, y, 11, 10, 13, 18):
                return (255, 255, 255)
            return (40 + tint, 90 + tint, 200)
    elif i == 3:  # exit: a cross
        if abs(cx - cy) <= 1 and abs(cx) <= 7 or abs(cx + cy) <= 1 and abs(cx) <= 7:
            return (200, 30 + tint, 30 + tint)
    return BG


def strip(path, hot):
    bmp24(path, 96, 24, lambda x, y: glyph(x // 24, x % 24, y, hot))


def button(path, face, edge_lt, edge_rb, mark):
    def px(x, y):
        if x == 0 or y == 0:
            return edge_lt
        if x == 15 or y == 15:
            return edge_rb
        if 5 <= x <= 10 and 7 <= y <= 8 or 7 <= x <= 8 and 5 <= y <= 10:
            return mark
        return face
    bmp24(path, 16, 16, px)


def icon(path):
    def px(size, x, y):
        c = (size - 1) / 2
        d = (x - c) ** 2 + (y - c) ** 2
        if d <= (size * 0.45) ** 2:
            if abs(x - c) <= size / 10 or abs(y - c) <= size / 10:
                return (255, 255, 255, 255)
            return (200, 40, 40, 255)
        return (0, 0, 0, 0)

    images = []
    for size in (32, 16):
        xor = bytearray()
        for y in range(size - 1, -1, -1):
            for x in range(size):
                r, g, b, a = px(size, x, y)
                xor += bytes((b, g, r, a))
        mask_row = ((size + 31) // 32) * 4
        andm = bytearray()
        for y in range(size - 1, -1, -1):
            bits = 0
            line = bytearray(mask_row)
            for x in range(size):
                if px(size, x, y)[3] == 0:
                    line[x // 8] |= 0x80 >> (x % 8)
            andm += line
        info = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, len(xor) + len(andm), 0, 0, 0, 0)
        images.append((size, info + xor + andm))
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, data in images:
        out += struct.pack("<BBBBHHII", size, size, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    for _, data in images:
        out += data
    open(path, "wb").write(out)


strip("toolbar.bmp", False)
strip("toolbar_hot.bmp", True)
button("buttonup.bmp", (212, 208, 200), (255, 255, 255), (64, 64, 64), (0, 0, 0))
button("buttondown.bmp", (180, 176, 168), (64, 64, 64), (255, 255, 255), (0, 0, 0))
button("buttondisable.bmp", (212, 208, 200), (255, 255, 255), (128, 128, 128), (150, 150, 150))
icon("Kestrune.ico")
