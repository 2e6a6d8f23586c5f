#!/usr/bin/env python3
"""Side entry: the upright can (the game tilts it), the peeking cat and the arrow.

The can and the cat are drawn up and inward of the sprite's origin, which lies
outside the picture (see run/sprites.cpp): the origin starts beyond the edge.
"""

from challenge_art import run
from parts import ORANGE, PICHI, angry_cat, can, look_label, sitting_cat
from art.svgkit import INK, Doc, group, lighten, poly


def make_cans(out):
    for i in range(6):
        d = Doc(110, 150)
        for e in can(d, 12, 20, 86, 112, look_label(i)):
            d.add(e)
        d.save(out, f"spr_appear_{i}.svg")


def make_cat(out):
    looks = [("cat", ORANGE), ("cat", PICHI), ("angry", ORANGE), ("angry", PICHI)]
    for f, (mood, fur) in enumerate(looks):
        d = Doc(150, 150)
        if mood == "cat":
            items = sitting_cat(d, fur, "open", 3, -8, 0, 6, collar=fur.pichi)
        else:
            items = angry_cat(d, fur)
        for e in items:
            d.add(e)
        d.save(out, f"spr_appearcat_{f}.svg")


def arrow(points_left):
    """A fat comic arrow along the diagonal, pointing down and out to its side."""
    body = [(-44, -10), (18, -10), (18, -30), (54, 0), (18, 30), (18, 10), (-44, 10)]
    rot = 135 if points_left else 45  # the SVG turns clockwise, y down
    items = [poly([(x + 4, y + 5) for x, y in body], "#000000", None, opacity=0.25),
             poly(body, "#ff5a3c", INK, 4),
             poly([(-40, -6), (20, -6), (20, -20), (40, -3)], lighten("#ff5a3c", 0.35), None,
                  opacity=0.8)]
    return group(items, f"translate(60 60) rotate({rot})")


def make_arrows(out):
    for f, left in enumerate((True, False)):
        d = Doc(120, 120)
        d.add(arrow(left))
        d.save(out, f"spr_appear_arrow_{f}.svg")


def make(out):
    make_cans(out)
    make_cat(out)
    make_arrows(out)


if __name__ == "__main__":
    run(make)
