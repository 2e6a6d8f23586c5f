#!/usr/bin/env python3
"""The UFO: a flying saucer made of a can lid with a glass dome and a cat
pilot, its lights running round in four frames; its shield glow in the same
frames; and the bar that fences it in (one pixel wide, stretched)."""

import math

from challenge_art import run
from art.svgkit import INK, Doc, circle, ellipse, path, rect

FRAMES = 4
LIGHTS = ["#ff5a5a", "#ffd23f", "#5ad1ff", "#7cff6a"]


def make_ufo(out):
    for f in range(FRAMES):
        d = Doc(150, 100)
        rim = d.lin([(0, "#6f7782"), (0.4, "#e6ebf0"), (0.6, "#b9c1ca"), (1, "#59616b")], box=True)
        d.add(ellipse(75, 84, 40, 8, "#000000", None, opacity=0.2))
        # the dome with a little cat inside
        d.add(path("M45 52 C45 18 105 18 105 52 Z", "#bfe9ff", INK, 3, opacity=0.9))
        d.add(circle(75, 42, 12, "#f5a623", INK, 2.2))
        d.add(path("M65 34 L66 24 L72 31 M85 34 L84 24 L78 31", "#f5a623", INK, 2))
        d.add(circle(71, 41, 1.8, INK, None))
        d.add(circle(79, 41, 1.8, INK, None))
        d.add(path("M45 30 C52 24 60 22 66 22", "none", "#ffffff", 3, opacity=0.8))
        # the saucer: a lid seen edge on
        d.add(ellipse(75, 60, 68, 18, rim, INK, 3))
        d.add(ellipse(75, 55, 50, 8, "none", "#5f6670", 2))
        for k in range(6):
            a = math.pi * (k + 0.5) / 6
            x = 75 - 56 * math.cos(a)
            y = 64 + 6 * math.sin(a)
            d.add(circle(x, y, 4.2, LIGHTS[(k + f) % 4], INK, 1.6))
        d.save(out, f"spr_can_ovni_{f}.svg")


def make_glow(out):
    for f in range(FRAMES):
        d = Doc(150, 100)
        pulse = 0.35 + 0.1 * math.sin(2 * math.pi * f / FRAMES)
        d.add(ellipse(75, 50, 73, 47, "#7cf7ff", None, opacity=pulse * 0.5))
        d.add(ellipse(75, 50, 70, 44, "none", "#bffcff", 4, opacity=pulse + 0.3))
        for k in range(5):
            a = 2 * math.pi * (k / 5 + f / 20)
            d.add(circle(75 + 62 * math.cos(a), 50 + 38 * math.sin(a), 3, "#ffffff", None,
                         opacity=0.8))
        d.save(out, f"spr_can_ovniglow_{f}.svg")


def make_bar(out):
    d = Doc(1, 16)
    glow = d.lin([(0, "#5ad1ff"), (0.5, "#eaffff"), (1, "#5ad1ff")], 0, 0, 0, 16)
    d.add(rect(0, 0, 1, 16, 0, glow, None, opacity=0.85))
    d.add(rect(0, 0, 1, 2, 0, "#1c4e6a", None))
    d.add(rect(0, 14, 1, 2, 0, "#1c4e6a", None))
    d.save(out, "spr_ovni_wall.svg")


def make(out):
    make_ufo(out)
    make_glow(out)
    make_bar(out)


if __name__ == "__main__":
    run(make)
