#!/usr/bin/env python3
"""Three colours: five painted cans (frames 0..4) and the bare one (frame 5).

84 pixels wide, narrower than the 90 pixels between the three cans.
"""

from challenge_art import run
from parts import band_path, can
from art.svgkit import INK, Doc, circle, darken, ellipse, lighten, path, text

COLOURS = ["#e8382e", "#2f7fd1", "#3cb84a", "#f5c22e", "#9a5cf0"]


def paint_label(colour):
    def draw(doc, x0, x1, ya, yb, ry):
        cx = (x0 + x1) / 2
        out = [path(band_path(x0, x1, ya, yb, ry), colour, None)]
        # a drip of the same paint running over the lower rim
        out.append(path(f"M{cx + 10} {yb + ry - 2} v10 a4 4 0 0 0 8 0 v-10 Z", colour, INK, 2))
        out.append(ellipse(cx, (ya + yb) / 2 + ry * 0.7, 17, 15, lighten(colour, 0.75),
                           darken(colour, 0.3), 2.4))
        out.append(circle(cx, (ya + yb) / 2 + ry * 0.7, 9, colour, INK, 2.2))
        out.append(circle(cx - 3, (ya + yb) / 2 + ry * 0.7 - 3, 3, "#ffffff", None, opacity=0.7))
        return out
    return draw


def bare_label(doc, x0, x1, ya, yb, ry):
    cx = (x0 + x1) / 2
    out = [path(band_path(x0, x1, ya, yb, ry), "#e9edf1", None)]
    out.append(text("?", cx, (ya + yb) / 2 + ry * 0.6, 24, fill="#9aa3ad", weight=2.6))
    return out


def make(out):
    for f in range(6):
        d = Doc(84, 124)
        label = paint_label(COLOURS[f]) if f < 5 else bare_label
        for e in can(d, 6, 16, 72, 94, label):
            d.add(e)
        d.save(out, f"spr_colours_{f}.svg")


if __name__ == "__main__":
    run(make)
