#!/usr/bin/env python3
"""Writes the droppings sprites (SVG) into assets/sprites/: the droppings can
(spr_can_shit), the can after the tap (spr_shit_out) and the droppings and
splats it leaves (spr_shit).

Usage: python3 tools/art/run/make_droppings_sprites.py [output folder]
"""

import math
import os
import sys

sys.dont_write_bytecode = True  # keep the tools folder free of caches
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..")))

from art.svgkit import (INK, RUN, Doc, circle, darken, ellipse, fmt, group, lighten,  # noqa
                        path, poly, rect, sparkle, spiky_ellipse, star_points, text)

from parts import LINE, band_path, can, can_inside, plain_label  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", ".."))
OUT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "assets", "sprites")

BROWN = "#8a5a2b"
BROWN_DARK = "#6a4220"
BROWN_LIGHT = "#b27a44"


def swirl(cx, cy, s=1.0, colour=BROWN, face=False, sw=None):
    """A cartoon swirl of droppings: three stacked blobs and a curl on top."""
    k = s
    w = sw if sw is not None else LINE * min(1.0, k)
    items = [
        path(f"M{fmt(cx - 20 * k)} {fmt(cy + 8 * k)} C{fmt(cx - 24 * k)} {fmt(cy - 2 * k)} "
             f"{fmt(cx - 12 * k)} {fmt(cy - 6 * k)} {fmt(cx)} {fmt(cy - 6 * k)} "
             f"C{fmt(cx + 12 * k)} {fmt(cy - 6 * k)} {fmt(cx + 24 * k)} {fmt(cy - 2 * k)} "
             f"{fmt(cx + 20 * k)} {fmt(cy + 8 * k)} Z", colour, INK, w),
        path(f"M{fmt(cx - 14 * k)} {fmt(cy - 4 * k)} C{fmt(cx - 17 * k)} {fmt(cy - 12 * k)} "
             f"{fmt(cx - 8 * k)} {fmt(cy - 15 * k)} {fmt(cx)} {fmt(cy - 15 * k)} "
             f"C{fmt(cx + 8 * k)} {fmt(cy - 15 * k)} {fmt(cx + 17 * k)} {fmt(cy - 12 * k)} "
             f"{fmt(cx + 14 * k)} {fmt(cy - 4 * k)} Z", colour, INK, w),
        path(f"M{fmt(cx - 8 * k)} {fmt(cy - 13 * k)} C{fmt(cx - 9 * k)} {fmt(cy - 20 * k)} "
             f"{fmt(cx - 2 * k)} {fmt(cy - 22 * k)} {fmt(cx + 2 * k)} {fmt(cy - 26 * k)} "
             f"C{fmt(cx + 4 * k)} {fmt(cy - 20 * k)} {fmt(cx + 10 * k)} {fmt(cy - 18 * k)} "
             f"{fmt(cx + 8 * k)} {fmt(cy - 13 * k)} Z", colour, INK, w),
        # shine
        path(f"M{fmt(cx - 12 * k)} {fmt(cy - 1 * k)} Q{fmt(cx - 6 * k)} {fmt(cy - 4 * k)} "
             f"{fmt(cx)} {fmt(cy - 3 * k)}", "none", lighten(colour, 0.45), 2.2 * k, opacity=0.8),
        path(f"M{fmt(cx - 8 * k)} {fmt(cy - 10 * k)} Q{fmt(cx - 4 * k)} {fmt(cy - 12 * k)} "
             f"{fmt(cx)} {fmt(cy - 12 * k)}", "none", lighten(colour, 0.45), 1.8 * k, opacity=0.8),
    ]
    if face:
        for side in (-1, 1):
            items.append(ellipse(cx + side * 6 * k, cy - 8 * k, 2.8 * k, 3.4 * k, "#ffffff", INK,
                                 1.2 * k))
            items.append(circle(cx + side * 6 * k + 0.6 * k, cy - 7.4 * k, 1.4 * k, INK, None))
        items.append(path(f"M{fmt(cx - 5 * k)} {fmt(cy - 1 * k)} Q{fmt(cx)} {fmt(cy + 4 * k)} "
                          f"{fmt(cx + 5 * k)} {fmt(cy - 1 * k)}", "none", INK, 1.4 * k))
    return items


def fly(cx, cy, s=1.0, wing=0):
    """A little buzzing fly; wing 0 or 1 for the beat."""
    spread = 9 if wing == 0 else 4
    out = [ellipse(cx - 3 * s, cy - spread * 0.5 * s, 4.5 * s, 3 * s, "#e9f6ff", INK, 1.2 * s,
                   opacity=0.9, transform=f"rotate(-35 {fmt(cx)} {fmt(cy)})"),
           ellipse(cx + 3 * s, cy - spread * 0.5 * s, 4.5 * s, 3 * s, "#e9f6ff", INK, 1.2 * s,
                   opacity=0.9, transform=f"rotate(35 {fmt(cx)} {fmt(cy)})"),
           ellipse(cx, cy, 3.4 * s, 4 * s, "#2f3140", INK, 1 * s),
           circle(cx - 1.2 * s, cy - 2 * s, 1 * s, "#ff5a5a", None),
           circle(cx + 1.2 * s, cy - 2 * s, 1 * s, "#ff5a5a", None)]
    return out


def buzz_trail(points):
    d = "M" + " L".join(f"{fmt(x)} {fmt(y)}" for x, y in points)
    return path(d, "none", INK, 1.2, opacity=0.55, stroke_dasharray="3 3")


def shit_label():
    """The droppings can's label: mustard yellow with a smiling swirl."""

    def icon():
        return swirl(0, 10, 0.85, BROWN, face=True)

    return plain_label("#d9b23a", BROWN, "#fff6d8", icon, 1.0)


CAN_X0, CAN_YT, CAN_W, CAN_H = 17, 30, 86, 104  # in the 120x150 picture
FLIES = [  # (x, y, wing) per frame, two flies
    [(18, 22, 0), (102, 40, 1)],
    [(26, 14, 1), (96, 30, 0)],
    [(36, 20, 0), (86, 18, 1)],
    [(24, 30, 1), (100, 20, 0)],
]


def make_can_shit():
    for f in range(4):
        d = Doc(120, 150)
        wob = (-2, 0, 2, 0)[f]
        items = can(d, CAN_X0, CAN_YT, CAN_W, CAN_H, shit_label())
        d.add(group(items, f"rotate({wob} 60 136)"))
        # stink lines rising from the lid
        for k, x in enumerate((44, 60, 76)):
            ph = (f + k) % 4
            y0 = 22 - ph * 2
            d.add(path(f"M{x} {y0} C{x - 5} {y0 - 5} {x + 5} {y0 - 9} {x} {y0 - 15}", "none",
                       "#8fae3a", 2.6, opacity=0.75))
        for x, y, w in FLIES[f]:
            for e in fly(x, y, 1.1, w):
                d.add(e)
        d.add(buzz_trail([(FLIES[f - 1][0][0], FLIES[f - 1][0][1]),
                          ((FLIES[f - 1][0][0] + FLIES[f][0][0]) / 2, FLIES[f][0][1] + 6),
                          (FLIES[f][0][0] - 4, FLIES[f][0][1] + 2)]))
        d.save(OUT, f"spr_can_shit_{f}.svg")


def splash(cx, cy, r, colour=BROWN):
    pts = star_points(cx, cy, r, r * 0.55, 9, 10, [1, 0.75, 1.1, 0.85, 0.95])
    return poly(pts, colour, INK, 3)


def make_shit_out():
    """The tapped can: squashed, the lid pops, the droppings fly, the empty can."""
    cx0 = 75
    for f in range(4):
        d = Doc(150, 150)
        if f == 0:
            items = can(d, cx0 - 45, 44, 90, 92, shit_label())
            d.add(group(items, "translate(0 14) scale(1 0.9)"))
            d.add(splash(75, 40, 26, "#ffe36a"))
            for e in swirl(75, 48, 0.6, BROWN):
                d.add(e)
        elif f == 1:
            d.add(ellipse(75, 140, 46, 6, "#000000", None, opacity=0.18))
            items = can_inside(d, cx0, 40, 43, 10)
            items += can(d, cx0 - 43, 40, 86, 96, shit_label(), open_top=True, shadow=False)
            d.add(group(items))
            d.add(splash(75, 26, 30))
            for (x, y, s) in ((40, 14, 0.5), (110, 18, 0.55), (75, 6, 0.45)):
                for e in swirl(x, y, s, BROWN):
                    d.add(e)
            d.add(group([ellipse(0, 0, 40, 9, "#d9dee4", INK, LINE)],
                        "translate(24 16) rotate(-30) scale(0.55)"))
        elif f == 2:
            d.add(ellipse(75, 140, 46, 6, "#000000", None, opacity=0.18))
            items = can_inside(d, cx0, 40, 43, 10)
            items += can(d, cx0 - 43, 40, 86, 96, shit_label(), open_top=True, shadow=False)
            d.add(group(items))
            for (x, y, s) in ((22, 20, 0.55), (128, 26, 0.6), (60, 8, 0.4), (100, 4, 0.4)):
                for e in swirl(x, y, s, BROWN):
                    d.add(e)
            for k in range(5):
                a = math.radians(-160 + k * 35)
                d.add(path(f"M{fmt(75 + 30 * math.cos(a))} {fmt(36 + 14 * math.sin(a))} "
                           f"L{fmt(75 + 46 * math.cos(a))} {fmt(36 + 24 * math.sin(a))}",
                           "none", INK, 3))
        else:
            # the empty can rests, a last whiff rising
            d.add(ellipse(75, 140, 46, 6, "#000000", None, opacity=0.18))
            items = can_inside(d, cx0, 40, 43, 10)
            items += can(d, cx0 - 43, 40, 86, 96, shit_label(), open_top=True, shadow=False)
            d.add(group(items))
            for k, x in enumerate((58, 75, 92)):
                d.add(path(f"M{x} {30 - k % 2 * 3} C{x - 6} 22 {x + 6} 16 {x} 8", "none",
                           "#8fae3a", 3, opacity=0.8))
            d.add(sparkle(120, 40, 7, RUN.star, INK, 2.0))
        d.save(OUT, f"spr_shit_out_{f}.svg")


def make_shit():
    """One dropping, drawn small (24x20) and shown at three and a half times."""
    sw = 1.0
    for f in range(4):
        d = Doc(24, 20)
        if f in (0, 1):
            k = 0.42 if f == 0 else 0.38
            cy = 16.5
            for e in swirl(12, cy, k, BROWN if f == 0 else BROWN_DARK, sw=sw):
                d.add(e)
            if f == 1:
                d.add(circle(19, 5, 1.3, "#2f3140", None))
                d.add(circle(5, 7, 1.1, "#2f3140", None))
        else:
            # a splat: a flat uneven puddle with drops around it
            c = BROWN if f == 2 else BROWN_LIGHT
            pts = star_points(12, 11, 9, 6.5, 7, 20 * f, [1, 0.8, 1.1, 0.9])
            d.add(poly(pts, c, INK, sw))
            d.add(ellipse(10, 9.5, 3, 1.4, lighten(c, 0.35), None, opacity=0.8))
            for (x, y, r) in ((2.5, 4, 1.2), (21.5, 16, 1.3), (21, 4.5, 0.9)):
                d.add(circle(x, y, r, c, INK, 0.7))
        d.save(OUT, f"spr_shit_{f}.svg")


def main():
    os.makedirs(OUT, exist_ok=True)
    make_can_shit()
    make_shit_out()
    make_shit()


if __name__ == "__main__":
    main()
