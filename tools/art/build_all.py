#!/usr/bin/env python3
"""Redraws every committed sprite: runs each sprite set's script
(tools/art/*/make_*.py), which writes its SVGs into assets/sprites/.

Usage: python3 tools/art/build_all.py
"""

import subprocess
import sys
from pathlib import Path

ART = Path(__file__).resolve().parent


def main():
    scripts = sorted(ART.glob("*/make_*.py"))
    failed = []
    for script in scripts:
        print(f"{script.relative_to(ART)}:", flush=True)
        if subprocess.run([sys.executable, "-B", str(script)]).returncode != 0:
            failed.append(script.name)
    if failed:
        print("failed: " + ", ".join(failed), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
