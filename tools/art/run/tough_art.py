#!/usr/bin/env python3
"""The tough can: a riveted, armoured can that flexes as it braces itself
(four frames), and its cracks, spreading in three stages over the same place."""

import math

from challenge_art import run
from parts import band_path, can
from art.svgkit import INK, Doc, circle, path

FRAMES = 4
STEEL = [(0, "#3e454d"), (0.14, "#5a636d"), (0.32, "#9aa5b0"), (0.42, "#c9d2db"), (0.56, "#aab4be"),
         (0.82, "#6f7882"), (1, "#3e454d")]


def armour_label(flex):
    def draw(doc, x0, x1, ya, yb, ry):
        cx, cy = (x0 + x1) / 2, (ya + yb) / 2 + ry * 0.6
        out = [path(band_path(x0, x1, ya, yb, ry), "#c0392b", None)]
        # a frowning, determined face
        for side in (-1, 1):
            ex = cx + side * 15
            out.append(circle(ex, cy - 6, 6.5, "#ffffff", INK, 2.2))
            out.append(circle(ex + side * -1.5, cy - 5, 3, INK, None))
            out.append(path(f"M{ex - 9 * side} {cy - 17 - flex} L{ex + 8 * side} {cy - 12}",
                            "none", INK, 3.6))
        out.append(path(f"M{cx - 12} {cy + 16} Q{cx} {cy + 9 - flex} {cx + 12} {cy + 16}",
                        "none", INK, 3))
        # rivets along the bands
        for k in range(7):
            x = x0 + 8 + (x1 - x0 - 16) * k / 6
            out.append(circle(x, ya + 6, 2.2, "#f1c8c0", INK, 1.2))
            out.append(circle(x, yb - 3, 2.2, "#f1c8c0", INK, 1.2))
        return out
    return draw


def make_can(out):
    for f in range(FRAMES):
        flex = 2 * math.sin(2 * math.pi * f / FRAMES)
        d = Doc(120, 160)
        wide = 96 + flex
        items = can(d, 60 - wide / 2, 24, wide, 116, armour_label(flex), STEEL)
        d.add(items)
        # fists raised at the sides
        for side in (-1, 1):
            x = 60 + side * (wide / 2 + 6)
            d.add(circle(x, 88 - flex * 2, 9, "#f2c14e", INK, 2.4))
        d.save(out, f"spr_chuck_{f}.svg")


CRACKS = [
    ["M38 52 L48 66 L42 78", "M80 110 L74 98 L82 90"],
    ["M60 40 L64 58 L56 72 L66 88", "M30 96 L42 104 L36 118", "M90 60 L80 72 L88 82"],
    ["M22 70 L36 82 L30 98 L44 112", "M96 96 L84 108 L92 126", "M58 112 L64 130 L56 142",
     "M50 30 L54 46 L46 52"],
]


def make_cracks(out):
    for f in range(3):
        d = Doc(120, 160)
        for stage in range(f + 1):
            for c in CRACKS[stage]:
                d.add(path(c, "none", "#ffffff", 6, opacity=0.5))
                d.add(path(c, "none", INK, 3))
        d.save(out, f"spr_chuckbreak_{f}.svg")


def make(out):
    make_can(out)
    make_cracks(out)


if __name__ == "__main__":
    run(make)
