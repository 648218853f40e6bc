#!/usr/bin/env python3
"""Draws the picture of question 8 and writes it as a GIF87a file.

The learner is asked which graph shows the photocurrent against the voltage of
a photocell. Three bare graphs (no scales, no names) are numbered 1. 2. 3.
from left to right; only graph 2, which starts at a negative voltage and
levels off into a saturation plateau, is right.

Usage: python3 assets/make_answer_picture.py assets/answer_picture.gif

Standard library only, and fully deterministic: rerunning gives the same bytes.
"""

import math
import sys

WIDTH, HEIGHT = 378, 133
WHITE, BLACK = 0, 1
CURVE_HALF = 7.0  # curves are 13-14 px bands, about twice as thick as the axes
BARB_HALF = 3.0  # arrow barbs are about 6 px thick

pixels = bytearray(WIDTH * HEIGHT)  # all WHITE


def ink(x, y):
    if 0 <= x < WIDTH and 0 <= y < HEIGHT:
        pixels[y * WIDTH + x] = BLACK


def rect(x0, y0, x1, y1):
    """Fills the inclusive box; the axes are plain bars."""
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            ink(x, y)


def band(p, q, half, clip=lambda x, y: True):
    """Fills a straight band of half-width `half` from p to q with square (cut) ends."""
    (px, py), (qx, qy) = p, q
    dx, dy = qx - px, qy - py
    length = math.hypot(dx, dy)
    ux, uy = dx / length, dy / length
    for y in range(int(min(py, qy) - half) - 1, int(max(py, qy) + half) + 2):
        for x in range(int(min(px, qx) - half) - 1, int(max(px, qx) + half) + 2):
            along = (x - px) * ux + (y - py) * uy
            across = (x - px) * uy - (y - py) * ux
            if -1e-9 <= along <= length + 1e-9 and abs(across) < half and clip(x, y):
                ink(x, y)


def disk(cx, cy, r, clip=lambda x, y: True):
    for y in range(int(cy - r) - 1, int(cy + r) + 2):
        for x in range(int(cx - r) - 1, int(cx + r) + 2):
            if (x - cx) ** 2 + (y - cy) ** 2 < r * r and clip(x, y):
                ink(x, y)


def stroke(points, half, clip=lambda x, y: True):
    """A band along a polyline: cut ends, round joins so bends have no notches."""
    for p, q in zip(points, points[1:]):
        band(p, q, half, clip)
    for x, y in points[1:-1]:
        disk(x, y, half, clip)


def bezier(p0, p1, p2, steps=24):
    return [((1 - t) ** 2 * p0[0] + 2 * t * (1 - t) * p1[0] + t * t * p2[0],
             (1 - t) ** 2 * p0[1] + 2 * t * (1 - t) * p1[1] + t * t * p2[1])
            for t in (i / steps for i in range(steps + 1))]


def catmull_rom(points, steps=8):
    """A smooth line through the given points (end points repeated as tangents)."""
    pts = [points[0]] + list(points) + [points[-1]]
    out = [points[0]]
    for a, b, c, d in zip(pts, pts[1:], pts[2:], pts[3:]):
        for i in range(1, steps + 1):
            t = i / steps
            out.append(tuple(
                0.5 * (2 * b[k] + (c[k] - a[k]) * t + (2 * a[k] - 5 * b[k] + 4 * c[k] - d[k]) * t * t
                       + (3 * b[k] - a[k] - 3 * c[k] + d[k]) * t ** 3) for k in range(2)))
    return out


def voltage_axis(x0, y0, y1, tip, barb_ends):
    """The horizontal bar from x0 to the tip, ending in an open arrowhead of two barbs."""
    rect(x0, y0, tip[0], y1)
    tx, ty = tip
    for ex, ey in barb_ends:
        # Start each barb a little beyond the tip and cut at the tip's x, so the
        # arrow comes to a point instead of two square ends.
        length = math.hypot(ex - tx, ey - ty)
        sx, sy = tx - (ex - tx) / length * 4, ty - (ey - ty) / length * 4
        band((sx, sy), (ex, ey), BARB_HALF, clip=lambda x, y: x <= tx)


def label(digit, box, dot):
    """A thin sans-serif digit in `box` (x0, y0, x1, y1) and a square full stop."""
    x0, y0, x1, y1 = box
    r = 1.3  # thin strokes, like a regular small face
    sx, sy = x1 - x0 - 2 * r + 1, y1 - y0 - 2 * r + 1

    def place(shape):
        return [(x0 + r - 0.5 + u * sx, y0 + r - 0.5 + v * sy) for u, v in shape]

    def arc(cu, cv, ru, rv, a0, a1, n=16):
        return [(cu + ru * math.cos(math.radians(a0 + (a1 - a0) * i / n)),
                 cv - rv * math.sin(math.radians(a0 + (a1 - a0) * i / n))) for i in range(n + 1)]

    shapes = {
        "1": [[(0.0, 0.22), (1.0, 0.0), (1.0, 1.0)]],
        "2": [arc(0.5, 0.27, 0.48, 0.27, 160, -30) + [(0.0, 1.0), (1.0, 1.0)]],
        "3": [arc(0.5, 0.24, 0.44, 0.24, 150, -90, 14),
              arc(0.48, 0.72, 0.52, 0.28, 90, -150, 16)],
    }
    for shape in shapes[digit]:
        pts = place(shape)
        for p, q in zip(pts, pts[1:]):
            band(p, q, r)
        for x, y in pts:
            disk(x, y, r)
    rect(*dot)


def draw():
    # Graph 1: current proportional to voltage, a straight line through the origin.
    rect(3, 3, 10, 92)  # the current axis has a square top: no arrowhead
    voltage_axis(3, 86, 92, (103, 89), [(67, 74), (67, 104)])
    band((9, 87), (88, 11), CURVE_HALF)
    label("1", (34, 108, 38, 129), (44, 128, 45, 129))

    # Graph 2: the right answer. The current starts at the stopping voltage, left
    # of the vertical axis, and the saturation plateau levels it off.
    for y in range(1, 96):  # the vertical axis leans slightly to the right
        t = (y - 1) / 94
        rect(round(144 + 4 * t), y, round(151 + 3 * t), y)
    voltage_axis(125, 85, 91, (256, 87), [(220, 72), (220, 103)])
    # The cut start pokes below the voltage axis; the rise at about 47 degrees
    # crosses the current axis at y 63-74 and bends into the plateau at y 24-36.
    x0, y0, plateau = 130, 91, 30
    slope = math.tan(math.radians(47))
    knee = (x0 + (y0 - 42) / slope, 42)
    corner = (x0 + (y0 - plateau) / slope, plateau)
    bend = bezier(knee, corner, (corner[0] + 11, plateau))
    stroke([(x0, y0)] + bend + [(232, plateau)], CURVE_HALF)
    label("2", (187, 107, 199, 131), (204, 130, 205, 131))

    # Graph 3: current growing ever faster, bending up to an almost vertical end.
    rect(276, 4, 283, 92)
    voltage_axis(276, 87, 92, (377, 90), [(340, 74), (340, 105)])
    middle = [(284, 85), (302, 80), (314, 72), (322, 64), (328, 56), (334, 48), (338, 40),
              (342, 32), (346, 24), (348, 16), (349, 8), (349.5, 0)]
    stroke(catmull_rom(middle), CURVE_HALF, clip=lambda x, y: y >= 8)  # level cut at y 8
    label("3", (313, 110, 324, 132), (328, 130, 330, 132))


def lzw(indices, min_size=8):
    """GIF variable-length LZW; restarts with a clear code when the table is full."""
    clear, end = 1 << min_size, (1 << min_size) + 1
    out, acc, nbits = bytearray(), 0, 0

    def emit(code, size):
        nonlocal acc, nbits
        acc |= code << nbits
        nbits += size
        while nbits >= 8:
            out.append(acc & 0xFF)
            acc >>= 8
            nbits -= 8

    def fresh():
        return {bytes([i]): i for i in range(clear)}, end + 1, min_size + 1

    table, next_code, size = fresh()
    emit(clear, size)
    word = b""
    for i in indices:
        grown = word + bytes([i])
        if grown in table:
            word = grown
            continue
        emit(table[word], size)
        if next_code < 4096:
            table[grown] = next_code
            next_code += 1
            if next_code > (1 << size) and size < 12:
                size += 1
        else:
            emit(clear, size)
            table, next_code, size = fresh()
        word = bytes([i])
    emit(table[word], size)
    emit(end, size)
    if nbits:
        out.append(acc & 0xFF)
    return bytes(out)


def gif87a():
    palette = bytearray(b"\xff\xff\xff" + b"\x00\x00\x00")
    for i in range(2, 256):  # unused padding: a grey ramp
        palette += bytes([i - 2] * 3)
    # Interlaced row order: every 8th row from 0, every 8th from 4, every 4th from 2, odd rows.
    rows = [y for start, step in ((0, 8), (4, 8), (2, 4), (1, 2))
            for y in range(start, HEIGHT, step)]
    data = lzw(b"".join(pixels[y * WIDTH:(y + 1) * WIDTH] for y in rows))
    blocks = b"".join(bytes([len(data[i:i + 255])]) + data[i:i + 255]
                      for i in range(0, len(data), 255))
    size = WIDTH.to_bytes(2, "little") + HEIGHT.to_bytes(2, "little")
    return (b"GIF87a" + size + bytes([0xF7, WHITE, 0]) + palette
            + b"\x2c" + bytes(4) + size + bytes([0x40, 8]) + blocks + b"\x00\x3b")


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: make_answer_picture.py OUTPUT.gif")
    draw()
    with open(sys.argv[1], "wb") as f:
        f.write(gif87a())


if __name__ == "__main__":
    main()
