#!/usr/bin/env python3
"""An explosion in eight frames: a flash, a fireball that swells and darkens
into smoke, and a few flying bits."""

import math

from challenge_art import run
from art.svgkit import INK, Doc, circle, mix, poly, spiky_ellipse, path

FRAMES = 8
C = 100


def make(out):
    for f in range(FRAMES):
        t = f / (FRAMES - 1)
        d = Doc(200, 200)
        r = 30 + 60 * math.sin(t * math.pi / 2)
        fire = mix("#ffe14a", "#5a5a66", t)
        core = mix("#ffffff", "#8a8a96", t)
        d.add(path(spiky_ellipse(C, C, r, r * 0.92, 14, r * 0.22, f * 0.4), mix("#ff7a2a",
                   "#3e3e48", t), INK, 3, opacity=1 - 0.5 * t))
        d.add(circle(C, C, r * 0.62, fire, None, opacity=1 - 0.6 * t))
        d.add(circle(C - r * 0.15, C - r * 0.15, r * 0.3, core, None, opacity=1 - 0.8 * t))
        for k in range(6):
            a = 2 * math.pi * k / 6 + 0.3
            dist = r + 10 + 20 * t
            x, y = C + dist * math.cos(a), C + dist * math.sin(a)
            d.add(poly([(x - 5, y - 3), (x + 5, y - 4), (x + 2, y + 5)], "#9aa3ad", INK, 1.6,
                       opacity=1 - t))
        d.save(out, f"spr_explosion_{f}.svg")


if __name__ == "__main__":
    run(make)
