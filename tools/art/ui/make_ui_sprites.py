#!/usr/bin/env python3
"""Writes the interface sprites (title, menu, keyboard, overlays, score
screen buttons) as SVG files into assets/sprites/.

Run from anywhere:  python3 tools/art/ui/make_ui_sprites.py
(python3 tools/art/build_all.py redraws every sprite set; never edit the SVGs by hand).
Every file's size and viewBox equal the sprite size registered in
src/game/shell/sprites.cpp."""

import math
import random
import sys
from pathlib import Path

sys.dont_write_bytecode = True  # keep the tools folder free of caches
sys.path.insert(0, str(Path(__file__).resolve().parent))
sys.path.insert(0, str(Path(__file__).resolve().parents[2]))

from art.svgkit import (INK, UI, Doc, circle, darken, ellipse, fmt, group, lighten, measure, path,  # noqa
                        poly, rect, rotated, scaled, sparkle, star_points, text)
import parts
from parts import (LABELS, button, can, caption, cat_head, cat_sit, crown, globe, note, padlock,
                   panel, retry_arrow, speaker, tri_left, tri_right, trophy)

OUT = Path(__file__).resolve().parents[3] / "assets" / "sprites"
WRITTEN = []
YELLOW = UI.yellow


def save(doc, name):
    doc.save(OUT / f"{name}.svg")
    WRITTEN.append(name)


PULSE = [1.0, 0.96, 0.92, 0.96]


# ================================================================ backgrounds

VP = (240, 420)  # vanishing point of the alley
BACK = (140, 340, 300, 585)  # back wall x0, x1, top, bottom


def wall_y(y_edge, x):
    """Perspective: a line that meets the picture edge at y_edge, seen at x on the left wall."""
    k = abs(VP[0] - x) / VP[0]
    return VP[1] + (y_edge - VP[1]) * k


def neon(d, col, lit, width=4.5):
    if not lit:
        return [path(d, stroke="#1a1024", sw=width + 3), path(d, stroke=darken(col, 0.62), sw=width)]
    return [path(d, stroke=col, sw=width * 5, opacity=0.12),
            path(d, stroke=col, sw=width * 2.6, opacity=0.28),
            path(d, stroke=col, sw=width),
            path(d, stroke=lighten(col, 0.7), sw=width * 0.4)]


def alley(doc, lit):
    """The night alley. lit: set of neon names that are on."""
    it = []
    # sky
    it.append(rect(0, 0, 480, 800, fill=doc.lin([(0, "#0a0b26"), (0.3, "#24195a"), (0.42, "#4a2a6e")], 0, 0, 0, 800)))
    rnd = random.Random(11)
    for _ in range(40):
        x, y = rnd.uniform(120, 360), rnd.uniform(5, 280)
        it.append(circle(x, y, rnd.choice((0.8, 1.1, 1.6)), fill="#fff", opacity=rnd.uniform(0.4, 0.9)))
    # moon
    it.append(circle(282, 150, 70, fill=doc.rad([(0.4, "#fff6d0", 0.25), (1, "#fff6d0", 0)], 282, 150, 70)))
    it.append(circle(282, 150, 30, fill="#fff3c4", stroke=INK, sw=2))
    it.append(circle(272, 142, 6, fill="#f0dfa0"))
    it.append(circle(292, 160, 4, fill="#f0dfa0"))
    # distant roofs behind the back wall
    skyline = [(140, 300), (140, 262), (170, 262), (170, 240), (205, 240), (205, 270), (250, 270), (250, 230),
               (262, 230), (262, 222), (274, 222), (274, 230), (300, 230), (300, 256), (340, 256), (340, 300)]
    it.append(poly(skyline, fill="#1b1440"))
    for wx, wy in ((178, 250), (190, 250), (214, 280), (282, 240), (310, 266), (322, 266)):
        it.append(rect(wx, wy, 6, 8, fill="#ffd873", opacity=0.7))
    # back wall
    x0, x1, y0, y1 = BACK
    it.append(rect(x0, y0, x1 - x0, y1 - y0, fill=doc.lin([(0, "#3a2752"), (1, "#2a1d40")], 0, y0, 0, y1)))
    for i, y in enumerate(range(y0 + 12, y1, 12)):
        it.append(path(f"M{x0} {y} L{x1} {y}", stroke="#21163a", sw=1.5))
        off = 0 if i % 2 else 14
        for x in range(x0 + off, x1, 28):
            it.append(path(f"M{x} {y - 12} L{x} {y}", stroke="#21163a", sw=1.2))
    # back door with a small lamp
    it.append(rect(205, 470, 70, 115, rx=4, fill="#1d1430", stroke=INK, sw=3))
    it.append(rect(212, 478, 56, 50, fill="#2b2044"))
    it.append(rect(212, 534, 56, 46, fill="#2b2044"))
    it.append(circle(262, 535, 3, fill="#c7a34a"))
    it.append(circle(240, 462, 60, fill=doc.rad([(0, "#ffcf6a", 0.35), (1, "#ffcf6a", 0)], 240, 462, 60)))
    it.append(path("M228 444 L252 444 L247 456 L233 456 Z", fill="#ffe08a", stroke=INK, sw=2))
    it.append(rect(236, 438, 8, 6, fill="#3a3040"))
    # ground
    g = [(0, 800), (x0, y1), (x1, y1), (480, 800)]
    it.append(poly(g, fill=doc.lin([(0, "#241c3c"), (1, "#140f26")], 0, y1, 0, 800)))
    for t in (0.2, 0.45, 0.75):
        ya = y1 + (800 - y1) * t
        xa = x0 * (1 - t)
        it.append(path(f"M{fmt(xa)} {fmt(ya)} L{fmt(480 - xa)} {fmt(ya)}", stroke="#0f0b1e", sw=2))
    for xe in (-120, 60, 240, 420, 600):
        xb = VP[0] + (xe - VP[0]) * (y1 - VP[1]) / (800 - VP[1])
        it.append(path(f"M{fmt(xb)} {y1} L{xe} 800", stroke="#0f0b1e", sw=2))
    # side walls
    left = [(0, 0), (x0, wall_y(0, x0)), (x0, y1), (0, 800)]
    right = [(480, 0), (x1, wall_y(0, x1)), (x1, y1), (480, 800)]
    it.append(poly(left, fill=doc.lin([(0, "#5a2d4a"), (1, "#3a1f3f")], 0, 0, x0, 0)))
    it.append(poly(right, fill=doc.lin([(0, "#3a2048"), (1, "#54305a")], x1, 0, 480, 0)))
    for ye in range(20, 800, 26):
        it.append(path(f"M0 {ye} L{x0} {fmt(wall_y(ye, x0))}", stroke="#2c1530", sw=2))
        it.append(path(f"M480 {ye} L{x1} {fmt(wall_y(ye, x1))}", stroke="#271535", sw=2))
    it.append(path(f"M{x0} {fmt(wall_y(0, x0))} L{x0} {y1}", stroke=INK, sw=3))
    it.append(path(f"M{x1} {fmt(wall_y(0, x1))} L{x1} {y1}", stroke=INK, sw=3))
    # fire escape on the right wall
    for yy in (150, 330):
        a, b = wall_y(yy, 470), wall_y(yy, 360)
        it.append(poly([(470, a), (360, b), (360, b + 8), (470, a + 12)], fill="#1f1528", stroke=INK, sw=2))
        for xr in range(370, 470, 14):
            yr = wall_y(yy, xr)
            it.append(path(f"M{xr} {fmt(yr - 26)} L{xr} {fmt(yr)}", stroke="#1f1528", sw=2.5))
        it.append(path(f"M470 {fmt(a - 28)} L360 {fmt(b - 28)}", stroke="#1f1528", sw=3))
    # a window on the left wall with warm light
    wl = [(18, wall_y(180, 18)), (96, wall_y(180, 96)), (96, wall_y(260, 96)), (18, wall_y(260, 18))]
    lit_window = "window" in lit
    it.append(poly(wl, fill="#ffcf6a" if lit_window else "#2b2040", stroke=INK, sw=3))
    it.append(path(f"M57 {fmt(wall_y(180, 57))} L57 {fmt(wall_y(260, 57))}", stroke=INK, sw=3))

    # --- neon signs
    # a cat head on a blade sign hanging from the left wall
    it.append(path("M0 340 L40 350", stroke="#15101c", sw=5))
    it.append(rect(14, 348, 104, 96, rx=14, fill="#1b1228", stroke=INK, sw=3))
    catd = ("M36 420 C30 404 34 388 38 378 L44 360 L56 376 C62 373 70 373 76 376 L88 360 L94 378 "
            "C98 388 102 404 96 420 C86 432 46 432 36 420 Z")
    eyes = "M52 398 L58 398 M74 398 L80 398 M66 408 L66 412 M58 414 Q66 420 74 414"
    it.extend(neon(catd, "#ff5fb8", "cat" in lit))
    it.extend(neon(eyes, "#ff5fb8", "cat" in lit, 3.5))
    # "MIAU" stacked on a tall sign on the right wall
    it.append(path("M480 230 L446 236", stroke="#15101c", sw=5))
    it.append(rect(376, 224, 74, 228, rx=12, fill="#1b1228", stroke=INK, sw=3))
    for i, ch in enumerate("MIAU"):
        on = f"miau{i}" in lit
        col = "#3ff0ff"
        glyph = text(ch, 413, 260 + i * 52, 34, fill=col if on else darken(col, 0.62), outline=None, weight=1.4)
        if on:
            it.append(group([text(ch, 413, 260 + i * 52, 34, fill=col, outline=None, weight=5, gap=-2.5)], opacity=0.25))
        it.append(glyph)
        if on:
            it.append(text(ch, 413, 260 + i * 52, 34, fill=lighten(col, 0.75), outline=None, weight=0.5, gap=0.8))
    # a fish over the back door
    fishd = "M196 372 C212 352 244 350 262 370 L282 354 L280 388 L262 372 C244 392 212 390 196 372 Z M214 366 L214 367"
    it.extend(neon(fishd, "#ffb23f", "fish" in lit))
    # a tin can on the right wall lower down
    cand = "M386 500 L386 556 C386 566 432 566 432 556 L432 500 M386 500 C386 490 432 490 432 500 C432 510 386 510 386 500 M386 518 C386 527 432 527 432 518"
    it.append(rect(372, 478, 74, 100, rx=10, fill="#1b1228", stroke=INK, sw=3))
    it.extend(neon(cand, "#7dff6a", "can" in lit))
    # glow pools on the walls and the wet ground
    glows = {"cat": ((66, 396, 95), "#ff5fb8"), "fish": ((240, 372, 80), "#ffb23f"),
             "can": ((409, 528, 70), "#7dff6a"), "miau1": ((413, 338, 100), "#3ff0ff")}
    for name, ((gx, gy, gr), col) in glows.items():
        if name in lit:
            it.append(circle(gx, gy, gr, fill=doc.rad([(0, col, 0.22), (1, col, 0)], gx, gy, gr)))
    refl = {"cat": (90, "#ff5fb8"), "fish": (240, "#ffb23f"), "can": (400, "#7dff6a"), "miau1": (330, "#3ff0ff")}
    for name, (rx_, col) in refl.items():
        if name in lit:
            it.append(ellipse(rx_, 720, 40, 70, fill=doc.rad([(0, col, 0.22), (1, col, 0)], rx_, 720, 70)))
    # puddle and a few props
    it.append(ellipse(300, 700, 70, 14, fill="#3a3160", opacity=0.6))
    it.append(ellipse(130, 760, 90, 16, fill="#3a3160", opacity=0.45))
    # dustbin on the left
    it.append(rect(20, 600, 80, 110, rx=8, fill=doc.lin([(0, "#4c5a66"), (0.35, "#8d9ba8"), (1, "#3a4550")], 20, 0, 100, 0), stroke=INK, sw=3))
    for yb in (628, 656, 684):
        it.append(path(f"M24 {yb} L96 {yb}", stroke="#35404a", sw=2))
    it.append(rect(12, 590, 96, 16, rx=6, fill="#6f7e8c", stroke=INK, sw=3))
    it.append(rect(50, 582, 20, 10, rx=4, fill="#6f7e8c", stroke=INK, sw=2.5))
    # an old can lying by the right wall
    it.append(group([rect(390, 676, 60, 34, rx=6, fill="#8d99a5", stroke=INK, sw=2.5),
                     rect(402, 678, 30, 30, fill="#c24136"),
                     ellipse(390, 693, 7, 17, fill="#c3ccd5", stroke=INK, sw=2.5)],
                    transform="rotate(-8 420 693)"))
    # darken the edges a little
    it.append(rect(0, 0, 480, 800, fill=doc.rad([(0, "#000", 0), (0.7, "#000", 0), (1, "#000", 0.35)], 240, 420, 520)))
    return it


def make_backgrounds():
    a = {"cat", "fish", "miau0", "miau1", "miau2", "miau3", "window"}
    b = {"cat", "can", "miau0", "miau2"}
    for name, lit in (("spr_title_bkg_2", a), ("spr_title_bkg_3", b)):
        d = Doc(480, 800)
        d.add(*alley(d, lit))
        save(d, name)

    d = Doc(480, 800)
    d.add(rect(0, 0, 480, 800, fill=d.lin([(0, "#3b2d6e"), (1, "#1f1a45")], 0, 0, 0, 800)))
    # soft diagonal bands and a scatter of faint cans and fish
    for i in range(-8, 12):
        x = i * 80
        d.add(poly([(x, 0), (x + 40, 0), (x + 40 + 400, 800), (x + 400, 800)], fill="#ffffff", opacity=0.025))
    rnd = random.Random(5)
    for row in range(9):
        for col in range(5):
            cx = 48 + col * 96 + (48 if row % 2 else 0)
            cy = 50 + row * 92
            if cx > 480:
                continue
            if (row + col) % 2:
                d.add(group(parts.fish(cx, cy, 34, "#ffffff"), opacity=0.06))
            else:
                d.add(rect(cx - 12, cy - 16, 24, 32, rx=5, fill="#fff", opacity=0.06))
                d.add(ellipse(cx, cy - 16, 12, 4, fill="#fff", opacity=0.06))
    d.add(rect(0, 0, 480, 800, fill=d.rad([(0, "#000", 0), (0.65, "#000", 0), (1, "#000", 0.3)], 240, 400, 500)))
    save(d, "spr_menu_bkg")


# ================================================================ title


def make_title():
    d = Doc(420, 200)
    # a sign board behind the letters
    d.add(rect(70, 30, 344, 138, rx=34, fill="#180f24", opacity=0.45, transform="translate(0 6)"))
    d.add(rect(70, 30, 344, 138, rx=34, fill=d.lin([(0, "#8a3fd1"), (1, "#4a1f86")], 0, 30, 0, 168), stroke=INK, sw=5))
    d.add(rect(82, 42, 320, 114, rx=26, fill="none", stroke=YELLOW, sw=3, opacity=0.8))
    for sx, sy, r in ((96, 48, 7), (392, 150, 6), (380, 50, 5)):
        d.add(sparkle(sx, sy, r))
    # the word with a thick extrusion
    for dy, col in ((12, INK), (8, "#c2410c"), (4, "#ea7a16")):
        d.add(group([text("VIMBO!", 262, 96, 62, fill=col, outline=INK, ow=6)], transform=f"translate(0 {dy})"))
    d.add(text("VIMBO!", 262, 96, 62, fill=YELLOW, outline=INK, ow=6))
    # the tin can leaning in on the left
    d.add(rotated(can(d, 64, 50, 164, 40, label="#e8483b"), 64, 110, -14))
    save(d, "spr_title_title")


def tumbling_can(d, cx, cy, angle, label="#e8483b", rx=44, h=130):
    return rotated(can(d, cx, cy - h / 2, cy + h / 2, rx, label=label), cx, cy, angle)


def make_title_animations():
    # stage 1: a can tumbling and bouncing in place
    bounce = [0, 40, 62, 62, 40, 0]
    for f in range(6):
        d = Doc(320, 320)
        h = bounce[f]
        d.add(ellipse(160, 284, 70 - h * 0.5, 12 - h * 0.08, fill="#000", opacity=0.3))
        cy = 200 - h
        squash = 0.9 if f == 0 else 1.0
        c = tumbling_can(d, 160, cy, f * 60, rx=44, h=120)
        d.add(group([c], transform=f"translate(160 {cy}) scale({1 / squash if f == 0 else 1} {squash}) translate(-160 {-cy})"))
        # motion marks
        for i in range(3):
            y = cy - 30 + i * 30
            d.add(path(f"M{40 + i * 6} {y} L{74 + i * 6} {y}", stroke="#fff", sw=5, opacity=0.7 - 0.2 * i))
        if f == 0:
            d.add(path("M92 282 L74 294 M228 282 L246 294 M160 290 L160 306", stroke="#fff", sw=4, opacity=0.8))
        save_frame(d, "spr_title_animation_1", f)

    # stage 1b: the can stands up and a cat peeks out
    angles = [80, 45, 12, -6, 0, 0, 0, 0]
    rise = [None, None, None, None, -4, 16, 34, 40]
    for f in range(8):
        d = Doc(320, 320)
        d.add(ellipse(160, 284, 76, 13, fill="#000", opacity=0.3))
        top, bottom = 140, 270
        if rise[f] is None:
            c = can(d, 160, top, bottom, 56)
            lift = 40 * math.sin(math.radians(abs(angles[f])))
            d.add(group([rotated(c, 160, bottom, angles[f])], transform=f"translate(0 {fmt(-lift)})"))
        else:
            head_y = top + 30 - rise[f]
            inside = [group(cat_head(blink=(f == 7), look=0.4 if f == 6 else 0), transform=f"translate(160 {head_y}) scale(1.15)")]
            if f >= 6:
                # paws on the rim
                inside.append(ellipse(128, top + 6, 12, 8, fill=parts.CREAM, stroke=INK, sw=2.5))
                inside.append(ellipse(192, top + 6, 12, 8, fill=parts.CREAM, stroke=INK, sw=2.5))
            c = can(d, 160, top, bottom, 56, open_=True, inside=inside)
            d.add(*c)
            if f == 5:
                d.add(rotated([ellipse(160, top - 40, 56, 16, fill="#e9eef3", stroke=INK, sw=3)], 160, top - 40, -18))
            if f >= 6:
                lid_items = [ellipse(262, 272, 40, 12, fill="#e9eef3", stroke=INK, sw=3)]
                d.add(*lid_items)
            if f == 4:
                d.add(path("M120 118 L110 100 M160 112 L160 92 M200 118 L210 100", stroke="#fff", sw=4))
        save_frame(d, "spr_title_animation_1b", f)

    # stage 1c: can and cat side by side
    for f in range(4):
        d = Doc(320, 320)
        d.add(ellipse(160, 290, 140, 14, fill="#000", opacity=0.28))
        wob = [0, -3, 0, 3][f]
        d.add(rotated(can(d, 96, 150, 280, 54), 96, 280, wob))
        d.add(cat_sit(230, 290, 1.05, blink=(f == 2), tail=[-1, -0.3, 0.6, -0.3][f], look=-0.6))
        save_frame(d, "spr_title_animation_1c", f)

    # stage 2: the pair with a pulsing "TOCA PARA JUGAR" badge
    for f in range(4):
        d = Doc(320, 320)
        d.add(ellipse(160, 214, 120, 12, fill="#000", opacity=0.28))
        d.add(rotated(can(d, 105, 96, 206, 46), 105, 206, [0, -2, 0, 2][f]))
        d.add(cat_sit(215, 214, 0.9, blink=(f == 2), tail=[-1, -0.3, 0.6, -0.3][f], look=-0.6))
        s = [1.0, 1.05, 1.09, 1.05][f]
        badge = button(d, 14, 234, 292, 74, "#ff5a3c", "TOCA PARA JUGAR", 25, r=30)
        badge_items = badge
        if f in (1, 2):
            glow = [rect(4, 226, 312, 90, rx=42, fill=YELLOW, opacity=0.2),
                    rect(9, 230, 302, 82, rx=37, fill=YELLOW, opacity=0.35)]
            badge_items = glow + badge
        d.add(scaled(badge_items, 160, 271, s * 0.93))
        save_frame(d, "spr_title_animation_2", f)


def save_frame(d, name, f):
    save(d, f"{name}_{f}")


# ================================================================ keyboard

KB_COLS = [(20, 64), (65, 108), (109, 152), (153, 196), (197, 240), (241, 284), (285, 328), (329, 372),
           (373, 416), (417, 460)]
KB_ROWS = [(545, 598), (599, 652), (653, 706), (707, 760)]
KB_KEYS = ["1234567890", "QWERTYUIOP", "ASDFGHJKLM", "ZXCVBN"]


def key_cap(d, x0, y0, x1, y1, col="#fff4dc"):
    """A key drawn 2 px inside its (inclusive) screen rectangle, local coords."""
    x, y, w, h = x0 + 2, y0 + 2, x1 - x0 + 1 - 4, y1 - y0 + 1 - 4
    lip = 5
    return [
        rect(x + 1, y + 1, w - 2, h - 2, rx=8, fill=darken(col, 0.35), stroke=INK, sw=2),
        rect(x + 1, y + 1, w - 2, h - 2 - lip, rx=8, fill=d.lin([(0, "#ffffff"), (1, col)], 0, y, 0, y + h - lip), stroke=INK, sw=2),
        rect(x + 6, y + 4, w - 12, 6, rx=3, fill="#fff", opacity=0.6),
    ], (x + w / 2, y + 1 + (h - 2 - lip) / 2)


def backspace_icon(cx, cy, s, fill="#fff"):
    w, h = s, s * 0.66
    pts = [(cx - w / 2, cy), (cx - w / 2 + h / 2, cy - h / 2), (cx + w / 2, cy - h / 2), (cx + w / 2, cy + h / 2),
           (cx - w / 2 + h / 2, cy + h / 2)]
    xc, q = cx + w * 0.12, h * 0.2
    cross = f"M{fmt(xc - q)} {fmt(cy - q)} L{fmt(xc + q)} {fmt(cy + q)} M{fmt(xc + q)} {fmt(cy - q)} L{fmt(xc - q)} {fmt(cy + q)}"
    return [poly(pts, fill=fill, stroke=INK, sw=2.4), path(cross, stroke=INK, sw=3)]


def make_keyboard():
    d = Doc(441, 216)
    d.add(rect(1, 1, 439, 214, rx=12, fill="#2a2347", stroke=INK, sw=2))
    for r, (ya, yb) in enumerate(KB_ROWS):
        for c, (xa, xb) in enumerate(KB_COLS):
            x0, x1, y0, y1 = xa - 20, xb - 20, ya - 545, yb - 545
            if r == 3 and c >= 7:
                continue
            if r == 3 and c == 6:
                items, (cx, cy) = key_cap(d, x0, y0, x1, y1, col="#ff8c7a")
                d.add(*items)
                d.add(*backspace_icon(cx, cy, 28))
                continue
            items, (cx, cy) = key_cap(d, x0, y0, x1, y1, col="#bfe3ff" if r == 0 else "#fff0c8")
            d.add(*items)
            d.add(text(KB_KEYS[r][c], cx, cy, 20, fill=INK, outline=None, weight=2.3))
    save(d, "spr_kb_full")

    # Enter: covers screen x 327-460, y 707-760
    d = Doc(134, 54)
    items, (cx, cy) = key_cap(d, 0, 0, 133, 53, col="#5fd35f")
    d.add(*items)

    def enter_icon(x, y):
        a = (f"M{fmt(x + 11)} {fmt(y - 11)} L{fmt(x + 11)} {fmt(y + 4)} L{fmt(x - 8)} {fmt(y + 4)}")
        head = [(x - 14, y + 4), (x - 5, y - 4), (x - 5, y + 12)]
        return [path(a, stroke=INK, sw=9), poly(head, fill=INK, stroke=INK, sw=4),
                path(a, stroke="#fff", sw=4), poly(head, fill="#fff")]

    d.add(*caption(cx, cy, 110, "OK", 22, icon=enter_icon, icon_w=30, gap_icon=10, icon_right=True))
    save(d, "spr_kb_enter")


# ================================================================ menu


def fitted_cap(label, cap, w, h, icon_w=0, gap_icon=8, gap=None):
    """The caption size at which `label` (and an icon) fits a button of w x h
    drawn by parts.button: `cap` itself when it fits."""
    sw = 3.0
    r = min((h - sw) * 0.35, 22)
    avail = (w - sw) - 2 * max(r * 0.75, 12)
    kw = {} if gap is None else {"gap": gap}
    need = measure(label, cap, **kw) + (icon_w + gap_icon if icon_w else 0)
    if need <= avail:
        return cap
    return cap * (avail - (icon_w + gap_icon if icon_w else 0)) / measure(label, cap, **kw)


def make_menu():
    for f in range(2):
        d = Doc(180, 240)
        golden = f == 1
        if golden:
            d.add(circle(90, 150, 88, fill=d.rad([(0, "#fff3b0", 0.7), (1, "#fff3b0", 0)], 90, 150, 88)))
        d.add(*can(d, 90, 82, 214, 70, label="#7b3fd1" if golden else "#e8483b", golden=golden, word="VIMBO"))
        if golden:
            d.add(*crown(d, 90, 78, 80, 62))
            for sx, sy, r in ((22, 60, 9), (160, 104, 8), (150, 30, 6), (26, 200, 6)):
                d.add(sparkle(sx, sy, r))
        save_frame(d, "spr_menu_can", f)

    # The grid's buttons are shorter than the rows are apart, so the bottom row
    # ends above the credits button and the music switch (no shared press).
    kGridH = 64
    buttons = [
        ("spr_menu_button_start", 300, 90, "#3cc84a", "JUGAR", 44, "play"),
        ("spr_menu_button_tuto", 200, kGridH, "#3a8dde", "TUTORIAL", 26, None),
        ("spr_menu_button_music", 200, kGridH, "#9b59d0", "MÚSICA", 26, None),
        ("spr_menu_button_score", 200, kGridH, "#ff9418", "PUNTOS", 26, None),
        ("spr_menu_button_stats", 200, kGridH, "#16b39a", "ESTADÍSTICAS", 26, None),
        ("spr_menu_button_mini", 200, 60, "#ff5fa2", "MINIJUEGOS", 24, None),
    ]
    # The four buttons of the grid share one caption size: the one at which
    # the longest label fits.
    grid = [b for b in buttons if b[1] == 200 and b[2] == kGridH]
    grid_cap = min(fitted_cap(label, cap, 200, kGridH, gap=0.7) for _, _, _, _, label, cap, _ in grid)
    for name, w, h, col, label, cap, icon in buttons:
        in_grid = (name, w, h, col, label, cap, icon) in grid
        for f in range(4):
            d = Doc(w, h)
            if icon == "play":
                ic, iw = (lambda x, y: tri_right(x, y, 34)), 34
            else:
                ic, iw = None, 0
            items = button(d, 0, 0, w, h, col, label, grid_cap if in_grid else cap, icon=ic, icon_w=iw,
                           tgap=0.7 if in_grid or len(label) > 10 else None)
            if f == 2:
                items.append(sparkle(w - 16, 12, 8))
            d.add(scaled(items, w / 2, h / 2, PULSE[f]))
            save_frame(d, name, f)

    # credits
    d = Doc(200, 60)
    d.add(*button(d, 0, 0, 200, 60, "#8a8796", "CRÉDITOS", 22, tcol="#d8d5df",
                  icon=lambda x, y: padlock(x, y, 24, body="#b8b4c2", shackle="#d8d5df"), icon_w=24))
    d.add(rect(2, 2, 196, 56, rx=20, fill="#3a3448", opacity=0.25))
    save(d, "spr_credits_button_locked")
    for f in range(4):
        d = Doc(200, 60)
        items = button(d, 0, 0, 200, 60, "#f2b51f", "CRÉDITOS", 24, tcol="#fff")
        sx = 34 + f * 34
        items.insert(3, poly([(sx, 4), (sx + 24, 4), (sx + 10, 51), (sx - 14, 51)], fill="#fff", opacity=0.45))
        items.insert(4, poly([(sx + 30, 4), (sx + 38, 4), (sx + 24, 51), (sx + 16, 51)], fill="#fff", opacity=0.35))
        for i, (px, py) in enumerate(((14, 12), (186, 42), (186, 12), (14, 42))):
            if (i + f) % 2 == 0:
                items.append(sparkle(px, py, 7))
        d.add(*items)
        save_frame(d, "spr_credits_button", f)

    d = Doc(130, 70)
    d.add(*button(d, 0, 0, 130, 70, "#3a8dde", "MENÚ", 24, icon=lambda x, y: tri_left(x, y, 24), icon_w=22, gap_icon=5))
    save(d, "spr_back_room")

    d = Doc(220, 80)
    d.add(*button(d, 0, 0, 220, 80, "#3a8dde", "VOLVER", 30, icon=lambda x, y: tri_left(x, y, 26), icon_w=24))
    save(d, "spr_back_credits")


# ================================================================ messages and overlays


def make_messages():
    goals = [50, 5, 10, 15, 20, 25, 30, 40]
    for f, n in enumerate(goals):
        d = Doc(400, 260)
        d.add(*panel(d, 0, 0, 400, 260))
        d.add(*padlock(200, 64, 62))
        d.add(text("BLOQUEADO", 200, 146, 40, fill="#ff6b5a", ow=4, shadow=INK))
        d.add(text(f"CONSIGUE {n} PUNTOS", 200, 204, 23, fill=YELLOW, ow=3))
        save_frame(d, "spr_locked_messages", f)
    # The credits with the points won: what is missing is the minute on the menu.
    d = Doc(400, 260)
    d.add(*panel(d, 0, 0, 400, 260))
    d.add(*padlock(200, 64, 62))
    d.add(text("BLOQUEADO", 200, 146, 40, fill="#ff6b5a", ow=4, shadow=INK))
    d.add(text("FALTA 1 MINUTO EN EL MENÚ", 200, 204, 23, fill=YELLOW, ow=3, maxw=350))
    save_frame(d, "spr_locked_messages", len(goals))

    # Why "RANKING ONLINE" sent nothing: no scoreboard set up, no connection,
    # or no record yet to send.
    for f, (title, line) in enumerate((("RANKING", "NO CONFIGURADO"), ("SIN CONEXIÓN", "RÉCORD NO ENVIADO"),
                                       ("SIN RÉCORD", "NADA QUE ENVIAR AÚN"))):
        d = Doc(400, 260)
        d.add(*panel(d, 0, 0, 400, 260, col="#3b2a63", border="#b9a6ff"))
        d.add(*globe(d, 200, 66, 40))
        if f == 1:  # the globe crossed out
            d.add(path("M170 36 L230 96", stroke=INK, sw=12))
            d.add(path("M170 36 L230 96", stroke="#ff6b5a", sw=6))
        d.add(text(title, 200, 148, 36 if f == 0 else 34, fill="#ff6b5a" if f < 2 else YELLOW, ow=4, shadow=INK,
                   maxw=350))
        d.add(text(line, 200, 204, 23, fill="#ffd23f" if f < 2 else "#fff", ow=3, maxw=350))
        save_frame(d, "spr_score_http_messages", f)

    d = Doc(400, 260)
    d.add(*panel(d, 0, 0, 400, 260, col="#2d3f7a", border="#7fd4ff"))
    # an open door with an arrow leaving
    d.add(rect(170, 22, 54, 76, rx=4, fill="#2a1d3a", stroke=INK, sw=3))
    d.add(poly([(170, 22), (196, 32), (196, 106), (170, 98)], fill="#c0703a", stroke=INK, sw=3))
    d.add(circle(190, 66, 3, fill=YELLOW))
    d.add(path("M208 60 L246 60", stroke=INK, sw=12))
    d.add(poly([(244, 48), (262, 60), (244, 72)], fill=YELLOW, stroke=INK, sw=3))
    d.add(path("M208 60 L246 60", stroke=YELLOW, sw=5))
    d.add(text("¿SALIR DEL JUEGO?", 200, 142, 26, fill="#fff", ow=3.5, shadow=INK))
    save(d, "spr_exit_game")

    for f, (label, col) in enumerate((("SÍ", "#3cc84a"), ("NO", "#e8483b"))):
        d = Doc(90, 70)
        d.add(*button(d, 0, 0, 90, 70, col, label, 28))
        save_frame(d, "spr_exit_buttons", f)

    d = Doc(480, 800)
    d.add(rect(0, 0, 480, 800, fill="#0c0716", opacity=0.62))
    d.add(text("PAUSA", 240, 280, 72, fill=YELLOW, ow=6, shadow="#000"))
    d.add(circle(240, 420, 66, fill="#ffffff", opacity=0.12))
    d.add(circle(240, 420, 56, fill=d.lin([(0, "#6fe07a"), (1, "#2fa83c")], 0, 364, 0, 476), stroke=INK, sw=5))
    d.add(*tri_right(246, 420, 54))
    d.add(text("toca para seguir", 240, 540, 30, fill="#fff", ow=3.5))
    save(d, "spr_pause")


# ================================================================ music


def make_music():
    for f, on in enumerate((True, False)):
        d = Doc(64, 64)
        col = "#3a8dde" if on else "#8a8796"
        d.add(circle(32, 34, 28, fill=darken(col, 0.4), stroke=INK, sw=3))
        d.add(circle(32, 31, 28, fill=d.lin([(0, lighten(col, 0.3)), (1, col)], 0, 3, 0, 59), stroke=INK, sw=3))
        d.add(ellipse(32, 16, 16, 7, fill="#fff", opacity=0.25))
        d.add(*speaker(34 if on else 31, 31, 42, on=on))
        save_frame(d, "spr_music_onoff", f)

    colours = ["#e8483b", "#f08a1c", "#e0b020", "#3cc84a", "#16b39a", "#3a8dde", "#9b59d0"]
    frames = [("SILENCIO", "#6e6a80", lambda x, y: speaker(x, y, 36, on=False), 34)]
    for i, c in enumerate(colours):
        frames.append((f"CANCIÓN {i + 1}", c, lambda x, y: note(x, y, 34), 26))
    # Locked, slot 8 looks as every locked slot does: its own colour, dimmed
    # by the game, with the padlock mark drawn over it.
    frames.append(("CANCIÓN 8", "#f2b51f", lambda x, y: note(x, y, 34, fill="#fff6c2"), 26))
    frames.append(("CANCIÓN 8", "#f2b51f", lambda x, y: note(x, y, 34, fill="#fff6c2"), 26))
    for f, (label, col, icon, iw) in enumerate(frames):
        d = Doc(200, 80)
        items = button(d, 0, 0, 200, 80, col, label, 24, icon=icon, icon_w=iw, gap_icon=6, tgap=0.6)
        if f == 9:
            for px, py, r in ((18, 18, 7), (184, 56, 6), (170, 14, 5)):
                items.append(sparkle(px, py, r))
        d.add(*items)
        save_frame(d, "spr_music_buttons", f)

    # Marks drawn on a slot's right end: the track that plays, a locked slot.
    d = Doc(30, 30)
    d.add(circle(15, 15, 13.5, fill=d.lin([(0, "#fff3b0"), (1, YELLOW)], 0, 2, 0, 28), stroke=INK, sw=2.5))
    d.add(*speaker(16, 15, 17, on=True, fill=INK))
    save(d, "spr_music_playing")
    d = Doc(30, 30)
    d.add(circle(15, 15, 13.5, fill="#2a2238", stroke=INK, sw=2.5))
    d.add(*padlock(15, 15, 15))
    save(d, "spr_music_lock")


# ================================================================ score screen


def make_score():
    # The banner is shown at 1.25 times its width and 1.5 times its height: it
    # is drawn at that size (375 x 300) and squeezed into the 300 x 200 sprite,
    # so that it comes out in true proportions. Rays fade out before the
    # picture's edge and the confetti falls within it.
    bw, bh = 375, 300
    cx, cy = bw / 2, 156
    confetti_cols = ["#ff5a5a", YELLOW, "#3ff0a0", "#3fb0ff", "#ff7ad8", "#ffffff"]
    rnd = random.Random(3)
    bits = [(rnd.uniform(14, bw - 14), rnd.uniform(0, 272), rnd.choice(confetti_cols), rnd.uniform(0, 180),
             rnd.random() < 0.5) for _ in range(40)]
    for f in range(4):
        d = Doc(300, 200)
        items = []
        glow = d.rad([(0, YELLOW, 0.55), (0.55, YELLOW, 0.32), (1, YELLOW, 0)], cx, cy, 146)
        for i in range(12):
            a0 = math.radians(i * 30 + f * 7.5)
            a1 = a0 + math.radians(14)
            items.append(poly([(cx, cy), (cx + 146 * math.cos(a0), cy + 146 * math.sin(a0)),
                               (cx + 146 * math.cos(a1), cy + 146 * math.sin(a1))], fill=glow))
        for (x, y, col, ang, round_) in bits:
            yy = 14 + (y + f * 18) % 272
            if round_:
                items.append(circle(x, yy, 4, fill=col, stroke=INK, sw=1.2))
            else:
                items.append(rotated([rect(x - 6, yy - 3, 12, 6, fill=col, stroke=INK, sw=1.2)], x, yy, ang + f * 40))
        items.append(text("¡NUEVO", cx, 84, 50, fill=YELLOW, ow=5, shadow=INK))
        # ribbon
        ry0, ry1 = 152, 228
        items.append(poly([(10, ry0), (52, ry0), (52, ry1), (10, ry1), (28, (ry0 + ry1) / 2)], fill="#a8283a",
                          stroke=INK, sw=3.5))
        items.append(poly([(bw - 10, ry0), (bw - 52, ry0), (bw - 52, ry1), (bw - 10, ry1), (bw - 28, (ry0 + ry1) / 2)],
                          fill="#a8283a", stroke=INK, sw=3.5))
        items.append(rect(36, ry0 - 10, bw - 72, 76, rx=10, fill=d.lin([(0, "#ff6a5a"), (1, "#d8343f")], 0, ry0 - 10, 0, ry0 + 66),
                          stroke=INK, sw=4))
        items.append(rect(46, ry0 - 4, bw - 92, 12, rx=6, fill="#fff", opacity=0.25))
        items.append(text("RÉCORD!", cx, ry0 + 30, 46, fill="#fff", ow=5))
        for i, (px, py) in enumerate(((40, 40), (bw - 40, 48), (bw - 60, 262), (56, 262))):
            if (i + f) % 2 == 0:
                items.append(sparkle(px, py, 12))
        d.add(group(items, "scale(0.8 0.666667)"))
        save_frame(d, "spr_score_banner", f)

    for f in range(4):
        d = Doc(120, 110)
        bob = [0, -2, -3, -2][f]
        d.add(ellipse(60, 70, 32, 5, fill="#000", opacity=0.3))
        d.add(*trophy(d, 60, 6 + bob, 64))
        for i, (px, py, r) in enumerate(((20, 16, 7), (100, 26, 6), (94, 6, 5), (24, 48, 5))):
            if (i + f) % 2 == 0:
                d.add(sparkle(px, py, r))
        d.add(text("RÉCORD", 60, 92, 20, fill=YELLOW, ow=2.8))
        save_frame(d, "spr_score_highscore", f)

    for f in range(4):
        d = Doc(120, 80)
        tilt = [0, -6, 0, 6][f]
        d.add(rotated(can(d, 60, 10, 42, 19, label="#e8483b", sw=2, emblem="star"), 60, 46, tilt))
        d.add(text("PUNTOS", 60, 64, 17, fill="#fff", ow=2.5))
        save_frame(d, "spr_score_newscore", f)

    # The two ways on share one caption size: the one at which "OTRA VEZ" fits.
    leave_cap = min(fitted_cap("OTRA VEZ", 28, 180, 80, icon_w=26, gap_icon=5, gap=0.8),
                    fitted_cap("MENÚ", 28, 180, 80, icon_w=26, gap_icon=5, gap=0.8))
    for f in range(4):
        d = Doc(180, 80)
        items = button(d, 0, 0, 180, 80, "#3cc84a", "OTRA VEZ", leave_cap,
                       icon=lambda x, y: retry_arrow(x, y, 30, angle=f * 90), icon_w=26, gap_icon=5, tgap=0.8)
        d.add(scaled(items, 90, 40, PULSE[f]))
        save_frame(d, "spr_score_retry", f)

    d = Doc(180, 80)
    d.add(*button(d, 0, 0, 180, 80, "#3a8dde", "MENÚ", leave_cap, icon=lambda x, y: tri_left(x, y, 24), icon_w=26,
                  gap_icon=5, tgap=0.8))
    save(d, "spr_score_back")

    d = Doc(300, 70)
    d.add(*button(d, 0, 0, 300, 70, "#7a4fd6", "RANKING ONLINE", 24, icon=lambda x, y: globe(d, x, y, 20), icon_w=40,
                  gap_icon=8, tgap=0.8))
    save(d, "spr_score_http")

    # The card of the challenge that ended the run: a sheet row's picture and
    # texts stand on it, drawn by the game.
    d = Doc(448, 64)
    d.add(rect(1.5, 1.5, 445, 61, rx=10, fill="#1b2340", opacity=0.92, stroke="#ff6b5a", sw=3))
    d.add(rect(6, 6, 436, 52, rx=7, fill="none", stroke="#f2c14e", sw=1, opacity=0.6))
    save(d, "spr_score_cause")


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    make_backgrounds()
    make_title()
    make_title_animations()
    make_keyboard()
    make_menu()
    make_messages()
    make_music()
    make_score()
    print(f"wrote {len(WRITTEN)} files to {OUT}")


if __name__ == "__main__":
    main()
