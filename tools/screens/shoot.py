#!/usr/bin/env python3
"""Photographs every built screen headless, one PNG per scene, into a folder.

    python3 tools/screens/shoot.py OUT_DIR [--binary build/release/vimbo]

Each scene starts from its own saved data (a name, a record, statistics) and
an input script, so the pictures show the states a player meets: the title
and its keyboard, the menu and its overlays, a run and its end, the score
screen with and without the new-record banner, statistics, music, credits."""

import argparse
import subprocess
import sys
import tempfile
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]

NAMED = "[player]\nplayername=VIMBOFAN\n[scores]\nhiscore={record}\nscore_http=1\n"
STATS = ("[game_stats]\ntotalgames={games}\ntotalpoints={points}\n[death_stats]\n"
         "counter_can=12345\ncounter_cat=7\ncounter_appear=3\ncounter_falsecat=0\n")

# name: (room, frame to photograph, record or None for a first launch, input lines, stats)
SCENES = {
    "title_intro": ("", 90, 0, [], None),
    "title_ready": ("", 200, 0, [], None),
    "title_keyboard": ("", 200, None, ["150 tap 42 571", "160 tap 86 571", "170 tap 130 625",
                                       "180 tap 350 733"], None),
    "title_keyboard_full": ("", 240, None, [f"{150 + 8 * i} tap {42 + 44 * (i % 10)} 679" for i in range(12)], None),
    "menu": ("rm_menu", 60, 55, [], None),
    "menu_new_player": ("rm_menu", 60, 0, [], None),
    "menu_lock_message": ("rm_menu", 70, 0, ["60 tap 240 750"], None),
    "menu_exit_question": ("rm_menu", 70, 0, ["60 key back down", "61 key back up"], None),
    "menu_pause": ("rm_menu", 70, 0, ["60 background"], None),
    "music": ("rm_music", 20, 12, [], None),
    "music_lock_message": ("rm_music", 30, 12, ["20 tap 125 580"], None),
    "run_can": ("rm_game", 35, 0, [], None),
    "run_hit": ("rm_game", 34, 0, ["32 tap 240 540"], None),
    "run_failing": ("rm_game", 150, 0, ["32 tap 240 540"], None),
    "run_game_over": ("rm_game", 214, 0, ["32 tap 240 540"], None),
    "score_new_record": ("rm_game", 240, 0, ["32 tap 240 540", "215 tap 240 400"], None),
    "score_after_record": ("rm_game", 310, 0, ["32 tap 240 540", "215 tap 240 400",
                                                "290 tap 240 350"], None),
    "score_from_menu": ("rm_score", 30, 31, [], None),
    "score_cause_card": ("rm_game", 150, 31, ["130 tap 240 400"], None),
    "score_offline_message": ("rm_score", 40, 31, ["30 tap 240 600"], None),
    "stats": ("rm_stats", 10, 12, [], (41, 98765)),
    "stats_empty": ("rm_stats", 10, 0, [], (0, 0)),
    "credits_start": ("rm_credits", 120, 60, [], None),
    "credits_middle": ("rm_credits", 900, 60, [], None),
    "credits_end": ("rm_credits", 2620, 60, [], None),
    "clues": ("rm_clues", 10, 12, [], None),
    "tutorial": ("rm_tutorial", 10, 12, [], None),
    "minigames": ("rm_minigames", 10, 12, [], None),
}


def shoot(binary, out, name, scene):
    room, frame, record, lines, stats = scene
    with tempfile.TemporaryDirectory() as tmp:
        saves = Path(tmp)
        if record is not None:
            (saves / "vimbo_data_115.ini").write_text(NAMED.format(record=record))
        if stats is not None:
            (saves / "stats_115.ini").write_text(STATS.format(games=stats[0], points=stats[1]))
        script = saves / "input.txt"
        script.write_text("\n".join(lines) + "\n")
        settings = saves / "settings.ini"
        settings.write_text("; no scoreboard\n")
        cmd = [str(binary), "--headless", "--frames", str(frame + 1), "--seed", "7",
               "--save-dir", str(saves), "--settings", str(settings), "--input", str(script),
               "--screenshot", f"{frame}:{out / (name + '.png')}"]
        if room:
            cmd += ["--room", room]
        r = subprocess.run(cmd, capture_output=True, text=True)
        if r.returncode != 0:
            print(f"{name}: {r.stderr.strip()}", file=sys.stderr)
            return False
    return True


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("out", type=Path)
    ap.add_argument("--binary", type=Path, default=ROOT / "build" / "release" / "vimbo")
    ap.add_argument("--only", nargs="*")
    a = ap.parse_args()
    a.out.mkdir(parents=True, exist_ok=True)
    ok = all([shoot(a.binary, a.out.resolve(), n, s) for n, s in SCENES.items()
              if not a.only or n in a.only])
    print(f"wrote {len(SCENES)} screens to {a.out}")
    sys.exit(0 if ok else 1)


if __name__ == "__main__":
    main()
