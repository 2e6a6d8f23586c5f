#!/usr/bin/env python3
"""Maths cans: the closed can with its question mark (frame 0) and the three
outcomes, +1, -1 and /2 (frames 1 to 3).

100 by 120 pixels: smaller than the 120 by 130 pixels between the places.
"""

from challenge_art import run
from parts import band_path, can
from art.svgkit import INK, RUN, Doc, darken, ellipse, lighten, path, sparkle, text

LOOKS = [("#5c6bc0", None), ("#3cb84a", "+1"), ("#e23b3b", "-1"), ("#f08a1c", "÷2")]


def label(colour, sign):
    def draw(doc, x0, x1, ya, yb, ry):
        cx = (x0 + x1) / 2
        cy = (ya + yb) / 2 + ry * 0.6
        out = [path(band_path(x0, x1, ya, yb, ry), colour, None)]
        out.append(ellipse(cx, cy, 32, 20, lighten(colour, 0.8), darken(colour, 0.3), 2.4))
        if sign is None:
            out.append(text("?", cx, cy, 24, fill=colour, weight=2.6))
        else:
            out.append(text(sign, cx, cy, 22, fill="#ffffff", weight=3.0, ow=2.6,
                            shade=lighten(colour, 0.6)))
        return out
    return draw


def make(out):
    for f, (colour, sign) in enumerate(LOOKS):
        d = Doc(100, 120)
        for e in can(d, 8, 16, 84, 88, label(colour, sign)):
            d.add(e)
        if sign is not None:
            d.add(sparkle(86, 14, 8, RUN.star, INK, 2.0))
        d.save(out, f"spr_can_maths_{f}.svg")


if __name__ == "__main__":
    run(make)
