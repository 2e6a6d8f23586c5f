#!/usr/bin/env python3
"""The Debian packages, installed on this machine: builds them from the
release tree (packaging/build_packages.sh, lintian included), installs them
with dpkg -i, checks what they put in place, runs the installed game headless
from its installed paths, starts the installed service with the installed
settings on a loopback port and posts a score to it, then purges the three
and finds nothing of them left.

usage: package_test.py BUILD_TREE
Root only (it installs packages system-wide): exits 77 (skipped) elsewhere,
and when vimbo packages are installed already (it would remove them).
Whatever happens, the packages are purged and the service stopped."""

import filecmp
import fcntl
import json
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import urllib.request
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "tools"))
import scoreboard_setup as setup  # noqa: E402

SKIPPED = 77
PACKAGES = ["vimbo", "vimbo-scoreboard", "vimbo-web"]
SETTINGS = Path("/etc/vimbo-scoreboard/scoreboard.ini")
STATE = Path("/var/lib/vimbo-scoreboard")
PRIVATE_STATE = Path("/var/lib/private/vimbo-scoreboard")
UNIT = Path("/lib/systemd/system/vimbo-scoreboard.service")
# What the packages or their scripts put on the machine, and must take away.
THEIR_PATHS = [Path("/usr/games/vimbo"), Path("/usr/share/games/vimbo"),
               Path("/usr/bin/vimbo-scoreboard"), Path("/usr/share/vimbo-web"), SETTINGS.parent,
               STATE, PRIVATE_STATE, UNIT,
               Path("/etc/systemd/system/multi-user.target.wants/vimbo-scoreboard.service")]
SEARCHED = ["/etc", "/usr", "/var", "/opt", "/srv"]
NOT_SEARCHED = ["/var/tmp", "/var/cache", "/var/log", "/var/lib/apt"]
TOOLS = ["dpkg-buildpackage", "dh", "lintian", "desktop-file-validate", "appstreamcli",
         "systemd-analyze", "man"]

failures = []


def check(ok, what):
    print(f"{'ok  ' if ok else 'FAIL'} {what}", flush=True)
    if not ok:
        failures.append(what)
    return ok


def run(cmd, timeout=120, **kw):
    return subprocess.run(cmd, capture_output=True, text=True, timeout=timeout, **kw)


def ours_on_disk():
    """Every path named after the game under the searched folders."""
    prune = []
    for p in NOT_SEARCHED:
        prune += ["-path", p, "-o"]
    r = run(["find", *SEARCHED, "-xdev", "(", *prune[:-1], ")", "-prune", "-o",
             "-iname", "*vimbo*", "-print"], timeout=300)
    return set(r.stdout.split())


def purge():
    run(["dpkg", "--purge", *PACKAGES], timeout=300)


def project_version():
    text = (ROOT / "CMakeLists.txt").read_text()
    return re.search(r"^project\(vimbo VERSION ([0-9.]+)", text, re.M).group(1)


def check_installed_files(version):
    for p in PACKAGES:
        v = run(["dpkg-query", "-W", "-f=${Version}", p]).stdout
        check(v == version, f"{p} {v} is installed at the project's version {version}")
    r = run(["/usr/games/vimbo", "--version"])
    check(r.stdout == f"vimbo {version}\n", f"vimbo --version says {r.stdout.strip()!r}")
    desktop = "/usr/share/applications/org.example.vimbo.desktop"
    check(run(["desktop-file-validate", desktop]).returncode == 0, "the desktop entry is valid")
    r = run(["appstreamcli", "validate", "--no-net",
             "/usr/share/metainfo/org.example.vimbo.metainfo.xml"])
    check(r.returncode == 0, f"the AppStream entry is valid {r.stdout.strip()[-200:]}")
    icons = Path("/usr/share/icons/hicolor")
    check((icons / "scalable/apps/vimbo.svg").is_file() and
          all((icons / f"{n}x{n}/apps/vimbo.png").is_file() for n in (16, 32, 48, 128, 256)),
          "the icons are in the hicolor theme, scalable and in PNG sizes")
    fonts = sorted(Path("/usr/share/games/vimbo/fonts").iterdir())
    check(fonts and all(f.is_symlink() and f.resolve().is_file() and
                        str(f.resolve()).startswith("/usr/share/fonts/") for f in fonts),
          "the game's fonts are links to Debian's font packages")
    check(Path("/usr/share/vimbo-web/index.html").is_file() and
          Path("/usr/share/vimbo-web/sw.js").is_file() and
          Path("/usr/share/vimbo-web/screenshots/run_can.png").is_file() and
          not Path("/usr/share/vimbo-web/settings.ini").exists(),
          "the browser build is under /usr/share/vimbo-web, without settings")
    metainfo = Path("/usr/share/metainfo/org.example.vimbo.metainfo.xml").read_text()
    shots = re.findall(r"<image[^>]*>[^<]*/([^/<]+\.png)</image>", metainfo)
    check(shots and all(Path(f"/usr/share/vimbo-web/screenshots/{s}").is_file() for s in shots),
          f"vimbo-web serves every screenshot the AppStream entry names {shots}")
    check(Path("/usr/share/doc/vimbo-web/examples/Caddyfile").is_file(),
          "the example Caddyfile comes with vimbo-web")

    # The man page names every option that --help names.
    usage = run(["/usr/games/vimbo", "--help"]).stdout
    page = run(["man", "6", "vimbo"], env=dict(os.environ, MANWIDTH="200")).stdout
    page = re.sub(r".\x08", "", page).replace("\u2010", "-").replace("\u2212", "-")
    missing = [o for o in sorted(set(re.findall(r"--[a-z][a-z-]*", usage))) if o not in page]
    check(page and not missing, f"vimbo(6) describes every option of --help {missing}")
    check(run(["man", "-w", "1", "vimbo-scoreboard"]).returncode == 0,
          "vimbo-scoreboard(1) is installed")


def check_unit():
    r = run(["systemd-analyze", "verify", str(UNIT)])
    check(r.returncode == 0 and not r.stdout.strip() and not r.stderr.strip(),
          f"systemd-analyze verify is clean {(r.stdout + r.stderr).strip()}")
    r = run(["systemd-analyze", "security", "--offline=true", str(UNIT)])
    m = re.search(r"Overall exposure level for \S+: ([0-9.]+) (\w+)", r.stdout)
    check(m is not None and m.group(2) in ("OK", "SAFE"),
          f"systemd-analyze security rates the unit {m.group(1) + ' ' + m.group(2) if m else r.stdout[-300:]}")


def check_settings():
    st = SETTINGS.stat() if SETTINGS.exists() else None
    check(st is not None and st.st_uid == 0 and st.st_gid == 0 and (st.st_mode & 0o777) == 0o600,
          "the service's settings are root's, mode 600")
    text = SETTINGS.read_text()
    tag = setup.value(text, "tag_id", "board.vimbo") or ""
    check(re.fullmatch(r"[0-9a-f]{27}", tag) is not None and tag != "0" * 27,
          "the settings hold fresh keys")
    check(setup.value(text, "sqlite_file") == str(STATE / "scoreboard.sqlite") and
          setup.value(text, "address") == "127.0.0.1" and
          setup.value(text, "trusted_proxies") == "127.0.0.1 ::1",
          "the settings put the scores in the state directory, behind a local proxy")
    return text


def check_game(tmp):
    """The installed game, headless from / with no asset folder given, draws
    the same picture as the build tree's game."""
    env = {k: v for k, v in os.environ.items() if k != "VIMBO_ASSETS"}
    env.update(SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy", HOME=str(tmp))
    shots = {}
    for name, binary in (("installed", "/usr/games/vimbo"),
                         ("built", str(BUILD_TREE / "vimbo"))):
        saves = tmp / f"saves-{name}"
        saves.mkdir()
        (saves / "settings.ini").write_text("; no scoreboard\n")
        shots[name] = tmp / f"{name}.png"
        r = run([binary, "--headless", "--frames", "40", "--seed", "7", "--room", "rm_game",
                 "--save-dir", str(saves), "--settings", str(saves / "settings.ini"),
                 "--trace", str(tmp / f"{name}.jsonl"), "--screenshot", f"39:{shots[name]}"],
                env=env, cwd="/", timeout=120)
        why = r.stderr.strip()[-300:] if r.returncode else ""
        if not check(r.returncode == 0, f"the {name} game runs headless {why}"):
            return
    check(filecmp.cmp(shots["installed"], shots["built"], shallow=False) and
          filecmp.cmp(tmp / "installed.jsonl", tmp / "built.jsonl", shallow=False),
          "the installed game, with its installed assets, draws and plays as the build tree's")


def check_service(tmp, settings_text):
    """The installed service with the installed settings, given to it as
    systemd gives them (a copy in a credentials folder) on a free port, its
    state directory made as systemd makes it."""
    credentials = tmp / "credentials"
    credentials.mkdir(mode=0o700)
    port = setup.free_loopback_port()
    settings = credentials / "scoreboard.ini"
    settings.write_text(setup.set_values(settings_text, port=port))
    PRIVATE_STATE.mkdir(parents=True, mode=0o700)
    STATE.symlink_to("private/vimbo-scoreboard")
    service = subprocess.Popen(["/usr/bin/vimbo-scoreboard", "--config", str(settings)],
                               stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    try:
        if not check(setup.wait_for_port(port, 20, lambda: service.poll() is None),
                     "the installed service listens on its loopback port"):
            return
        base = f"http://127.0.0.1:{port}"
        board = "board.vimbo"
        reply = setup.submit(base, setup.value(settings_text, "tag_id", board),
                             setup.value(settings_text, "hash_key", board), "DEBIANFAN", 4321,
                             headers={"X-Forwarded-For": "203.0.113.9"})
        check(json.loads(reply).get("status") == 0, f"a signed score is taken: {reply}")
        with urllib.request.urlopen(f"{base}/Vimbo", timeout=10) as r:
            page = r.read().decode()
        check("DEBIANFAN" in page and "4321" in page, "the board's page lists it")
    finally:
        service.send_signal(signal.SIGTERM)
        try:
            log = service.communicate(timeout=20)[0]
        except subprocess.TimeoutExpired:
            service.kill()
            log = service.communicate()[0]
        print("  " + log.strip().replace("\n", "\n  "))
    check(service.returncode == 0, "the service stops cleanly on SIGTERM")
    check("203.0.113.9" in log and "DEBIANFAN" not in log and
          setup.value(settings_text, "hash_key", board) not in log,
          "its log names the player's address from the local proxy, never a name or key")
    check((PRIVATE_STATE / "scoreboard.sqlite").is_file(),
          "the scores are in the state directory")


def main():
    if os.geteuid() != 0:
        print("skipped: the packaging test installs packages system-wide, so it runs as root "
              "only (./run test runs as root on the build machine)")
        return SKIPPED
    missing = [t for t in TOOLS if shutil.which(t) is None]
    if missing:
        print(f"skipped: {' '.join(missing)} missing (./run test installs them)")
        return SKIPPED
    lock = open("/run/lock/vimbo-package-test.lock", "w")
    fcntl.flock(lock, fcntl.LOCK_EX)  # one packaging test on the machine at a time
    installed = [p for p in PACKAGES if "install ok" in run(
        ["dpkg-query", "-W", "-f=${Status}", p]).stdout]
    if installed:
        print(f"skipped: {' '.join(installed)} installed on this machine already; the test "
              "would purge them")
        return SKIPPED
    before = ours_on_disk()
    version = project_version()
    out = BUILD_TREE / "test-packages"
    r = run([str(ROOT / "packaging" / "build_packages.sh"), str(BUILD_TREE), str(out)],
            timeout=900, cwd=ROOT)
    print("  " + r.stdout.strip().replace("\n", "\n  "))
    if not check(r.returncode == 0, f"the packages build and lintian finds no error {r.stderr[-2000:]}"):
        return 1
    debs = sorted(str(p) for p in out.glob("*.deb"))
    check(len(debs) == 3, f"three packages: {[Path(d).name for d in debs]}")
    tmp = Path(tempfile.mkdtemp(prefix="vimbo-package-test-"))
    had_private = PRIVATE_STATE.parent.exists()
    try:
        r = run(["dpkg", "-i", *debs], timeout=300)
        why = r.stderr.strip()[-1500:] if r.returncode else ""
        if not check(r.returncode == 0, f"dpkg -i installs them {why}"):
            return 1
        check_installed_files(version)
        check_unit()
        settings_text = check_settings()
        # An upgrade (here: the same version again) keeps the settings.
        r = run(["dpkg", "-i", *debs], timeout=300)
        check(r.returncode == 0 and SETTINGS.read_text() == settings_text,
              "installing again keeps the settings and their keys")
        check_game(tmp)
        check_service(tmp, settings_text)
    finally:
        purge()
        shutil.rmtree(tmp, ignore_errors=True)
        shutil.rmtree(out, ignore_errors=True)
        if not had_private and PRIVATE_STATE.parent.exists() and \
                not any(PRIVATE_STATE.parent.iterdir()):
            PRIVATE_STATE.parent.rmdir()  # made by check_service, as systemd would
    left = sorted(p for p in THEIR_PATHS if p.exists() or p.is_symlink())
    check(not left, f"purging removes everything: {left}")
    extra = sorted(ours_on_disk() - before)
    check(not extra, f"nothing named after the game is left on the machine: {extra[:20]}")
    print(f"{len(failures)} failed" if failures else "all passed")
    return 1 if failures else 0


def stop(signum, _frame):
    raise SystemExit(128 + signum)  # ctest's timeout: the finally blocks purge


if __name__ == "__main__":
    BUILD_TREE = Path(sys.argv[1]).resolve()
    signal.signal(signal.SIGTERM, stop)
    signal.signal(signal.SIGINT, stop)
    sys.exit(main())
