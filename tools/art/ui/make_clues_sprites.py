#!/usr/bin/env python3
"""Writes the challenge sheet's sprites into assets/sprites/: the menu's
button to the sheet (a question mark over "PISTAS") and the dark panel the
sheet's rows stand on.

Run from anywhere:  python3 tools/art/ui/make_clues_sprites.py
Every file's size and viewBox equal the sprite size registered in
src/game/shell/sprites.cpp."""

import sys
from pathlib import Path

sys.dont_write_bytecode = True  # keep the tools folder free of caches
sys.path.insert(0, str(Path(__file__).resolve().parent))
sys.path.insert(0, str(Path(__file__).resolve().parents[2]))

from art.svgkit import INK, UI, Doc, rect, text  # noqa: E402
from parts import button  # noqa: E402

OUT = Path(__file__).resolve().parents[3] / "assets" / "sprites"


def make_button():
    d = Doc(76, 64)
    d.add(*button(d, 0, 0, 76, 64, "#e0457b", "", 10))
    d.add(text("?", 38, 22, 24, fill=UI.yellow, ow=3))
    d.add(text("PISTAS", 38, 45, 11, fill="#ffffff", ow=2))
    d.save(OUT / "spr_menu_button_clues.svg")


def make_panel():
    d = Doc(446, 520)
    d.add(rect(2, 2, 442, 516, rx=18, fill="#120a1c", stroke=INK, sw=3, opacity=0.55))
    d.add(rect(8, 8, 430, 504, rx=14, fill="none", stroke=UI.yellow, sw=2, opacity=0.5))
    d.save(OUT / "spr_clues_panel.svg")


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    make_button()
    make_panel()


if __name__ == "__main__":
    main()
