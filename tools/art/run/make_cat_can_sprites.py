#!/usr/bin/env python3
"""Writes the sprites of the cans with a cat inside (SVG) into assets/sprites/:
the eyes in the dark (spr_can_normal, spr_cat_eyes_piju, spr_cat_eyes_pichi,
spr_cat_eyes_fail), the can's six colours (spr_only_colours), the can'n'cat and
its outcomes (spr_catncan, spr_catncan_piju, spr_catncan_pichi) and the tail
(spr_cat_tail, spr_cat_tail_pichi, spr_cat_tail_angry).

Every picture is drawn on a 120x160 grid with the piece's place at (60, 90) and
saved shrunk about that place to 118x160 (the place at (59, 90)), so that a can,
its colour and what is drawn over it line up, and two of them 120 px apart (the
halves of a pair) leave a gap between their press areas.

Usage: python3 tools/art/run/make_cat_can_sprites.py [output folder]
"""

import os
import sys

sys.dont_write_bytecode = True  # keep the tools folder free of caches
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..")))

from art.svgkit import (INK, RUN, Doc, circle, darken, ellipse, fmt, group, lighten,  # noqa
                        path, poly, rect, sparkle, spiky_ellipse, star_points, text)

from parts import (LINE, CAN_LOOKS, GREY, ORANGE, PICHI, anger_mark, arc_band, band_path,  # noqa
                   bow, can, can_inside, can_lid, cylinder_shading, head, look_label, tail)

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", ".."))
OUT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "assets", "sprites")

W, H = 120, 160
PAIR_W = 118  # the saved width: narrower than the 120 px between the halves of a pair
PAIR_FIT = PAIR_W / W
X0, YT, CW, CH = 17, 64, 86, 84  # the can: left edge, top rim, width, rim to bottom
X1, CX = X0 + CW, X0 + CW / 2
RY = CW * 0.12
YA, YL = YT + CH * 0.24, YT + CH * 0.8  # the label band

COLOURS = [("#e0443a", "#ffd35a"), ("#2f7fd1", "#ffd03f"), ("#38a048", "#f4e04d"),
           ("#f5b82e", "#2f7a3a"), ("#8d5cc9", "#ffe9a8"), ("#ff7fb0", "#fff1a0")]


def save(doc, name):
    """Shrinks the drawing about the piece's place to the pair's width, then writes it."""
    doc.w = PAIR_W
    doc.body = [group(doc.body, transform=f"translate({fmt(PAIR_W / 2)} 90) scale({fmt(PAIR_FIT)}) "
                                          f"translate({fmt(-W / 2)} -90)")]
    doc.save(OUT, name)


def hollow_can(doc, lid=True, open_top=False):
    """The can's metal with the label band left empty, for a colour drawn under it."""
    met = doc.lin(RUN.metal, box=True)
    yb = YT + CH
    out = [ellipse(CX + 4, yb + 2, CW / 2 + 8, RY + 3, "#000000", None, opacity=0.18)]
    top = (f"M{fmt(X0)} {fmt(YT)} V{fmt(YA)} A{fmt(CW / 2)} {fmt(RY)} 0 0 0 {fmt(X1)} "
           f"{fmt(YA)} V{fmt(YT)} Z")
    out.append(path(top, met, None))
    out.append(path(band_path(X0, X1, YL, yb, RY), met, None))
    for t in (0.07, 0.13, 0.87, 0.93):
        y = YT + CH * t
        out.append(path(arc_band(X0, X1, y, RY), "none", "#5f6670", 2.2))
        out.append(path(arc_band(X0 + 1, X1 - 1, y + 2.2, RY), "none", "#ffffff", 1.4, opacity=0.7))
    out.append(path(arc_band(X0, X1, YA, RY), "none", INK, 2.2))
    out.append(path(arc_band(X0, X1, YL, RY), "none", INK, 2.2))
    out.append(path(f"M{fmt(X0)} {fmt(YT)} V{fmt(yb)} A{fmt(CW / 2)} {fmt(RY)} 0 0 0 "
                    f"{fmt(X1)} {fmt(yb)} V{fmt(YT)}", "none", INK, LINE))
    if open_top:
        out += can_inside(doc, CX, YT, CW / 2, RY)
    elif lid:
        out += can_lid(doc, CX, YT, CW / 2, RY)
    return out


# ---------------------------------------------------------------- colours
def paw(cx, cy, s, colour):
    return [ellipse(cx, cy + 3 * s, 6 * s, 5 * s, colour, None)] + [
        circle(cx + dx * s, cy + dy * s, 2.4 * s, colour, None)
        for dx, dy in ((-6, -4), (-2, -7.5), (2.5, -7.5), (6.5, -4))]


def make_colours():
    for f, (main, accent) in enumerate(COLOURS):
        d = Doc(W, H)
        d.add(path(band_path(X0, X1, YA, YL, RY), main, None))
        hb = (YL - YA) * 0.1
        d.add(path(band_path(X0, X1, YA + hb * 0.6, YA + hb * 1.5, RY), accent, None))
        d.add(path(band_path(X0, X1, YL - hb * 1.5, YL - hb * 0.6, RY), accent, None))
        for e in paw(CX, (YA + YL) / 2 + RY * 0.7, 1.6, lighten(main, 0.55)):
            d.add(e)
        for e in cylinder_shading(X0, X1, YA, YL, RY):
            d.add(e)
        save(d, f"spr_only_colours_{f}.svg")


# ---------------------------------------------------------------- eyes
LID_Y = YT - 20  # the lifted lid, the dark gap under it


def can_normal(doc, i):
    items = can(doc, X0, YT, CW, CH, look_label(i), open_top=True)
    items += can_inside(doc, CX, YT, CW / 2, RY)
    # the dark gap under the lifted lid
    items.append(path(f"M{fmt(X0 + 2)} {fmt(YT)} C{fmt(X0 + 4)} {fmt(LID_Y + 4)} "
                      f"{fmt(X1 - 4)} {fmt(LID_Y - 2)} {fmt(X1 - 2)} {fmt(YT - 2)} "
                      f"A{fmt(CW / 2 - 2)} {fmt(RY)} 0 0 1 {fmt(X0 + 2)} {fmt(YT)} Z",
                      "#141019", INK, 2.4))
    lid = can_lid(doc, 0, 0, CW / 2 + 2, RY + 1)
    items.append(group(lid, f"translate({fmt(CX + 4)} {fmt(LID_Y - 2)}) rotate(-9)"))
    return items


def make_can_normal():
    for i in range(len(CAN_LOOKS)):
        d = Doc(W, H)
        for e in can_normal(d, i):
            d.add(e)
        save(d, f"spr_can_normal_{i}.svg")


EYE_Y = YT - 6
BLINK = [1.0, 0.5, 0.1, 0.55]  # how open the eyes are, frame by frame


def glowing_eyes(colour, pupil, openness, pichi=False, look=0):
    out = []
    for side in (-1, 1):
        ex = CX + side * 15
        ry = 6.5 * openness
        out.append(ellipse(ex, EYE_Y, 11, 9, colour, None, opacity=0.25))
        if openness < 0.2:
            out.append(path(f"M{fmt(ex - 7)} {fmt(EYE_Y)} Q{fmt(ex)} {fmt(EYE_Y + 3)} "
                            f"{fmt(ex + 7)} {fmt(EYE_Y)}", "none", colour, 2.4))
            continue
        out.append(ellipse(ex, EYE_Y, 7.5, ry, colour, None))
        out.append(ellipse(ex + look, EYE_Y, 2 if not pichi else 3.4, ry * 0.9, pupil, None))
        out.append(circle(ex - 2.5, EYE_Y - ry * 0.4, 1.6, "#ffffff", None))
        if pichi:
            for k in (-1, 0, 1):
                out.append(path(f"M{fmt(ex + k * 4)} {fmt(EYE_Y - ry - 1)} l{k * 2} -4",
                                "none", "#ffd1e6", 1.6))
    return out


def make_eyes():
    for name, colour, pupil, pichi in (("spr_cat_eyes_piju", "#d8f04a", "#1c1622", False),
                                       ("spr_cat_eyes_pichi", "#ff8fd0", "#5b2b8c", True)):
        for f, op in enumerate(BLINK):
            d = Doc(W, H)
            for e in glowing_eyes(colour, pupil, op, pichi, (0, -1, 0, 1)[f]):
                d.add(e)
            if pichi:
                d.add(sparkle(CX + 40, EYE_Y - 22, 5 + f % 2 * 2, RUN.star, INK, 2.0))
            save(d, f"{name}_{f}.svg")
    for f, (colour, pichi) in enumerate((("#ff5a3c", False), ("#ff3f9a", True))):
        d = Doc(W, H)
        for side in (-1, 1):
            ex = CX + side * 15
            inner, outer = ex - side * 8, ex + side * 8
            d.add(ellipse(ex, EYE_Y, 12, 9, colour, None, opacity=0.3))
            d.add(path(f"M{fmt(outer)} {fmt(EYE_Y - 4)} L{fmt(inner)} {fmt(EYE_Y + 1)} "
                       f"C{fmt(inner)} {fmt(EYE_Y + 6)} {fmt(outer)} {fmt(EYE_Y + 7)} "
                       f"{fmt(outer)} {fmt(EYE_Y - 4)} Z", colour, None))
            d.add(circle(ex + side * 1.5, EYE_Y + 2, 2.2, "#1c1622", None))
        d.add(anger_mark(CX + 36, YT - 40, 8))
        if pichi:
            d.add(bow(CX - 34, YT - 36, 0.6, -15))
        save(d, f"spr_cat_eyes_fail_{f}.svg")


# ---------------------------------------------------------------- can'n'cat
def curled_cat(fur, f):
    """A cat asleep in the can: head on its paws over the rim."""
    out = []
    hy = YT - 10 + (0, 1, 2, 1)[f]
    out += head(fur, hy, CX, "closed", 0, "smile", (0, 0, 0, -10)[f], False,
                bowed=(-12 if fur.pichi else None))
    for px in (CX - 18, CX + 18):
        out.append(ellipse(px, YT + 4, 12, 7, fur.base, INK, LINE))
        out.append(path(f"M{fmt(px - 4)} {fmt(YT + 1)} V{fmt(YT + 6)} M{fmt(px + 4)} "
                        f"{fmt(YT + 1)} V{fmt(YT + 6)}", "none", INK, 1.6))
    return out


def make_catncan():
    for f in range(4):
        d = Doc(W, H)
        items = can(d, X0, YT, CW, CH, None, open_top=True)
        items += can_inside(d, CX, YT, CW / 2, RY)
        # the tail tip curls over the rim on the right
        items += tail(ORANGE, (X1 - 10, YT + 2), [(X1 + 2, YT - 2), (X1 + 8, YT + 6 - f * 2),
                                                   (X1 + 10, YT - 8 - f * 3)], 9)
        items += curled_cat(ORANGE, f)
        for e in items:
            d.add(e)
        # z's rising from the sleeping cat
        for k in range(2):
            z = (f + k * 2) % 4
            x, y, s = CX + 30 + z * 3, YT - 38 - z * 5, 9 + z * 2  # the top Z inside the edge
            d.add(text("Z", x, y, s, fill="#ffffff", ow=1.6))
        save(d, f"spr_catncan_{f}.svg")


def make_catncan_outcome(name, fur):
    rise = [0, 3, 6, 8, 8, 9]
    for f in range(6):
        d = Doc(W, H)
        items = hollow_can(d, lid=False, open_top=True)
        hy = YT - 12 - rise[f]
        if f == 0:
            items += head(fur, hy, CX, "open", 0, "smile", bowed=(-12 if fur.pichi else None))
        else:
            # the fur stands on end behind the head
            items.append(poly(spiky_ellipse(CX, hy + 18, 40, 26, 14, 0.2, 3), fur.base, INK, LINE))
            items += head(fur, hy, CX, "angry", 0, "hiss" if f % 2 else "hiss_wide", angry=True,
                          bowed=(-18 if fur.pichi else None))
        for side in (-1, 1):
            px = CX + side * 26
            items.append(ellipse(px, YT + 2, 11, 6.5, fur.base, INK, LINE))
            if f:
                for k in (-4, 0, 4):
                    items.append(path(f"M{fmt(px + k)} {fmt(YT + 6)} l0 3", "none", "#ffffff",
                                      1.8))
        for e in items:
            d.add(e)
        if f:
            d.add(anger_mark(CX + 40, max(15 + f, hy - 30), 8 + f))  # inside the top edge
        else:
            d.add(text("!", CX + 40, hy - 22, 16, fill="#ff5a3c", weight=2.6))
        save(d, f"{name}_{f}.svg")


# ---------------------------------------------------------------- tail
# the tail rises from a slit in the lid and curls over at its tip, swaying
TAIL_WAVES = [
    [(CX + 4, YT - 22), (CX - 24, YT - 24), (CX - 20, YT - 42), (CX - 16, YT - 58),
     (CX + 4, YT - 56), (CX + 2, YT - 44)],
    [(CX + 8, YT - 22), (CX - 18, YT - 28), (CX - 10, YT - 46), (CX - 4, YT - 60),
     (CX + 16, YT - 54), (CX + 12, YT - 42)],
    [(CX + 12, YT - 22), (CX - 8, YT - 30), (CX + 2, YT - 48), (CX + 10, YT - 60),
     (CX + 28, YT - 52), (CX + 22, YT - 40)],
    [(CX + 8, YT - 22), (CX - 18, YT - 28), (CX - 10, YT - 46), (CX - 4, YT - 60),
     (CX + 16, YT - 54), (CX + 12, YT - 42)],
]


TAIL_RY = 27  # the bristled tail's half height
TAIL_Y = YT - 32  # its middle: the tip stands below the picture's top edge


def make_tail():
    for name, fur in (("spr_cat_tail", ORANGE), ("spr_cat_tail_pichi", PICHI)):
        for f in range(4):
            d = Doc(W, H)
            items = hollow_can(d, lid=True)
            items.append(ellipse(CX + 6, YT, 9, 3, "#141019", INK, 2))
            items += tail(fur, (CX + 6, YT), TAIL_WAVES[f], 12)
            if fur.pichi:
                ex, ey = TAIL_WAVES[f][2]
                items.append(bow(ex + 4, ey + 4, 0.55, 20))
                items.append(sparkle(18, 30 + f * 3, 6, RUN.star, INK, 2.0))
            for e in items:
                d.add(e)
            save(d, f"{name}_{f}.svg")
    for f, fur in enumerate((ORANGE, PICHI)):
        d = Doc(W, H)
        # the tail bristles straight up; angry eyes glare under the lifted lid.
        # Its tip and the pichi's bow stay inside the picture's top edge.
        tp = spiky_ellipse(0, 0, 11, TAIL_RY, 12, 0.32)
        tc = fur.ear if fur.pichi else (fur.stripes or fur.shade)
        d.add(group([poly(tp, fur.base, INK, LINE),
                     poly(spiky_ellipse(0, 7 - TAIL_RY, 7, 9, 6, 0.25), tc, None)],
                    f"translate({fmt(CX + 14)} {fmt(TAIL_Y)}) rotate(8)"))
        for e in hollow_can(d, lid=False, open_top=True):
            d.add(e)
        d.add(path(f"M{fmt(X0 + 4)} {fmt(YT)} C{fmt(X0 + 8)} {fmt(YT - 12)} {fmt(X1 - 8)} "
                   f"{fmt(YT - 12)} {fmt(X1 - 4)} {fmt(YT)} Z", "#141019", INK, 2.4))
        for side in (-1, 1):
            ex = CX + side * 14
            inner, outer = ex - side * 7, ex + side * 7
            d.add(path(f"M{fmt(outer)} {fmt(YT - 8)} L{fmt(inner)} {fmt(YT - 4)} "
                       f"C{fmt(inner)} {fmt(YT)} {fmt(outer)} {fmt(YT + 1)} {fmt(outer)} "
                       f"{fmt(YT - 8)} Z", "#ff5a3c" if not fur.pichi else "#ff3f9a", None))
        lid = can_lid(d, 0, 0, CW / 2 + 2, RY + 1)
        d.add(group(lid, f"translate({fmt(CX - 8)} {fmt(YT - 14)}) rotate(10)"))
        d.add(anger_mark(CX - 32, YT - 46, 9))
        if fur.pichi:
            d.add(bow(CX + 28, TAIL_Y - 12, 0.6, 20))
        save(d, f"spr_cat_tail_angry_{f}.svg")


def main():
    os.makedirs(OUT, exist_ok=True)
    make_colours()
    make_can_normal()
    make_eyes()
    make_catncan()
    make_catncan_outcome("spr_catncan_piju", ORANGE)
    make_catncan_outcome("spr_catncan_pichi", PICHI)
    make_tail()


if __name__ == "__main__":
    main()
