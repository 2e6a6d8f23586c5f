#!/usr/bin/env python3
"""Camouflage: a can and a cat painted in the wall's and the pavement's greys.

The can's frame 0 is its hidden look; frame 1, shown once it was missed,
sticks its tongue out.
"""

from challenge_art import run
from parts import Fur, angry_cat, band_path, can, sitting_cat, sub_band
from art.svgkit import INK, Doc, circle, ellipse, path

# The field's own colours: the bricks of the wall and the paving stones.
BRICK, MORTAR, STONE = "#8d9aa3", "#6e7f8f", "#a7a39b"
CAMO_METAL = [(0, "#5f6b75"), (0.12, "#7d8a94"), (0.3, "#a3aeb6"), (0.42, "#b4bec5"),
              (0.55, "#94a0a9"), (0.82, "#74808a"), (1, "#5b6670")]
CAMO_FUR = Fur(BRICK, MORTAR, STONE, "#c9a3aa", stripes="#7a8794", eye="#d9e36a")


def brick_label(cheeky):
    def draw(doc, x0, x1, ya, yb, ry):
        out = [path(band_path(x0, x1, ya, yb, ry), MORTAR, None)]
        rows = 4
        h = (yb - ya) / rows
        for r in range(rows):
            off = 0.5 if r % 2 else 0.0
            xs = [x0 + (x1 - x0) * (k + off) / 3 for k in range(-1, 4)]
            for a, b in zip(xs, xs[1:]):
                a, b = max(a, x0) + 1.5, min(b, x1) - 1.5
                if b - a > 4:
                    out.append(path(sub_band(x0, x1, ya + r * h + 1.5, ya + (r + 1) * h - 1.5,
                                             ry, a, b, 6), BRICK, None))
        cx, cy = (x0 + x1) / 2, (ya + yb) / 2 + ry * 0.6
        if cheeky:
            for side in (-1, 1):
                out.append(ellipse(cx + side * 14, cy - 6, 7, 8.5, "#ffffff", INK, 2.4))
                out.append(circle(cx + side * 14 + 2, cy - 5, 3.2, INK, None))
            out.append(path(f"M{cx - 12} {cy + 10} Q{cx} {cy + 18} {cx + 12} {cy + 10}", "none",
                            INK, 2.6))
            out.append(path(f"M{cx - 5} {cy + 13} v7 a5 5 0 0 0 10 0 v-6", "#ff7f97", INK, 2.2))
        return out
    return draw


def make_can(out):
    for f in range(2):
        d = Doc(110, 150)
        for e in can(d, 12, 20, 86, 112, brick_label(f == 1), CAMO_METAL, shadow=False):
            d.add(e)
        d.save(out, f"spr_camo_{f}.svg")


CAT_FRAMES = [("open", -1, 0, 0), ("open", 6, 1, 0), ("closed", 12, 2, 0), ("open", 5, 1, -10)]


def make_cat(out):
    for f, (eyes, rot, bob, tw) in enumerate(CAT_FRAMES):
        d = Doc(150, 150)
        for e in sitting_cat(d, CAMO_FUR, eyes, 0, rot, bob, tw):
            d.add(e)
        d.save(out, f"spr_cat_camo_{f}.svg")
    d = Doc(150, 150)
    for e in angry_cat(d, CAMO_FUR):
        d.add(e)
    d.save(out, "spr_cat_camo_angry.svg")


def make(out):
    make_can(out)
    make_cat(out)


if __name__ == "__main__":
    run(make)
