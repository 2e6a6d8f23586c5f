#!/usr/bin/env python3
"""The golden can with its travelling shine, its fake (a grey can in flaking
gold paint, duller and chipped) and the fake's mark once tapped."""

import math

from challenge_art import run
from parts import GOLD, band_path, can, sub_band
from art.svgkit import INK, Doc, darken, ellipse, path, poly, sparkle, star_points, text

FRAMES = 6
FAKE_GOLD = [(0, "#8a6a2a"), (0.14, "#b8923e"), (0.32, "#d9bd6a"), (0.42, "#e4cf8a"),
             (0.56, "#c9a550"), (0.82, "#9c7a34"), (1, "#7a5c22")]


def crown_label(main, accent, chips):
    def draw(doc, x0, x1, ya, yb, ry):
        cx, cy = (x0 + x1) / 2, (ya + yb) / 2 + ry * 0.6
        out = [path(band_path(x0, x1, ya, yb, ry), main, None)]
        out.append(ellipse(cx, cy, 26, 22, accent, darken(main, 0.35), 2.4))
        out.append(poly(star_points(cx, cy + 1, 15, 6.5, 5, 0), main, INK, 2.2))
        # chipped paint showing the grey tin beneath
        for (fx, fy, r) in chips:
            out.append(path(f"M{x0 + (x1 - x0) * fx - r} {ya + (yb - ya) * fy} l{r} {-r * 0.8} "
                            f"l{r * 1.1} {r * 0.5} l{-r * 0.3} {r} Z", "#9aa3ad", INK, 1.4))
        return out
    return draw


def shine(x0, x1, ya, yb, ry, t):
    """A bright band sweeping across the can, t from 0 to 1."""
    w = x1 - x0
    a = x0 + w * (t * 1.2 - 0.2)
    return [path(sub_band(x0, x1, ya, yb, ry, max(x0, a), min(x1, a + w * 0.12)), "#ffffff",
                 None, opacity=0.55)] if a + w * 0.12 > x0 and a < x1 else []


def golden(d, f, fake):
    metal = FAKE_GOLD if fake else GOLD
    chips = [(0.22, 0.3, 5), (0.7, 0.72, 4)] if fake else []
    main, accent = ("#c99a3a", "#e6cf86") if fake else ("#f4b820", "#fff0a8")
    items = can(d, 12, 20, 86, 112, crown_label(main, accent, chips), metal)
    if not fake:
        items += shine(12, 98, 30, 130, 10, f / (FRAMES - 1))
        a = 2 * math.pi * f / FRAMES
        items.append(sparkle(22 + 6 * math.cos(a), 24, 7 + 3 * math.sin(a), "#fffbe0", INK, 2.0))
        items.append(sparkle(96, 70 + 8 * math.sin(a), 5 + 3 * math.cos(a), "#fffbe0", INK, 2.0))
    else:
        # a dull glint that hardly moves
        items.append(sparkle(24, 26, 4 + (f % 2), "#e8dcae", INK, 2.0))
    return items


def make_cans(out):
    for f in range(FRAMES):
        for name, fake in (("spr_golden", False), ("spr_goldenfake", True)):
            d = Doc(110, 150)
            for e in golden(d, f, fake):
                d.add(e)
            d.save(out, f"{name}_{f}.svg")


def make_mark(out):
    for f in range(4):
        d = Doc(160, 160)
        r = 52 + f * 6
        d.add(poly(star_points(80, 80, r, r * 0.7, 10, f * 9), "#6f7782", INK, 3, opacity=0.9))
        for k in range(7):
            a = 2 * math.pi * k / 7 + f * 0.3
            x, y = 80 + (30 + f * 10) * math.cos(a), 80 + (30 + f * 10) * math.sin(a) + f * 4
            d.add(poly([(x - 5, y), (x, y - 6), (x + 6, y + 1), (x, y + 5)], "#d9bd6a", INK, 1.6))
        d.add(text("÷3", 80, 80, 28, fill="#ffffff", weight=3.0, ow=2.8, shade="#d6d8e4"))
        d.save(out, f"spr_goldenfake_no_{f}.svg")


def make(out):
    make_cans(out)
    make_mark(out)


if __name__ == "__main__":
    run(make)
