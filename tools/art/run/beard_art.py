#!/usr/bin/env python3
"""The bearded can: the six can looks (drawn in 120 by 160 and shown half as
big again), its three faces (shaving, shaved and smiling, failed) drawn over
it in the same box, and a hair in three curls."""

from challenge_art import run
from parts import can, look_label
from art.svgkit import INK, Doc, circle, path

FRAMES = 6


def make_cans(out):
    for f in range(FRAMES):
        d = Doc(120, 160)
        d.add(can(d, 8, 20, 104, 134, look_label(f), label_top=0.18, label_bot=0.86))
        d.save(out, f"spr_can_beard_{f}.svg")


def eyes(d, kind):
    for side in (-1, 1):
        x = 60 + side * 18
        if kind == "worried":
            d.add(circle(x, 52, 8, "#ffffff", INK, 2.4))
            d.add(circle(x, 54, 3.6, INK, None))
            d.add(path(f"M{x - 8} {40 + 3 * side} L{x + 8} {40 - 3 * side}", "none", INK, 3))
        elif kind == "happy":
            d.add(path(f"M{x - 8} 54 Q{x} 42 {x + 8} 54", "none", INK, 3.6))
        else:
            d.add(path(f"M{x - 7} 46 L{x + 7} 58 M{x + 7} 46 L{x - 7} 58", "none", INK, 3.4))


def make_faces(out):
    d = Doc(120, 160)
    eyes(d, "worried")
    d.save(out, "spr_beard_faces_0.svg")
    d = Doc(120, 160)
    eyes(d, "happy")
    d.add(path("M38 100 Q60 128 82 100 Z", "#7a1f2a", INK, 3))
    d.add(path("M48 114 Q60 122 72 114", "none", "#ff8fa0", 3))
    for x in (28, 92):
        d.add(circle(x, 74, 7, "#ff8fa0", None, opacity=0.6))
    d.save(out, "spr_beard_faces_1.svg")
    d = Doc(120, 160)
    eyes(d, "dizzy")
    d.add(path("M44 132 Q60 120 76 132", "none", INK, 3.4))
    d.save(out, "spr_beard_faces_2.svg")


CURLS = ["M2 8 C3 3 7 6 5 2", "M2 2 C7 3 3 7 8 8", "M5 1 C1 4 8 5 4 8"]


def make_hairs(out):
    for f, c in enumerate(CURLS):
        d = Doc(9, 9)
        d.add(path(c, "none", "#3b2416", 2.6))
        d.add(path(c, "none", "#6b4a32", 1.0))
        d.save(out, f"spr_can_hair_{f}.svg")


def make(out):
    make_cans(out)
    make_faces(out)
    make_hairs(out)


if __name__ == "__main__":
    run(make)
