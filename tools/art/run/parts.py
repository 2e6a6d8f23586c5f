"""Reusable pieces of the arcade-run art: tin cans, food icons and cats."""

import math

import os
import sys

sys.path.insert(0, os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..")))

from art.svgkit import (INK, RUN, circle, darken, ellipse, fmt, group, lighten, mix, path,  # noqa
                        poly, pts_d, rect, sparkle, spiky_ellipse, star_points)

LINE = RUN.line
METAL = RUN.metal
GOLD = RUN.gold
# Gradients stay fully opaque: nanosvg does not blend stop-opacity reliably, so
# see-through shading is drawn as flat shapes with an opacity instead.


def arc_band(x0, x1, y, ry):
    """Front half of the can's ellipse at height y, left to right."""
    rx = (x1 - x0) / 2
    return f"M{fmt(x0)} {fmt(y)} A{fmt(rx)} {fmt(ry)} 0 0 0 {fmt(x1)} {fmt(y)}"


def band_path(x0, x1, ya, yb, ry):
    """The strip of the cylinder between heights ya and yb."""
    rx = (x1 - x0) / 2
    return (f"M{fmt(x0)} {fmt(ya)} A{fmt(rx)} {fmt(ry)} 0 0 0 {fmt(x1)} {fmt(ya)} "
            f"V{fmt(yb)} A{fmt(rx)} {fmt(ry)} 0 0 1 {fmt(x0)} {fmt(yb)} Z")


def can(doc, x0, yt, w, h, label=None, metal=None, lid=True, label_top=0.24, label_bot=0.8,
        shadow=True, open_top=False, front_only=False):
    """A tin can standing upright: left edge x0, top ellipse centre yt, width w, and
    h from the top ellipse centre to the bottom ellipse centre.
    label(doc, x0, x1, ya, yb, ry) returns the label's elements.
    open_top: the lid is missing (draw the inside separately with can_inside)."""
    x1 = x0 + w
    yb = yt + h
    rx = w / 2
    ry = w * 0.12
    cx = x0 + rx
    met = doc.lin(metal or METAL, box=True)
    out = []
    if shadow:
        out.append(ellipse(cx + 4, yb + 2, rx + 8, ry + 3, "#000000", None, opacity=0.18))
    body = band_path(x0, x1, yt, yb, ry)
    if not open_top and not front_only:
        body = (f"M{fmt(x0)} {fmt(yt)} V{fmt(yb)} A{fmt(rx)} {fmt(ry)} 0 0 0 {fmt(x1)} "
                f"{fmt(yb)} V{fmt(yt)} Z")
    out.append(path(body, met, None))
    rib_c = "#5f6670" if not metal else darken(metal[1][1], 0.35)
    hi_c = "#ffffff"
    # ribs near the rims
    for t in (0.07, 0.13):
        y = yt + h * t
        out.append(path(arc_band(x0, x1, y, ry), "none", rib_c, 2.2))
        out.append(path(arc_band(x0 + 1, x1 - 1, y + 2.2, ry), "none", hi_c, 1.4, opacity=0.7))
    for t in (0.87, 0.93):
        y = yt + h * t
        out.append(path(arc_band(x0, x1, y, ry), "none", rib_c, 2.2))
        out.append(path(arc_band(x0 + 1, x1 - 1, y + 2.2, ry), "none", hi_c, 1.4, opacity=0.7))
    ya = yt + h * label_top
    yl = yt + h * label_bot
    if label:
        out += label(doc, x0, x1, ya, yl, ry)
        out += cylinder_shading(x0, x1, ya, yl, ry)
        out.append(path(arc_band(x0, x1, ya, ry), "none", INK, 2.2))
        out.append(path(arc_band(x0, x1, yl, ry), "none", INK, 2.2))
    # the bottom rim
    out.append(path(arc_band(x0 + 2, x1 - 2, yb - 3, ry - 1), "none", hi_c, 1.6, opacity=0.6))
    out.append(path(body, "none", INK, LINE))
    if lid and not open_top:
        out += can_lid(doc, cx, yt, rx, ry, metal)
    return out


def sub_band(x0, x1, ya, yb, ry, xa, xb, n=8):
    """The part of the cylinder strip [ya, yb] between x = xa and x = xb."""
    rx = (x1 - x0) / 2
    cx = x0 + rx

    def ey(x):
        u = max(-1.0, min(1.0, (x - cx) / rx))
        return ry * math.sqrt(1 - u * u)

    xs = [xa + (xb - xa) * i / n for i in range(n + 1)]
    pts = [(x, ya + ey(x)) for x in xs] + [(x, yb + ey(x)) for x in reversed(xs)]
    return pts_d(pts)


def cylinder_shading(x0, x1, ya, yb, ry):
    """Flat cartoon shading of a round surface: dark sides, one bright stripe."""
    w = x1 - x0
    return [path(sub_band(x0, x1, ya, yb, ry, x0, x0 + w * 0.1), "#000000", None, opacity=0.2),
            path(sub_band(x0, x1, ya, yb, ry, x1 - w * 0.2, x1), "#000000", None, opacity=0.18),
            path(sub_band(x0, x1, ya, yb, ry, x1 - w * 0.08, x1), "#000000", None, opacity=0.16),
            path(sub_band(x0, x1, ya, yb, ry, x0 + w * 0.2, x0 + w * 0.27), "#ffffff", None,
                 opacity=0.35)]


def can_lid(doc, cx, yt, rx, ry, metal=None):
    m = metal or METAL
    top = doc.lin([(0, m[3][1]), (0.5, m[1][1]), (1, m[5][1])], 0, 0, 1, 1, box=True)
    inner = doc.lin([(0, m[5][1]), (1, m[2][1])], 0, 0, 1, 1, box=True)
    out = [ellipse(cx, yt, rx, ry, top, INK, LINE)]
    out.append(ellipse(cx, yt + 0.6, rx * 0.84, ry * 0.74, inner, darken(m[5][1], 0.3), 1.6))
    out.append(ellipse(cx, yt + 0.8, rx * 0.66, ry * 0.52, "none", darken(m[5][1], 0.15), 1.2))
    out.append(path(f"M{fmt(cx - rx * 0.7)} {fmt(yt - ry * 0.45)} Q{fmt(cx - rx * 0.2)} "
                    f"{fmt(yt - ry * 0.95)} {fmt(cx + rx * 0.3)} {fmt(yt - ry * 0.85)}",
                    "none", "#ffffff", 1.8, opacity=0.8))
    return out


def can_inside(doc, cx, yt, rx, ry, metal=None):
    """The open mouth of a can (drawn before whatever sticks out of it)."""
    m = metal or METAL
    g = doc.lin([(0, "#3a3f47"), (1, "#6d747e")], 0, 0, 0, 1, box=True)
    return [ellipse(cx, yt, rx, ry, m[2][1], INK, LINE),
            ellipse(cx, yt + 1, rx - 4, ry - 2.5, g, None)]


# ------------------------------------------------------------------ labels
def plain_label(main, accent, emblem_bg, icon, icon_scale=1.0, stripes=True):
    def draw(doc, x0, x1, ya, yb, ry):
        cx = (x0 + x1) / 2
        w = x1 - x0
        out = [path(band_path(x0, x1, ya, yb, ry), main, None)]
        if stripes:
            hb = (yb - ya) * 0.1
            out.append(path(band_path(x0, x1, ya + hb * 0.55, ya + hb * 1.45, ry), accent,
                            None))
            out.append(path(band_path(x0, x1, yb - hb * 1.45, yb - hb * 0.55, ry), accent,
                            None))
        ey = (ya + yb) / 2 + ry * 0.75
        erx, ery = w * 0.3, (yb - ya) * 0.3
        out.append(ellipse(cx, ey, erx, ery, emblem_bg, darken(accent, 0.25), 2.4))
        s = min(erx / 20.0, ery / 16.0) * icon_scale
        out.append(group(icon(), f"translate({fmt(cx)} {fmt(ey)}) scale({fmt(s)})"))
        return out

    return draw


def icon_tomato():
    leaf = star_points(0, -10, 8, 3, 5, 0)
    return [circle(0, 2, 13, "#e8382e", INK, 2.2),
            ellipse(5, 6, 6, 5, "#c0261f", None, opacity=0.6),
            ellipse(-5, -3, 4, 2.6, "#ffffff", None, opacity=0.75, transform="rotate(-30 -5 -3)"),
            poly(leaf, "#3f9a36", INK, 1.8),
            path("M0 -11 Q1 -15 3 -16", "none", INK, 2)]


def icon_fish():
    return [path("M15 -1 L21 -8 L21 7 Z", "#3a7fbf", INK, 2),
            path("M-17 0 C-11 -11 7 -12 15 -1 C7 10 -11 10 -17 0 Z", "#5fb0ea", INK, 2.2),
            path("M-14 2 C-6 8 6 7 13 1 C6 7 -7 9 -14 2 Z", "#d8f0ff", None),
            path("M-2 -9 Q3 -14 8 -7", "#3a7fbf", INK, 1.6),
            path("M-7 -6 Q-4 -1 -7 4", "none", INK, 1.6),
            circle(-11, -2, 2.2, "#ffffff", INK, 1.2), circle(-11.3, -2, 1, INK, None)]


def icon_peas():
    return [path("M-19 3 C-12 -10 10 -11 19 -3 C12 8 -10 11 -19 3 Z", "#4daa3f", INK, 2.2),
            path("M-15 2 C-8 -6 8 -7 15 -2 C8 4 -8 6 -15 2 Z", "#a7dc72", None),
            circle(-8, 0.5, 4.6, "#6ccc45", INK, 1.6), circle(0, -1, 4.8, "#6ccc45", INK, 1.6),
            circle(8, -2, 4.4, "#6ccc45", INK, 1.6),
            circle(-9.3, -0.8, 1.4, "#ffffff", None, opacity=0.7),
            circle(-1.3, -2.4, 1.4, "#ffffff", None, opacity=0.7),
            circle(6.8, -3.3, 1.3, "#ffffff", None, opacity=0.7),
            path("M19 -3 Q22 -7 21 -11", "none", INK, 2)]


def icon_corn():
    k = []
    for row in range(7):
        for col in (-1, 0, 1):
            k.append(ellipse(col * 3.4, -11 + row * 3.6, 1.7, 1.6, "#f7c21e", darken("#f7c21e", 0.3),
                             0.8))
    cob = [ellipse(0, 0, 7.5, 15, "#ffd84a", INK, 2.2)] + k
    return [group(cob, "rotate(25)"),
            path("M-2 14 C-14 10 -16 -2 -13 -8 C-10 0 -6 6 -2 14 Z", "#59a83a", INK, 1.8),
            path("M-1 14 C10 12 16 2 15 -6 C11 1 6 7 -1 14 Z", "#47912e", INK, 1.8)]


def icon_beans():
    def bean(x, y, a, c):
        d = "M-7 -1 C-7 -7 7 -7 7 -1 C7 4 3 4 0 3 C-3 5 -7 4 -7 -1 Z"
        return group([path(d, c, INK, 1.8),
                      ellipse(-2.5, -3, 2.5, 1.1, "#ffffff", None, opacity=0.55)],
                     f"translate({x} {y}) rotate({a})")
    return [bean(-8, 4, -15, "#b0452c"), bean(8, 4, 20, "#a03a24"), bean(0, -5, 5, "#c35535"),
            path("M-17 10 Q0 16 17 10", "none", "#8a2f1a", 2.2)]


def icon_soup():
    return [path("M-8 -9 C-11 -13 -5 -15 -8 -20 M0 -9 C-3 -13 3 -16 0 -21 "
                 "M8 -9 C5 -13 11 -15 8 -20", "none", "#9aa3ad", 2),
            path("M-18 -3 H18 C18 8 9 14 0 14 C-9 14 -18 8 -18 -3 Z", "#ffffff", INK, 2.2),
            path("M-16 3 H16 C14 9 7 12 0 12 C-7 12 -14 9 -16 3 Z", "#e84a3a", None, opacity=0.9),
            ellipse(0, -3, 18, 4, "#f07f2e", INK, 2),
            circle(-6, -3.5, 1.8, "#ffd35a", None), circle(4, -2.5, 1.6, "#7cc04a", None),
            circle(9, -4, 1.4, "#ffd35a", None)]


CAN_LOOKS = [
    ("#e0443a", "#ffd35a", "#fff6e0", icon_tomato),
    ("#2f7fd1", "#ffd03f", "#eaf6ff", icon_fish),
    ("#38a048", "#f4e04d", "#f2ffe8", icon_peas),
    ("#f5b82e", "#2f7a3a", "#fffbea", icon_corn),
    ("#8a4b2a", "#f2c14e", "#fff1de", icon_beans),
    ("#8d5cc9", "#ffe9a8", "#fbf4ff", icon_soup),
]


def look_label(i):
    main, accent, bg, icon = CAN_LOOKS[i]
    return plain_label(main, accent, bg, icon)


# ------------------------------------------------------------------ cats
class Fur:
    def __init__(self, base, shade, belly, ear, stripes=None, eye="#b9e04a", nose="#f28aa0",
                 pichi=False):
        self.base, self.shade, self.belly, self.ear = base, shade, belly, ear
        self.stripes, self.eye, self.nose, self.pichi = stripes, eye, nose, pichi


ORANGE = Fur(**RUN.furs["orange"])
GREY = Fur(**RUN.furs["grey"])
PICHI = Fur(**RUN.furs["pichi"])


def mirror(points, axis=75):
    return [(2 * axis - x, y) for x, y in points]


def bow(cx, cy, s=1.0, rot=0, colour="#ff6fa8"):
    d_l = "M0 0 C-6 -9 -17 -10 -17 -1 C-17 8 -6 7 0 0 Z"
    d_r = "M0 0 C6 -9 17 -10 17 -1 C17 8 6 7 0 0 Z"
    items = [path("M-2 2 L-8 13 L-3 11 L-1 15 Z", colour, INK, 2.2),
             path("M2 2 L8 13 L3 11 L1 15 Z", colour, INK, 2.2),
             path(d_l, colour, INK, 2.6), path(d_r, colour, INK, 2.6),
             path("M-4 -1 C-8 -5 -12 -5 -13 -2", "none", "#ffffff", 1.6, opacity=0.7),
             path("M4 -1 C8 -5 12 -5 13 -2", "none", darken(colour, 0.25), 1.6, opacity=0.7),
             ellipse(0, 0, 4.2, 4.6, lighten(colour, 0.15), INK, 2.4)]
    return group(items, f"translate({fmt(cx)} {fmt(cy)}) rotate({rot}) scale({fmt(s)})")


def tail(fur, base, pts, width=12, tip=True, puffed=False):
    """A tail along a cubic chain starting at base; pts = control points."""
    d = f"M{fmt(base[0])} {fmt(base[1])} C" + " ".join(f"{fmt(x)} {fmt(y)}" for x, y in pts)
    out = [path(d, "none", INK, width + 2 * LINE), path(d, "none", fur.base, width)]
    if fur.stripes:
        # tabby rings across the tail
        chain = [base] + list(pts)
        for seg in range(len(pts) // 3):
            p0, p1, p2, p3 = chain[seg * 3:seg * 3 + 4]
            for t in (0.3, 0.62, 0.92):
                u = 1 - t
                x = u**3 * p0[0] + 3 * u * u * t * p1[0] + 3 * u * t * t * p2[0] + t**3 * p3[0]
                y = u**3 * p0[1] + 3 * u * u * t * p1[1] + 3 * u * t * t * p2[1] + t**3 * p3[1]
                dx = 3 * u * u * (p1[0] - p0[0]) + 6 * u * t * (p2[0] - p1[0]) + \
                    3 * t * t * (p3[0] - p2[0])
                dy = 3 * u * u * (p1[1] - p0[1]) + 6 * u * t * (p2[1] - p1[1]) + \
                    3 * t * t * (p3[1] - p2[1])
                n = math.hypot(dx, dy) or 1.0
                nx, ny = -dy / n * width * 0.42, dx / n * width * 0.42
                out.append(path(f"M{fmt(x - nx)} {fmt(y - ny)} L{fmt(x + nx)} {fmt(y + ny)}",
                                "none", fur.stripes, width * 0.3))
    elif fur.pichi:
        out.append(path(d, "none", fur.shade, width * 0.3,
                        transform=f"translate({fmt(width * 0.22)} {fmt(width * 0.1)})"))
    if tip:
        ex, ey = pts[-1]
        tc = fur.stripes or (fur.ear if fur.pichi else fur.shade)
        out.append(circle(ex, ey, width * 0.42, tc, None))
    return out


def cat_eyes(fur, state, look=0.0, y=56, dx=14, cx=75):
    out = []
    for side in (-1, 1):
        ex = cx + side * dx
        if state == "closed":
            out.append(path(f"M{fmt(ex - 7)} {fmt(y)} Q{fmt(ex)} {fmt(y + 6)} {fmt(ex + 7)} "
                            f"{fmt(y)}", "none", INK, 3))
        elif state == "smug":
            out.append(ellipse(ex, y, 7.5, 9, fur.eye, INK, 3))
            out.append(ellipse(ex + look, y + 2, 3, 6, INK, None))
            out.append(path(f"M{fmt(ex - 8.5)} {fmt(y + 1)} C{fmt(ex - 8)} {fmt(y - 12)} "
                            f"{fmt(ex + 8)} {fmt(y - 12)} {fmt(ex + 8.5)} {fmt(y + 1)} Z",
                            fur.base, INK, 3))
        elif state == "angry":
            # eyebrow-cut eye: the inner top corner pulled down
            inner = ex - side * 8
            outer = ex + side * 8
            d = (f"M{fmt(outer)} {fmt(y - 5)} L{fmt(inner)} {fmt(y + 1)} "
                 f"C{fmt(inner)} {fmt(y + 8)} {fmt(outer)} {fmt(y + 9)} {fmt(outer)} {fmt(y - 5)} Z")
            out.append(path(d, "#fff7c2" if not fur.pichi else "#ffffff", INK, 3))
            out.append(circle(ex + side * 1.5, y + 3, 3.0, INK, None))
            out.append(path(f"M{fmt(outer + side * 2)} {fmt(y - 9)} L{fmt(inner - side * 2)} "
                            f"{fmt(y - 1)}", "none", INK, 4.5))
        else:
            if fur.pichi:
                out.append(ellipse(ex, y, 8.5, 10, INK, INK, 2))
                out.append(ellipse(ex + look, y + 2, 6.5, 7.5, fur.eye, None))
                out.append(circle(ex - 3 + look, y - 4, 3.2, "#ffffff", None))
                out.append(circle(ex + 3 + look, y + 4, 1.6, "#ffffff", None))
            else:
                out.append(ellipse(ex, y, 7.5, 9, fur.eye, INK, 3))
                out.append(ellipse(ex + look, y + 0.5, 3, 7, INK, None))
                out.append(circle(ex - 2.5 + look * 0.5, y - 3.5, 2.2, "#ffffff", None))
    return out


def cat_face(fur, y=60, eyes="open", look=0.0, mouth="smile", cx=75, whisk=True):
    out = []
    my = y + 12
    out.append(ellipse(cx - 7, my, 9, 7, fur.belly, None))
    out.append(ellipse(cx + 7, my, 9, 7, fur.belly, None))
    out += cat_eyes(fur, eyes, look, y - 4, 14, cx)
    if fur.pichi:
        out.append(ellipse(cx - 24, y + 8, 6, 3.5, "#ff8fb8", None, opacity=0.6))
        out.append(ellipse(cx + 24, y + 8, 6, 3.5, "#ff8fb8", None, opacity=0.6))
    ny = y + 5
    out.append(path(f"M{fmt(cx - 4.5)} {fmt(ny)} H{fmt(cx + 4.5)} L{fmt(cx)} {fmt(ny + 5)} Z",
                    fur.nose, INK, 2.2))
    if mouth == "smile":
        out.append(path(f"M{fmt(cx)} {fmt(ny + 5)} V{fmt(ny + 8)} "
                        f"C{fmt(cx - 2)} {fmt(ny + 12)} {fmt(cx - 7)} {fmt(ny + 12)} "
                        f"{fmt(cx - 8)} {fmt(ny + 8)} M{fmt(cx)} {fmt(ny + 8)} "
                        f"C{fmt(cx + 2)} {fmt(ny + 12)} {fmt(cx + 7)} {fmt(ny + 12)} "
                        f"{fmt(cx + 8)} {fmt(ny + 8)}", "none", INK, 2.2))
    elif mouth == "smug":
        out.append(path(f"M{fmt(cx)} {fmt(ny + 5)} V{fmt(ny + 8)} "
                        f"C{fmt(cx - 3)} {fmt(ny + 11)} {fmt(cx - 7)} {fmt(ny + 10)} "
                        f"{fmt(cx - 9)} {fmt(ny + 8)} M{fmt(cx)} {fmt(ny + 8)} "
                        f"C{fmt(cx + 5)} {fmt(ny + 11)} {fmt(cx + 10)} {fmt(ny + 9)} "
                        f"{fmt(cx + 13)} {fmt(ny + 3)}", "none", INK, 2.4))
    elif mouth in ("hiss", "hiss_wide"):
        oy = ny + 7
        hh = 11 if mouth == "hiss" else 14
        out.append(path(f"M{fmt(cx - 10)} {fmt(oy)} Q{fmt(cx)} {fmt(oy - 3)} {fmt(cx + 10)} "
                        f"{fmt(oy)} Q{fmt(cx + 8)} {fmt(oy + hh)} {fmt(cx)} {fmt(oy + hh)} "
                        f"Q{fmt(cx - 8)} {fmt(oy + hh)} {fmt(cx - 10)} {fmt(oy)} Z",
                        "#6a1c2c", INK, 2.4))
        out.append(ellipse(cx, oy + hh - 3, 5, 2.6, "#ff7f97", None))
        out.append(poly([(cx - 8, oy - 0.5), (cx - 4, oy), (cx - 6.5, oy + 6)], "#ffffff",
                        INK, 1.4))
        out.append(poly([(cx + 8, oy - 0.5), (cx + 4, oy), (cx + 6.5, oy + 6)], "#ffffff",
                        INK, 1.4))
        out.append(path(f"M{fmt(cx - 4.5)} {fmt(ny)} H{fmt(cx + 4.5)} L{fmt(cx)} {fmt(ny + 5)} Z",
                        fur.nose, INK, 2.2))
    if whisk:
        for side in (-1, 1):
            bx = cx + side * 16
            for k, (ty, ex) in enumerate(((-4, 38), (1, 40), (6, 37))):
                out.append(path(f"M{fmt(bx)} {fmt(my + k * 2.5 - 2)} Q{fmt(bx + side * ex * 0.5)} "
                                f"{fmt(my + ty * 0.6 - 2)} {fmt(bx + side * ex * 0.85)} "
                                f"{fmt(my + ty)}", "none", INK, 1.8))
    return out


def cat_ears(fur, y=60, cx=75, twitch=0, angry=False):
    out = []
    for side in (-1, 1):
        if angry:  # ears flattened sideways
            outer = [(cx + side * 28, y - 18), (cx + side * 56, y - 24), (cx + side * 36, y - 4)]
            inner = [(cx + side * 32, y - 15), (cx + side * 49, y - 20), (cx + side * 37, y - 9)]
        else:
            outer = [(cx + side * 36, y - 6), (cx + side * 31, y - 46), (cx + side * 6, y - 26)]
            inner = [(cx + side * 30, y - 14), (cx + side * 28.5, y - 37), (cx + side * 13, y - 25)]
        rot = twitch * side if side == 1 else 0
        tr = f"rotate({rot} {fmt(cx + side * 24)} {fmt(y - 16)})" if rot else None
        d = (f"M{fmt(outer[0][0])} {fmt(outer[0][1])} Q{fmt(outer[1][0] + side * 1)} "
             f"{fmt(outer[1][1] + 12)} {fmt(outer[1][0])} {fmt(outer[1][1])} "
             f"Q{fmt(outer[2][0] + side * 10)} {fmt(outer[2][1] - 8)} {fmt(outer[2][0])} "
             f"{fmt(outer[2][1])} Z")
        out.append(group([path(d, fur.base, INK, LINE), poly(inner, fur.ear, None)], tr))
    return out


def head(fur, y=60, cx=75, eyes="open", look=0.0, mouth="smile", twitch=0, angry=False,
         bowed=None):
    """Head centred at (cx, y) with ears; bowed = pink bow for the pichi kitten."""
    out = cat_ears(fur, y, cx, twitch, angry)
    if angry:
        out.append(poly(spiky_ellipse(cx, y + 2, 40, 32, 14, 0.12, 6), fur.base, INK, LINE))
    else:
        out.append(path(f"M{fmt(cx - 37)} {fmt(y + 2)} C{fmt(cx - 37)} {fmt(y - 22)} "
                        f"{fmt(cx - 20)} {fmt(y - 30)} {fmt(cx)} {fmt(y - 30)} "
                        f"C{fmt(cx + 20)} {fmt(y - 30)} {fmt(cx + 37)} {fmt(y - 22)} "
                        f"{fmt(cx + 37)} {fmt(y + 2)} C{fmt(cx + 37)} {fmt(y + 22)} "
                        f"{fmt(cx + 20)} {fmt(y + 30)} {fmt(cx)} {fmt(y + 30)} "
                        f"C{fmt(cx - 20)} {fmt(y + 30)} {fmt(cx - 37)} {fmt(y + 22)} "
                        f"{fmt(cx - 37)} {fmt(y + 2)} Z", fur.base, INK, LINE))
    # soft shading under the chin and a highlight on the forehead
    out.append(path(f"M{fmt(cx - 30)} {fmt(y + 14)} Q{fmt(cx)} {fmt(y + 34)} {fmt(cx + 30)} "
                    f"{fmt(y + 14)} Q{fmt(cx)} {fmt(y + 27)} {fmt(cx - 30)} {fmt(y + 14)} Z",
                    fur.shade, None, opacity=0.7))
    out.append(ellipse(cx - 14, y - 20, 10, 4, "#ffffff", None, opacity=0.35,
                       transform=f"rotate(-20 {fmt(cx - 14)} {fmt(y - 20)})"))
    if fur.stripes:
        for dx, a in ((0, 0), (-9, -12), (9, 12)):
            out.append(path(f"M{fmt(cx + dx)} {fmt(y - 29)} L{fmt(cx + dx * 1.15)} {fmt(y - 19)}",
                            "none", fur.stripes, 3.2))
        for side in (-1, 1):
            out.append(path(f"M{fmt(cx + side * 37)} {fmt(y - 2)} L{fmt(cx + side * 28)} "
                            f"{fmt(y)} M{fmt(cx + side * 36)} {fmt(y + 8)} "
                            f"L{fmt(cx + side * 28)} {fmt(y + 7)}", "none", fur.stripes, 3))
    out += cat_face(fur, y, eyes, look, mouth, cx)
    if bowed is not None:
        out.append(bow(cx + 24, y - 27, 0.95, bowed))
    return out


def sitting_cat(doc, fur, eyes="open", look=0.0, tail_rot=0.0, bob=0.0, twitch=0,
                mouth="smile", collar=False, cx=75, ground=142):
    """The friendly sitting cat, 150x150 box (shift with cx/ground)."""
    ox = cx - 75
    oy = ground - 142
    out = [ellipse(cx + 4, ground + 1, 44, 6, "#000000", None, opacity=0.18)]
    t = tail(fur, (98 + ox, 134 + oy), [(124 + ox, 138 + oy), (138 + ox, 120 + oy),
                                        (134 + ox, 100 + oy), (131 + ox, 86 + oy),
                                        (122 + ox, 80 + oy), (126 + ox, 66 + oy)])
    out.append(group(t, f"rotate({fmt(tail_rot)} {fmt(98 + ox)} {fmt(134 + oy)})"))
    body = (f"M{fmt(50 + ox)} {fmt(141 + oy)} C{fmt(38 + ox)} {fmt(141 + oy)} {fmt(36 + ox)} "
            f"{fmt(120 + oy)} {fmt(42 + ox)} {fmt(104 + oy)} C{fmt(48 + ox)} {fmt(88 + oy)} "
            f"{fmt(56 + ox)} {fmt(80 + oy)} {fmt(75 + ox)} {fmt(80 + oy)} C{fmt(94 + ox)} "
            f"{fmt(80 + oy)} {fmt(102 + ox)} {fmt(88 + oy)} {fmt(108 + ox)} {fmt(104 + oy)} "
            f"C{fmt(114 + ox)} {fmt(120 + oy)} {fmt(112 + ox)} {fmt(141 + oy)} {fmt(100 + ox)} "
            f"{fmt(141 + oy)} Z")
    out.append(path(body, fur.base, INK, LINE))
    out.append(path(f"M{fmt(98 + ox)} {fmt(92 + oy)} C{fmt(108 + ox)} {fmt(104 + oy)} "
                    f"{fmt(110 + ox)} {fmt(124 + oy)} {fmt(104 + ox)} {fmt(139 + oy)} "
                    f"C{fmt(102 + ox)} {fmt(122 + oy)} {fmt(100 + ox)} {fmt(104 + oy)} "
                    f"{fmt(98 + ox)} {fmt(92 + oy)} Z", fur.shade, None, opacity=0.8))
    out.append(ellipse(cx, 117 + oy, 17, 20, fur.belly, None))
    if fur.stripes:
        for side in (-1, 1):
            out.append(path(f"M{fmt(cx + side * 33)} {fmt(108 + oy)} Q{fmt(cx + side * 26)} "
                            f"{fmt(110 + oy)} {fmt(cx + side * 22)} {fmt(106 + oy)} "
                            f"M{fmt(cx + side * 34)} {fmt(118 + oy)} Q{fmt(cx + side * 27)} "
                            f"{fmt(120 + oy)} {fmt(cx + side * 23)} {fmt(117 + oy)}", "none",
                            fur.stripes, 3))
    for px in (62, 88):
        out.append(ellipse(px + ox, 139 + oy, 11, 7, fur.base, INK, LINE))
        out.append(path(f"M{fmt(px + ox - 3.5)} {fmt(135 + oy)} V{fmt(140 + oy)} "
                        f"M{fmt(px + ox + 3.5)} {fmt(135 + oy)} V{fmt(140 + oy)}", "none", INK,
                        1.8))
    h = head(fur, 60 + oy + bob, cx, eyes, look, mouth, twitch,
             bowed=(-12 if fur.pichi else None))
    if collar:
        cy = 91 + oy + bob * 0.6
        h = [path(f"M{fmt(cx - 22)} {fmt(cy - 3)} Q{fmt(cx)} {fmt(cy + 8)} {fmt(cx + 22)} "
                  f"{fmt(cy - 3)}", "none", INK, 8.5),
             path(f"M{fmt(cx - 22)} {fmt(cy - 3)} Q{fmt(cx)} {fmt(cy + 8)} {fmt(cx + 22)} "
                  f"{fmt(cy - 3)}", "none", "#ff6fa8", 4.5),
             circle(cx, cy + 6, 5, "#ffd23f", INK, 2.2),
             path(f"M{fmt(cx - 3)} {fmt(cy + 7)} H{fmt(cx + 3)}", "none", INK, 1.5)] + h
        # collar goes under the head but over the body
    out += h
    return out


def angry_cat(doc, fur, cx=75, ground=142, hiss="hiss", tail_rot=0.0, mark=1.0, bob=0.0):
    """A cat puffed up, ears flat, hissing."""
    ox = cx - 75
    oy = ground - 142
    out = [ellipse(cx + 2, ground + 1, 46, 6, "#000000", None, opacity=0.2)]
    # the bottle-brush tail straight up behind the body
    tp = spiky_ellipse(0, 0, 11, 36, 11, 0.3)
    out.append(group([poly(tp, fur.base, INK, LINE),
                      poly(spiky_ellipse(0, -26, 7, 10, 6, 0.25),
                           fur.ear if fur.pichi else (fur.stripes or fur.shade), None)],
                     f"translate({fmt(118 + ox)} {fmt(96 + oy)}) rotate({fmt(18 + tail_rot)})"))
    out.append(poly(spiky_ellipse(cx, 112 + oy, 40, 30, 16, 0.14, 5), fur.base, INK, LINE))
    out.append(ellipse(cx, 116 + oy, 18, 18, fur.belly, None))
    for px in (58, 92):
        out.append(ellipse(px + ox, 139 + oy, 11, 6.5, fur.base, INK, LINE))
        # claws out
        for k in (-4, 0, 4):
            out.append(path(f"M{fmt(px + ox + k)} {fmt(143 + oy)} l0 3", "none", "#ffffff", 1.8))
    out += head(fur, 60 + oy + bob, cx, "angry", 0, hiss, angry=True,
                bowed=(-18 if fur.pichi else None))
    if mark:
        out.append(anger_mark(cx + 40, 24 + oy + bob, 9 * mark))
    return out


def anger_mark(cx, cy, r):
    """The comic 'cross vein' of anger."""
    out = []
    for ax, ay in ((1, 1), (-1, 1), (1, -1), (-1, -1)):
        x1, y1 = cx + ax * r * 0.25, cy + ay * r
        x2, y2 = cx + ax * r, cy + ay * r * 0.25
        d = (f"M{fmt(x1)} {fmt(y1)} Q{fmt(cx + ax * r * 0.3)} {fmt(cy + ay * r * 0.3)} "
             f"{fmt(x2)} {fmt(y2)}")
        out.append(path(d, "none", INK, 6.5))
        out.append(path(d, "none", "#ff3b3b", 3.2))
    return group(out)
