#!/usr/bin/env python3
"""Assembles the browser build's folder: the page, the game's script and
WebAssembly, each sprite as a file of its own and their list, the fonts as
web fonts subsetted to the characters the game uses (families with the same
subset share a file), the app's icons and manifest, and the service worker
with the list of files to keep offline.

usage: build_page.py --wasm DIR --assets DIR --page DIR --game-sources DIR --out DIR
"""

import argparse
import hashlib
import json
import re
import shutil
import subprocess
import sys
from pathlib import Path

# Debian's fonttools (python3-fonttools) lives with the system's Python.
FONTTOOLS_PYTHON = "/usr/bin/python3"
ICON_SIZES = (192, 512)
ICON_BACKGROUND = "#ffd23f"
ICON_SPRITE = "spr_can_0.svg"
# Printable ASCII and Latin-1: names, digits and the Spanish texts; to these
# come whatever other characters the game's sources hold.
BASE_CHARACTERS = "".join(chr(c) for c in range(0x20, 0x7F)) + "".join(
    chr(c) for c in range(0xA0, 0x100)) + "…–—‘’“”•€"
MANIFEST = {
    "name": "Vimbo",
    "short_name": "Vimbo",
    "description": "Toca las latas antes de que se acabe el tiempo y deja en paz a los gatos.",
    "start_url": "./",
    "scope": "./",
    "display": "fullscreen",
    "orientation": "portrait",
    "background_color": "#000000",
    "theme_color": "#1d1430",
}


def newer(out, *sources):
    """True when `out` is missing or older than any of the sources."""
    if not out.exists():
        return True
    t = out.stat().st_mtime
    return any(Path(s).stat().st_mtime > t for s in sources)


def copy(src, dst):
    if newer(dst, src):
        shutil.copyfile(src, dst)


def characters(game_sources):
    chars = set(BASE_CHARACTERS)
    for f in Path(game_sources).rglob("*.[ch]pp"):
        chars.update(c for c in f.read_text(encoding="utf-8") if ord(c) > 0x7F)
    return "".join(sorted(chars))


def subset_fonts(font_dir, out, work, text_file):
    """Each family's web font, subsetted in `work`; families whose subsets are
    the same bytes share one file in `out`, so a page fetches it once. Returns
    family -> file name."""
    out.mkdir(exist_ok=True)
    work.mkdir(exist_ok=True)
    files = {}
    by_digest = {}
    for ttf in sorted(Path(font_dir).iterdir()):
        if ttf.suffix.lower() != ".ttf":
            continue
        family = ttf.stem
        woff = work / f"{family}.woff"
        if newer(woff, ttf, text_file):
            subprocess.run([FONTTOOLS_PYTHON, "-m", "fontTools.subset", str(ttf),
                            f"--text-file={text_file}", "--flavor=woff", "--no-hinting",
                            "--desubroutinize", "--drop-tables+=FFTM",
                            f"--output-file={woff}"], check=True)
        digest = hashlib.sha1(woff.read_bytes()).hexdigest()
        files[family] = by_digest.setdefault(digest, woff.name)
    kept = set(files.values())
    for old in out.glob("*.woff"):
        if old.name not in kept:
            old.unlink()
    for name in kept:
        copy(work / name, out / name)
    return files


def icon_svg(sprite):
    """Our can on a round-cornered yellow tile."""
    svg = sprite.read_text(encoding="utf-8")
    m = re.search(r'viewBox="([\d.\s-]+)"', svg)
    vb = m.group(1) if m else "0 0 110 150"
    inner = re.sub(r"^.*?<svg[^>]*>", "", svg, count=1, flags=re.S)
    inner = inner.rsplit("</svg>", 1)[0]
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="512" height="512" viewBox="0 0 512 512">'
            f'<rect width="512" height="512" rx="96" fill="{ICON_BACKGROUND}"/>'
            f'<svg x="96" y="64" width="320" height="384" viewBox="{vb}">{inner}</svg></svg>')


def page_json(folder):
    """What the page learns of its folder before it starts the game."""
    return json.dumps({"settings": (Path(folder) / "settings.ini").is_file()})


def main():
    ap = argparse.ArgumentParser()
    for a in ("--wasm", "--assets", "--page", "--game-sources", "--out"):
        ap.add_argument(a, required=True)
    args = ap.parse_args()
    out = Path(args.out)
    out.mkdir(parents=True, exist_ok=True)
    wasm, assets, page = Path(args.wasm), Path(args.assets), Path(args.page)

    for name in ("vimbo.js", "vimbo.wasm", "vimbo_synth.js", "vimbo_synth.wasm"):
        copy(wasm / name, out / name)
    for name in ("index.html", "page.js", "synth_worker.js"):
        copy(page / name, out / name)
    # /play/?replay=ID, where the scoreboard's page links each verified score.
    (out / "play").mkdir(exist_ok=True)
    copy(page / "play.html", out / "play" / "index.html")

    # Each sprite a file of its own, fetched when first drawn (or ahead, after
    # the first frame); sprites.json names them.
    sprites = sorted((assets / "sprites").glob("*.svg"))
    (out / "sprites").mkdir(exist_ok=True)
    for s in sprites:
        copy(s, out / "sprites" / s.name)
    names = {s.name for s in sprites}
    for old in (out / "sprites").glob("*.svg"):
        if old.name not in names:
            old.unlink()
    (out / "sprites.json").write_text(json.dumps([s.stem for s in sprites], separators=(",", ":")),
                                      encoding="utf-8")

    text_file = out / ".characters.txt"
    chars = characters(args.game_sources)
    if not text_file.exists() or text_file.read_text(encoding="utf-8") != chars:
        text_file.write_text(chars, encoding="utf-8")
    families = subset_fonts(assets / "fonts", out / "fonts", out / ".font-subsets", text_file)
    (out / "fonts.json").write_text(json.dumps(families), encoding="utf-8")

    sprite = assets / "sprites" / ICON_SPRITE
    icon = out / "icon.svg"
    if newer(icon, sprite):
        icon.write_text(icon_svg(sprite), encoding="utf-8")
    icons = []
    for size in ICON_SIZES:
        png = out / f"icon-{size}.png"
        if newer(png, icon):
            subprocess.run(["rsvg-convert", "-w", str(size), "-h", str(size), "-o", str(png),
                            str(icon)], check=True)
        icons.append({"src": png.name, "sizes": f"{size}x{size}", "type": "image/png",
                      "purpose": "any maskable"})
    # Whether the page asks for settings.ini: only when the build has one
    # (serve.py answers for the folder it serves).
    (out / "page.json").write_text(page_json(out), encoding="utf-8")
    manifest = dict(MANIFEST, icons=icons)
    (out / "manifest.webmanifest").write_text(json.dumps(manifest, indent=1), encoding="utf-8")

    files = sorted(p.relative_to(out).as_posix() for p in out.rglob("*")
                   if p.is_file() and not any(part.startswith(".") for part in p.relative_to(out).parts)
                   and p.name not in ("sw.js", "settings.ini"))
    digest = hashlib.sha1()
    for f in files:
        digest.update(f.encode())
        digest.update((out / f).read_bytes())
    sw = (page / "sw.js").read_text(encoding="utf-8")
    sw = sw.replace("@VERSION@", digest.hexdigest()[:12]).replace(
        "@FILES@", json.dumps(["./"] + files))
    (out / "sw.js").write_text(sw, encoding="utf-8")
    return 0


if __name__ == "__main__":
    sys.exit(main())
