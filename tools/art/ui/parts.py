"""Reusable drawings for the interface art: tin cans, cats, buttons, icons."""

import math
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[2]))

from art.svgkit import (INK, UI, circle, darken, ell_d, ellipse, fmt, group, has_accent,  # noqa
                        lighten, measure, path, poly, rect, rotated, scaled, sparkle, star_points,
                        text)

SILVER = UI.metal
GOLD = UI.gold
LABELS = UI.labels


# ---------------------------------------------------------------- tin can


def can(doc, cx, top, bottom, rx, label="#e8483b", golden=False, emblem="fish", open_=False,
        inside=None, sw=3.0, word=None):
    """An upright tin can. `top`/`bottom` are the centres of the rim ellipses.

    With open_ the lid is gone and `inside` (a list of items, e.g. a cat's
    head) is drawn in the opening, hidden behind the front wall."""
    ry = rx * 0.3
    metal = GOLD if golden else SILVER
    body_fill = doc.lin(metal, cx - rx, 0, cx + rx, 0)
    items = []
    k = 0.5523

    def front_arc(y, r=rx, rr=ry):
        # left-to-right along the lower (front) half of the ellipse at y
        return (f"C{fmt(cx - r)} {fmt(y + k * rr)} {fmt(cx - k * r)} {fmt(y + rr)} {fmt(cx)} {fmt(y + rr)} "
                f"C{fmt(cx + k * r)} {fmt(y + rr)} {fmt(cx + r)} {fmt(y + k * rr)} {fmt(cx + r)} {fmt(y)}")

    def back_arc(y, r=rx, rr=ry):
        # right-to-left along the front half (used to close a band)
        return (f"C{fmt(cx + r)} {fmt(y + k * rr)} {fmt(cx + k * r)} {fmt(y + rr)} {fmt(cx)} {fmt(y + rr)} "
                f"C{fmt(cx - k * r)} {fmt(y + rr)} {fmt(cx - r)} {fmt(y + k * rr)} {fmt(cx - r)} {fmt(y)}")

    # ground shadow
    items.append(ellipse(cx, bottom + ry * 0.55, rx * 1.05, ry * 0.7, fill="#000", opacity=0.25))
    if open_:
        items.append(ellipse(cx, top, rx, ry, fill=doc.lin(metal, cx - rx, 0, cx + rx, 0), stroke=INK, sw=sw))
        items.append(ellipse(cx, top + 1, rx * 0.9, ry * 0.78, fill="#3a2b3e"))
        if inside:
            items.extend(inside)
    body = f"M{fmt(cx - rx)} {fmt(top)} L{fmt(cx - rx)} {fmt(bottom)} {front_arc(bottom)} L{fmt(cx + rx)} {fmt(top)} "
    body += back_arc(top) + " Z" if open_ else "Z"
    items.append(path(body, fill=body_fill, stroke=INK, sw=sw))
    # label band
    h = bottom - top
    y1, y2 = top + h * 0.2, bottom - h * 0.16
    lab = doc.lin([(0, darken(label, 0.35)), (0.25, lighten(label, 0.15)), (0.4, lighten(label, 0.3)),
                   (0.75, label), (1, darken(label, 0.45))], cx - rx, 0, cx + rx, 0)
    band = f"M{fmt(cx - rx)} {fmt(y1)} L{fmt(cx - rx)} {fmt(y2)} {front_arc(y2)} L{fmt(cx + rx)} {fmt(y1)} {back_arc(y1)} Z"
    items.append(path(band, fill=lab, stroke=INK, sw=sw * 0.8))
    # a thin stripe on the label
    ys = y1 + (y2 - y1) * 0.8
    items.append(path(f"M{fmt(cx - rx)} {fmt(ys)} {front_arc(ys)}", stroke=lighten(label, 0.55), sw=sw * 1.1, opacity=0.8))
    # ridges near the rims
    for yr in (top + h * 0.09, bottom - h * 0.07):
        items.append(path(f"M{fmt(cx - rx)} {fmt(yr)} {front_arc(yr)}", stroke="#55606c", sw=sw * 0.45, opacity=0.7))
    # emblem
    ec, ey = cx - rx * 0.08, (y1 + y2) / 2 + ry * 0.35
    es = min(rx * 0.6, (y2 - y1) * 0.45)
    if word:
        items.append(text(word, ec, ey, es * 0.7, fill="#fff", outline=INK, ow=max(1.2, es * 0.07), maxw=rx * 1.45))
    elif emblem == "fish":
        items.extend(fish(ec, ey, es, "#fff"))
    elif emblem == "star":
        items.append(poly(star_points(ec, ey, es * 0.6, es * 0.27), fill="#fff6c2", stroke=INK, sw=sw * 0.6))
    elif emblem == "bone":
        items.extend(fishbone(ec, ey, es))
    # highlight
    items.append(rect(cx - rx * 0.62, top + ry * 0.9, rx * 0.16, h - ry * 0.6, rx=rx * 0.08, fill="#fff", opacity=0.45))
    # top rim and lid
    if open_:
        items.append(path(f"M{fmt(cx - rx)} {fmt(top)} {front_arc(top)}", stroke=INK, sw=sw * 3))
        items.append(path(f"M{fmt(cx - rx)} {fmt(top)} {front_arc(top)}", stroke=lighten("#c3ccd5", 0.3) if not golden else "#ffe78a", sw=sw * 1.4))
    else:
        items.append(ellipse(cx, top, rx, ry, fill=doc.lin(metal, cx - rx, 0, cx + rx, 0), stroke=INK, sw=sw))
        lid = "#e9eef3" if not golden else "#ffe27a"
        items.append(ellipse(cx, top + ry * 0.08, rx * 0.82, ry * 0.7, fill=lid, stroke="#7d8894" if not golden else "#b07a10", sw=sw * 0.5))
        # ring pull
        items.append(ellipse(cx + rx * 0.1, top + ry * 0.05, rx * 0.22, ry * 0.3, fill="none",
                             stroke="#8a96a2" if not golden else "#a06c0c", sw=sw * 0.9))
        items.append(circle(cx - rx * 0.06, top + ry * 0.05, sw * 0.9, fill="#8a96a2" if not golden else "#a06c0c"))
    return items


def fish(cx, cy, s, fill="#fff"):
    """A little fish emblem, s = overall length."""
    d = (f"M{fmt(cx - s * 0.5)} {fmt(cy)} C{fmt(cx - s * 0.3)} {fmt(cy - s * 0.32)} {fmt(cx + s * 0.12)} {fmt(cy - s * 0.32)} "
         f"{fmt(cx + s * 0.25)} {fmt(cy)} L{fmt(cx + s * 0.5)} {fmt(cy - s * 0.22)} L{fmt(cx + s * 0.5)} {fmt(cy + s * 0.22)} "
         f"L{fmt(cx + s * 0.25)} {fmt(cy)} C{fmt(cx + s * 0.12)} {fmt(cy + s * 0.32)} {fmt(cx - s * 0.3)} {fmt(cy + s * 0.32)} "
         f"{fmt(cx - s * 0.5)} {fmt(cy)} Z")
    return [path(d, fill=fill, stroke=INK, sw=max(1.2, s * 0.06)),
            circle(cx - s * 0.28, cy - s * 0.04, max(1.2, s * 0.05), fill=INK)]


def fishbone(cx, cy, s):
    w = max(1.5, s * 0.08)
    d = f"M{fmt(cx - s * 0.4)} {fmt(cy)} L{fmt(cx + s * 0.3)} {fmt(cy)}"
    for i in range(3):
        x = cx - s * 0.12 + i * s * 0.14
        d += f" M{fmt(x)} {fmt(cy - s * 0.2)} L{fmt(x)} {fmt(cy + s * 0.2)}"
    d += f" M{fmt(cx + s * 0.3)} {fmt(cy)} L{fmt(cx + s * 0.48)} {fmt(cy - s * 0.16)} M{fmt(cx + s * 0.3)} {fmt(cy)} L{fmt(cx + s * 0.48)} {fmt(cy + s * 0.16)}"
    return [path(d, stroke=INK, sw=w * 2.2), path(d, stroke="#fff", sw=w),
            circle(cx - s * 0.45, cy, s * 0.13, fill="#fff", stroke=INK, sw=w * 0.6)]


# ---------------------------------------------------------------- cat

ORANGE = UI.fur
ORANGE_D = UI.fur_dark
CREAM = UI.cream
PINK = UI.pink


def cat_head(blink=False, look=0.0, fur=ORANGE, stripes=ORANGE_D, mouth="smile", ear_tilt=0):
    """A cat's head in local units, centred at (0, 0), about 76 wide and 70 tall."""
    it = []
    # ears
    for sgn in (-1, 1):
        t = ear_tilt * sgn
        outer = [(sgn * 30, -8), (sgn * (27 + t), -44), (sgn * 6, -22)]
        inner = [(sgn * 25, -14), (sgn * (24 + t * 0.8), -36), (sgn * 11, -22)]
        it.append(poly(outer, fill=fur, stroke=INK, sw=3))
        it.append(poly(inner, fill=PINK))
    it.append(ellipse(0, 0, 36, 29, fill=fur, stroke=INK, sw=3))
    # cheek fluff
    it.append(path("M-36 4 L-42 9 L-34 11 M36 4 L42 9 L34 11", stroke=INK, sw=3, fill=fur))
    # forehead stripes
    it.append(path("M0 -28 L0 -19 M-8 -27 L-6 -20 M8 -27 L6 -20", stroke=stripes, sw=3.2))
    # muzzle
    it.append(ellipse(-7, 9, 9, 7, fill=CREAM))
    it.append(ellipse(7, 9, 9, 7, fill=CREAM))
    # eyes
    for sgn in (-1, 1):
        ex = sgn * 14
        if blink:
            it.append(path(f"M{ex - 7} -3 Q{ex} 3 {ex + 7} -3", stroke=INK, sw=3))
        else:
            it.append(ellipse(ex, -4, 7.5, 9, fill="#fff", stroke=INK, sw=2.5))
            it.append(ellipse(ex + look * 2.5, -3, 4.5, 6.5, fill="#2a6b3a"))
            it.append(ellipse(ex + look * 2.5, -3, 2.2, 5.2, fill=INK))
            it.append(circle(ex + look * 2.5 - 1.6, -6.5, 1.8, fill="#fff"))
    # cheeks
    it.append(ellipse(-24, 8, 6, 3.5, fill=PINK, opacity=0.55))
    it.append(ellipse(24, 8, 6, 3.5, fill=PINK, opacity=0.55))
    # nose and mouth
    it.append(path("M-4 4 L4 4 L0 8.5 Z", fill=PINK, stroke=INK, sw=1.8))
    if mouth == "smile":
        it.append(path("M0 8.5 L0 11 M-7 10.5 Q-3.5 15 0 11 Q3.5 15 7 10.5", stroke=INK, sw=2))
    elif mouth == "o":
        it.append(ellipse(0, 14, 3.5, 4, fill="#b03a5a", stroke=INK, sw=2))
    elif mouth == "frown":
        it.append(path("M0 8.5 L0 11 M-7 15.5 Q0 8.5 7 15.5", stroke=INK, sw=2))
    # whiskers
    it.append(path("M-16 8 L-36 5 M-16 11 L-35 13 M16 8 L36 5 M16 11 L35 13", stroke=INK, sw=1.4, opacity=0.8))
    return it


def cat_sit(cx, base, s=1.0, blink=False, tail=0.0, look=0.0, fur=ORANGE):
    """A sitting cat; (cx, base) is the middle of its feet. About 110*s wide
    and 150*s tall. tail in [-1, 1] swings the tail tip."""
    it = []
    # tail behind the body
    tx, ty = 52 + 6 * tail, -56 + 10 * abs(tail)
    td = f"M22 -10 C46 -8 54 -24 {fmt(48 + 4 * tail)} {fmt(-38)} C{fmt(44 + 6 * tail)} -48 {fmt(tx - 6)} {fmt(ty + 2)} {fmt(tx)} {fmt(ty)}"
    it.append(path(td, stroke=INK, sw=15))
    it.append(path(td, stroke=ORANGE if fur == ORANGE else fur, sw=9))
    it.append(circle(tx, ty, 4.5, fill=ORANGE_D if fur == ORANGE else darken(fur, 0.2)))
    # body
    it.append(path("M-30 0 C-40 -34 -26 -66 0 -68 C26 -66 40 -34 30 0 Z", fill=fur, stroke=INK, sw=3))
    # body stripes
    stripe = ORANGE_D if fur == ORANGE else darken(fur, 0.25)
    it.append(path("M-31 -30 L-22 -28 M-33 -18 L-24 -17 M31 -30 L22 -28 M33 -18 L24 -17", stroke=stripe, sw=3))
    it.append(ellipse(0, -28, 15, 22, fill=CREAM))
    # paws
    for sgn in (-1, 1):
        it.append(ellipse(sgn * 12, -4, 10, 7, fill=CREAM, stroke=INK, sw=2.5))
        it.append(path(f"M{sgn * 12 - 3} -7 L{sgn * 12 - 3} -3 M{sgn * 12 + 3} -7 L{sgn * 12 + 3} -3", stroke=INK, sw=1.4))
    head = group(cat_head(blink, look, fur, stripe), transform="translate(0 -92)")
    it.append(head)
    return group(it, transform=f"translate({fmt(float(cx))} {fmt(float(base))}) scale({fmt(float(s))})")


# ---------------------------------------------------------------- icons


def padlock(cx, cy, s, body="#f2b51f", shackle="#b9c3cc"):
    """A padlock about 1.0*s wide and 1.25*s tall centred on (cx, cy)."""
    bw, bh = s, s * 0.72
    by = cy - bh / 2 + s * 0.28
    sh = f"M{fmt(cx - s * 0.3)} {fmt(by + 2)} L{fmt(cx - s * 0.3)} {fmt(by - s * 0.2)} C{fmt(cx - s * 0.3)} {fmt(by - s * 0.62)} {fmt(cx + s * 0.3)} {fmt(by - s * 0.62)} {fmt(cx + s * 0.3)} {fmt(by - s * 0.2)} L{fmt(cx + s * 0.3)} {fmt(by + 2)}"
    w = max(2, s * 0.1)
    kx, ky = cx, by + bh * 0.45
    return [
        path(sh, stroke=INK, sw=w * 2.2, cap="butt"),
        path(sh, stroke=shackle, sw=w, cap="butt"),
        rect(cx - bw / 2, by, bw, bh, rx=s * 0.14, fill=body, stroke=INK, sw=max(1.5, s * 0.06)),
        rect(cx - bw / 2 + s * 0.1, by + s * 0.07, bw * 0.14, bh * 0.7, rx=s * 0.05, fill="#fff", opacity=0.4),
        circle(kx, ky - s * 0.05, s * 0.1, fill=INK),
        rect(kx - s * 0.04, ky - s * 0.04, s * 0.08, s * 0.2, rx=s * 0.03, fill=INK),
    ]


def note(cx, cy, s, fill="#fff"):
    """Two beamed eighth notes, about s tall."""
    w = s * 0.09
    a = (cx - s * 0.28, cy + s * 0.3)
    b = (cx + s * 0.24, cy + s * 0.22)
    d_stem = f"M{fmt(a[0] + s * 0.13)} {fmt(a[1])} L{fmt(a[0] + s * 0.13)} {fmt(cy - s * 0.36)} M{fmt(b[0] + s * 0.13)} {fmt(b[1])} L{fmt(b[0] + s * 0.13)} {fmt(cy - s * 0.44)}"
    beam = [(a[0] + s * 0.13 - w / 2, cy - s * 0.36), (b[0] + s * 0.13 + w / 2, cy - s * 0.44),
            (b[0] + s * 0.13 + w / 2, cy - s * 0.26), (a[0] + s * 0.13 - w / 2, cy - s * 0.18)]
    out = []
    for col, extra in ((INK, max(1.5, s * 0.06)), (fill, 0)):
        out.append(path(d_stem, stroke=col, sw=w + 2 * extra, cap="butt"))
        out.append(poly(beam, fill=col, stroke=col if extra else None, sw=2 * extra if extra else None))
        for (hx, hy) in (a, b):
            out.append(ellipse(hx, hy, s * 0.15 + extra, s * 0.11 + extra, fill=col,
                               transform=f"rotate(-20 {fmt(hx)} {fmt(hy)})"))
    return out


def speaker(cx, cy, s, on=True, fill="#fff"):
    """A speaker with sound waves (on) or a cross (muted), about s wide."""
    x0 = cx - s * 0.45
    body = [(x0, cy - s * 0.14), (x0 + s * 0.18, cy - s * 0.14), (x0 + s * 0.42, cy - s * 0.36),
            (x0 + s * 0.42, cy + s * 0.36), (x0 + s * 0.18, cy + s * 0.14), (x0, cy + s * 0.14)]
    out = [poly(body, fill=fill, stroke=INK, sw=max(1.5, s * 0.06))]
    wx = x0 + s * 0.55
    if on:
        for i, r in enumerate((0.16, 0.3)):
            d = (f"M{fmt(wx + s * (r - 0.1) * 0.5)} {fmt(cy - s * r)} Q{fmt(wx + s * r * 1.1)} {fmt(cy)} "
                 f"{fmt(wx + s * (r - 0.1) * 0.5)} {fmt(cy + s * r)}")
            out.append(path(d, stroke=INK, sw=s * 0.16))
            out.append(path(d, stroke=fill, sw=s * 0.08))
    else:
        c = wx + s * 0.2
        d = f"M{fmt(c - s * 0.14)} {fmt(cy - s * 0.14)} L{fmt(c + s * 0.14)} {fmt(cy + s * 0.14)} M{fmt(c + s * 0.14)} {fmt(cy - s * 0.14)} L{fmt(c - s * 0.14)} {fmt(cy + s * 0.14)}"
        out.append(path(d, stroke=INK, sw=s * 0.2))
        out.append(path(d, stroke="#ff5a5a", sw=s * 0.1))
    return out


def tri_left(cx, cy, s, fill="#fff"):
    pts = [(cx + s * 0.4, cy - s * 0.48), (cx - s * 0.45, cy), (cx + s * 0.4, cy + s * 0.48)]
    return [poly(pts, fill=fill, stroke=INK, sw=max(2, s * 0.12))]


def tri_right(cx, cy, s, fill="#fff"):
    pts = [(cx - s * 0.35, cy - s * 0.5), (cx + s * 0.5, cy), (cx - s * 0.35, cy + s * 0.5)]
    return [poly(pts, fill=fill, stroke=INK, sw=max(2, s * 0.12))]


def retry_arrow(cx, cy, s, angle=0, fill="#fff"):
    r = s * 0.34
    a0, a1 = math.radians(40), math.radians(320)
    pts = [(cx + r * math.cos(a0 + (a1 - a0) * i / 16), cy + r * math.sin(a0 + (a1 - a0) * i / 16)) for i in range(17)]
    d = "M" + " L".join(f"{fmt(x)} {fmt(y)}" for x, y in pts)
    ex, ey = pts[-1]
    head = [(ex - s * 0.2, ey - s * 0.12), (ex + s * 0.18, ey - s * 0.16), (ex + s * 0.02, ey + s * 0.2)]
    items = [path(d, stroke=INK, sw=s * 0.24), poly(head, fill=INK, stroke=INK, sw=s * 0.1),
             path(d, stroke=fill, sw=s * 0.11), poly(head, fill=fill)]
    return [rotated(items, cx, cy, angle)]


def globe(doc, cx, cy, r):
    sea = doc.rad([(0, "#8fd3ff"), (1, "#2e7fd6")], cx - r * 0.35, cy - r * 0.35, r * 1.4)
    land = "#5cc65a"
    out = [circle(cx, cy, r, fill=sea, stroke=INK, sw=max(2, r * 0.1))]
    out.append(path(f"M{fmt(cx - r * 0.7)} {fmt(cy - r * 0.5)} C{fmt(cx - r * 0.3)} {fmt(cy - r * 0.8)} {fmt(cx + r * 0.1)} {fmt(cy - r * 0.6)} {fmt(cx - r * 0.05)} {fmt(cy - r * 0.25)} "
                    f"C{fmt(cx - r * 0.2)} {fmt(cy + r * 0.05)} {fmt(cx - r * 0.5)} {fmt(cy + r * 0.1)} {fmt(cx - r * 0.55)} {fmt(cy + r * 0.45)} "
                    f"C{fmt(cx - r * 0.85)} {fmt(cy + r * 0.2)} {fmt(cx - r * 0.95)} {fmt(cy - r * 0.2)} {fmt(cx - r * 0.7)} {fmt(cy - r * 0.5)} Z", fill=land))
    out.append(path(f"M{fmt(cx + r * 0.3)} {fmt(cy + r * 0.0)} C{fmt(cx + r * 0.7)} {fmt(cy - r * 0.2)} {fmt(cx + r * 0.9)} {fmt(cy + r * 0.2)} {fmt(cx + r * 0.6)} {fmt(cy + r * 0.6)} "
                    f"C{fmt(cx + r * 0.4)} {fmt(cy + r * 0.8)} {fmt(cx + r * 0.15)} {fmt(cy + r * 0.4)} {fmt(cx + r * 0.3)} {fmt(cy)} Z", fill=land))
    grid = f"M{fmt(cx - r)} {fmt(cy)} L{fmt(cx + r)} {fmt(cy)} " + ell_d(cx, cy, r * 0.45, r)
    out.append(path(grid, stroke="#fff", sw=max(1, r * 0.05), opacity=0.6))
    out.append(circle(cx, cy, r, fill="none", stroke=INK, sw=max(2, r * 0.1)))
    out.append(ellipse(cx - r * 0.4, cy - r * 0.45, r * 0.22, r * 0.13, fill="#fff", opacity=0.6,
                       transform=f"rotate(-35 {fmt(cx - r * 0.4)} {fmt(cy - r * 0.45)})"))
    return out


def trophy(doc, cx, top, s):
    """A golden cup, s tall, top edge at `top`."""
    g = doc.lin(GOLD, cx - s * 0.35, 0, cx + s * 0.35, 0)
    sw = max(1.5, s * 0.05)
    w = s * 0.36
    cup = (f"M{fmt(cx - w)} {fmt(top)} L{fmt(cx + w)} {fmt(top)} C{fmt(cx + w)} {fmt(top + s * 0.42)} {fmt(cx + w * 0.4)} {fmt(top + s * 0.55)} {fmt(cx + w * 0.15)} {fmt(top + s * 0.6)} "
           f"L{fmt(cx + w * 0.15)} {fmt(top + s * 0.74)} L{fmt(cx - w * 0.15)} {fmt(top + s * 0.74)} L{fmt(cx - w * 0.15)} {fmt(top + s * 0.6)} "
           f"C{fmt(cx - w * 0.4)} {fmt(top + s * 0.55)} {fmt(cx - w)} {fmt(top + s * 0.42)} {fmt(cx - w)} {fmt(top)} Z")
    handles = (f"M{fmt(cx - w * 0.95)} {fmt(top + s * 0.08)} C{fmt(cx - w * 1.6)} {fmt(top + s * 0.05)} {fmt(cx - w * 1.5)} {fmt(top + s * 0.38)} {fmt(cx - w * 0.6)} {fmt(top + s * 0.42)} "
               f"M{fmt(cx + w * 0.95)} {fmt(top + s * 0.08)} C{fmt(cx + w * 1.6)} {fmt(top + s * 0.05)} {fmt(cx + w * 1.5)} {fmt(top + s * 0.38)} {fmt(cx + w * 0.6)} {fmt(top + s * 0.42)}")
    return [
        path(handles, stroke=INK, sw=s * 0.12),
        path(handles, stroke="#f5c030", sw=s * 0.055),
        path(cup, fill=g, stroke=INK, sw=sw),
        rect(cx - w * 0.7, top + s * 0.74, w * 1.4, s * 0.1, rx=s * 0.03, fill="#c98a12", stroke=INK, sw=sw),
        rect(cx - w * 0.95, top + s * 0.84, w * 1.9, s * 0.14, rx=s * 0.04, fill="#7b4a2a", stroke=INK, sw=sw),
        poly(star_points(cx, top + s * 0.26, s * 0.14, s * 0.06), fill="#fff6c2", stroke="#b07a10", sw=sw * 0.5),
        rect(cx - w * 0.72, top + s * 0.05, w * 0.18, s * 0.3, rx=s * 0.04, fill="#fff", opacity=0.5),
    ]


def crown(doc, cx, base, w, h):
    g = doc.lin(GOLD, cx - w / 2, 0, cx + w / 2, 0)
    x0, x1 = cx - w / 2, cx + w / 2
    pts = [(x0, base), (x0 - w * 0.04, base - h * 0.75), (x0 + w * 0.22, base - h * 0.4), (cx, base - h),
           (x1 - w * 0.22, base - h * 0.4), (x1 + w * 0.04, base - h * 0.75), (x1, base)]
    out = [poly(pts, fill=g, stroke=INK, sw=3)]
    out.append(rect(x0, base - h * 0.22, w, h * 0.22, rx=3, fill="#e0a419", stroke=INK, sw=2.5))
    for i, col in enumerate(("#e8483b", "#3f8fe0", "#2eb8a6")):
        out.append(circle(x0 + w * (0.22 + 0.28 * i), base - h * 0.11, h * 0.07, fill=col, stroke=INK, sw=1.5))
    for px, py in ((x0 - w * 0.04, base - h * 0.75), (cx, base - h), (x1 + w * 0.04, base - h * 0.75)):
        out.append(circle(px, py, h * 0.08, fill="#fff3b0", stroke=INK, sw=2))
    return out


# ---------------------------------------------------------------- buttons


def button(doc, x, y, w, h, col, label, cap, icon=None, icon_w=0, tcol="#fff", r=None, sw=3.0,
           gap_icon=8, tgap=None, face_only=False, icon_right=False):
    """A chunky cartoon button filling the box (x, y, w, h): a darker lip
    below, a gradient face, a gloss band and the caption (with an optional
    icon to its left: icon(cx, cy) returns items)."""
    lip = max(4.0, h * 0.09)
    x, y, w, h = x + sw / 2, y + sw / 2, w - sw, h - sw
    r = r if r is not None else min(h * 0.35, 22)
    fh = h - lip
    out = [rect(x, y + lip, w, fh, rx=r, fill=darken(col, 0.4), stroke=INK, sw=sw)]
    face = doc.lin([(0, lighten(col, 0.3)), (0.55, col), (1, darken(col, 0.12))], 0, y, 0, y + fh)
    out.append(rect(x, y, w, fh, rx=r, fill=face, stroke=INK, sw=sw))
    out.append(rect(x + r * 0.6, y + fh * 0.08, w - r * 1.2, fh * 0.3, rx=fh * 0.15, fill="#fff", opacity=0.25))
    if face_only:
        return out
    out.extend(caption(x + w / 2, y + fh / 2, w - 2 * max(r * 0.75, 12), label, cap, icon, icon_w, tcol, gap_icon, tgap,
                       icon_right))
    return out


def caption(cx, cy, avail, label, cap, icon=None, icon_w=0, tcol="#fff", gap_icon=8, tgap=None, icon_right=False):
    kw = {} if tgap is None else {"gap": tgap}
    tw = measure(label, cap, **kw) if label else 0
    total = tw + (icon_w + gap_icon if icon else 0)
    if total > avail:
        k = (avail - (icon_w + gap_icon if icon else 0)) / tw
        cap *= k
        tw *= k
        total = tw + (icon_w + gap_icon if icon else 0)
    left = cx - total / 2
    out = []
    if icon and icon_right:
        out.extend(icon(left + tw + gap_icon + icon_w / 2, cy))
    elif icon:
        out.extend(icon(left + icon_w / 2, cy))
        left += icon_w + gap_icon
    if label:
        ty = cy + (cap * 0.14 if has_accent(label) else 0)
        out.append(text(label, left + tw / 2, ty, cap, fill=tcol, ow=max(1.5, cap * 0.11), **kw))
    return out


def panel(doc, x, y, w, h, col="#3b2a63", border=UI.yellow, r=26):
    sw = 4
    x, y, w, h = x + sw / 2, y + sw / 2, w - sw, h - sw
    g = doc.lin([(0, lighten(col, 0.15)), (1, darken(col, 0.2))], 0, y, 0, y + h)
    return [
        rect(x, y + 5, w, h - 5, rx=r, fill="#120a1c", opacity=0.5),
        rect(x, y, w, h - 5, rx=r, fill=g, stroke=INK, sw=sw),
        rect(x + 7, y + 7, w - 14, h - 19, rx=r - 6, fill="none", stroke=border, sw=3, opacity=0.9),
    ]
