#!/usr/bin/env python3
"""Three colours: five painted cans (frames 0..4) and the bare one (frame 5).

84 pixels wide, narrower than the 90 pixels between the three cans. Each paint
also has a symbol of its own on the label and a lightness of its own, so that
the five stay apart for a player who sees hues differently or not at all.
"""

from challenge_art import run
from parts import band_path, can, sub_band
from art.svgkit import INK, Doc, circle, darken, ellipse, lighten, path, poly, rect, star_points, text

# red, blue, green, yellow, purple: from the darkest to the lightest they run
# blue, red, purple, green, yellow
COLOURS = ["#e8382e", "#1c3f98", "#55d062", "#f7d23a", "#a866f2"]


def pattern(f, colour, x0, x1, ya, yb, ry):
    """The paint's own pattern over the label: plain red, blue in rows, green in
    columns, yellow in spots, purple in squares."""
    out = []
    if f == 1:
        rows = 5
        for k in range(rows):
            top = ya + (yb - ya) * (k + 0.5) / rows
            out.append(path(band_path(x0, x1, top, top + (yb - ya) / rows / 2, ry),
                            lighten(colour, 0.45), None))
    elif f == 2:
        cols = 6
        for k in range(cols):
            left = x0 + (x1 - x0) * (k + 0.25) / cols
            out.append(path(sub_band(x0, x1, ya, yb, ry, left, left + (x1 - x0) / cols / 2),
                            darken(colour, 0.4), None))
    elif f == 3:
        for k in range(4):
            for m in range(3):
                cx = x0 + (x1 - x0) * (k + 0.5 + (m % 2) * 0.5) / 4.5
                cy = ya + ry + (yb - ya) * (m + 0.5) / 3.4
                out.append(circle(cx, cy, 3.6, darken(colour, 0.45), None))
    elif f == 4:
        rows, cols = 4, 6
        for k in range(cols):
            for m in range(rows):
                if (k + m) % 2:
                    continue
                left = x0 + (x1 - x0) * k / cols
                top = ya + (yb - ya) * m / rows
                out.append(path(sub_band(x0, x1, top, top + (yb - ya) / rows, ry, left,
                                         left + (x1 - x0) / cols), lighten(colour, 0.55), None))
    return out


def symbol(f, cx, cy):
    """The paint's own mark, white on the label's disc: a dot, a square, a
    triangle, a star and a cross."""
    white, sw = "#ffffff", 2.0
    if f == 0:
        return [circle(cx, cy, 6.5, white, INK, sw)]
    if f == 1:
        return [rect(cx - 6.5, cy - 6.5, 13, 13, 1.5, white, INK, sw)]
    if f == 2:
        return [poly([(cx, cy - 9), (cx + 8.5, cy + 6.5), (cx - 8.5, cy + 6.5)], white, INK, sw)]
    if f == 3:
        return [poly(star_points(cx, cy + 0.5, 9.5, 4.2, 5, 0), INK, INK, sw)]
    arm = 3.2
    return [poly([(cx - arm, cy - 9), (cx + arm, cy - 9), (cx + arm, cy - arm), (cx + 9, cy - arm),
                  (cx + 9, cy + arm), (cx + arm, cy + arm), (cx + arm, cy + 9), (cx - arm, cy + 9),
                  (cx - arm, cy + arm), (cx - 9, cy + arm), (cx - 9, cy - arm), (cx - arm, cy - arm)],
                 white, INK, sw)]


def paint_label(f):
    colour = COLOURS[f]

    def draw(doc, x0, x1, ya, yb, ry):
        cx = (x0 + x1) / 2
        out = [path(band_path(x0, x1, ya, yb, ry), colour, None)]
        out += pattern(f, colour, x0, x1, ya, yb, ry)
        # a drip of the same paint running over the lower rim
        out.append(path(f"M{cx + 10} {yb + ry - 2} v10 a4 4 0 0 0 8 0 v-10 Z", colour, INK, 2))
        out.append(ellipse(cx, (ya + yb) / 2 + ry * 0.7, 17, 15, lighten(colour, 0.75),
                           darken(colour, 0.3), 2.4))
        out.append(circle(cx, (ya + yb) / 2 + ry * 0.7, 11, colour, INK, 2.2))
        out += symbol(f, cx, (ya + yb) / 2 + ry * 0.7)
        return out
    return draw


def bare_label(doc, x0, x1, ya, yb, ry):
    cx = (x0 + x1) / 2
    out = [path(band_path(x0, x1, ya, yb, ry), "#e9edf1", None)]
    out.append(text("?", cx, (ya + yb) / 2 + ry * 0.6, 24, fill="#9aa3ad", weight=2.6))
    return out


def make(out):
    for f in range(6):
        d = Doc(84, 124)
        label = paint_label(f) if f < 5 else bare_label
        for e in can(d, 6, 16, 72, 94, label):
            d.add(e)
        d.save(out, f"spr_colours_{f}.svg")


if __name__ == "__main__":
    run(make)
