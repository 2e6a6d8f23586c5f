"""The run sprites' old helper names over tools/art/svgkit.py."""
# Kept for scripts not yet ported to tools/art/svgkit.py; new scripts import art.svgkit.

import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[2]))

from art import svgkit as _kit  # noqa: E402
from art.svgkit import *  # noqa: E402,F401,F403
from art.svgkit import GLYPHS, INK, RUN, darken, lighten, measure, text  # noqa: E402,F401

OL = INK
OW = RUN.line
dark = darken
light = lighten
_OLD_SIGNS = str.maketrans({"x": "×", "/": "÷"})  # the old font drew these as × and ÷


def _with(element, op, extra):
    if op is not None:
        element = element[:-2] + f' opacity="{op}"/>'
    return element[:-2] + f" {extra}/>" if extra else element


class Doc(_kit.Doc):
    """Gradients in fractions of the filled shape unless user=(x1, y1, x2, y2) is given."""

    def lin(self, stops, x1=0, y1=0, x2=1, y2=0, user=None):
        return super().lin(stops, *user) if user else super().lin(stops, x1, y1, x2, y2, box=True)

    def rad(self, stops, cx=0.5, cy=0.5, r=0.5, user=None):
        return super().rad(stops, *user) if user else super().rad(stops, cx, cy, r, box=True)


def path(d, fill="none", stroke=OL, sw=OW, op=None, extra=""):
    return _with(_kit.path(d, fill, stroke, sw), op, extra)


def ellipse(cx, cy, rx, ry, fill="none", stroke=OL, sw=OW, op=None, extra=""):
    return _with(_kit.ellipse(cx, cy, rx, ry, fill, stroke, sw), op, extra)


def circle(cx, cy, r, fill="none", stroke=OL, sw=OW, op=None, extra=""):
    return _with(_kit.circle(cx, cy, r, fill, stroke, sw), op, extra)


def rect(x, y, w, h, rx=0, fill="none", stroke=OL, sw=OW, op=None, extra=""):
    return _with(_kit.rect(x, y, w, h, rx, fill, stroke, sw), op, extra)


def poly(points, fill="none", stroke=OL, sw=OW, op=None, closed=True, extra=""):
    return _with(_kit.poly(points, fill, stroke, sw, closed), op, extra)


def group(items, transform=None, op=None):
    return _kit.group(items, transform, opacity=op)


def sparkle(cx, cy, r, fill="#fff7b0", stroke=OL, sw=2.0, op=None):
    return _kit.sparkle(cx, cy, r, fill, stroke, sw, opacity=op)


def _old_style(size, weight, spacing):
    """The old font's units (cap height 12, spacing between glyph boxes) in today's."""
    w = weight * 10 / 12
    return w, spacing * 10 / 12 - w


def text_width(s, size, spacing=3.2):
    w, gap = _old_style(size, 3.0, spacing)
    return measure(s.translate(_OLD_SIGNS), size, w, gap) - w * size / 10


def word(s, x, y, size, fill="#ffffff", outline=OL, weight=3.0, ow=None, shade=None,
         spacing=3.2, shadow=None, highlight=None):
    """Letters with their top-left at (x, y), cap height `size`; a list of elements."""
    w, gap = _old_style(size, weight, spacing)
    if ow is None:
        ow = max(2.5, weight * size / 12 * 0.35)
    return [text(s.translate(_OLD_SIGNS), x, y + size / 2, size, fill, outline, ow, w, gap,
                 shadow=shadow, shadow_dx=ow * 0.6, shadow_dy=ow * 0.9, shadow_opacity=0.45,
                 shade=shade, highlight=highlight, anchor="start")]


def word_centered(s, cx, cy, size, **kw):
    w = text_width(s, size, kw.get("spacing", 3.2))
    return word(s, cx - w / 2, cy - size / 2, size, **kw)
