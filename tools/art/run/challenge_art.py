"""What the challenge-family art scripts share: where the SVGs go and how a
script is run by itself.

Each family has its own script (appear_art.py, colours_art.py, ...) with a
make(out) function; make_challenge_sprites.py runs them all.
"""

import importlib
import os
import sys

sys.dont_write_bytecode = True  # keep the tools folder free of caches
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.dirname(os.path.dirname(HERE)))  # for art.svgkit
ROOT = os.path.abspath(os.path.join(HERE, "..", "..", ".."))
SPRITES = os.path.join(ROOT, "assets", "sprites")

FAMILIES = ["appear_art", "colours_art", "maths_art", "nesting_art", "camouflage_art",
            "golden_art", "countdown_art", "tough_art", "marked_cans_art", "explosion_art",
            "ufo_art", "beard_art"]


def out_folder():
    out = sys.argv[1] if len(sys.argv) > 1 else SPRITES
    os.makedirs(out, exist_ok=True)
    return out


def run(make):
    """Runs one family's make() on the folder given on the command line."""
    make(out_folder())


def main():
    out = out_folder()
    for name in FAMILIES:
        importlib.import_module(name).make(out)
