#!/usr/bin/env python3
"""Nesting cans and their small cats. One picture per look, shown at scales 2,
1 and 0.6: 96 pixels wide, so at 0.6 narrower than the 60 pixels between the
small pieces.
"""

from challenge_art import run
from parts import CAN_LOOKS, ORANGE, PICHI, arc_band, can, can_inside, head, look_label
from art.svgkit import INK, Doc, ellipse, group, path

W, H = 96, 130


def seam(x0, x1, y, ry):
    """The zig-zag seam round the middle where the can opens."""
    return [path(arc_band(x0, x1, y, ry), "none", INK, 4.2),
            path(arc_band(x0, x1, y, ry), "none", "#ffffff", 1.6,
                 stroke_dasharray="5 4")]


def make_cans(out):
    for i in range(len(CAN_LOOKS)):
        d = Doc(W, H)
        for e in can(d, 8, 18, 80, 98, look_label(i)):
            d.add(e)
        for e in seam(8, 88, 18 + 98 * 0.52, 80 * 0.12):
            d.add(e)
        d.save(out, f"spr_russian_{i}.svg")


def half_can(d):
    """The lower half of an opened can the small cat sits in."""
    x0, yt, w = 8, 74, 80
    items = can_inside(d, x0 + w / 2, yt, w / 2, w * 0.12)
    return items, can(d, x0, yt, w, 44, look_label(2), open_top=True, label_top=0.2,
                      label_bot=0.75)


def cat_in_can(d, fur, eyes="open", bob=0.0, twitch=0, angry=False):
    inside, front = half_can(d)
    mouth = "hiss" if angry else "smile"
    face = head(fur, 60 + bob, 75, "angry" if angry else eyes, 0, mouth, twitch, angry=angry,
                bowed=(-14 if fur.pichi else None))
    items = [ellipse(50, 126, 44, 4, "#000000", None, opacity=0.18)] + inside
    items.append(group(face, "translate(48 46) scale(0.82) translate(-75 -60)"))
    items += front
    # two paws over the rim
    for px in (34, 62):
        items.append(ellipse(px, 76, 9, 6, fur.base, INK, 3))
    return items


IDLE = [("open", 0, 0), ("open", 1, 0), ("closed", 2, 0), ("open", 1, -10)]


def make_cats(out):
    for name, fur in (("spr_russian_cat", ORANGE), ("spr_russian_pichi", PICHI)):
        for f, (eyes, bob, tw) in enumerate(IDLE):
            d = Doc(W, H)
            for e in cat_in_can(d, fur, eyes, bob, tw):
                d.add(e)
            d.save(out, f"{name}_{f}.svg")
    for f, fur in enumerate((ORANGE, PICHI)):
        d = Doc(W, H)
        for e in cat_in_can(d, fur, angry=True):
            d.add(e)
        d.save(out, f"spr_russian_cat_angry_{f}.svg")


def make(out):
    make_cans(out)
    make_cats(out)


if __name__ == "__main__":
    run(make)
