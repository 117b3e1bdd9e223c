#!/usr/bin/env python3
"""Paints the page's icons (the desktop game's picture: a ringed planet on dark space) and
writes them as PNG files of 256 colours, with nothing but the standard library."""
import math
import os
import struct
import sys
import zlib


def clamp(v, lo=0.0, hi=1.0):
    return lo if v < lo else hi if v > hi else v


def cover(distance):
    # Coverage of a shape from its signed distance in pixels (negative inside).
    return clamp(0.5 - distance)


def rounded_box(x, y, half, radius):
    qx, qy = abs(x) - half + radius, abs(y) - half + radius
    ox, oy = max(qx, 0.0), max(qy, 0.0)
    return math.sqrt(ox * ox + oy * oy) + min(max(qx, qy), 0.0) - radius


def blend(dst, src, coverage):
    a = clamp(src[3] * coverage)
    return [dst[0] * (1 - a) + src[0] * a, dst[1] * (1 - a) + src[1] * a,
            dst[2] * (1 - a) + src[2] * a, dst[3] + a * (1 - dst[3])]


STARS = [(0.2, 0.2, 0.012), (0.78, 0.16, 0.016), (0.85, 0.72, 0.01),
         (0.15, 0.8, 0.011), (0.62, 0.88, 0.009), (0.33, 0.1, 0.008)]


def paint(size, maskable=False):
    """RGBA rows from the top. A maskable icon fills its square and keeps the picture in the
    middle four fifths, where every launcher's mask leaves it whole."""
    s = float(size)
    scale = 0.8 if maskable else 1.0
    pr = s * 0.26 * scale
    pcx, pcy = s * 0.5, s * (0.5 + 0.03 * scale)
    tilt = -0.35
    ca, sa = math.cos(tilt), math.sin(tilt)
    ring = (1.0, 0.78, 0.1, 0.95)
    rows = []
    for py in range(size):
        row = bytearray()
        for px in range(size):
            x, y = px + 0.5, py + 0.5
            if maskable:
                bg_cover = 1.0
            else:
                bg_cover = cover(rounded_box(x - s * 0.5, y - s * 0.5, s * 0.47, s * 0.2))
            if bg_cover <= 0.0:
                row += b"\0\0\0\0"
                continue
            v = y / s
            c = blend([0, 0, 0, 0], (0.03 + 0.12 * v, 0.04 + 0.03 * v, 0.12 + 0.18 * v, 1.0), bg_cover)
            for sx, sy, sr in STARS:
                d = math.hypot(x - sx * s, y - sy * s) - sr * s
                if d < 1.0:
                    c = blend(c, (1.0, 0.95, 0.85, 1.0), cover(d) * bg_cover)
            # The ring in two halves: the back half behind the planet, the front half over it.
            rx = (x - pcx) * ca + (y - pcy) * sa
            ry = -(x - pcx) * sa + (y - pcy) * ca
            ell = math.hypot(rx / (pr * 1.75), ry / (pr * 0.5))
            ring_d = (abs(ell - 1.0) - 0.09) * pr * 0.5
            if ry < 0.0:
                c = blend(c, ring, cover(ring_d))
            dx, dy = (x - pcx) / pr, (y - pcy) / pr
            pd = (math.sqrt(dx * dx + dy * dy) - 1.0) * pr
            if pd < 1.0:
                nz = math.sqrt(max(0.0, 1.0 - dx * dx - dy * dy))
                light = clamp(-0.55 * dx - 0.6 * dy + 0.58 * nz)
                band = 0.5 + 0.5 * math.sin(dy * 9.0 + dx * 1.5)
                lum = 0.18 + 0.82 * light
                c = blend(c, ((0.55 + 0.4 * band) * lum, (0.28 + 0.2 * band) * lum,
                              (0.22 + 0.1 * band) * lum, 1.0), cover(pd))
            if ry >= 0.0:
                c = blend(c, ring, cover(ring_d))
            row += bytes(int(round(clamp(k) * 255)) for k in c)
        rows.append(bytes(row))
    return rows


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def median_cut(counts, colours):
    """A palette of at most `colours` RGBA entries for the pixel counts {rgba: n}: the box
    with the widest weighted spread is halved at its median until there are enough."""
    boxes = [list(counts.items())]
    while len(boxes) < colours:
        best = None
        for i, box in enumerate(boxes):
            if len(box) < 2:
                continue
            weight = sum(n for _, n in box) ** 0.5
            for ch in range(4):
                spread = max(c[ch] for c, _ in box) - min(c[ch] for c, _ in box)
                if spread and (best is None or spread * weight > best[0]):
                    best = (spread * weight, i, ch)
        if best is None:
            break
        _, i, ch = best
        box = sorted(boxes.pop(i), key=lambda e: e[0][ch])
        half, acc, cut = sum(n for _, n in box) / 2, 0, 1
        for k, (_, n) in enumerate(box):
            acc += n
            if acc >= half:
                cut = k + 1
                break
        cut = max(1, min(len(box) - 1, cut))
        boxes += [box[:cut], box[cut:]]
    palette = []
    for box in boxes:
        total = sum(n for _, n in box)
        palette.append(tuple(round(sum(c[ch] * n for c, n in box) / total) for ch in range(4)))
    return palette


def png(rows, size):
    """An indexed PNG of 256 colours: a quarter of the RGBA file's bytes, which the first
    visit of the page downloads."""
    pixels = [tuple(r[i:i + 4]) for r in rows for i in range(0, len(r), 4)]
    counts = {}
    for p in pixels:
        counts[p] = counts.get(p, 0) + 1
    palette = median_cut(counts, 256)
    nearest = {}
    for c in counts:
        nearest[c] = min(range(len(palette)),
                         key=lambda i: sum((palette[i][ch] - c[ch]) ** 2 for ch in range(4)))
    index = bytes(nearest[p] for p in pixels)
    raw = b"".join(b"\0" + index[y * size:(y + 1) * size] for y in range(size))
    alpha = bytes(c[3] for c in palette).rstrip(b"\xff")
    out = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 3, 0, 0, 0))
           + chunk(b"PLTE", b"".join(bytes(c[:3]) for c in palette)))
    if alpha:
        out += chunk(b"tRNS", alpha)
    return out + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else "."
    os.makedirs(out, exist_ok=True)
    for name, size, maskable in [("favicon.png", 64, False), ("icon-192.png", 192, False),
                                 ("icon-512.png", 512, False), ("icon-maskable-512.png", 512, True)]:
        with open(os.path.join(out, name), "wb") as f:
            f.write(png(paint(size, maskable), size))
    return 0


if __name__ == "__main__":
    sys.exit(main())
