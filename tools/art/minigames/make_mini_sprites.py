#!/usr/bin/env python3
"""Writes the mini-game sprites (menu entries, basket, letter tiles, western
can and the three backgrounds) as SVG files into assets/sprites/.

Run from anywhere:  python3 tools/art/minigames/make_mini_sprites.py
Every file's size and viewBox equal the sprite size registered in
src/game/minigames/sprites.cpp. Drawn with the shared toolkit (tools/art/svgkit.py)."""

import math
import random
import sys
from pathlib import Path

sys.dont_write_bytecode = True  # keep the tools folder free of caches
sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "ui"))
sys.path.insert(0, str(Path(__file__).resolve().parents[2]))

from art.svgkit import (INK, Doc, circle, darken, ellipse, lighten, path, poly, rect,  # noqa
                        rotated, sparkle, star_points, text)
from parts import can, panel  # noqa: E402  the interface's tin can and panel

OUT = Path(__file__).resolve().parents[3] / "assets" / "sprites"

COURT = "#c9833f"
ORANGE_RIM = "#f26b1d"
NET = "#f4f1ea"
CHALK = "#2f5a46"
SAND = "#e7b36a"
WOOD = "#8a5a32"


def save(doc, name):
    doc.save(OUT / f"{name}.svg")


# ================================================================ pieces

def rim_and_net(doc, cx, top, w, swing=0.0, bulge=0.0):
    """The basket: an orange rim seen slightly from above, a white net hanging
    from it. swing moves the net's foot sideways, bulge widens it."""
    rx, ry = w / 2, w * 0.14
    items = []
    foot = top + w * 0.62
    lo, hi = cx - rx * (0.52 + bulge) + swing, cx + rx * (0.52 + bulge) + swing
    # back of the rim
    items.append(path(f"M{cx - rx} {top} A{rx} {ry} 0 0 1 {cx + rx} {top}",
                      stroke=darken(ORANGE_RIM, 0.35), sw=7))
    # net: strands from the rim to the foot, and three rows of knots across
    n = 7
    for k in range(n + 1):
        t = k / n
        x0 = cx - rx + 2 * rx * t
        x1 = lo + (hi - lo) * t
        items.append(path(f"M{x0:.1f} {top + ry * math.sin(math.pi * t) * 0.9:.1f} "
                          f"Q{(x0 + x1) / 2 + swing * 0.3:.1f} {top + (foot - top) * 0.55:.1f} "
                          f"{x1:.1f} {foot:.1f}", stroke=INK, sw=4.5))
        items.append(path(f"M{x0:.1f} {top + ry * math.sin(math.pi * t) * 0.9:.1f} "
                          f"Q{(x0 + x1) / 2 + swing * 0.3:.1f} {top + (foot - top) * 0.55:.1f} "
                          f"{x1:.1f} {foot:.1f}", stroke=NET, sw=2.4))
    for r in (0.33, 0.66, 1.0):
        y = top + (foot - top) * r
        a = cx - rx + (lo - (cx - rx)) * r
        b = cx + rx + (hi - (cx + rx)) * r
        items.append(path(f"M{a:.1f} {y:.1f} Q{(a + b) / 2:.1f} {y + 6:.1f} {b:.1f} {y:.1f}",
                          stroke=INK, sw=4))
        items.append(path(f"M{a:.1f} {y:.1f} Q{(a + b) / 2:.1f} {y + 6:.1f} {b:.1f} {y:.1f}",
                          stroke=NET, sw=2))
    # front of the rim
    items.append(path(f"M{cx - rx} {top} A{rx} {ry} 0 0 0 {cx + rx} {top}", stroke=INK, sw=10))
    items.append(path(f"M{cx - rx} {top} A{rx} {ry} 0 0 0 {cx + rx} {top}", stroke=ORANGE_RIM,
                      sw=6))
    items.append(path(f"M{cx - rx * 0.6} {top + ry * 0.8} A{rx} {ry} 0 0 0 {cx + rx * 0.2} "
                      f"{top + ry * 0.98}", stroke=lighten(ORANGE_RIM, 0.5), sw=2))
    return items


def small_can(doc, cx, top, bottom, rx, golden=False, label="#e8483b", word=None):
    return can(doc, cx, top, bottom, rx, label=label, golden=golden, emblem="fish", word=word)


def tile(doc, cx, cy, s, letter, face="#fff6dc", edge="#d7b77a", ink="#2b1d33"):
    """A chunky wooden letter tile."""
    h = s / 2
    return [rect(cx - h, cy - h + 5, s, s - 5, rx=s * 0.16, fill=darken(edge, 0.35), stroke=INK,
                 sw=3),
            rect(cx - h, cy - h, s, s - 6, rx=s * 0.16, fill=doc.lin(
                [(0, lighten(face, 0.4)), (1, face)], 0, cy - h, 0, cy + h), stroke=INK, sw=3),
            rect(cx - h + 6, cy - h + 6, s - 12, s - 18, rx=s * 0.1, fill="none", stroke=edge,
                 sw=2.5),
            text(letter, cx, cy - 3, s * 0.46, fill=ink, outline=lighten(face, 0.5),
                  ow=s * 0.02)]


def hat(cx, cy, w, col="#7a4a26"):
    """A cowboy hat, brim w wide, centred on its brim at (cx, cy)."""
    h = w * 0.42
    return [path(f"M{cx - w / 2} {cy} Q{cx} {cy + h * 0.45} {cx + w / 2} {cy} "
                 f"Q{cx + w * 0.45} {cy - h * 0.2} {cx + w * 0.3} {cy - h * 0.08} "
                 f"Q{cx} {cy + h * 0.1} {cx - w * 0.3} {cy - h * 0.08} "
                 f"Q{cx - w * 0.45} {cy - h * 0.2} {cx - w / 2} {cy} Z",
                 fill=col, stroke=INK, sw=3),
            path(f"M{cx - w * 0.28} {cy - h * 0.06} Q{cx - w * 0.3} {cy - h} {cx - w * 0.1} "
                 f"{cy - h * 0.95} Q{cx} {cy - h * 0.75} {cx + w * 0.1} {cy - h * 0.95} "
                 f"Q{cx + w * 0.3} {cy - h} {cx + w * 0.28} {cy - h * 0.06} Z",
                 fill=lighten(col, 0.12), stroke=INK, sw=3),
            path(f"M{cx - w * 0.27} {cy - h * 0.3} Q{cx} {cy - h * 0.18} {cx + w * 0.27} "
                 f"{cy - h * 0.3}", stroke="#2b1d33", sw=5)]


def sheriff_star(cx, cy, r, fill="#ffd23f"):
    pts = star_points(cx, cy, r, r * 0.5, 5)
    out = [poly(pts, fill=fill, stroke=INK, sw=2.5)]
    for (x, y) in pts[::2]:
        out.append(circle(x, y, r * 0.14, fill=fill, stroke=INK, sw=1.5))
    out.append(circle(cx, cy, r * 0.22, fill=lighten(fill, 0.5), stroke=None))
    return out


# ================================================================ menu entries

def entry_frame(doc, col, caption, f):
    bob = [0, -2, -3, -2][f]
    items = panel(doc, 4, 4, 132, 142, col=col, border="#ffd23f", r=22)
    items.append(text(caption, 70, 124, 15, fill="#fff", outline=INK, ow=2.2, maxw=110))
    return items, bob


def make_entries():
    for f in range(4):
        # basket: a can dropping into a hoop
        d = Doc(140, 150)
        items, bob = entry_frame(d, "#d0562b", "BASKET", f)
        d.add(*items)
        d.add(*rim_and_net(d, 70, 72, 70, swing=[0, 2, 0, -2][f]))
        d.add(*small_can(d, 70, 22 + bob * 3, 60 + bob * 3, 14))
        d.add(sparkle(112, 34, 6 + f % 2 * 2, "#fff3a6"))
        save(d, f"spr_mini_01_{f}")

        # letters: three tiles, one hops
        d = Doc(140, 150)
        items, bob = entry_frame(d, "#2f7a5a", "ABC", f)
        d.add(*items)
        for k, ch in enumerate("ABC"):
            hop = bob * 3 if k == f % 3 else 0
            d.add(*tile(d, 32 + k * 38, 66 + hop, 34, ch))
        save(d, f"spr_mini_02_{f}")

        # western: a can in a cowboy hat and a sheriff's star
        d = Doc(140, 150)
        items, bob = entry_frame(d, "#9a5a2a", "WESTERN", f)
        d.add(*items)
        d.add(rotated(small_can(d, 66, 48 + bob, 92 + bob, 17, label="#c0392b"), 66, 70,
                       [-6, 0, 6, 0][f]))
        d.add(rotated(hat(66, 44 + bob, 56), 66, 44, [-6, 0, 6, 0][f]))
        d.add(*sheriff_star(108, 40, 12 + (f % 2)))
        save(d, f"spr_mini_03_{f}")


# ================================================================ basket

def make_basket():
    for f, golden in enumerate((False, True)):
        d = Doc(60, 84)
        d.add(*small_can(d, 30, 14, 70, 24, golden=golden, label="#e8483b",
                         word="2" if golden else None))
        save(d, f"spr_basketcan_{f}")
    for k, golden in ((1, False), (2, True)):
        d = Doc(60, 84)
        # a spinning can with speed lines above it
        for x in (14, 30, 46):
            d.add(path(f"M{x} 2 L{x} 14", stroke="#ffffff", sw=3, opacity=0.8))
        d.add(rotated(small_can(d, 30, 22, 70, 20, golden=golden, word="2" if golden else None),
                       30, 46, 18))
        save(d, f"spr_basketshoot_{k}")

    d = Doc(120, 110)
    d.add(*rim_and_net(d, 60, 40, 104))
    save(d, "spr_basketrim")
    for k, (col, word) in ((1, ("#fff3a6", "+1")), (2, ("#ffd23f", "+2"))):
        for f in range(4):
            d = Doc(120, 110)
            d.add(*rim_and_net(d, 60, 40, 104, swing=[0, 5, -5, 2][f], bulge=[0.12, 0.06, 0.0,
                                                                          0.04][f]))
            for j, (sx, sy) in enumerate(((14, 12), (104, 18), (96, 70), (20, 66))):
                if (j + f) % 2 == 0:
                    d.add(sparkle(sx, sy, 7 + f, col))
            d.add(text(word, 60, 14 - f, 18, fill=col, outline=INK, ow=2.5))
            save(d, f"spr_basketok_{k}_{f}")

    d = Doc(50, 80)
    d.add(poly([(25, 2), (48, 30), (34, 30), (34, 78), (16, 78), (16, 30), (2, 30)],
               fill="#ffd23f", stroke=INK, sw=3))
    d.add(path("M25 10 L38 26", stroke="#fff7c2", sw=3))
    save(d, "spr_basketarrow")


# ================================================================ letters

def make_tiles():
    for i in range(26):
        d = Doc(110, 110)
        d.add(*tile(d, 55, 55, 100, chr(ord("A") + i)))
        save(d, f"spr_abc_tiles_{i}")


# ================================================================ western

WESTERN_LABELS = ["#c0392b", "#2e86c1", "#27ae60", "#d68910", "#8e44ad", "#a04000"]


def make_western():
    for i, col in enumerate(WESTERN_LABELS):
        d = Doc(80, 110)
        d.add(*can(d, 40, 18, 96, 32, label=col, emblem="star"))
        d.add(*sheriff_star(40, 62, 10))
        save(d, f"spr_can_western_{i}")
    # the barriers and the ground are boxes only; the background paints them


# ================================================================ backgrounds

def make_basket_bkg():
    d = Doc(480, 800)
    d.add(rect(0, 0, 480, 800, fill=d.lin([(0, "#1c2238"), (0.6, "#2b3355"), (1, "#39406a")],
                                          0, 0, 0, 800)))
    # stands and crowd dots
    rnd = random.Random(3)
    for row in range(7):
        y = 200 + row * 34
        d.add(rect(0, y, 480, 30, fill=lighten("#2b3355", 0.05 * row), opacity=0.9))
        for k in range(16):
            x = k * 31 + rnd.uniform(0, 12)
            c = rnd.choice(["#e8483b", "#2eb8a6", "#f2b51f", "#7b57d6", "#ff6fa8", "#3f8fe0"])
            d.add(circle(x, y + 10, 7, fill=c, opacity=0.55))
    # the court: wooden floor in perspective from y 460 down
    d.add(rect(0, 440, 480, 360, fill=d.lin([(0, darken(COURT, 0.15)), (1, COURT)], 0, 440, 0,
                                           800)))
    for k in range(-6, 14):
        x0 = 240 + (k * 40 - 240) * 0.6
        x1 = k * 40
        d.add(path(f"M{x0:.1f} 440 L{x1} 800", stroke=darken(COURT, 0.2), sw=2, opacity=0.6))
    d.add(path("M0 440 H480", stroke="#f4f1ea", sw=5))
    d.add(ellipse(240, 700, 150, 40, stroke="#f4f1ea", sw=4, opacity=0.8))
    d.add(path("M0 700 H480", stroke="#f4f1ea", sw=3, opacity=0.5))
    # the throwing line high up and lights
    d.add(path("M20 120 H460", stroke="#ffd23f", sw=3, opacity=0.35))
    for x in (60, 180, 300, 420):
        d.add(circle(x, 30, 9, fill="#fff7c2", opacity=0.6))
        d.add(circle(x, 30, 22, fill="#fff7c2", opacity=0.12))
    save(d, "spr_mini_basket_bkg")


def make_abc_bkg():
    d = Doc(480, 800)
    d.add(rect(0, 0, 480, 800, fill=d.lin([(0, "#e9d8b4"), (1, "#d6c093")], 0, 0, 0, 800)))
    # the blackboard in a wooden frame
    d.add(rect(20, 200, 440, 430, rx=10, fill="#7a4a26", stroke=INK, sw=4))
    d.add(rect(34, 214, 412, 402, rx=6, fill=d.lin([(0, "#3a6b55"), (1, CHALK)], 0, 214, 0, 616),
               stroke=INK, sw=3))
    rnd = random.Random(5)
    for k in range(14):
        x, y = rnd.uniform(50, 430), rnd.uniform(230, 600)
        d.add(path(f"M{x:.0f} {y:.0f} q{rnd.uniform(10, 40):.0f} {rnd.uniform(-6, 6):.0f} "
                   f"{rnd.uniform(30, 70):.0f} {rnd.uniform(-4, 4):.0f}",
                   stroke="#ffffff", sw=2, opacity=0.07))
    d.add(text("A B C", 240, 160, 40, fill="#ffffff", outline=INK, ow=3))
    # chalk tray and chalk
    d.add(rect(30, 628, 420, 16, rx=4, fill="#6b3f1f", stroke=INK, sw=3))
    d.add(rect(120, 618, 36, 10, rx=4, fill="#ffffff", stroke=INK, sw=2))
    d.add(rect(330, 620, 28, 9, rx=4, fill="#ffd23f", stroke=INK, sw=2))
    # floor
    d.add(rect(0, 700, 480, 100, fill="#9c6b3f"))
    for x in range(0, 480, 60):
        d.add(path(f"M{x} 700 V800", stroke="#7f532d", sw=3))
    save(d, "spr_mini_abc_bkg")


def make_western_bkg():
    d = Doc(480, 800)
    d.add(rect(0, 0, 480, 800, fill=d.lin([(0, "#f4a259"), (0.45, "#f7c873"), (0.7, "#fbe3a0")],
                                          0, 0, 0, 620)))
    d.add(circle(330, 470, 70, fill="#fff1b8", opacity=0.8))
    # mesas
    d.add(path("M0 600 L0 500 L70 500 L90 470 L170 470 L190 520 L260 520 L270 560 L480 560 "
               "L480 600 Z", fill="#c46b3c", stroke=darken("#c46b3c", 0.3), sw=3))
    d.add(path("M300 560 L320 430 L400 430 L420 560 Z", fill="#b35a30", stroke=darken("#b35a30",
                                                                                   0.3), sw=3))
    # the ground, from y 600 down; the can lands with its foot at y 785
    d.add(rect(0, 600, 480, 200, fill=d.lin([(0, "#d99a55"), (1, SAND)], 0, 600, 0, 800)))
    d.add(path("M0 785 H480", stroke=darken(SAND, 0.35), sw=4))
    rnd = random.Random(9)
    for k in range(30):
        x, y = rnd.uniform(0, 480), rnd.uniform(620, 780)
        d.add(ellipse(x, y, rnd.uniform(2, 5), 1.5, fill=darken(SAND, 0.3), opacity=0.5))
    # cactus
    cx = 390
    d.add(path(f"M{cx} 785 V640 M{cx} 700 H{cx - 24} V670 M{cx} 690 H{cx + 22} V655",
               stroke=INK, sw=20))
    d.add(path(f"M{cx} 785 V640 M{cx} 700 H{cx - 24} V670 M{cx} 690 H{cx + 22} V655",
               stroke="#3f8f4a", sw=14))
    # fence posts at the sides: the barriers the can bounces off
    for x0 in (0, 460):
        d.add(rect(x0, 0, 20, 800, fill=d.lin([(0, darken(WOOD, 0.2)), (0.5, WOOD),
                                              (1, darken(WOOD, 0.25))], x0, 0, x0 + 20, 0),
                   stroke=INK, sw=2))
        for y in range(40, 800, 120):
            d.add(circle(x0 + 10, y, 2.5, fill="#3a2614"))
    save(d, "spr_mini_western_bkg")


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    make_entries()
    make_basket()
    make_tiles()
    make_western()
    make_basket_bkg()
    make_abc_bkg()
    make_western_bkg()


if __name__ == "__main__":
    main()
