#!/usr/bin/env python3
"""Draws the game's desktop icon in the hicolor theme's layout: the scalable
SVG (our can on its yellow tile, the same picture as the browser build's
app icon) and a PNG of it at every size rendered by rsvg-convert.

usage: icons.py --sprites DIR --out DIR
writes OUT/hicolor/scalable/apps/vimbo.svg and OUT/hicolor/NxN/apps/vimbo.png
"""

import argparse
import subprocess
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "tools" / "web"))
from build_page import ICON_SPRITE, icon_svg  # noqa: E402

SIZES = (16, 22, 24, 32, 48, 64, 128, 256, 512)
NAME = "vimbo"


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--sprites", required=True, type=Path)
    ap.add_argument("--out", required=True, type=Path)
    a = ap.parse_args()
    scalable = a.out / "hicolor" / "scalable" / "apps" / f"{NAME}.svg"
    scalable.parent.mkdir(parents=True, exist_ok=True)
    scalable.write_text(icon_svg(a.sprites / ICON_SPRITE) + "\n", encoding="utf-8")
    for size in SIZES:
        png = a.out / "hicolor" / f"{size}x{size}" / "apps" / f"{NAME}.png"
        png.parent.mkdir(parents=True, exist_ok=True)
        subprocess.run(["rsvg-convert", "-w", str(size), "-h", str(size), "-o", str(png),
                        str(scalable)], check=True)


if __name__ == "__main__":
    main()
