#!/usr/bin/env python3
"""Vimbo's own fuzzer: random input on every screen of the sanitizer build.

Each run starts the headless game on one room (the rooms taken in turn) with
an input script, a saved state and a seed that all follow from one number,
the run's seed: taps, drags and holds anywhere, far outside the field too;
every key; reports of being sent to the background; saved files that are
missing, damaged or hold values out of range; and a scoreboard pointed at a
port that refuses. A run fails when the sanitizers report, the game crashes
or exits with anything but 0, or it outlives its time.

Every failing run is kept with its script, saves, settings and stderr, and
printed as one line with the command that replays it:

    tools/fuzz/fuzz.py [--frames N] [--seconds S] [--jobs J] [--seed FIRST]
"""

import argparse
import concurrent.futures
import os
import random
import shlex
import shutil
import signal
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
FIELD_W, FIELD_H = 480, 800
KEYS = ["back", "m", "space", "enter", "shift"]
# Seconds a run may take for each frame, beyond a fixed allowance: generous,
# since a sanitizer build on a busy machine is slow.
SECONDS_PER_FRAME = 0.02
SECONDS_ALLOWED = 30
SANITIZER_MARKS = ["AddressSanitizer", "LeakSanitizer", "UndefinedBehaviorSanitizer",
                   "runtime error:", "ERROR: "]
# A port on which nothing listens: every post is refused at once.
REFUSING_BASE_URL = "http://127.0.0.1:1"

NUMBER_KEYS = {
    "vimbo_data_115.ini": {
        "scores": ["hiscore", "score_http"],
        "tutorial": ["tuto_a", "tuto_b", "tuto_c"],
        "minigames": ["hibasket", "hiabc", "hiwestern"],
    },
    "stats_115.ini": {
        "game_stats": ["totalgames", "totalpoints"],
        "death_stats": ["counter_can", "counter_appear", "counter_camocan", "counter_colours",
                        "counter_falsecat", "counter_horizontal", "counter_timer", "counter_cat",
                        "counter_camocat", "counter_catncan", "counter_eyes", "counter_tail"],
        "mini_stats": ["counter_basket", "counter_abc", "counter_western"],
    },
}


# ---------------------------------------------------------------- one run's input
def point(rng):
    """Mostly on the field, sometimes near its edges, now and then far away."""
    r = rng.random()
    if r < 0.8:
        return rng.uniform(0, FIELD_W), rng.uniform(0, FIELD_H)
    if r < 0.95:
        return rng.uniform(-60, FIELD_W + 60), rng.uniform(-60, FIELD_H + 60)
    far = rng.choice([1e4, 1e7, 1e12])
    return rng.uniform(-far, far), rng.uniform(-far, far)


def script_for(rng, frames):
    lines = []
    touching = False
    held = set()
    frame = 0
    while frame < frames:
        frame += rng.choice([1, 1, 2, 3, 5, 8, 15, 30])
        if frame >= frames:
            break
        r = rng.random()
        x, y = point(rng)
        if r < 0.35:
            if touching:
                lines.append(f"{frame} up")
                touching = False
            else:
                lines.append(f"{frame} tap {x:.1f} {y:.1f}")
        elif r < 0.55:
            if touching:
                lines.append(f"{frame} move {x:.1f} {y:.1f}")
            else:
                lines.append(f"{frame} down {x:.1f} {y:.1f}")
                touching = True
        elif r < 0.62 and touching:
            lines.append(f"{frame} up")
            touching = False
        elif r < 0.9:
            key = rng.choice(KEYS)
            if key in held:
                lines.append(f"{frame} key {key} up")
                held.discard(key)
            else:
                lines.append(f"{frame} key {key} down")
                held.add(key)
        else:
            lines.append(f"{frame} background")
    return "\n".join(lines) + "\n"


def hostile_number(rng):
    return rng.choice(["-1", "-1e308", "1e308", "0.5", "2", "nan", "inf", "abc", "12abc",
                       "\x1b[2J", "", "99999999999999999999", "-0", "1e-300"])


def name_for(rng):
    r = rng.random()
    if r < 0.6:
        alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"
        return "".join(rng.choice(alphabet) for _ in range(rng.randint(5, 12)))
    if r < 0.7:
        return "000"
    return rng.choice(["", "abc de", "\x1b]0;x\x07", "N" * 60000, "É\u2603\U0001F600",
                       "A\tB", "0"])


def saves_for(rng):
    """The saved files of one run: {file name: bytes}; a missing file is left out."""
    files = {}
    for name, sections in NUMBER_KEYS.items():
        if rng.random() < 0.2:
            continue
        lines = []
        if name == "vimbo_data_115.ini" and rng.random() < 0.9:
            lines += ["[player]", "playername=" + name_for(rng)]
        for section, keys in sections.items():
            if rng.random() < 0.1:
                continue
            lines.append(f"[{section}]")
            for key in keys:
                r = rng.random()
                if r < 0.1:
                    continue
                if r < 0.8:
                    value = str(rng.choice([0, 0, 1, 5, 10, 15, 20, 50, 100, rng.randint(0, 1000)]))
                else:
                    value = hostile_number(rng)
                lines.append(f"{key}={value}")
        text = "\n".join(lines) + "\n"
        data = text.encode("utf-8", "surrogateescape")
        r = rng.random()
        if r < 0.05:
            data += b"a line without an equals sign\n"
        elif r < 0.08:
            data += b"city=M\xfcnchen\n"
        elif r < 0.1:
            data += b";" + b"x" * 70000 + b"\n"
        elif r < 0.12:
            data = data[: rng.randint(0, len(data))]
        files[name] = data
    return files


SETTINGS = f"""[scoreboard]
base_url={REFUSING_BASE_URL}
tag_id=0123456789abcdef0123456789a
hash_key=fedcba9876543210fedcba98765
test_tag_id=00112233445566778899aabb
test_hash_key=ffeeddccbbaa998877665544
connectivity_host=localhost
"""


# ---------------------------------------------------------------- running
def prepare(case_dir, seed, frames):
    rng = random.Random(seed)
    os.makedirs(os.path.join(case_dir, "saves"), exist_ok=True)
    with open(os.path.join(case_dir, "script.txt"), "w") as f:
        f.write(script_for(rng, frames))
    for name, data in saves_for(rng).items():
        with open(os.path.join(case_dir, "saves", name), "wb") as f:
            f.write(data)
    with open(os.path.join(case_dir, "settings.ini"), "w") as f:
        f.write(SETTINGS)


def command(binary, case_dir, seed, frames, room):
    return [binary, "--headless", "--frames", str(frames), "--seed", str(seed),
            "--room", room, "--input", os.path.join(case_dir, "script.txt"),
            "--save-dir", os.path.join(case_dir, "saves"),
            "--settings", os.path.join(case_dir, "settings.ini")]


def sanitizer_env():
    env = dict(os.environ)
    env["SDL_VIDEODRIVER"] = "dummy"
    env["SDL_AUDIODRIVER"] = "dummy"
    env.setdefault("ASAN_OPTIONS", "detect_leaks=1:abort_on_error=0")
    env.setdefault("UBSAN_OPTIONS", "print_stacktrace=1:halt_on_error=1")
    env.setdefault("LSAN_OPTIONS", "suppressions=" + os.path.join(ROOT, "tests", "lsan.supp"))
    return env


def run_one(binary, work, keep, seed, frames, room):
    case_dir = os.path.join(work, f"seed-{seed}")
    prepare(case_dir, seed, frames)
    cmd = command(binary, case_dir, seed, frames, room)
    limit = SECONDS_ALLOWED + SECONDS_PER_FRAME * frames
    reason = None
    try:
        done = subprocess.run(cmd, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                              stderr=subprocess.PIPE, env=sanitizer_env(), timeout=limit)
        err = done.stderr.decode("utf-8", "replace")
        marks = [m for m in SANITIZER_MARKS if m in err]
        if done.returncode < 0:
            reason = f"killed by signal {signal.Signals(-done.returncode).name}"
        elif marks:
            reason = f"sanitizer report ({marks[0].strip()})"
        elif done.returncode != 0:
            reason = f"exit code {done.returncode}"
    except subprocess.TimeoutExpired as e:
        err = (e.stderr or b"").decode("utf-8", "replace")
        reason = f"still running after {limit:.0f} s"
    if reason is None:
        shutil.rmtree(case_dir, ignore_errors=True)
        return None
    kept = os.path.join(keep, f"seed-{seed}")
    shutil.rmtree(kept, ignore_errors=True)
    shutil.move(case_dir, kept)
    # The replay reads the kept copy: the saves as they were before the run.
    prepare_saves_again(kept, seed, frames)
    with open(os.path.join(kept, "stderr.txt"), "w") as f:
        f.write(err)
    replay = " ".join(shlex.quote(a) for a in command(binary, kept, seed, frames, room))
    with open(os.path.join(kept, "replay.sh"), "w") as f:
        f.write("#!/bin/sh\n# " + reason + "\nexec " + replay + "\n")
    return f"FAIL seed {seed} on {room}: {reason}; replay: {replay}"


def prepare_saves_again(case_dir, seed, frames):
    """The run may have written its saves; put back the ones it started with."""
    shutil.rmtree(os.path.join(case_dir, "saves"), ignore_errors=True)
    prepare(case_dir, seed, frames)


def rooms_of(binary):
    out = subprocess.run([binary, "--list-rooms"], capture_output=True, text=True,
                         env=sanitizer_env(), check=True)
    return [r for r in out.stdout.split() if r]


def main():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("--frames", type=int, default=600, help="frames per run (default 600)")
    p.add_argument("--seconds", type=float, default=600,
                   help="stop starting runs after this many seconds (default 600)")
    p.add_argument("--jobs", type=int, default=max(1, min(4, (os.cpu_count() or 2) // 2)),
                   help="runs at once (default: half the cores, at most 4)")
    p.add_argument("--seed", type=int, default=None,
                   help="seed of the first run (default: from the clock); runs count up from it")
    p.add_argument("--binary", default=os.path.join(ROOT, "build", "asan", "vimbo"))
    p.add_argument("--keep", default=os.path.join(ROOT, "build", "fuzz"),
                   help="folder for the failing runs (default build/fuzz)")
    a = p.parse_args()
    if a.frames < 1 or a.seconds <= 0 or a.jobs < 1:
        p.error("--frames, --seconds and --jobs must be positive")
    if not os.access(a.binary, os.X_OK):
        print(f"fuzz: no game at {a.binary}; build the asan preset first", file=sys.stderr)
        return 2
    first = a.seed if a.seed is not None else int(time.time()) % 1000000 * 1000
    rooms = rooms_of(a.binary)
    os.makedirs(a.keep, exist_ok=True)
    work = tempfile.mkdtemp(prefix="vimbo-fuzz-")
    deadline = time.monotonic() + a.seconds
    failures, runs, seed = [], 0, first
    try:
        with concurrent.futures.ThreadPoolExecutor(max_workers=a.jobs) as pool:
            running = set()
            while True:
                while len(running) < a.jobs and time.monotonic() < deadline:
                    room = rooms[(seed - first) % len(rooms)]
                    running.add(pool.submit(run_one, a.binary, work, a.keep, seed, a.frames, room))
                    seed += 1
                if not running:
                    break
                done, running = concurrent.futures.wait(
                    running, return_when=concurrent.futures.FIRST_COMPLETED)
                for f in done:
                    runs += 1
                    line = f.result()
                    if line:
                        failures.append(line)
                        print(line, flush=True)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    print(f"fuzz: {runs} runs of {a.frames} frames over {len(rooms)} rooms, seeds {first} to "
          f"{seed - 1}: {len(failures)} failed" + (f" (kept in {a.keep})" if failures else ""))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
