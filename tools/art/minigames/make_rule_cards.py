#!/usr/bin/env python3
"""Writes the pictures around a mini-game's play as SVG files into
assets/sprites/: the rule card each game opens with (one frame per game: the
panel in the game's colour; the game dims the field under it and draws its
picture and its rule line on it) and the panel of the back key's question (the game
writes the question on it).

Run from anywhere:  python3 tools/art/minigames/make_rule_cards.py
Every file's size and viewBox equal the sprite size registered in
src/game/minigames/sprites.cpp. Drawn with the shared toolkit (tools/art/svgkit.py)."""

import sys
from pathlib import Path

sys.dont_write_bytecode = True  # keep the tools folder free of caches
sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "ui"))
sys.path.insert(0, str(Path(__file__).resolve().parents[2]))

from art.svgkit import INK, UI, Doc, circle, rect  # noqa: E402
from parts import panel  # noqa: E402  the interface's panel

OUT = Path(__file__).resolve().parents[3] / "assets" / "sprites"

# The colours of the menu's entries: basket, letters, western.
GAME_COLOURS = ["#d0562b", "#2f7a5a", "#9a5a2a"]
# The card's panel; the rule line is written at y 438, the prompt at y 500.
CARD = (24, 240, 432, 300)


def make_rule_cards():
    for f, col in enumerate(GAME_COLOURS):
        d = Doc(480, 800)
        d.add(*panel(d, *CARD, col=col, border=UI.yellow, r=26))
        # a soft light behind the picture
        d.add(circle(240, 335, 78, fill="#ffffff", opacity=0.12))
        d.save(OUT / f"spr_mini_rules_{f}.svg")


def make_leave_panel():
    d = Doc(400, 260)
    d.add(*panel(d, 0, 0, 400, 260, col="#2f3f7a", border="#7fc8ff", r=26))
    # a pause sign above the question
    d.add(circle(200, 66, 40, fill="#ffffff", opacity=0.14))
    for x in (184, 208):
        d.add(rect(x, 44, 14, 44, rx=5, fill="#ffd23f", stroke=INK, sw=3))
    d.save(OUT / "spr_mini_leave.svg")


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    make_rule_cards()
    make_leave_panel()


if __name__ == "__main__":
    main()
