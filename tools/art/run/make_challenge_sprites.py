#!/usr/bin/env python3
"""Writes the sprites of the challenge families (side entry, three colours,
maths, nesting, camouflage, golden and countdown cans) into assets/sprites/.

Usage: python3 tools/art/run/make_challenge_sprites.py [output folder]
"""

import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from challenge_art import main  # noqa: E402

if __name__ == "__main__":
    main()
