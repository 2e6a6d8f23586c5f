"""Small helpers for hand-written sprite SVGs.

Only plain shapes, paths, gradients, transforms and opacity are used, so the
pictures render the same in nanosvg (SDL_image) as in a browser. Letters and
digits are drawn as stroked paths (no <text>, no fonts).
"""

import math
import os

OL = "#2b2230"  # outline colour used by every sprite
OW = 3.5  # outline width


def fmt(v):
    if isinstance(v, float):
        s = f"{v:.2f}".rstrip("0").rstrip(".")
        return s if s not in ("-0", "") else "0"
    return str(v)


class Doc:
    """One SVG file: gradient definitions plus body elements."""

    def __init__(self, w, h):
        self.w, self.h = w, h
        self.defs = []
        self.body = []
        self._n = 0

    def _id(self, kind):
        self._n += 1
        return f"{kind}{self._n}"

    def lin(self, stops, x1=0, y1=0, x2=1, y2=0, user=None):
        """Linear gradient; stops = [(offset, colour[, opacity])].
        user = (x1, y1, x2, y2) in user space, else bounding-box fractions."""
        gid = self._id("g")
        if user:
            a = 'gradientUnits="userSpaceOnUse" x1="%s" y1="%s" x2="%s" y2="%s"' % tuple(
                fmt(float(v)) for v in user)
        else:
            a = f'x1="{x1}" y1="{y1}" x2="{x2}" y2="{y2}"'
        self.defs.append(f'<linearGradient id="{gid}" {a}>{_stops(stops)}</linearGradient>')
        return f"url(#{gid})"

    def rad(self, stops, cx=0.5, cy=0.5, r=0.5, user=None):
        gid = self._id("r")
        if user:
            a = 'gradientUnits="userSpaceOnUse" cx="%s" cy="%s" r="%s"' % tuple(
                fmt(float(v)) for v in user)
        else:
            a = f'cx="{cx}" cy="{cy}" r="{r}"'
        self.defs.append(f'<radialGradient id="{gid}" {a}>{_stops(stops)}</radialGradient>')
        return f"url(#{gid})"

    def add(self, s):
        self.body.append(s)

    def text(self):
        d = "".join(self.defs)
        b = "\n".join(self.body)
        return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{self.w}" height="{self.h}" '
                f'viewBox="0 0 {self.w} {self.h}">\n<defs>{d}</defs>\n{b}\n</svg>\n')

    def save(self, folder, name):
        with open(os.path.join(folder, name), "w") as f:
            f.write(self.text())


def _stops(stops):
    out = []
    for s in stops:
        op = f' stop-opacity="{s[2]}"' if len(s) > 2 else ""
        out.append(f'<stop offset="{s[0]}" stop-color="{s[1]}"{op}/>')
    return "".join(out)


def attrs(fill="none", stroke=None, sw=None, op=None, join="round", cap="round", extra=""):
    a = f'fill="{fill}"'
    if stroke:
        a += f' stroke="{stroke}" stroke-width="{fmt(float(sw if sw is not None else OW))}"'
        a += f' stroke-linejoin="{join}" stroke-linecap="{cap}"'
    if op is not None:
        a += f' opacity="{op}"'
    return a + (" " + extra if extra else "")


def path(d, fill="none", stroke=OL, sw=OW, op=None, extra=""):
    return f'<path d="{d}" {attrs(fill, stroke, sw, op, extra=extra)}/>'


def ellipse(cx, cy, rx, ry, fill="none", stroke=OL, sw=OW, op=None, extra=""):
    return (f'<ellipse cx="{fmt(float(cx))}" cy="{fmt(float(cy))}" rx="{fmt(float(rx))}" '
            f'ry="{fmt(float(ry))}" {attrs(fill, stroke, sw, op, extra=extra)}/>')


def circle(cx, cy, r, fill="none", stroke=OL, sw=OW, op=None, extra=""):
    return (f'<circle cx="{fmt(float(cx))}" cy="{fmt(float(cy))}" r="{fmt(float(r))}" '
            f'{attrs(fill, stroke, sw, op, extra=extra)}/>')


def rect(x, y, w, h, rx=0, fill="none", stroke=OL, sw=OW, op=None, extra=""):
    return (f'<rect x="{fmt(float(x))}" y="{fmt(float(y))}" width="{fmt(float(w))}" '
            f'height="{fmt(float(h))}" rx="{fmt(float(rx))}" ry="{fmt(float(rx))}" '
            f'{attrs(fill, stroke, sw, op, extra=extra)}/>')


def poly(points, fill="none", stroke=OL, sw=OW, op=None, closed=True, extra=""):
    pts = " ".join(f"{fmt(float(x))},{fmt(float(y))}" for x, y in points)
    tag = "polygon" if closed else "polyline"
    return f'<{tag} points="{pts}" {attrs(fill, stroke, sw, op, extra=extra)}/>'


def group(items, transform=None, op=None):
    a = ""
    if transform:
        a += f' transform="{transform}"'
    if op is not None:
        a += f' opacity="{op}"'
    inner = "\n".join(items) if isinstance(items, (list, tuple)) else items
    return f"<g{a}>\n{inner}\n</g>"


def pts_d(points, closed=True):
    d = "M" + " L".join(f"{fmt(float(x))} {fmt(float(y))}" for x, y in points)
    return d + (" Z" if closed else "")


def star_points(cx, cy, r_out, r_in, n, rot=0.0, jitter=None):
    """Points of an n-pointed star; jitter = list of radius factors for the tips."""
    pts = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        if jitter and i % 2 == 0:
            r *= jitter[(i // 2) % len(jitter)]
        a = math.radians(rot) + math.pi * i / n - math.pi / 2
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def spiky_ellipse(cx, cy, rx, ry, n, depth, phase=0.0, a0=0.0, a1=360.0):
    """Zig-zag outline of puffed-up fur around an ellipse (closed when full turn)."""
    pts = []
    full = abs(a1 - a0) >= 359.9
    steps = 2 * n
    for i in range(steps + (0 if full else 1)):
        t = math.radians(a0 + (a1 - a0) * i / steps + phase)
        k = 1.0 if i % 2 == 0 else 1.0 - depth
        pts.append((cx + rx * k * math.cos(t), cy + ry * k * math.sin(t)))
    return pts


def sparkle(cx, cy, r, fill="#fff7b0", stroke=OL, sw=2.0, op=None):
    """Four-point twinkle."""
    k = r * 0.28
    d = (f"M{fmt(cx)} {fmt(cy - r)} Q{fmt(cx + k)} {fmt(cy - k)} {fmt(cx + r)} {fmt(cy)} "
         f"Q{fmt(cx + k)} {fmt(cy + k)} {fmt(cx)} {fmt(cy + r)} "
         f"Q{fmt(cx - k)} {fmt(cy + k)} {fmt(cx - r)} {fmt(cy)} "
         f"Q{fmt(cx - k)} {fmt(cy - k)} {fmt(cx)} {fmt(cy - r)} Z")
    return path(d, fill, stroke, sw, op)


def mix(c1, c2, t):
    a = [int(c1[i:i + 2], 16) for i in (1, 3, 5)]
    b = [int(c2[i:i + 2], 16) for i in (1, 3, 5)]
    return "#" + "".join(f"{round(a[i] + (b[i] - a[i]) * t):02x}" for i in range(3))


def dark(c, t=0.3):
    return mix(c, "#000000", t)


def light(c, t=0.3):
    return mix(c, "#ffffff", t)


# ---------------------------------------------------------------- stroke font
# Glyphs in a box 0..w wide, 0..12 tall; each is (width, [path d], [dots]).
GLYPHS = {
    "0": (8, ["M4 0 C7 0 8 2.6 8 6 C8 9.4 7 12 4 12 C1 12 0 9.4 0 6 C0 2.6 1 0 4 0 Z"], []),
    "1": (6, ["M1 2.6 L4.4 0 V12"], []),
    "2": (8, ["M0.6 3 C0.8 -0.6 7.6 -0.9 7.6 3.2 C7.6 6.2 3 8.2 0.4 12 H7.9"], []),
    "3": (8, ["M0.6 1.6 C2.4 -0.5 7.4 -0.4 7.3 3 C7.2 5.2 5.2 5.9 3.4 5.9 "
              "C5.6 5.9 7.9 6.7 7.9 8.9 C7.9 12.6 2 12.7 0.2 10.4"], []),
    "4": (8, ["M6 12 V0 L0 8.4 H8"], []),
    "5": (8, ["M7.4 0 H1.3 L0.8 5.4 C2.8 4.3 7.9 4.3 7.9 8.3 C7.9 12.6 2 12.7 0.2 10.6"], []),
    "+": (8, ["M4 2.4 V9.6 M0.4 6 H7.6"], []),
    "-": (8, ["M0.6 6 H7.4"], []),
    "/": (8, ["M0.6 6 H7.4"], [(4, 1.9), (4, 10.1)]),  # the division sign
    "x": (8, ["M1 2.6 L7 9.4 M7 2.6 L1 9.4"], []),  # the multiplication sign
    "A": (8.6, ["M0 12 L4.3 0 L8.6 12 M1.6 7.9 H7"], []),
    "B": (8, ["M0.6 6 H4.6 C8 6 8 0 4.6 0 H0.6 V12 H5 C8.8 12 8.8 6 4.8 6"], []),
    "E": (7.4, ["M7.2 0 H0.6 V12 H7.2 M0.6 6 H6"], []),
    "F": (7.2, ["M7.2 0 H0.6 V12 M0.6 6 H6"], []),
    "G": (8.6, ["M8 1.8 C6.4 -0.6 0 -0.8 0 6 C0 12.8 7.4 12.6 8.4 9 V6.6 H4.8"], []),
    "M": (10, ["M0.4 12 V0 L5 7.2 L9.6 0 V12"], []),
    "O": (9, ["M4.5 0 C8 0 9 2.6 9 6 C9 9.4 8 12 4.5 12 C1 12 0 9.4 0 6 C0 2.6 1 0 4.5 0 Z"],
          []),
    "P": (8, ["M0.6 12 V0 H4.6 C8.6 0 8.6 6.6 4.6 6.6 H0.6"], []),
    "R": (8.2, ["M0.6 12 V0 H4.6 C8.6 0 8.6 6.6 4.6 6.6 H0.6 M4.4 6.6 L8 12"], []),
    "S": (8, ["M7.4 1.8 C5.6 -0.6 0.6 -0.4 0.7 3 C0.8 6.3 7.7 5.4 7.7 8.9 "
              "C7.7 12.5 1.9 12.7 0.3 10"], []),
    "U": (8, ["M0.6 0 V7.6 C0.6 12.7 7.6 12.7 7.6 7.6 V0"], []),
    "V": (8.6, ["M0 0 L4.3 12 L8.6 0"], []),
    "W": (11, ["M0 0 L2.7 12 L5.5 3.6 L8.3 12 L11 0"], []),
    "Z": (8, ["M0.6 0 H7.6 L0.4 12 H7.6"], []),
    "K": (8, ["M0.6 0 V12 M7.6 0 L0.8 7 M3.2 4.6 L7.9 12"], []),
    "!": (2, ["M1 0 V7.6"], [(1, 11.2)]),
    " ": (5, [], []),
}


def text_width(s, size, spacing=3.2):
    k = size / 12.0
    w = 0.0
    for i, ch in enumerate(s):
        w += GLYPHS[ch][0] * k
        if i + 1 < len(s):
            w += spacing * k
    return w


def word(s, x, y, size, fill="#ffffff", outline=OL, weight=3.0, ow=None, shade=None,
         spacing=3.2, shadow=None, highlight=None):
    """Letters with their top-left at (x, y), cap height `size`.
    weight: stroke width of the letters in glyph units (12 = cap height).
    ow: outline thickness in pixels on each side. Returns a list of elements."""
    k = size / 12.0
    sw = weight * k
    if ow is None:
        ow = max(2.5, sw * 0.35)
    placed = []
    cx = x
    for ch in s:
        gw, paths, dots = GLYPHS[ch]
        placed.append((cx, paths, dots))
        cx += (gw + spacing) * k

    def layer(width, colour, dx=0.0, dy=0.0, op=None):
        out = []
        for px, paths, dots in placed:
            tr = f"translate({fmt(px + dx)} {fmt(y + dy)}) scale({fmt(k)})"
            for d in paths:
                out.append(f'<path d="{d}" transform="{tr}" '
                           f'{attrs("none", colour, width / k, op)}/>')
            for (ux, uy) in dots:
                out.append(circle(px + dx + ux * k, y + dy + uy * k, width / 2, colour, None,
                                  op=op))
        return out

    items = []
    if shadow:
        items += layer(sw + 2 * ow, shadow, ow * 0.6, ow * 0.9, 0.45)
    items += layer(sw + 2 * ow, outline)
    items += layer(sw, fill)
    if shade:
        items += layer(sw * 0.62, shade, sw * 0.16, sw * 0.2)
        items += layer(sw * 0.62, fill, -sw * 0.06, -sw * 0.08)
    if highlight:
        items += layer(sw * 0.28, highlight, -sw * 0.2, -sw * 0.2, 0.8)
    return items


def word_centered(s, cx, cy, size, **kw):
    w = text_width(s, size, kw.get("spacing", 3.2))
    return word(s, cx - w / 2, cy - size / 2, size, **kw)
