#!/usr/bin/env python3
"""Writes the cat that lies over the can under it (spr_can_away_cat, SVG) into
assets/sprites/. The can under it is one of the plain can looks.

The picture is 180x170 with the cat's place at (90, 100): lying at (240, 540),
the cat hides most of the can standing there.

Usage: python3 tools/art/run/make_can_away_sprites.py [output folder]
"""

import os
import sys

sys.dont_write_bytecode = True  # keep the tools folder free of caches
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..")))

from art.svgkit import INK, Doc, ellipse, fmt, path, text  # noqa: E402
from parts import LINE, ORANGE, head, tail  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", ".."))
OUT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "assets", "sprites")

W, H = 180, 170
# eyes, ear twitch, tail tip, breath (the body swells a little)
FRAMES = [("closed", 0, 0, 0), ("closed", -10, 6, 1.5), ("open", 0, 12, 2.5),
          ("closed", 0, 6, 1)]


def lying_cat(fur, eyes, twitch, swish, breath):
    out = [ellipse(96, 162, 80, 7, "#000000", None, opacity=0.2)]
    # the tail wraps round the front from the right
    out += tail(fur, (160, 130), [(176, 150), (150, 166), (118, 160), (96, 156),
                                  (84, 146 - swish), (92, 134 - swish)], 13)
    body = (f"M22 {fmt(150)} C10 {fmt(120 - breath)} 40 {fmt(66 - breath)} 100 {fmt(64 - breath)} "
            f"C150 {fmt(62 - breath)} 176 {fmt(96 - breath)} 168 {fmt(138)} "
            f"C164 158 120 160 96 158 L40 158 C30 158 24 156 22 150 Z")
    out.append(path(body, fur.base, INK, LINE))
    # the back's shading and tabby stripes
    out.append(path(f"M70 {fmt(72 - breath)} C110 {fmt(62 - breath)} 156 {fmt(74 - breath)} "
                    f"166 {fmt(110 - breath)} C150 {fmt(90 - breath)} 110 {fmt(78 - breath)} "
                    f"70 {fmt(72 - breath)} Z", fur.shade, None, opacity=0.7))
    for x in (104, 122, 140):
        out.append(path(f"M{x} {fmt(66 - breath)} q4 10 -2 20", "none", fur.stripes, 4.5))
    out.append(ellipse(96, 142, 34, 14, fur.belly, None))
    # front paws dangling over the edge
    for px in (62, 92):
        out.append(ellipse(px, 156, 13, 8, fur.base, INK, LINE))
        out.append(path(f"M{px - 4} 152 V158 M{px + 4} 152 V158", "none", INK, 1.8))
    out += head(fur, 84, 52, eyes, 0, "smile", twitch)
    return out


def main():
    os.makedirs(OUT, exist_ok=True)
    for f, (eyes, twitch, swish, breath) in enumerate(FRAMES):
        d = Doc(W, H)
        d.add(lying_cat(ORANGE, eyes, twitch, swish, breath))
        if eyes == "closed":
            z = f % 3
            d.add(text("Z", 104 + z * 4, 30 - z * 5, 11 + z * 2, fill="#ffffff", ow=1.6))
        d.save(OUT, f"spr_can_away_cat_{f}.svg")


if __name__ == "__main__":
    main()
