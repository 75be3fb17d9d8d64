#!/usr/bin/env python3
"""Draws the screens' small icons (content/ui/sprites/*.png and their sprite assets) from shapes:
the rewarded-video camera, the key and the padlock. Each pixel is the average of 4x4 samples of the shapes'
distance fields, so the edges are smooth. Deterministic; run again after changing it:
    python3 tools/icons/make_icons.py content"""
import json
import math
import os
import struct
import sys
import zlib

root = sys.argv[1] if len(sys.argv) > 1 else "content"
SIZE = 128
SAMPLES = 4


# Signed distances: negative inside.
def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def ring(cx, cy, outer, inner):
    return lambda x, y: max(math.hypot(x - cx, y - cy) - outer, inner - math.hypot(x - cx, y - cy))


def box(x0, y0, x1, y1, r=0.0):
    cx, cy, hx, hy = (x0 + x1) / 2, (y0 + y1) / 2, (x1 - x0) / 2 - r, (y1 - y0) / 2 - r

    def d(x, y):
        qx, qy = abs(x - cx) - hx, abs(y - cy) - hy
        return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - r
    return d


def polygon(points):
    """A convex polygon, its points in either turning order."""
    pairs = list(zip(points, points[1:] + points[:1]))
    turn = 1 if sum(ax * by - bx * ay for (ax, ay), (bx, by) in pairs) > 0 else -1
    edges = []
    for (ax, ay), (bx, by) in pairs:
        length = math.hypot(bx - ax, by - ay)
        edges.append((ax, ay, turn * (by - ay) / length, -turn * (bx - ax) / length))

    def d(x, y):
        return max((x - ax) * nx + (y - ay) * ny for ax, ay, nx, ny in edges)
    return d


def union(*shapes):
    return lambda x, y: min(s(x, y) for s in shapes)


def render(layers):
    """layers: (distance, colour, outline width, outline colour) back to front."""
    rows = []
    for py in range(SIZE):
        row = bytearray([0])  # no filter
        for px in range(SIZE):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    x, y = px + (sx + 0.5) / SAMPLES, py + (sy + 0.5) / SAMPLES
                    colour = None
                    for dist, fill, width, edge in layers:
                        d = dist(x, y)
                        if d < -width:
                            colour = fill
                        elif d < 0:
                            colour = edge
                    if colour:
                        a = colour[3]
                        for i in range(3):
                            acc[i] += colour[i] * a
                        acc[3] += a
            n = SAMPLES * SAMPLES
            alpha = acc[3] / n
            rgb = [acc[i] / acc[3] if acc[3] else 0 for i in range(3)]
            row += bytes(round(v * 255) for v in rgb + [alpha])
        rows.append(bytes(row))
    return rows


def png(rows):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(b"".join(rows), 9))
            + chunk(b"IEND", b""))


def write(name, layers):
    folder = os.path.join(root, "ui", "sprites")
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name + ".png"), "wb") as f:
        f.write(png(render(layers)))
    with open(os.path.join(folder, name + ".asset.json"), "w") as f:
        json.dump({"type": "Sprite", "fields": {"_file": "ui/sprites/%s.png" % name}}, f)
        f.write("\n")


INK = (0.1, 0.12, 0.2, 1)
WHITE = (1, 1, 1, 1)
EDGE = (0.45, 0.42, 0.38, 1)

# A film camera seen from the side, a play mark on its body: "watch a video".
write("Video", [
    (union(box(6, 32, 88, 100, 16), polygon([(80, 62), (122, 36), (122, 96), (80, 70)])), INK, 0, INK),
    (polygon([(36, 46), (36, 86), (68, 66)]), WHITE, 0, WHITE),
])
# A key, bow to the left and bit to the right; white with a darker rim so a tint colours it.
write("Key", [
    (union(ring(34, 64, 30, 11), box(56, 53, 124, 75, 4), box(88, 66, 104, 100, 3), box(110, 66, 124, 92, 3)),
     WHITE, 4, EDGE),
])
# A padlock, its body plain so a mark can sit on it; white with a darker rim, the shackle greyer.
SHACKLE = (0.8, 0.8, 0.82, 1)
write("Lock", [
    (union(lambda x, y: max(ring(64, 50, 30, 18)(x, y), y - 60), box(34, 48, 46, 70), box(82, 48, 94, 70)),
     SHACKLE, 4, EDGE),
    (box(24, 58, 104, 118, 12), WHITE, 4, EDGE),
])
