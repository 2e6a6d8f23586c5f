"""The interface sprites' old helper names over tools/art/svgkit.py."""
# Kept for scripts not yet ported to tools/art/svgkit.py; new scripts import art.svgkit.

import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[2]))

from art import svgkit as _kit  # noqa: E402
from art.svgkit import *  # noqa: E402,F401,F403
from art.svgkit import ACUTE, GLYPHS, GAP, INK, WEIGHT, _glyph, _place  # noqa: E402,F401


def poly(points, fill="none", stroke=None, sw=None, close=True, **kw):
    return _kit.poly(points, fill, stroke, sw, close, **kw)


def star_points(cx, cy, r_out, r_in, n=5, rot=-90):
    """rot in degrees from the x axis (-90: the first tip straight up)."""
    return _kit.star_points(cx, cy, r_out, r_in, n, rot + 90)


def sparkle(cx, cy, r, fill="#fff", opacity=1.0):
    return _kit.sparkle(cx, cy, r, fill, opacity=opacity if opacity != 1 else None)
