#!/usr/bin/env python3
"""The repeating, shrinking and minus cans: the six can looks, each with the
mark of its challenge in a badge at its top right: a round arrow (it comes
back), arrows pointing in (it shrinks), and a minus (it costs a point)."""

from challenge_art import run
from parts import can, look_label
from art.svgkit import INK, Doc, circle, path

FRAMES = 6


def badge(colour, marks):
    out = [circle(90, 30, 16, "#000000", None, opacity=0.25),
           circle(88, 28, 16, colour, INK, 3)]
    return out + marks


def repeat_mark():
    return [path("M80 28 A8 8 0 1 1 88 36", "none", "#ffffff", 3.6),
            path("M84 18 L90 22 L84 26", "none", "#ffffff", 3)]


def shrink_mark():
    return [path("M78 18 L85 25 M85 20 V25 H80", "none", "#ffffff", 2.8),
            path("M98 38 L91 31 M91 36 V31 H96", "none", "#ffffff", 2.8)]


def minus_mark():
    return [path("M80 28 H96", "none", "#ffffff", 5)]


MARKED = [("spr_can_repeat", "#2ec4b6", repeat_mark),
          ("spr_can_bigsmall", "#8d5cc9", shrink_mark),
          ("spr_can_minus", "#e23b3b", minus_mark)]


def make(out):
    for name, colour, mark in MARKED:
        for f in range(FRAMES):
            d = Doc(110, 150)
            d.add(can(d, 12, 20, 86, 112, look_label(f)))
            d.add(badge(colour, mark()))
            d.save(out, f"{name}_{f}.svg")


if __name__ == "__main__":
    run(make)
