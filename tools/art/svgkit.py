"""The art toolkit every sprite script draws with: SVG documents, shapes,
colours, one palette per sprite set and one stroke font.

Only plain shapes, paths, gradients, transforms and opacity are written, so a
picture renders the same in nanosvg (SDL_image) as in a browser. The game's
renderer draws no <text>: every letter is a stroked path of the font below.

Shapes take (geometry..., fill, stroke, sw) positionally; no stroke unless one
is given. Other keywords become attributes (opacity=0.5, transform="...").
"""

import math
import os
import re
from pathlib import Path
from types import SimpleNamespace

INK = "#2b1d33"  # the outline colour of every drawing
SHADE = "#1a1020"  # what darken() mixes towards
WHITE = "#ffffff"


def fmt(v):
    if isinstance(v, float):
        s = f"{v:.2f}".rstrip("0").rstrip(".")
        return "0" if s in ("-0", "") else s
    return str(v)


def attrs(**kw):
    """Keyword arguments as SVG attributes: stroke_width= becomes stroke-width=, None is left out."""
    out = []
    for k, v in kw.items():
        if v is None:
            continue
        out.append(f'{k.rstrip("_").replace("_", "-")}="{fmt(v)}"')
    return " ".join(out)


class Doc:
    """One SVG file: gradient definitions plus body elements."""

    def __init__(self, w, h):
        self.w, self.h = w, h
        self.defs = []
        self.body = []
        self.n = 0

    def add(self, *items):
        """Adds elements; lists are flattened and empty items skipped."""
        for it in items:
            if isinstance(it, (list, tuple)):
                self.add(*it)
            elif it:
                self.body.append(it)
        return self

    def _id(self, kind):
        self.n += 1
        return f"{kind}{self.n}"

    def lin(self, stops, x1=0, y1=0, x2=1, y2=0, box=False):
        """Linear gradient; stops = [(offset, colour[, opacity])]. The line runs in
        picture coordinates, or with box=True in fractions of the filled shape."""
        gid = self._id("g")
        units = "" if box else 'gradientUnits="userSpaceOnUse" '
        self.defs.append(f'<linearGradient id="{gid}" {units}{attrs(x1=x1, y1=y1, x2=x2, y2=y2)}>'
                         f'{_stops(stops)}</linearGradient>')
        return f"url(#{gid})"

    def rad(self, stops, cx=0.5, cy=0.5, r=0.5, box=False):
        """Radial gradient, coordinates as for lin()."""
        gid = self._id("r")
        units = "" if box else 'gradientUnits="userSpaceOnUse" '
        self.defs.append(f'<radialGradient id="{gid}" {units}{attrs(cx=cx, cy=cy, r=r)}>'
                         f'{_stops(stops)}</radialGradient>')
        return f"url(#{gid})"

    def text(self):
        d = f"<defs>{''.join(self.defs)}</defs>\n" if self.defs else ""
        return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{self.w}" height="{self.h}" '
                f'viewBox="0 0 {self.w} {self.h}">\n{d}' + "\n".join(self.body) + "\n</svg>\n")

    def save(self, path, name=None):
        """Writes the file: save("a/b.svg") or save(folder, "b.svg")."""
        target = Path(path) / name if name is not None else Path(path)
        target.write_text(self.text())


def _stops(stops):
    out = []
    for s in stops:
        op = f' stop-opacity="{fmt(s[2])}"' if len(s) > 2 and s[2] != 1 else ""
        out.append(f'<stop offset="{fmt(s[0])}" stop-color="{s[1]}"{op}/>')
    return "".join(out)


# ---------------------------------------------------------------- shapes


def _paint(fill, stroke, sw, join="round", cap="round"):
    if not stroke:
        return dict(fill=fill)
    return dict(fill=fill, stroke=stroke, stroke_width=sw, stroke_linejoin=join, stroke_linecap=cap)


def path(d, fill="none", stroke=None, sw=None, join="round", cap="round", **kw):
    return f'<path {attrs(d=d, **_paint(fill, stroke, sw, join, cap), **kw)}/>'


def rect(x, y, w, h, rx=0, fill="none", stroke=None, sw=None, **kw):
    return f'<rect {attrs(x=x, y=y, width=w, height=h, rx=rx or None, **_paint(fill, stroke, sw), **kw)}/>'


def circle(cx, cy, r, fill="none", stroke=None, sw=None, **kw):
    return f'<circle {attrs(cx=cx, cy=cy, r=r, **_paint(fill, stroke, sw), **kw)}/>'


def ellipse(cx, cy, rx, ry, fill="none", stroke=None, sw=None, **kw):
    return f'<ellipse {attrs(cx=cx, cy=cy, rx=rx, ry=ry, **_paint(fill, stroke, sw), **kw)}/>'


def pts_d(points, closed=True):
    d = "M" + " L".join(f"{fmt(float(x))} {fmt(float(y))}" for x, y in points)
    return d + (" Z" if closed else "")


def poly(points, fill="none", stroke=None, sw=None, closed=True, **kw):
    return path(pts_d(points, closed), fill, stroke, sw, **kw)


def group(items, transform=None, **kw):
    inner = "\n".join(i for i in ([items] if isinstance(items, str) else items) if i)
    return f"<g {attrs(transform=transform, **kw)}>\n{inner}\n</g>".replace("<g >", "<g>")


def scaled(items, cx, cy, s):
    """Items scaled by s about (cx, cy)."""
    return group(items, transform=f"translate({fmt(float(cx))} {fmt(float(cy))}) scale({fmt(float(s))}) "
                                  f"translate({fmt(float(-cx))} {fmt(float(-cy))})")


def rotated(items, cx, cy, deg):
    return group(items, transform=f"rotate({fmt(float(deg))} {fmt(float(cx))} {fmt(float(cy))})")


def ell_d(cx, cy, rx, ry):
    """Closed ellipse as a path of four cubic arcs."""
    k = 0.5523
    return (
        f"M{cx} {cy - ry} C{cx + k * rx} {cy - ry} {cx + rx} {cy - k * ry} {cx + rx} {cy} "
        f"C{cx + rx} {cy + k * ry} {cx + k * rx} {cy + ry} {cx} {cy + ry} "
        f"C{cx - k * rx} {cy + ry} {cx - rx} {cy + k * ry} {cx - rx} {cy} "
        f"C{cx - rx} {cy - k * ry} {cx - k * rx} {cy - ry} {cx} {cy - ry} Z"
    )


def star_points(cx, cy, r_out, r_in, n=5, rot=0.0, jitter=None):
    """Points of an n-pointed star, the first tip straight up turned by rot degrees;
    jitter = list of radius factors for the tips."""
    pts = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        if jitter and i % 2 == 0:
            r *= jitter[(i // 2) % len(jitter)]
        a = math.radians(rot) + math.pi * i / n - math.pi / 2
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def spiky_ellipse(cx, cy, rx, ry, n, depth, phase=0.0, a0=0.0, a1=360.0):
    """Zig-zag outline of puffed-up fur around an ellipse (closed when a full turn)."""
    pts = []
    full = abs(a1 - a0) >= 359.9
    steps = 2 * n
    for i in range(steps + (0 if full else 1)):
        t = math.radians(a0 + (a1 - a0) * i / steps + phase)
        k = 1.0 if i % 2 == 0 else 1.0 - depth
        pts.append((cx + rx * k * math.cos(t), cy + ry * k * math.sin(t)))
    return pts


def sparkle(cx, cy, r, fill=WHITE, stroke=None, sw=None, **kw):
    """A four-pointed twinkle."""
    q = r * 0.25
    d = (f"M{fmt(cx)} {fmt(cy - r)} Q{fmt(cx + q)} {fmt(cy - q)} {fmt(cx + r)} {fmt(cy)} "
         f"Q{fmt(cx + q)} {fmt(cy + q)} {fmt(cx)} {fmt(cy + r)} "
         f"Q{fmt(cx - q)} {fmt(cy + q)} {fmt(cx - r)} {fmt(cy)} "
         f"Q{fmt(cx - q)} {fmt(cy - q)} {fmt(cx)} {fmt(cy - r)} Z")
    return path(d, fill, stroke, sw, **kw)


# ---------------------------------------------------------------- colours


def _rgb(c):
    c = c.lstrip("#")
    if len(c) == 3:
        c = "".join(ch * 2 for ch in c)
    return [int(c[i:i + 2], 16) for i in (0, 2, 4)]


def mix(a, b, t):
    ra, rb = _rgb(a), _rgb(b)
    return "#" + "".join(f"{round(x + (y - x) * t):02x}" for x, y in zip(ra, rb))


def lighten(c, t=0.3):
    return mix(c, WHITE, t)


def darken(c, t=0.3):
    return mix(c, SHADE, t)


# ---------------------------------------------------------------- palettes
# One palette per sprite set: its line weight and the colours its pieces share.

RUN = SimpleNamespace(
    line=3.5,  # outline width of cans and cats in the run
    metal=[(0, "#6f7782"), (0.12, "#aab2bc"), (0.3, "#eef2f6"), (0.42, "#ffffff"),
           (0.55, "#c9d0d8"), (0.82, "#8d959f"), (1, "#646b75")],
    gold=[(0, "#9a6a12"), (0.14, "#d9a431"), (0.32, "#ffe58a"), (0.42, "#fff6c8"),
          (0.56, "#f1c24a"), (0.82, "#b8821c"), (1, "#8a5c0e")],
    star="#fff3a6",  # twinkles around the cats
    furs={  # base, shade, belly, ear, stripes, eye, nose
        "orange": dict(base="#f39a3d", shade="#d9772a", belly="#fff1dc", ear="#f7a7b4",
                       stripes="#cf6a1f"),
        "grey": dict(base="#aab1bd", shade="#8a92a0", belly="#f2f2f5", ear="#f3a9b6",
                     stripes="#6f7787", eye="#f3d23a"),
        "pichi": dict(base="#fdfcff", shade="#dedff0", belly="#ffffff", ear="#ffb3cf",
                      eye="#5b3b8c", nose="#ff7fa8", pichi=True),
    },
)

UI = SimpleNamespace(
    line=3.0,  # outline width of buttons, panels and icons
    metal=[(0, "#6f7c89"), (0.16, "#d9e1e8"), (0.32, "#ffffff"), (0.55, "#c3ccd5"),
           (0.85, "#8d99a5"), (1, "#5f6b78")],
    gold=[(0, "#a8660d"), (0.16, "#ffd75a"), (0.32, "#fff3b0"), (0.55, "#f5c030"),
          (0.85, "#c98a12"), (1, "#8d560a")],
    labels=["#e8483b", "#2eb8a6", "#f2b51f", "#7b57d6", "#ff6fa8", "#3f8fe0"],
    yellow="#ffd23f",  # titles and panel borders
    fur="#f59a3c", fur_dark="#c8661f", cream="#ffe9c7", pink="#ff8fae",
)


# ---------------------------------------------------------------- stroke font
# Glyphs live on a grid where capitals span y 0 (top) to 10 (baseline);
# lower case has its x-height at 4 and descenders reach 13. Each glyph is
# (advance width, path data with absolute M/L/C/Q/Z commands only). A dot is
# a zero-length stroke, drawn round by the line cap.


def _e(cx, cy, rx, ry):
    return ell_d(cx, cy, rx, ry)


GLYPHS = {
    "A": (6, "M0 10 L3 0 L6 10 M1.1 6.6 L4.9 6.6"),
    "B": (5.6, "M0 5 L0 0 L3.2 0 C5.8 0 5.8 5 3.2 5 L0 5 L0 10 L3.4 10 C6.2 10 6.2 5 3.4 5"),
    "C": (5.8, "M5.8 1.8 C4.6 -0.6 0 -0.8 0 5 C0 10.8 4.6 10.6 5.8 8.2"),
    "D": (6, "M0 0 L0 10 L2.2 10 C7.3 10 7.3 0 2.2 0 Z"),
    "E": (5, "M5 0 L0 0 L0 10 L5 10 M0 5 L4 5"),
    "F": (5, "M5 0 L0 0 L0 10 M0 5 L4 5"),
    "G": (6, "M5.8 1.8 C4.6 -0.6 0 -0.8 0 5 C0 10.8 6 10.8 6 6.2 L6 5.4 L3.4 5.4"),
    "H": (6, "M0 0 L0 10 M6 0 L6 10 M0 5 L6 5"),
    "I": (3, "M0 0 L3 0 M1.5 0 L1.5 10 M0 10 L3 10"),
    "J": (5, "M5 0 L5 6.8 C5 10.8 0.2 10.8 0 7.4"),
    "K": (5.6, "M0 0 L0 10 M5.6 0 L0 6.2 M2.1 3.9 L5.6 10"),
    "L": (5, "M0 0 L0 10 L5 10"),
    "M": (7.4, "M0 10 L0 0 L3.7 6.4 L7.4 0 L7.4 10"),
    "N": (6, "M0 10 L0 0 L6 10 L6 0"),
    "O": (6.4, _e(3.2, 5, 3.2, 5)),
    "P": (5.6, "M0 10 L0 0 L3.2 0 C6.2 0 6.2 5.6 3.2 5.6 L0 5.6"),
    "Q": (6.4, _e(3.2, 5, 3.2, 5) + " M3.8 7 L6.6 10.4"),
    "R": (5.8, "M0 10 L0 0 L3.2 0 C6.2 0 6.2 5.6 3.2 5.6 L0 5.6 M3 5.6 L5.8 10"),
    "S": (5.6, "M5.4 1.6 C4.4 -0.4 0.2 -0.6 0.2 2.6 C0.2 5.4 5.6 4.6 5.6 7.4 C5.6 10.6 1.2 10.6 0 8.4"),
    "T": (6, "M0 0 L6 0 M3 0 L3 10"),
    "U": (6, "M0 0 L0 6.4 C0 10.8 6 10.8 6 6.4 L6 0"),
    "V": (6.2, "M0 0 L3.1 10 L6.2 0"),
    "W": (8, "M0 0 L2 10 L4 3 L6 10 L8 0"),
    "X": (6, "M0 0 L6 10 M6 0 L0 10"),
    "Y": (6, "M0 0 L3 5 L6 0 M3 5 L3 10"),
    "Z": (6, "M0 0 L6 0 L0 10 L6 10"),
    "0": (5.6, _e(2.8, 5, 2.8, 5)),
    "1": (4.4, "M0.4 2.2 L2.6 0 L2.6 10 M0.4 10 L4.6 10"),
    "2": (5.6, "M0.3 2.4 C0.8 -0.8 5.5 -0.8 5.5 2.8 C5.5 5.4 0 7.4 0 10 L5.6 10"),
    "3": (5.6, "M0.3 1.4 C1.6 -0.6 5.4 -0.4 5.3 2.6 C5.2 4.4 3.6 5 2.2 5 C3.8 5 5.6 5.6 5.6 7.6 C5.6 10.6 1.2 10.6 0 8.6"),
    "4": (6, "M4.4 10 L4.4 0 L0 7 L6 7"),
    "5": (5.6, "M5.2 0 L0.8 0 L0.4 4.6 C2 3.3 5.6 3.4 5.6 6.9 C5.6 10.6 1.2 10.6 0 8.7"),
    "6": (5.6, "M5 1 C3.6 -0.6 0 -0.6 0 5.4 C0 10.6 5.6 10.6 5.6 7 C5.6 3.6 0.8 3.4 0.1 6.2"),
    "7": (5.6, "M0 0 L5.6 0 L2 10"),
    "8": (5.6, _e(2.8, 2.55, 2.4, 2.55) + " " + _e(2.8, 7.45, 2.8, 2.55)),
    "9": (5.6, "M0.6 9 C2 10.6 5.6 10.6 5.6 4.6 C5.6 -0.6 0 -0.6 0 3 C0 6.4 4.8 6.6 5.5 3.8"),
    "!": (2, "M1 0 L1 6.4 M1 9.9 L1 10"),
    "¡": (2, "M1 0 L1 0.1 M1 3.6 L1 10"),
    "?": (5.4, "M0.2 2.2 C0.4 -0.8 5.4 -0.8 5.4 2.4 C5.4 4.8 2.7 4.8 2.7 7 M2.7 9.9 L2.7 10"),
    "¿": (5.4, "M5.2 7.8 C5 10.8 0 10.8 0 7.6 C0 5.2 2.7 5.2 2.7 3 M2.7 0 L2.7 0.1"),
    "+": (5, "M0 5 L5 5 M2.5 2.5 L2.5 7.5"),
    "-": (4, "M0 5 L4 5"),
    "×": (5, "M0.4 2.8 L4.6 7.4 M4.6 2.8 L0.4 7.4"),
    "÷": (5.6, "M0 5.1 L5.6 5.1 M2.8 1.6 L2.8 1.7 M2.8 8.5 L2.8 8.6"),
    ".": (1, "M0.5 9.9 L0.5 10"),
    ":": (1, "M0.5 3 L0.5 3.1 M0.5 9.9 L0.5 10"),
    " ": (3, ""),
    # lower case
    "a": (4.6, _e(2.3, 7, 2.3, 3) + " M4.6 4 L4.6 10"),
    "c": (4.4, "M4.4 4.9 C3.4 3.4 0 3.4 0 7 C0 10.6 3.4 10.6 4.4 9.1"),
    "e": (4.6, "M0.1 7 L4.6 7 C4.6 3.2 0 3.2 0 7 C0 10.6 3.4 10.6 4.4 9.2"),
    "g": (4.6, _e(2.3, 7, 2.3, 3) + " M4.6 4 L4.6 10.6 C4.6 13.8 0.8 13.8 0.2 12.2"),
    "i": (1.6, "M0.8 4.4 L0.8 10 M0.8 1.6 L0.8 1.7"),
    "o": (4.8, _e(2.4, 7, 2.4, 3)),
    "p": (4.8, "M0 4 L0 13.2 " + _e(2.4, 7, 2.4, 3)),
    "r": (3.6, "M0 4 L0 10 M0 6.6 C0.8 4.2 2.4 3.8 3.6 4.2"),
    "s": (4.2, "M4 4.8 C3 3.4 0.2 3.5 0.2 5.5 C0.2 7.3 4.2 6.6 4.2 8.5 C4.2 10.6 1 10.6 0 9.2"),
    "t": (3.2, "M1.2 1.4 L1.2 8.8 C1.2 10.3 2.5 10.3 3.2 9.8 M0 4.3 L3 4.3"),
    "u": (4.4, "M0 4 L0 7.8 C0 10.8 4.4 10.8 4.4 7.6 M4.4 4 L4.4 10"),
    "n": (4.4, "M0 4 L0 10 M0 6.4 C0 3.2 4.4 3.2 4.4 6.4 L4.4 10"),
}

ACUTE = {"Á": "A", "É": "E", "Í": "I", "Ó": "O", "Ú": "U"}


# ---------------------------------------------------------------- words
# With VIMBO_ART_WORDS naming the game's words table (src/game/words/table.cpp),
# every lettering is drawn in English: text(), measure() and has_accent() take
# the Spanish and look it up there; digits stand for the table's "#" as the
# game does. English wider than its Spanish is drawn smaller, to the Spanish's
# width, unless a width is given or the script measured it to fit it itself. A lettering with words (two letters or more:
# a lone letter is a letter tile's) that the table lacks is drawn as it is and
# its Spanish is added to the file VIMBO_ART_MISSING names, if any.

_PAIR = re.compile(r'\{\s*"((?:[^"\\]|\\.)*)"\s*,\s*"((?:[^"\\]|\\.)*)"\s*\}')
_DIGITS = re.compile(r"[0-9]+")
_table = None
_measured = set()  # measured by a script, which fits the English itself


def _unescape(s):
    return re.sub(r"\\(.)", r"\1", s)


def words_table(path):
    """The {Spanish: English} pairs of the C++ words table at path."""
    text = Path(path).read_text(encoding="utf-8")
    return {_unescape(a): _unescape(b) for a, b in _PAIR.findall(text)}


def _english(s):
    global _table
    if _table is None:
        _table = words_table(os.environ["VIMBO_ART_WORDS"])
    if s in _table:
        return _table[s]
    numbers = _DIGITS.findall(s)
    shape = _DIGITS.sub("#", s)
    if numbers and shape in _table:
        it = iter(numbers)
        return re.sub("#", lambda m: next(it, "#"), _table[shape])
    if sum(c.isalpha() for c in s) > 1 and os.environ.get("VIMBO_ART_MISSING"):
        with open(os.environ["VIMBO_ART_MISSING"], "a", encoding="utf-8") as f:
            f.write(s + "\n")
    return s


def words(s):
    """The lettering to draw for s: s itself, or its English when asked for."""
    return _english(s) if os.environ.get("VIMBO_ART_WORDS") else s


def _glyph(ch):
    if ch in ACUTE:
        w, d = GLYPHS[ACUTE[ch]]
        m = w / 2
        return w, d + f" M{m - 0.9} -3 L{m + 1.1} -5.2"
    if ch == "Ñ":
        w, d = GLYPHS["N"]
        return w, d + " M0.4 -3.4 C1.4 -5.4 2.6 -4.4 3 -3.8 C3.4 -3.2 4.6 -2.4 5.6 -4.4"
    if ch in GLYPHS:
        return GLYPHS[ch]
    raise KeyError(f"no glyph for {ch!r}")


def has_accent(s):
    """True when s has a mark above its capitals (the caption sits a little lower)."""
    return any(c in ACUTE or c == "Ñ" for c in words(s))


_TOK = re.compile(r"[MLCQZ]|-?\d+(?:\.\d+)?")


def _place(d, ox, oy, s):
    out, pair = [], []
    for t in _TOK.findall(d):
        if t.isalpha():
            out.append(t)
            continue
        pair.append(float(t))
        if len(pair) == 2:
            out.append(f"{fmt(pair[0] * s + ox)} {fmt(pair[1] * s + oy)}")
            pair = []
    return " ".join(out)


WEIGHT = 2.0  # stroke thickness in grid units (cap height 10)
GAP = 1.1  # extra space between glyphs


def measure(s, cap, weight=WEIGHT, gap=GAP):
    """Visual width in px of s at the given cap height."""
    _measured.add(s)
    return _measure(words(s), cap, weight, gap)


def _measure(s, cap, weight=WEIGHT, gap=GAP):
    k = cap / 10
    w = sum(_glyph(c)[0] for c in s) + (len(s) - 1) * (weight + gap)
    return (w + weight) * k


def text(s, cx, cy, cap, fill=WHITE, outline=INK, ow=None, weight=WEIGHT, gap=GAP, maxw=None,
         shadow=None, shadow_dx=0.0, shadow_dy=None, shadow_opacity=None, shade=None,
         highlight=None, anchor="middle"):
    """Words as stroked paths centred on (cx, cy) (anchor="start": starting at cx),
    cap height `cap` px. Returns one string of elements.

    ow: outline thickness on each side of the letter strokes (outline=None for none).
    shadow: a colour for an offset copy under everything (shadow_dx, shadow_dy).
    shade: a second colour inside the strokes, towards the bottom right, for lettering
    that should look solid; highlight: a thin bright line towards the top left."""
    if maxw is None and s not in _measured and words(s) != s:
        maxw = _measure(s, cap, weight, gap)
    s = words(s)
    if maxw is not None and _measure(s, cap, weight, gap) > maxw:
        cap = cap * maxw / _measure(s, cap, weight, gap)
    k = cap / 10
    total = _measure(s, cap, weight, gap)
    x = cx - total / 2 + weight * k / 2 if anchor == "middle" else cx + weight * k / 2
    y = cy - cap / 2
    parts = []
    for c in s:
        w, d = _glyph(c)
        if d:
            parts.append(_place(d, x, y, k))
        x += (w + weight + gap) * k
    d = " ".join(parts)
    sw = weight * k
    if ow is None:
        ow = max(1.5, cap * 0.1)

    def layer(colour, width, dx=0.0, dy=0.0, **kw):
        p = path(d, stroke=colour, sw=width, **kw)
        if dx or dy:
            return group([p], transform=f"translate({fmt(float(dx))} {fmt(float(dy))})")
        return p

    out = []
    if shadow:
        sdy = shadow_dy if shadow_dy is not None else max(2, cap * 0.12)
        out.append(layer(shadow, sw + 2 * ow, shadow_dx, sdy, opacity=shadow_opacity))
    if outline:
        out.append(layer(outline, sw + 2 * ow))
    out.append(layer(fill, sw))
    if shade:
        out.append(layer(shade, sw * 0.62, sw * 0.16, sw * 0.2))
        out.append(layer(fill, sw * 0.62, -sw * 0.06, -sw * 0.08))
    if highlight:
        out.append(layer(highlight, sw * 0.28, -sw * 0.2, -sw * 0.2, opacity=0.8))
    return "\n".join(out)
