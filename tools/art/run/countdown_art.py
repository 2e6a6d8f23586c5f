#!/usr/bin/env python3
"""The countdown can, an alarm clock on its label, and its badge: frame 0
blank, frames 1, 2, 3 showing 3, 2, 1."""

import math

from challenge_art import run
from parts import band_path, can
from art.svgkit import INK, Doc, circle, darken, path, rect, text


def clock_label(doc, x0, x1, ya, yb, ry):
    cx, cy = (x0 + x1) / 2, (ya + yb) / 2 + ry * 0.6
    out = [path(band_path(x0, x1, ya, yb, ry), "#2aa6a0", None)]
    for side in (-1, 1):
        out.append(circle(cx + side * 15, cy - 20, 7, "#ffd23f", INK, 2.2))
    out.append(circle(cx, cy, 22, "#ffffff", INK, 2.6))
    for k in range(12):
        a = 2 * math.pi * k / 12
        out.append(path(f"M{cx + 17 * math.cos(a)} {cy + 17 * math.sin(a)} "
                        f"L{cx + 20 * math.cos(a)} {cy + 20 * math.sin(a)}", "none", INK, 1.6))
    out.append(path(f"M{cx} {cy} V{cy - 14} M{cx} {cy} L{cx + 9} {cy + 5}", "none", INK, 2.6))
    out.append(circle(cx, cy, 2.4, "#e23b3b", None))
    return out


def make_can(out):
    d = Doc(110, 150)
    for e in can(d, 12, 20, 86, 112, clock_label):
        d.add(e)
    d.save(out, "spr_timer_can.svg")


BADGE = ["#8a94a0", "#3cb84a", "#f5a623", "#e23b3b"]


def make_badge(out):
    for f, colour in enumerate(BADGE):
        d = Doc(64, 64)
        d.add(circle(34, 35, 27, "#000000", None, opacity=0.25))
        d.add(circle(32, 32, 27, colour, INK, 3.5))
        d.add(circle(32, 32, 21, darken(colour, 0.15), None, opacity=0.35))
        d.add(rect(18, 12, 20, 7, 3.5, "#ffffff", None, opacity=0.35))
        if f > 0:
            d.add(text(str(4 - f), 32, 33, 28, fill="#ffffff", weight=3.0, ow=2.8,
                       shade="#e8e8f0"))
        d.save(out, f"spr_timer_321_{f}.svg")


def make(out):
    make_can(out)
    make_badge(out)


if __name__ == "__main__":
    run(make)
