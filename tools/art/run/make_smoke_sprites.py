#!/usr/bin/env python3
"""Writes the smoke and toxic-gas sprites (SVG) into assets/sprites/: the two
cans with the valve on top (spr_smoke_can, spr_toxic_can), the valve's six
colours drawn over them (spr_smokecolor), the can whose valve was hit
(spr_smoke_ok), the two releases (spr_smoke_out, spr_toxic_out) and the two
480x800 clouds (spr_smokegas, spr_toxicgas) that tile side by side.

Usage: python3 tools/art/run/make_smoke_sprites.py [output folder]
"""

import math
import os
import random
import sys

sys.dont_write_bytecode = True  # keep the tools folder free of caches
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..")))

from art.svgkit import (INK, RUN, Doc, circle, darken, ellipse, fmt, group, lighten,  # noqa
                        path, poly, rect, sparkle, spiky_ellipse, star_points, text)

from parts import LINE, can, plain_label  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", ".."))
OUT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "assets", "sprites")

# The can's picture is 110x190 with the can's place at (55, 110); a press at
# 76 px or more above that place (y <= 34 here) hits the valve.
W, H = 110, 190
CX = 55
VALVE_LOW = 34  # the lowest line of the valve's knob
CAN_X0, CAN_YT, CAN_W, CAN_H = 14, 56, 82, 114
WIDE = 170  # the releases are wider, for the puffs; the can sits 30 px in

COLOURS = ["#e8453c", "#2f7fd1", "#3cb84a", "#f5b82e", "#a05cd6", "#ff7fb0"]
SMOKE = "#c9ccd2"
TOXIC = "#9ad43a"


def icon_cloud():
    return [path("M-15 6 C-22 6 -22 -4 -14 -4 C-14 -12 -3 -14 0 -7 C3 -13 14 -12 13 -3 "
                 "C21 -3 21 6 14 6 Z", "#d9dde3", INK, 2.2),
            path("M-10 1 Q-5 -3 0 0", "none", "#ffffff", 2, opacity=0.8)]


def icon_skull():
    skull = "M-11 -2 C-11 -16 11 -16 11 -2 C11 3 7 4 7 7 H-7 C-7 4 -11 3 -11 -2 Z"
    return [path("M-14 12 L14 -14 M-14 -14 L14 12", "none", INK, 5.5),
            path("M-14 12 L14 -14 M-14 -14 L14 12", "none", "#f4efe6", 3),
            path(skull, "#f4efe6", INK, 2.2),
            circle(-4.5, -3, 3.3, "#3b8a1f", None), circle(4.5, -3, 3.3, "#3b8a1f", None),
            path("M0 0 l-1.6 3 h3.2 Z", INK, INK, 1),
            path("M-4 7 V10 M0 7 V10 M4 7 V10", "none", INK, 1.8)]


def hazard_label():
    """Yellow and black stripes around a skull badge."""
    base = plain_label("#f2d230", "#2b2230", "#e9ffd0", icon_skull, 1.0)

    def draw(doc, x0, x1, ya, yb, ry):
        out = base(doc, x0, x1, ya, yb, ry)
        for k in range(6):
            x = x0 + 4 + k * 13
            out.insert(1, path(f"M{x} {ya + 8} l8 -8 h5 l-8 8 Z", "#2b2230", None, opacity=0.85))
            out.insert(1, path(f"M{x} {yb + 10} l8 -8 h5 l-8 8 Z", "#2b2230", None, opacity=0.85))
        return out

    return draw


def valve(dx=0, wheel=0.0):
    """The pipe and the gauge between the lid and the knob (the knob is the colour)."""
    cx = CX + dx
    out = [rect(cx - 7, VALVE_LOW - 2, 14, CAN_YT - VALVE_LOW - 2, 2, "#aab2bc", INK, 2.6),
           rect(cx - 10, CAN_YT - 10, 20, 7, 2, "#8d959f", INK, 2.4),
           # the gauge on the side of the pipe
           path(f"M{cx + 7} {VALVE_LOW + 10} H{cx + 14}", "none", INK, 3),
           circle(cx + 22, VALVE_LOW + 10, 9, "#ffffff", INK, 2.4)]
    a = math.radians(-150 + wheel)
    out.append(path(f"M{cx + 22} {VALVE_LOW + 10} L{fmt(cx + 22 + 6 * math.cos(a))} "
                    f"{fmt(VALVE_LOW + 10 + 6 * math.sin(a))}", "none", "#e8453c", 2))
    out.append(circle(cx + 22, VALVE_LOW + 10, 1.6, INK, None))
    return out


def knob(colour, dx=0):
    """The valve's knob: the part to tap, in the can's colour."""
    cx = CX + dx
    out = [ellipse(cx, VALVE_LOW - 2, 24, 7, darken(colour, 0.35), INK, LINE),
           rect(cx - 24, 10, 48, VALVE_LOW - 12, 6, colour, INK, LINE),
           ellipse(cx, 10, 24, 7, lighten(colour, 0.2), INK, LINE),
           ellipse(cx - 8, 9, 8, 2.4, "#ffffff", None, opacity=0.6)]
    for k in (-14, -5, 4, 13):
        out.append(path(f"M{cx + k} {16} V{VALVE_LOW - 4}", "none", darken(colour, 0.3), 2.4))
    return out


def wisp(x, y, s, colour, opacity=0.85):
    return [circle(x, y, 6 * s, colour, INK, 2, opacity=opacity),
            circle(x + 6 * s, y - 4 * s, 5 * s, colour, INK, 2, opacity=opacity),
            circle(x - 5 * s, y - 5 * s, 4 * s, colour, INK, 2, opacity=opacity)]


def can_body(doc, label, dx=0, tilt=0.0, wheel=0.0):
    items = valve(dx, wheel)
    items += can(doc, CAN_X0 + dx, CAN_YT, CAN_W, CAN_H, label)
    return group(items, f"rotate({fmt(tilt)} {CX + dx} {CAN_YT + CAN_H})")


def make_cans():
    for name, label, gas in (("spr_smoke_can", plain_label("#5b6470", "#ffd35a", "#eef3f8",
                                                            icon_cloud), SMOKE),
                             ("spr_toxic_can", hazard_label(), TOXIC)):
        for f in range(4):
            d = Doc(W, H)
            tilt = (-1.5, 0, 1.5, 0)[f]
            d.add(can_body(d, label, 0, tilt, (0, 30, 60, 30)[f]))
            # a thin wisp escapes at the lid's seam, side to side
            side = -1 if f < 2 else 1
            for e in wisp(CX + side * 44, CAN_YT - 2 - f % 2 * 5, 0.7 + 0.1 * (f % 2), gas,
                          0.75):
                d.add(e)
            d.save(OUT, f"{name}_{f}.svg")


def make_colours():
    for f, c in enumerate(COLOURS):
        d = Doc(W, H)
        for e in knob(c):
            d.add(e)
        d.save(OUT, f"spr_smokecolor_{f}.svg")


def make_ok():
    label = plain_label("#5b6470", "#ffd35a", "#eef3f8", icon_cloud)
    for f in range(4):
        d = Doc(W, H)
        d.add(can_body(d, label, 0, 0, 0))
        # the valve shut tight: little twinkles round the knob
        for k, (x, y, r) in enumerate(((12, 12, 7), (98, 8, 6), (100, 44, 5), (8, 46, 5))):
            if (k + f) % 2 == 0:
                d.add(sparkle(x, y, r + f % 2 * 2, RUN.star, INK, 2.0))
        d.add(path("M40 120 l10 10 l22 -24", "none", INK, 9))
        d.add(path("M40 120 l10 10 l22 -24", "none", "#5fd35a", 5))
        d.save(OUT, f"spr_smoke_ok_{f}.svg")


def make_releases():
    for name, label, gas in (("spr_smoke_out", plain_label("#5b6470", "#ffd35a", "#eef3f8",
                                                            icon_cloud), SMOKE),
                             ("spr_toxic_out", hazard_label(), TOXIC)):
        for f in range(6):
            d = Doc(WIDE, H)
            dx = (WIDE - W) // 2
            tilt = (-4, 4, -3, 3, -1, 0)[f]
            d.add(can_body(d, label, dx, tilt, 120 + f * 20))
            # puffs burst from the seams, grow and drift apart
            grow = 0.8 + f * 0.4
            rnd = random.Random(f)
            for side in (-1, 1):
                for k in range(3):
                    x = WIDE / 2 + side * (42 + k * 10 * grow)
                    y = CAN_YT + 10 + k * 30 + rnd.uniform(-4, 4)
                    for e in wisp(x, y, grow * (1.0 - k * 0.15), gas, 0.9 - f * 0.06):
                        d.add(e)
            if f < 3:
                for side in (-1, 1):
                    d.add(path(f"M{WIDE / 2 + side * 50} {CAN_YT + 70} l{side * 10} -4 "
                               f"M{WIDE / 2 + side * 50} {CAN_YT + 86} l{side * 12} 2",
                               "none", INK, 3))
            d.save(OUT, f"{name}_{f}.svg")


# ---------------------------------------------------------------- the clouds
def cloud_puffs(seed, colours, count):
    """Puffs placed on a 480-wide loop: every puff near an edge is drawn again one
    field width over, so two pictures side by side join without a seam."""
    rnd = random.Random(seed)
    out = []
    for band in range(count):
        y = 40 + band * (720 / count) + rnd.uniform(-30, 30)
        x = rnd.uniform(0, 480)
        r = rnd.uniform(70, 120)
        c = colours[band % len(colours)]
        op = rnd.uniform(0.35, 0.55)
        for shift in (-480, 0, 480):
            px = x + shift
            if px + r * 1.6 < 0 or px - r * 1.6 > 480:
                continue
            out.append(ellipse(px, y, r * 1.5, r, c, None, opacity=op))
            out.append(ellipse(px - r * 0.6, y - r * 0.45, r * 0.75, r * 0.6, lighten(c, 0.2),
                               None, opacity=op * 0.8))
            out.append(ellipse(px + r * 0.7, y - r * 0.3, r * 0.6, r * 0.5, lighten(c, 0.35),
                               None, opacity=op * 0.7))
    return out


def make_clouds():
    d = Doc(480, 800)
    for e in cloud_puffs(11, ["#b9bec6", "#d5d8dd", "#a3a9b3"], 9):
        d.add(e)
    d.save(OUT, "spr_smokegas.svg")
    d = Doc(480, 800)
    for e in cloud_puffs(23, ["#8fcf3a", "#b7e04a", "#6fae2e"], 9):
        d.add(e)
    # a few toxic bubbles
    rnd = random.Random(5)
    for _ in range(14):
        x, y, r = rnd.uniform(20, 460), rnd.uniform(40, 780), rnd.uniform(5, 12)
        d.add(circle(x, y, r, "#e6ff9a", "#4f8a1c", 2, opacity=0.6))
        d.add(circle(x - r * 0.35, y - r * 0.35, r * 0.3, "#ffffff", None, opacity=0.7))
    d.save(OUT, "spr_toxicgas.svg")


def main():
    os.makedirs(OUT, exist_ok=True)
    make_cans()
    make_colours()
    make_ok()
    make_releases()
    make_clouds()


if __name__ == "__main__":
    main()
