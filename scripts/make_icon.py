#!/usr/bin/env python3
"""Draws Drovana's icon, app/win32/resources/drovana.ico: a gesture (a stroke
to the right, then down, ending in an arrow head) in white on a flat purple
square. The purple is one exact colour so that tests can find the icon on
the screen. Run it again after changing the drawing; the .ico is committed."""
import math
import struct
import sys

BACKGROUND = (0x4B, 0x2E, 0x83)  # kDrovanaIconColour in the end-to-end tests
STROKE = (0xFF, 0xFF, 0xFF)
SAMPLES = 4  # per axis, for smooth edges


def inside_rounded_square(x, y, size, radius):
    cx = min(max(x, radius), size - radius)
    cy = min(max(y, radius), size - radius)
    return (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2


def distance_to_segment(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - (ax + t * dx), py - (ay + t * dy))


def inside_triangle(px, py, a, b, c):
    def side(p, q, r):
        return (p[0] - r[0]) * (q[1] - r[1]) - (q[0] - r[0]) * (p[1] - r[1])
    d1, d2, d3 = side((px, py), a, b), side((px, py), b, c), side((px, py), c, a)
    return not ((d1 < 0 or d2 < 0 or d3 < 0) and (d1 > 0 or d2 > 0 or d3 > 0))


def draw(size):
    s = size / 32.0
    width = 3.2 * s
    path = [(7 * s, 9 * s), (22 * s, 9 * s), (22 * s, 20 * s)]
    head = ((16 * s, 19 * s), (28 * s, 19 * s), (22 * s, 27 * s))
    dot = (7 * s, 9 * s, 3.0 * s)
    pixels = []
    for y in range(size):
        row = []
        for x in range(size):
            cover = stroke = 0
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    px = x + (sx + 0.5) / SAMPLES
                    py = y + (sy + 0.5) / SAMPLES
                    if not inside_rounded_square(px, py, size, 5 * s):
                        continue
                    cover += 1
                    on = any(distance_to_segment(px, py, *path[i], *path[i + 1]) <= width / 2
                             for i in range(len(path) - 1))
                    on = on or inside_triangle(px, py, *head) or math.hypot(px - dot[0], py - dot[1]) <= dot[2]
                    stroke += on
            total = SAMPLES * SAMPLES
            alpha = round(255 * cover / total)
            if cover == 0:
                row.append((0, 0, 0, 0))
                continue
            mix = stroke / cover
            colour = tuple(round(b + (f - b) * mix) for b, f in zip(BACKGROUND, STROKE))
            row.append(colour + (alpha,))
        pixels.append(row)
    return pixels


def icon_image(size):
    pixels = draw(size)
    header = struct.pack('<IiiHHIIiiII', 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    colour = b''.join(bytes((b, g, r, a)) for row in reversed(pixels) for (r, g, b, a) in row)
    mask_stride = ((size + 31) // 32) * 4
    mask = bytearray()
    for row in reversed(pixels):
        bits = bytearray(mask_stride)
        for x, (_, _, _, a) in enumerate(row):
            if a == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    return header + colour + bytes(mask)


def main(path):
    sizes = [16, 32, 48]
    images = [icon_image(size) for size in sizes]
    out = struct.pack('<HHH', 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, image in zip(sizes, images):
        out += struct.pack('<BBBBHHII', size, size, 0, 0, 1, 32, len(image), offset)
        offset += len(image)
    out += b''.join(images)
    with open(path, 'wb') as f:
        f.write(out)


if __name__ == '__main__':
    main(sys.argv[1] if len(sys.argv) > 1 else 'app/win32/resources/drovana.ico')
