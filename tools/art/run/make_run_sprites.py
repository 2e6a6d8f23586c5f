#!/usr/bin/env python3
"""Writes the arcade-run sprites (SVG) into assets/sprites/.

Usage: python3 tools/art/run/make_run_sprites.py [output folder]
(python3 tools/art/build_all.py redraws every sprite set). The committed SVGs are
this script's output: change the drawing here, never the SVG by hand.
"""

import math
import os
import sys

sys.dont_write_bytecode = True  # keep the tools folder free of caches
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..")))

from art.svgkit import (INK, RUN, Doc, circle, darken, ellipse, fmt, group, lighten, mix,  # noqa
                        path, poly, pts_d, rect, sparkle, spiky_ellipse, star_points, text)
from parts import (CAN_LOOKS, GOLD, GREY, LINE, METAL, ORANGE, PICHI, anger_mark,  # noqa
                   angry_cat, arc_band, band_path, bow, can, can_inside, can_lid, head,
                   icon_fish, look_label, plain_label, sitting_cat, tail)

STAR = RUN.star

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", ".."))
OUT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "assets", "sprites")


def save(doc, name):
    doc.save(OUT, name)


# The halves of a pair stand 120 px apart, so every look that can be one (and
# the overlays and outcomes drawn in its place) is 118 px wide, leaving a gap
# between the press areas: the 150 px drawing is shrunk about the middle of
# its ground line to fit.
PAIR_W = 118
PAIR_FIT = PAIR_W / 150  # the whole 150 px drawing, shrunk to fit


def fit_to_pair(doc):
    doc.w = PAIR_W
    doc.body = [group(doc.body, transform=f"translate({PAIR_W / 2} 142) scale({PAIR_FIT}) "
                                          f"translate(-75 -142)")]
    return doc


# ---------------------------------------------------------------- spr_can
def make_cans():
    for i in range(len(CAN_LOOKS)):
        d = Doc(110, 150)
        for e in can(d, 12, 20, 86, 112, look_label(i)):
            d.add(e)
        save(d, f"spr_can_{i}.svg")


# ---------------------------------------------------------------- cats
CAT_FRAMES = [  # eyes, tail angle, head bob, ear twitch
    ("open", -1, 0, 0), ("open", 6, 1, 0), ("closed", 12, 2, 0), ("open", 5, 1, -10)]


def make_cat():
    for f, (eyes, rot, bob, tw) in enumerate(CAT_FRAMES):
        d = Doc(150, 150)
        for e in sitting_cat(d, ORANGE, eyes, 0, rot, bob, tw):
            d.add(e)
        save(fit_to_pair(d), f"spr_cat_{f}.svg")


PICHI_SPARKS = [
    [(20, 30, 7), (130, 20, 5), (134, 112, 6)],
    [(16, 36, 5), (128, 26, 8), (138, 106, 4)],
    [(22, 26, 4), (132, 16, 6), (132, 116, 8)],
    [(18, 34, 7), (126, 22, 4), (136, 110, 5)],
]


def make_pichi():
    for f, (eyes, rot, bob, tw) in enumerate(CAT_FRAMES):
        d = Doc(150, 150)
        for e in sitting_cat(d, PICHI, eyes, 0, rot, bob, tw, collar=True):
            d.add(e)
        for (x, y, r) in PICHI_SPARKS[f]:
            d.add(sparkle(x, y, r + 2, STAR, INK, 1.8))
        d.add(circle(14 + f * 2, 92 - f * 3, 2.2, "#ff9cc6", None))
        d.add(circle(30 - f, 12 + f * 2, 1.8, "#ffd1e6", None))
        save(fit_to_pair(d), f"spr_pichi_normal_{f}.svg")


def make_angry():
    for f, fur in enumerate((ORANGE, PICHI)):
        d = Doc(150, 150)
        for e in angry_cat(d, fur):
            d.add(e)
        save(fit_to_pair(d), f"spr_cats_angry_{f}.svg")


# ---------------------------------------------------------------- false cat
def face_label(main, accent, paint="#2b2230", nose="#f28aa0"):
    """A can label with a cat face painted on it."""

    def draw(doc, x0, x1, ya, yb, ry):
        cx = (x0 + x1) / 2
        out = [path(band_path(x0, x1, ya, yb, ry), main, None)]
        hb = (yb - ya) * 0.09
        out.append(path(band_path(x0, x1, yb - hb * 1.5, yb - hb * 0.5, ry), accent, None))
        ey = ya + (yb - ya) * 0.42 + ry * 0.6
        for side in (-1, 1):
            ex = cx + side * 16
            out.append(ellipse(ex, ey, 7, 8.5, paint, None))
            out.append(circle(ex - 2, ey - 3, 2.4, "#ffffff", None))
            # painted whiskers, a little wobbly
            for k in (-1, 0, 1):
                out.append(path(f"M{fmt(cx + side * 11)} {fmt(ey + 15 + k * 3)} "
                                f"Q{fmt(cx + side * 22)} {fmt(ey + 13 + k * 4)} "
                                f"{fmt(cx + side * 33)} {fmt(ey + 12 + k * 6)}", "none", paint,
                                1.8))
        out.append(path(f"M{fmt(cx - 5)} {fmt(ey + 9)} H{fmt(cx + 5)} L{fmt(cx)} {fmt(ey + 14)} Z",
                        nose, paint, 1.8))
        out.append(path(f"M{fmt(cx)} {fmt(ey + 14)} V{fmt(ey + 17)} C{fmt(cx - 2)} "
                        f"{fmt(ey + 21)} {fmt(cx - 7)} {fmt(ey + 21)} {fmt(cx - 8)} {fmt(ey + 17)} "
                        f"M{fmt(cx)} {fmt(ey + 17)} C{fmt(cx + 2)} {fmt(ey + 21)} {fmt(cx + 7)} "
                        f"{fmt(ey + 21)} {fmt(cx + 8)} {fmt(ey + 17)}", "none", paint, 1.8))
        return out

    return draw


def tape(x, y, w, h, rot):
    return rect(x - w / 2, y - h / 2, w, h, 1.5, "#f3e6b3", darken("#f3e6b3", 0.3), 1.2, opacity=0.9,
                transform=f"rotate({rot} {fmt(x)} {fmt(y)})")


def paper_ear(side, colour, inner, cx=75, y=40):
    outer = [(cx + side * 6, y + 2), (cx + side * 31, y - 36), (cx + side * 36, y + 2)]
    inn = [(cx + side * 13, y - 2), (cx + side * 29, y - 27), (cx + side * 31, y - 2)]
    return [poly(outer, colour, INK, LINE), poly(inn, inner, None)]


def make_falsecat():
    looks = [
        dict(metal=None, main="#f39a3d", accent="#ffd35a", ear="#f39a3d", inner="#f7a7b4",
             tail="#f39a3d", stripe="#cf6a1f"),
        dict(metal=GOLD, main="#ff7fb0", accent="#fff1a0", ear="#ff8fbd", inner="#ffe0ec",
             tail="#ff8fbd", stripe="#ffffff"),
    ]
    for f, lk in enumerate(looks):
        d = Doc(150, 150)
        # the fake tail: a striped sock tail taped to the back
        tp = "M110 118 C132 120 142 104 138 88 C135 76 128 72 132 60"
        d.add(path(tp, "none", INK, 16 + 2 * LINE))
        d.add(path(tp, "none", lk["tail"], 16))
        for t in (0, 1, 2):
            y = 110 - t * 17
            d.add(path(f"M{129 + t * 3} {y} l10 -4", "none", lk["stripe"], 4.5))
        for side in (-1, 1):
            for e in paper_ear(side, lk["ear"], lk["inner"], 75, 40):
                d.add(e)
        for e in can(d, 30, 38, 90, 96, face_label(lk["main"], lk["accent"]), lk["metal"]):
            d.add(e)
        # wire whiskers sticking out on the sides
        for side in (-1, 1):
            for k in (-1, 0, 1):
                x0 = 75 + side * 42
                d.add(path(f"M{fmt(x0)} {100 + k * 4} L{fmt(x0 + side * 26)} {96 + k * 9}",
                           "none", INK, 2))
            d.add(tape(75 + side * 44, 100, 9, 16, side * 8))
        d.add(tape(75 - 24, 40, 20, 8, -12))
        d.add(tape(75 + 24, 40, 20, 8, 12))
        d.add(tape(113, 117, 16, 8, 20))
        if f == 1:
            d.add(bow(96, 28, 0.8, 15))
            for (x, y, r) in ((14, 26, 8), (138, 30, 6), (16, 128, 6), (140, 140, 5)):
                d.add(sparkle(x, y, r, STAR, INK, 1.8))
        save(fit_to_pair(d), f"spr_can_falsecat_{f}.svg")


# ---------------------------------------------------------------- false can
COSTUME = dict(x0=28, yt=36, w=94, h=98)


def costume_label(hole=True):
    """The costume's label: a red fish label, sewn up the side, with an eye slot."""
    base = plain_label("#d8443a", "#ffd35a", "#fff6e0", icon_fish, 0.9)

    def draw(doc, x0, x1, ya, yb, ry):
        out = base(doc, x0, x1, ya, yb, ry)
        sx = x0 + 14
        for k in range(5):
            y = ya + 12 + k * 9
            out.append(path(f"M{sx - 3} {y - 2} L{sx + 3} {y + 2}", "none", INK, 1.6))
        return out

    return draw


def costume(doc, eyes="open", look=0.0, fur=GREY, open_top=False):
    c = COSTUME
    out = can(doc, c["x0"], c["yt"], c["w"], c["h"], costume_label(), label_top=0.3,
              label_bot=0.86, open_top=open_top)
    # the eye slot cut in the upper band
    cx, y = c["x0"] + c["w"] / 2, c["yt"] + 24
    out.append(path(f"M{cx - 30} {y} C{cx - 28} {y - 9} {cx + 28} {y - 9} {cx + 30} {y} "
                    f"C{cx + 28} {y + 10} {cx - 28} {y + 10} {cx - 30} {y} Z", "#1c1622", INK, 2.6))
    for side in (-1, 1):
        ex = cx + side * 13
        if eyes == "closed":
            out.append(path(f"M{ex - 6} {y} Q{ex} {y + 4} {ex + 6} {y}", "none", fur.eye, 2.4))
        elif eyes == "angry":
            out.append(path(f"M{ex - 7} {y - 2 - side * 3} L{ex + 7} {y - 2 + side * 3} "
                            f"C{ex + 6} {y + 6} {ex - 6} {y + 6} {ex - 7} {y - 2 - side * 3} Z",
                            "#ff5a3c", None))
            out.append(circle(ex + look, y + 1.5, 2, "#1c1622", None))
        else:
            out.append(ellipse(ex, y, 6.5, 5.5, fur.eye, None))
            out.append(ellipse(ex + look, y, 2.2, 4.6, "#1c1622", None))
            out.append(circle(ex - 2 + look * 0.5, y - 2, 1.5, "#ffffff", None))
    out.append(tape(c["x0"] + 8, c["yt"] + 70, 8, 18, 10))
    return out


def costume_paws(fur):
    out = []
    for px in (58, 92):
        out.append(ellipse(px, 143, 10, 6, fur.base, INK, LINE))
        out.append(path(f"M{px - 3} {140} V{145} M{px + 3} {140} V{145}", "none", INK, 1.6))
    return out


FALSECAN_FRAMES = [("open", 0, 0), ("open", -3, 1), ("closed", 0, 2), ("open", 3, 3)]
# the tail sticks out of the costume's right side, waving like an S
FALSECAN_TAILS = [
    [(134, 124), (142, 106), (136, 94), (130, 82), (130, 66), (140, 60)],
    [(134, 124), (142, 106), (137, 95), (132, 84), (128, 70), (136, 60)],
    [(134, 124), (142, 108), (138, 97), (134, 88), (124, 76), (128, 62)],
    [(134, 124), (142, 106), (137, 95), (132, 84), (128, 70), (136, 60)],
]


def make_falsecan():
    for f, (eyes, look, tix) in enumerate(FALSECAN_FRAMES):
        d = Doc(150, 150)
        for e in tail(GREY, (112, 122), FALSECAN_TAILS[tix], 10):
            d.add(e)
        for e in costume(d, eyes, look):
            d.add(e)
        for e in costume_paws(GREY):
            d.add(e)
        save(fit_to_pair(d), f"spr_cat_falsecan_{f}.svg")


def make_cat_empty():
    for f, fur in enumerate((GREY, PICHI)):
        d = Doc(150, 150)
        c = COSTUME
        cx, yt = c["x0"] + c["w"] / 2, c["yt"]
        for side in (-1, 1):
            outer = [(cx + side * 8, yt + 2), (cx + side * 22, yt - 30), (cx + side * 34, yt + 1)]
            inner = [(cx + side * 13, yt - 1), (cx + side * 22, yt - 21), (cx + side * 29, yt - 1)]
            d.add(poly(outer, fur.base, INK, LINE))
            d.add(poly(inner, fur.ear, None))
            if fur.stripes:
                d.add(path(f"M{cx + side * 17} {yt - 12} l{side * 6} -2", "none", fur.stripes, 2.6))
        # the torn slit in the lid the ears poke through
        d.add(path(f"M{cx - 38} {yt} C{cx - 20} {yt + 7} {cx + 20} {yt + 7} {cx + 38} {yt} "
                   f"L{cx + 34} {yt + 5} C{cx + 16} {yt + 11} {cx - 16} {yt + 11} {cx - 34} "
                   f"{yt + 5} Z", "#c9d0d8", INK, 2.6))
        if fur.pichi:
            d.add(bow(cx + 26, yt - 18, 0.85, 18))
            d.add(sparkle(cx - 44, yt - 18, 8, STAR, INK, 1.8))
            d.add(sparkle(cx + 50, yt + 8, 5, STAR, INK, 1.6))
        save(fit_to_pair(d), f"spr_cat_empty_{f}.svg")


# ------------------------------------------------------- false-can outcomes
def jagged_piece(x_a, x_b, edge_x, y0, y1, seed):
    """A flat torn piece of costume from x_a to the jagged edge near edge_x."""
    ys = [y0 + (y1 - y0) * i / 8 for i in range(9)]
    jag = [edge_x + (6 if (i + seed) % 2 else -6) for i in range(9)]
    pts = [(x_a, y0)] + list(zip(jag, ys)) + [(x_a, y1)]
    if x_b is not None:
        pass
    return pts


def piece(doc, side, cx, cy, rot, s=1.0):
    """Half a torn costume: metal ends, the red label, a jagged edge."""
    w, h = 44, 92
    x_a = -w if side < 0 else w
    band = lambda y0, y1, col: poly(jagged_piece(x_a, None, 0, y0, y1, 0 if side < 0 else 1),
                                   col, None)
    items = [band(-h / 2, h / 2, "#b9c1ca"),
             band(-h / 2 + 26, h / 2 - 14, "#d8443a"),
             band(-h / 2 + 30, -h / 2 + 34, "#ffd35a"),
             band(h / 2 - 20, h / 2 - 16, "#ffd35a"),
             poly(jagged_piece(x_a, None, 0, -h / 2, h / 2, 0 if side < 0 else 1), "none", INK,
                  LINE)]
    for y in (-h / 2 + 8, -h / 2 + 14, h / 2 - 9):
        items.append(path(f"M{x_a} {y} L{-side * 2} {y}", "none", "#6f7782", 2))
    return group(items, f"translate({fmt(cx)} {fmt(cy)}) rotate({rot}) scale({s})")


def lid_piece(cx, cy, rot, s=1.0):
    return group([ellipse(0, 0, 44, 11, "#d9dee4", INK, LINE),
                  ellipse(0, 0.5, 36, 8, "#aab2bc", "#6f7782", 1.6)],
                 f"translate({fmt(cx)} {fmt(cy)}) rotate({rot}) scale({s})")


def shake_lines(cx, cy):
    out = []
    for side in (-1, 1):
        for k, r in enumerate((58, 66)):
            d = (f"M{fmt(cx + side * r)} {fmt(cy - 14 + k * 3)} Q{fmt(cx + side * (r + 6))} "
                 f"{fmt(cy)} {fmt(cx + side * r)} {fmt(cy + 14 - k * 3)}")
            out.append(path(d, "none", INK, 3))
    return out


def burst_behind(cx, cy, r, colour="#ffd84a"):
    pts = star_points(cx, cy, r, r * 0.62, 12, 8, [1, 0.85, 1.1, 0.9])
    return poly(pts, colour, INK, 3, opacity=0.95)


def make_outcome(name, fur):
    c = COSTUME
    cx = c["x0"] + c["w"] / 2
    for f in range(6):
        d = Doc(150, 150)
        if f == 0:
            d.add(group(costume(d, "angry", 0, fur) + costume_paws(fur), "rotate(-7 75 140)"))
            for e in shake_lines(75, 80):
                d.add(e)
            d.add(text("!", 75, 14, 18, fill="#ff5a3c", weight=2.7, ow=2.5))
        elif f == 1:
            items = can_inside(d, cx, c["yt"], c["w"] / 2, c["w"] * 0.12)
            items += head(fur, 48, cx, "angry", 0, "hiss", angry=True,
                          bowed=(-18 if fur.pichi else None))
            items += can(d, c["x0"], c["yt"], c["w"], c["h"], costume_label(), label_top=0.3,
                         label_bot=0.86, open_top=True, shadow=False)
            items += costume_paws(fur)
            d.add(ellipse(79, 144, 52, 6, "#000000", None, opacity=0.18))
            d.add(group(items, "rotate(5 75 140)"))
            d.add(lid_piece(34, 12, -28, 0.6))
            for e in shake_lines(75, 90):
                d.add(e)
        elif f == 2:
            d.add(burst_behind(75, 70, 70, "#ffe36a"))
            d.add(lid_piece(22, 132, -12, 0.55))
            items = can_inside(d, cx, c["yt"] + 22, c["w"] / 2, c["w"] * 0.12)
            items += angry_cat(d, fur, 75, 126, "hiss", 0, 0)
            items += can(d, c["x0"], c["yt"] + 22, c["w"], c["h"] - 22, costume_label(),
                         label_top=0.24, label_bot=0.84, open_top=True, shadow=False)
            # the tear running down the front
            items.append(poly([(70, 64), (78, 74), (70, 84), (80, 96), (72, 108), (80, 120),
                               (74, 134)], "none", INK, 3, closed=False))
            d.add(group(items))
        elif f == 3:
            d.add(burst_behind(75, 72, 74, "#ffd84a"))
            d.add(piece(d, -1, 32, 108, -24, 0.6))
            d.add(piece(d, 1, 118, 108, 24, 0.6))
            d.add(lid_piece(30, 20, -35, 0.5))
            for e in angry_cat(d, fur, 75, 136, "hiss_wide", -6, 0.9):
                d.add(e)
        else:
            d.add(piece(d, -1, 20, 128, -72, 0.5))
            d.add(piece(d, 1, 132, 130, 70, 0.5))
            d.add(lid_piece(120, 142, 4, 0.42))
            hiss = "hiss" if f == 4 else "hiss_wide"
            for e in angry_cat(d, fur, 75, 142, hiss, 0 if f == 4 else 6, 1.0 if f == 4 else 1.2,
                               0 if f == 4 else -1.5):
                d.add(e)
        save(fit_to_pair(d), f"{name}_{f}.svg")


# ---------------------------------------------------------------- distraction
YARN_FRAMES = [(120, 34, 27, 0), (92, 29, 31, 30), (70, 30, 30, 60), (92, 29, 31, 90)]


def make_distraction():
    for f, (cy, rx, ry, spin) in enumerate(YARN_FRAMES):
        d = Doc(150, 150)
        k = (120 - cy) / 50.0
        d.add(ellipse(75, 146, 34 - k * 12, 5 - k * 1.5, "#000000", None, opacity=0.22 - k * 0.08))
        # the loose thread trailing to the floor
        d.add(path(f"M{75 + rx * 0.7} {cy + ry * 0.5} C{112} {cy + 40} {96} 146 {124} 144 "
                   f"S{140} 132 {146} 140", "none", INK, 5))
        d.add(path(f"M{75 + rx * 0.7} {cy + ry * 0.5} C{112} {cy + 40} {96} 146 {124} 144 "
                   f"S{140} 132 {146} 140", "none", "#e2557a", 2.4))
        g = d.rad([(0, "#ff9ab8"), (0.6, "#e2557a"), (1, "#b8345a")], 0.38, 0.35, 0.7, box=True)
        strands = [ellipse(75, cy, rx, ry, g, INK, LINE)]
        inner = []
        for j, a in enumerate((spin, spin + 62, spin + 118)):
            lines = []
            for o in (-0.55, -0.18, 0.18, 0.55):
                half = math.sqrt(1 - o * o) * 0.95
                lines.append(path(f"M{fmt(-half)} {fmt(o)} Q0 {fmt(o + 0.22)} {fmt(half)} "
                                  f"{fmt(o)}", "none", "#ffc2d4" if j != 1 else "#a82c50",
                                  2.2 / 30))
            inner.append(group(lines, f"rotate({a})"))
        # strands in unit-circle coordinates, stretched onto the ball
        strands.append(group(inner, f"translate(75 {cy}) scale({rx} {ry})"))
        strands.append(ellipse(75 - rx * 0.38, cy - ry * 0.42, rx * 0.25, ry * 0.14, "#ffffff",
                               None, opacity=0.6,
                               transform=f"rotate(-35 {fmt(75 - rx * 0.38)} {fmt(cy - ry * 0.42)})"))
        strands.append(ellipse(75, cy, rx, ry, "none", INK, LINE))
        for e in strands:
            d.add(e)
        if f == 0:
            for side in (-1, 1):
                d.add(path(f"M{75 + side * 40} 140 l{side * 8} -4 M{75 + side * 38} 132 "
                           f"l{side * 9} -8", "none", INK, 2.4))
        elif f == 2:
            for side in (-1, 1):
                d.add(path(f"M{75 + side * 40} {cy - 26} l{side * 6} -6", "none", INK, 2.4))
        save(d, f"spr_can_distraction_{f}.svg")


# ---------------------------------------------------------------- hit splashes
def lettering(txt, cx, cy, size, fill, rot=0, weight=2.75):
    """Chunky comic letters whose outlines touch, with a soft drop shadow."""
    items = text(txt, cx, cy, size, fill=fill, weight=weight, gap=-0.1, ow=4,
                 shade=darken(fill, 0.25), shadow="#000000", shadow_dx=2.4, shadow_dy=3.6,
                 shadow_opacity=0.45)
    return group(items, f"rotate({rot} {cx} {cy})")


def speed_lines(cx, cy, r0, r1, n, colour, width, rot=0):
    out = []
    for i in range(n):
        a = math.radians(rot + 360 * i / n)
        rr = r1 if i % 2 == 0 else r1 * 0.85
        out.append(path(f"M{fmt(cx + r0 * math.cos(a))} {fmt(cy + r0 * math.sin(a))} "
                        f"L{fmt(cx + rr * math.cos(a))} {fmt(cy + rr * math.sin(a))}", "none",
                        colour, width))
    return out


def bolt(cx, cy, s, rot):
    pts = [(-4, -22), (8, -22), (2, -5), (11, -5), (-6, 24), (-2, 3), (-11, 3)]
    return group([poly(pts, "#ffe14a", INK, 2.8 / s)],
                 f"translate({cx} {cy}) rotate({rot}) scale({s})")


def make_hits():
    C = 80
    hits = []
    # 0: yellow burst, red heart, POW!
    hits.append([poly(star_points(C, C, 76, 50, 12, 0, [1, .86, .96, .8]), "#ffe14a", INK, 3.5),
                 poly(star_points(C, C, 56, 38, 12, 15, [1, .9]), "#ff8a2a", None),
                 lettering("POW!", C, C + 2, 34, "#ffffff", -8)])
    # 1: white eight-point flash in a blue ring with sparkles
    hits.append([circle(C, C, 62, "#7fd3ff", INK, 3.5), circle(C, C, 50, "#c9eeff", None),
                 poly(star_points(C, C, 70, 18, 8, 0), "#ffffff", INK, 3.2),
                 poly(star_points(C, C, 40, 12, 4, 45), "#fffbd0", None),
                 sparkle(28, 30, 11, "#ffffff", INK, 2), sparkle(134, 122, 9, "#ffffff", INK, 2),
                 sparkle(130, 34, 7, "#ffffff", INK, 2)])
    # 2: red explosion, BAM!
    hits.append([poly(star_points(C, C, 78, 56, 16, 5, [1, .8, .92, .75, 1.02]), "#e63a3a", INK,
                      3.5),
                 poly(star_points(C, C, 58, 42, 16, 16, [1, .85]), "#ff7b3a", None),
                 lettering("BAM!", C, C, 34, "#ffe14a", 6)])
    # 3: cyan cloud puff, ZAS!
    puffs = [(C - 40, C + 6, 30), (C - 16, C - 30, 32), (C + 22, C - 28, 30), (C + 44, C + 6, 30),
             (C + 20, C + 40, 30), (C - 22, C + 40, 30), (C, C, 40)]
    hits.append([circle(x, y, r + 2, INK, None) for x, y, r in puffs] +
                [circle(x, y, r - 1.5, "#8ee6e0", None) for x, y, r in puffs] +
                [circle(x - r * 0.3, y - r * 0.3, r * 0.35, "#d8fffb", None, opacity=0.8)
                 for x, y, r in puffs[:3]] +
                [lettering("ZAS!", C, C + 2, 32, "#ffffff", -6)])
    # 4: green jagged burst with a big !
    hits.append([poly(star_points(C, C, 74, 40, 9, 10, [1, .8, 1.05, .9]), "#58d04a", INK, 3.5),
                 poly(star_points(C, C, 50, 28, 9, 30), "#b6f06a", None),
                 lettering("!", C, C, 62, "#ffffff", 8, 3.2)])
    # 5: a ring of little stars around a white flash
    ring = [circle(C, C, 30, "#ffffff", INK, 3), poly(star_points(C, C, 22, 9, 4, 0), "#ffe9a0", None)]
    cols = ["#ff5a8a", "#ffd84a", "#59c8ff", "#7be05a", "#b57bff", "#ff9a3a"]
    for i in range(6):
        a = math.radians(-90 + i * 60)
        x, y = C + 54 * math.cos(a), C + 54 * math.sin(a)
        ring.append(poly(star_points(x, y, 20, 9, 5, i * 12), cols[i], INK, 3))
    ring += speed_lines(C, C, 34, 44, 12, INK, 3, 15)
    hits.append(ring)
    # 6: orange spiky blob, PAF!
    hits.append([poly(star_points(C, C, 76, 54, 20, 3, [1, .84, .93, .78]), "#ff9a2a", INK, 3.5),
                 poly(star_points(C, C, 58, 44, 20, 12), "#ffd36a", None),
                 lettering("PAF!", C, C, 33, "#e8453c", -5)])
    # 7: purple burst with lightning
    hits.append([poly(star_points(C, C, 74, 46, 10, 0, [1, .85, 1, .9, .95]), "#9a5cf0", INK, 3.5),
                 poly(star_points(C, C, 52, 32, 10, 18), "#c9a5ff", None),
                 bolt(C - 18, C, 1.6, -12), bolt(C + 22, C + 4, 1.3, 18)])
    # 8: impact: speed lines round a yellow ball
    hits.append(speed_lines(C, C, 40, 76, 16, INK, 7) + speed_lines(C, C, 40, 74, 16, "#ffffff", 3.5)
                + [circle(C, C, 40, "#ffd84a", INK, 3.5), circle(C, C, 26, "#fff4b0", None),
                   circle(C - 12, C - 12, 8, "#ffffff", None)])
    # 9: pink five-point star, PUM!
    hits.append([poly(star_points(C, C + 6, 78, 36, 5, 0), "#ff6fae", INK, 3.5),
                 poly(star_points(C, C + 6, 56, 26, 5, 0), "#ffb0d4", None),
                 lettering("PUM!", C, C + 10, 28, "#ffffff", 0)])
    # 10: teal starburst, ZUM!
    hits.append([poly(star_points(C, C, 76, 48, 14, 7, [1, .84, .95, .8]), "#2ec4b6", INK, 3.5),
                 poly(star_points(C, C, 54, 36, 14, 20), "#9af0e4", None),
                 lettering("ZUM!", C, C + 2, 30, "#ffe14a", 5)])
    # 11: a tin lid flying off in a ring of sparkles
    lid = [ellipse(C, C, 44, 16, "#d9dee4", INK, 3.5),
           ellipse(C, C + 1, 34, 11, "#aab2bc", "#6f7782", 2)]
    hits.append(speed_lines(C, C, 50, 74, 12, "#ffd84a", 5, 8) +
                [group(lid, f"rotate(-18 {C} {C})")] +
                [sparkle(x, y, r, colour, INK, 2.0) for x, y, r, colour in
                 ((30, 40, 12, "#ffffff"), (130, 118, 10, "#ffffff"), (124, 36, 8, "#fff3a6"),
                  (36, 120, 7, "#fff3a6"))])
    for f, items in enumerate(hits):
        d = Doc(160, 160)
        for e in items:
            d.add(e)
        save(d, f"spr_hit1_{f}.svg")


# ---------------------------------------------------------------- score popups
def badge(d, colour, txt, skull=False):
    top, bot = lighten(colour, 0.25), darken(colour, 0.2)
    g = d.lin([(0, top), (1, bot)], 0, 0, 0, 1, box=True)
    d.add(rect(4, 8, 92, 44, 22, "#000000", None, opacity=0.25))
    d.add(rect(3, 4, 92, 44, 22, g, INK, 3.5))
    d.add(rect(14, 8, 70, 10, 5, "#ffffff", None, opacity=0.3))
    cx = 50
    if skull:
        sx, sy = 24, 26
        d.add(path(f"M{sx - 11} {sy} C{sx - 11} {sy - 16} {sx + 11} {sy - 16} {sx + 11} {sy} "
                   f"C{sx + 11} {sy + 5} {sx + 7} {sy + 6} {sx + 7} {sy + 9} H{sx - 7} "
                   f"C{sx - 7} {sy + 6} {sx - 11} {sy + 5} {sx - 11} {sy} Z", "#f4efe6", INK, 2.6))
        d.add(circle(sx - 4.5, sy - 1, 3.2, INK, None))
        d.add(circle(sx + 4.5, sy - 1, 3.2, INK, None))
        d.add(path(f"M{sx} {sy + 2} l-1.6 3 h3.2 Z", INK, INK, 1))
        d.add(path(f"M{sx - 4} {sy + 9} V{sy + 12} M{sx} {sy + 9} V{sy + 12} M{sx + 4} "
                   f"{sy + 9} V{sy + 12}", "none", INK, 1.8))
        cx = 64
    d.add(text(txt, cx, 26, 23, fill="#ffffff", weight=3.1, gap=-0.9, ow=3.0, shade="#d6d8e4"))


def make_points():
    sets = [("spr_points_plus", "#3cb84a", ["+1", "+2", "+3", "+5"]),
            ("spr_points_minus", "#e23b3b", ["-1", "-2", "-3", "-5"]),
            ("spr_points_divide", "#f08a1c", ["÷", "÷2", "÷3"])]
    for name, colour, texts in sets:
        for f, t in enumerate(texts):
            d = Doc(100, 56)
            badge(d, colour, t)
            save(d, f"{name}_{f}.svg")
    d = Doc(100, 56)
    badge(d, "#8a4fd0", "0")
    save(d, "spr_points_zero.svg")
    d = Doc(100, 56)
    badge(d, "#8e1c22", "×0", skull=True)
    save(d, "spr_points_zero_over.svg")


# ---------------------------------------------------------------- game over
def make_gameover():
    d = Doc(480, 800)
    # the whole frozen run darkens, top to bottom
    g = d.lin([(0, "#1b1426"), (1, "#2a1b33")], 0, 0, 0, 1, box=True)
    d.add(rect(0, 0, 480, 800, 0, g, None, opacity=0.6))
    # the comic burst behind the title
    by = 300
    d.add(poly(star_points(240, by, 200, 142, 18, 5, [1, .88, .95, .82, 1.0, .9]), "#ffd84a",
               INK, 5))
    d.add(poly(star_points(240, by, 166, 122, 18, 14, [1, .9]), "#ff8a2a", None))
    d.add(ellipse(240, by, 146, 102, "#e8453c", INK, 4))
    d.add(ellipse(214, by - 34, 88, 38, "#ffffff", None, opacity=0.15))
    for txt, y, rot in (("GAME", by - 50, -5), ("OVER", by + 50, -5)):
        items = text(txt, 240, y, 72, fill="#fff3c4", weight=2.85, gap=-0.35, ow=6,
                     shade="#ffc23a", shadow="#000000", shadow_dx=3.6, shadow_dy=5.4,
                     shadow_opacity=0.45)
        d.add(group(items, f"rotate({rot} 240 {by})"))
    # the floor where it happened
    d.add(ellipse(240, 690, 226, 36, "#000000", None, opacity=0.25))
    # spilled tomato sauce running out of the can
    d.add(path("M40 690 C30 672 70 664 104 668 C130 671 150 666 160 680 C170 696 140 708 "
               "110 706 C76 716 46 706 40 690 Z", "#d8362c", INK, 3.5))
    d.add(ellipse(84, 680, 22, 5, "#ff8a7a", None, opacity=0.7))
    d.add(circle(176, 700, 5, "#d8362c", INK, 2.2))
    d.add(circle(30, 706, 4.5, "#d8362c", INK, 2.2))
    # the knocked-over can on its side, its open top to the left
    cn = can(d, 0, 0, 104, 150, look_label(0), shadow=False, open_top=True)
    inside = can_inside(d, 52, 0, 52, 12.5)
    d.add(group(inside + cn, "translate(134 640) rotate(-90 0 0) translate(-52 0)"))
    d.add(path("M128 668 C118 676 108 678 98 676", "none", "#d8362c", 7))
    # the smug cat, proud of its work
    cat = sitting_cat(d, ORANGE, "smug", -3, 8, 0, 0, "smug")
    d.add(group(cat, "translate(296 468) scale(1.2)"))
    d.add(sparkle(444, 500, 12, STAR, INK, 2))
    d.add(sparkle(300, 480, 8, STAR, INK, 2))
    save(d, "spr_gameover_banner.svg")


# ---------------------------------------------------------------- background
def make_background():
    import random
    rnd = random.Random(7)
    d = Doc(480, 800)
    wall = d.lin([(0, "#6e7f8f"), (1, "#8d9aa3")], 0, 0, 0, 1, box=True)
    d.add(rect(0, 0, 480, 600, 0, wall, None))
    # bricks, quiet colours so that cans and cats stand out
    bh, bw = 30, 64
    for row in range(20):
        y = row * bh
        off = -bw / 2 if row % 2 else 0
        x = off
        while x < 480:
            c = mix("#8a98a4", "#9aa4a8", rnd.random())
            c = mix(c, "#6c7a88", min(1.0, max(0.0, 0.55 - y / 1100)))
            d.add(rect(x + 2, y + 2, bw - 4, bh - 4, 3, c, None))
            d.add(rect(x + 4, y + 3, bw - 10, 3, 1.5, "#ffffff", None, opacity=0.06))
            x += bw
    # a drainpipe down the left
    pipe = d.lin([(0, "#5d6b76"), (0.35, "#9aa8b2"), (1, "#55626c")], box=True)
    d.add(rect(30, -10, 26, 620, 4, pipe, "#3d4650", 2.5))
    for y in (90, 290, 490):
        d.add(rect(24, y, 38, 12, 3, "#6a7782", "#3d4650", 2.5))
    # a shuttered window, up and to the right
    d.add(rect(318, 130, 124, 164, 6, "#5c6a77", "#46525e", 3))
    for k in range(2):
        x = 326 + k * 56
        d.add(rect(x, 138, 52, 148, 3, "#7f8f87", "#4d5a58", 2.5))
        for j in range(9):
            d.add(path(f"M{x + 5} {148 + j * 15} H{x + 47}", "none", "#6b7a73", 3))
    d.add(rect(310, 292, 140, 12, 3, "#7a8690", "#46525e", 2.5))
    # an old torn poster
    d.add(path("M110 300 L206 292 L214 404 L176 398 L168 412 L122 408 Z", "#a6a39a", None,
               opacity=0.7))
    d.add(path("M126 318 H194 M126 334 H186 M126 350 H198", "none", "#8b897f", 6, opacity=0.6))
    # the foot of the wall and the pavement
    d.add(rect(0, 574, 480, 30, 0, "#66737e", None))
    d.add(rect(0, 574, 480, 4, 0, "#56626c", None))
    pav = d.lin([(0, "#8f8c86"), (1, "#a7a39b")], 0, 0, 0, 1, box=True)
    d.add(rect(0, 604, 480, 196, 0, pav, None))
    d.add(rect(0, 604, 480, 10, 0, "#7b7873", None, opacity=0.8))
    for y in (660, 730):
        d.add(path(f"M0 {y} H480", "none", "#86827b", 3))
    for row, y0, y1 in ((0, 614, 660), (1, 660, 730), (2, 730, 800)):
        off = 60 if row % 2 else 0
        for x in range(off, 480 + 120, 120):
            d.add(path(f"M{x} {y0} V{y1}", "none", "#86827b", 3))
    d.add(ellipse(410, 760, 46, 9, "#8e9aa2", None, opacity=0.5))
    # soft shade at the top behind the score
    top = d.lin([(0, "#2f3842"), (1, "#6e7f8f")], 0, 0, 0, 1, box=True)
    d.add(rect(0, 0, 480, 90, 0, top, None, opacity=0.55))
    save(d, "spr_game_bkg.svg")


def main():
    os.makedirs(OUT, exist_ok=True)
    make_cans()
    make_cat()
    make_pichi()
    make_angry()
    make_falsecat()
    make_falsecan()
    make_cat_empty()
    make_outcome("spr_cat_falsecan_piju", GREY)
    make_outcome("spr_cat_falsecan_pichi", PICHI)
    make_distraction()
    make_hits()
    make_points()
    make_gameover()
    make_background()


if __name__ == "__main__":
    main()
