#!/usr/bin/env python3
"""Writes the tutorial's own sprites (course buttons, banner sets, success
display and the display of a course done again, failure picture, the
in-course back button, the sums' answers) as SVG files into assets/sprites/.

Run from anywhere:  python3 tools/art/tutorial/make_tutorial_sprites.py
(python3 tools/art/build_all.py redraws every sprite set; never edit the SVGs by hand).
Every file's size equals the sprite size registered in src/game/tutorial/sprites.cpp.
The pieces are drawn with the menu's own parts, so the tutorial looks like the menu."""

import math
import sys
from pathlib import Path

sys.dont_write_bytecode = True  # keep the tools folder free of caches
sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "ui"))
sys.path.insert(0, str(Path(__file__).resolve().parents[2]))

from art.svgkit import INK, UI, Doc, circle, group, path, poly, rect, sparkle, star_points, text  # noqa
from parts import button, can, cat_head, panel, tri_left  # noqa

OUT = Path(__file__).resolve().parents[3] / "assets" / "sprites"
YELLOW = UI.yellow
WRITTEN = []


def save(doc, name):
    doc.save(OUT / f"{name}.svg")
    WRITTEN.append(name)


# ---------------------------------------------------------------- course buttons
COURSES = [
    ("CURSO 1", "LATAS Y GATOS", "#3a8dde"),
    ("CURSO 2", "DISFRACES", "#9b59d0"),
    ("CURSO 3", "RETOS", "#ff9418"),
]


def tick(cx, cy, s):
    d = f"M{cx - s * 0.5} {cy} L{cx - s * 0.15} {cy + s * 0.38} L{cx + s * 0.55} {cy - s * 0.45}"
    return [circle(cx, cy, s * 0.78, fill="#3cc84a", stroke=INK, sw=3),
            path(d, stroke=INK, sw=s * 0.34), path(d, stroke="#fff", sw=s * 0.18)]


def make_buttons():
    for passed in (False, True):
        for f, (title, sub, col) in enumerate(COURSES):
            d = Doc(360, 90)
            d.add(*button(d, 0, 0, 360, 90, "#3cc84a" if passed else col, "", 10, face_only=True))
            d.add(text(title, 150 if passed else 180, 30, 26, fill="#fff", ow=3))
            d.add(text(sub, 150 if passed else 180, 60, 17, fill=YELLOW, ow=2.4))
            if passed:
                d.add(*tick(310, 40, 28))
            save(d, f"spr_tuto_buttons_{2 if passed else 1}_{f}")


# ---------------------------------------------------------------- banners
BANNERS = {
    1: [("¡TOCA LA LATA!", "ANTES DE QUE SE VAYA", "#2d3f7a"),
        ("¡DEMASIADO LENTO!", "TOCA LA LATA A TIEMPO", "#7a2d3a"),
        ("¡NO TOQUES EL GATO!", "DÉJALO EN PAZ", "#2d3f7a"),
        ("¡AU! ¡ESO DUELE!", "A LOS GATOS NO SE LES TOCA", "#7a2d3a"),
        ("¡LATA DE ORO!", "TÓCALA: VALE 3 PUNTOS", "#6a4a12"),
        ("¡SE ESCAPÓ!", "LA LATA DE ORO NO ESPERA", "#7a2d3a"),
        ("¡A PRACTICAR!", "CONSIGUE 25 PUNTOS", "#2d6a3a")],
    2: [("¡ES UNA LATA!", "DISFRAZADA DE GATO: TÓCALA", "#2d3f7a"),
        ("¡CUIDADO: UNA COLA!", "HAY UN GATO DENTRO: NO LA TOQUES", "#2d3f7a"),
        ("¡GATOS ESCONDIDOS!", "NO TOQUES NINGUNA", "#2d3f7a"),
        ("¡LATAS RUSAS!", "LA GRANDE Y LUEGO LAS PEQUEÑAS", "#2d3f7a"),
        ("¡MUY BIEN!", "TODAS ABIERTAS", "#2d6a3a"),
        ("¡A PRACTICAR!", "CONSIGUE 25 PUNTOS", "#2d6a3a"),
        ("¡OH NO!", "INTÉNTALO OTRA VEZ", "#7a2d3a")],
    3: [("¡ARRASTRA EL GATO!", "Y TOCA LA LATA DE DEBAJO", "#2d3f7a"),
        ("¡LATA CAMUFLADA!", "BÚSCALA Y TÓCALA", "#2d3f7a"),
        ("¡TRES COLORES!", "TÓCALAS HASTA QUE SEAN IGUALES", "#2d3f7a"),
        ("¿2 + 3?", "TOCA LA RESPUESTA CORRECTA", "#2d3f7a"),
        ("¡LATA DE HUMO!", "TÓCALA POR ARRIBA", "#2d3f7a"),
        ("¡LATA DE CACA!", "2 PUNTOS... PERO ENSUCIA", "#6a4a12"),
        ("¡CUENTA ATRÁS!", "TÓCALA MIENTRAS SE VEA", "#2d3f7a"),
        ("¡A PRACTICAR!", "CONSIGUE 25 PUNTOS", "#2d6a3a"),
        ("¡FALLASTE!", "VAMOS OTRA VEZ", "#7a2d3a")],
}


def make_banners():
    for course, lines in BANNERS.items():
        name = f"spr_tuto_banners_{course}"
        save(Doc(440, 170), f"{name}_0")  # the resting frame shows nothing
        for f, (head, sub, col) in enumerate(lines, start=1):
            d = Doc(440, 170)
            d.add(*panel(d, 0, 0, 440, 170, col=col))
            d.add(text(head, 220, 62, 34, fill=YELLOW, ow=4, shadow=INK, maxw=390))
            d.add(text(sub, 220, 116, 19, fill="#fff", ow=2.6, maxw=390))
            save(d, f"{name}_{f}")


# ---------------------------------------------------------------- success and failure
def display_frame(f, col, lines, note=None):
    """A frame of the displays that end a course: turning rays, a panel, a star
    and two big lines (and a small note under them)."""
    d = Doc(400, 280)
    for i in range(12):
        a0 = math.radians(i * 30 + f * 7.5)
        a1 = a0 + math.radians(13)
        d.add(poly([(200, 140), (200 + 220 * math.cos(a0), 140 + 220 * math.sin(a0)),
                    (200 + 220 * math.cos(a1), 140 + 220 * math.sin(a1))], fill=YELLOW,
                   opacity=0.28))
    d.add(*panel(d, 30, 60, 340, 170, col=col))
    d.add(poly(star_points(200, 52, 44, 20), fill=YELLOW, stroke=INK, sw=4))
    top = 112 if note else 118
    d.add(text(lines[0], 200, top, 38, fill="#fff", ow=4, shadow=INK, maxw=310))
    d.add(text(lines[1], 200, top + 52, 40, fill=YELLOW, ow=4, shadow=INK, maxw=310))
    if note:
        d.add(text(note, 200, 204, 17, fill="#fff", ow=2.4, maxw=300))
    for i, (px, py) in enumerate(((40, 40), (360, 50), (350, 250), (56, 250))):
        if (i + f) % 2 == 0:
            d.add(sparkle(px, py, 12))
    return d


def make_success():
    for f in range(4):
        save(display_frame(f, "#2d6a3a", ("¡CURSO", "SUPERADO!")), f"spr_tuto_success_{f}")
    # A course passed before and played to the end again: nothing new is
    # saved, and the display says it is done and that the courses come next.
    for f in range(4):
        save(display_frame(f, "#2d3f7a", ("¡CURSO", "TERMINADO!"), "DE VUELTA A LOS CURSOS"),
             f"spr_tuto_done_{f}")

    d = Doc(480, 800)
    d.add(rect(0, 0, 480, 800, fill="#0c0716", opacity=0.55))
    d.add(*panel(d, 40, 270, 400, 240, col="#7a2d3a"))
    # the cat's head (drawn about its own centre) peeks over the panel
    d.add(group(cat_head(mouth="frown"), transform="translate(240 226) scale(1.7)"))
    d.add(text("¡FALLO!", 240, 380, 56, fill=YELLOW, ow=5, shadow=INK))
    d.add(text("DE VUELTA A 0 PUNTOS", 240, 450, 22, fill="#fff", ow=3))
    save(d, "spr_tuto_gameover_banner")


# ---------------------------------------------------------------- the in-course back button
def make_back():
    """The menu's MENÚ button, as a course shows it: it leads back to the courses."""
    d = Doc(130, 70)
    d.add(*button(d, 0, 0, 130, 70, "#3a8dde", "CURSOS", 24, icon=lambda x, y: tri_left(x, y, 20),
                  icon_w=18, gap_icon=4))
    save(d, "spr_tuto_back")


# ---------------------------------------------------------------- the sums' answers
def make_answers():
    for name, label, col in (("spr_tuto_maths_right", "5", "#3a8dde"),
                             ("spr_tuto_maths_wrong", "6", "#3a8dde")):
        d = Doc(100, 120)
        d.add(*can(d, 50, 12, 112, 38, label=col, emblem=None))
        d.add(circle(50, 64, 24, fill="#fff", stroke=INK, sw=3))
        d.add(text(label, 50, 64, 30, fill=INK, outline=None))
        save(d, name)


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    make_buttons()
    make_banners()
    make_success()
    make_back()
    make_answers()
    print(f"wrote {len(WRITTEN)} files to {OUT}")


if __name__ == "__main__":
    main()
