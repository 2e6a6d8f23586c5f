#!/usr/bin/env python3
"""Maths cans: the closed can with its question mark (frame 0) and the three
outcomes, +1, -1 and /2 (frames 1 to 3).

100 by 120 pixels: smaller than the 120 by 130 pixels between the places.
"""

from challenge_art import run
from colours_art import question_mark
from parts import band_path, can
from svgkit import Doc, dark, ellipse, light, path, sparkle, word_centered

LOOKS = [("#5c6bc0", None), ("#3cb84a", "+1"), ("#e23b3b", "-1"), ("#f08a1c", "/2")]


def label(colour, text):
    def draw(doc, x0, x1, ya, yb, ry):
        cx = (x0 + x1) / 2
        cy = (ya + yb) / 2 + ry * 0.6
        out = [path(band_path(x0, x1, ya, yb, ry), colour, None)]
        out.append(ellipse(cx, cy, 32, 20, light(colour, 0.8), dark(colour, 0.3), 2.4))
        if text is None:
            out += question_mark(cx, cy, 1.0, colour)
        else:
            out += word_centered(text, cx, cy, 24, fill="#ffffff", weight=3.8, ow=3.0,
                                 shade=light(colour, 0.6), spacing=2.4)
        return out
    return draw


def make(out):
    for f, (colour, text) in enumerate(LOOKS):
        d = Doc(100, 120)
        for e in can(d, 8, 16, 84, 88, label(colour, text)):
            d.add(e)
        if text is not None:
            d.add(sparkle(86, 14, 8, "#fff3a6"))
        d.save(out, f"spr_can_maths_{f}.svg")


if __name__ == "__main__":
    run(make)
