#!/usr/bin/env python3
"""Puts the screenshots of two folders side by side, one PNG per screen, and a
contact sheet of all of them, with rsvg-convert.

    python3 tools/screens/side_by_side.py BEFORE_DIR AFTER_DIR OUT_DIR [--scale 0.5]"""

import argparse
import base64
import subprocess
from pathlib import Path

W, H, GAP, LABEL = 480, 800, 16, 28


def image(href, x, y, w, h):
    data = base64.b64encode(href.read_bytes()).decode()
    return f'<image href="data:image/png;base64,{data}" x="{x}" y="{y}" width="{w}" height="{h}"/>'


def label(text, x, y):
    return (f'<text x="{x}" y="{y}" font-family="DejaVu Sans" font-size="20" fill="#fff" '
            f'text-anchor="middle">{text}</text>')


def render(svg_text, out):
    svg = out.with_suffix(".svg")
    svg.write_text(svg_text)
    subprocess.run(["rsvg-convert", "-o", str(out), str(svg)], check=True)
    svg.unlink()


def pair(before, after, name, out, scale):
    w, h = W * scale, H * scale
    total_w, total_h = 2 * w + 3 * GAP, h + LABEL + 2 * GAP
    parts = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{total_w}" height="{total_h}">',
             f'<rect width="100%" height="100%" fill="#222"/>',
             label(f"{name}: before", GAP + w / 2, GAP + 18), label("after", 2 * GAP + 1.5 * w, GAP + 18)]
    if (before / name).exists():
        parts.append(image(before / name, GAP, GAP + LABEL, w, h))
    if (after / name).exists():
        parts.append(image(after / name, 2 * GAP + w, GAP + LABEL, w, h))
    parts.append("</svg>")
    render("\n".join(parts), out / name)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("before", type=Path)
    ap.add_argument("after", type=Path)
    ap.add_argument("out", type=Path)
    ap.add_argument("--scale", type=float, default=0.5)
    a = ap.parse_args()
    a.out.mkdir(parents=True, exist_ok=True)
    names = sorted({p.name for d in (a.before, a.after) for p in d.glob("*.png")})
    for n in names:
        pair(a.before, a.after, n, a.out, a.scale)
    print(f"wrote {len(names)} pairs to {a.out}")


if __name__ == "__main__":
    main()
