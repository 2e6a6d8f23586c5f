#!/usr/bin/env python3
"""Serves the browser build and the scoreboard service over HTTPS, as a
deployment does (deploy/Caddyfile, the same file), on this machine only:
https://127.0.0.1:8443/ with a certificate from Caddy's internal authority,
the service on a loopback port behind it, and a settings.ini for the page
that points the game at the service through the proxy.

usage: serve_https.py --web DIR --scoreboard BINARY [--port N] [--state DIR]
                      [--fresh] [-- COMMAND...]

The state folder (default build/https) keeps the service's settings and
scores and Caddy's authority between runs (--fresh: a new board, with new
keys and no scores). With a COMMAND, it runs once the
site answers, with VIMBO_HTTPS_URL, VIMBO_CADDY_ROOT (the authority's
certificate) and VIMBO_SCOREBOARD_SETTINGS in its environment; then both
servers stop and its exit code is returned. Without one, serves until Ctrl+C.
Browsers trust the site once the authority's certificate is imported.
"""

import argparse
import os
import shutil
import signal
import subprocess
import sys
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "tools"))
import scoreboard_setup as setup  # noqa: E402

CADDYFILE = ROOT / "deploy" / "Caddyfile"
# Only for this machine: no admin endpoint, no HTTP redirect server on :80,
# and the listener on the loopback address.
LOCAL_OPTIONS = "admin off\nauto_https disable_redirects"


def prepare_service(binary, state, origin):
    """The service's settings in the state folder, written with fresh keys the
    first time, set up as behind the proxy, on a free loopback port."""
    settings = state / "scoreboard" / "scoreboard.ini"
    if not settings.exists():
        subprocess.run([binary, "--init", str(settings)], check=True, timeout=30)
    port = setup.free_loopback_port()
    text = setup.set_values(settings.read_text(), port=port, trusted_proxies="127.0.0.1 ::1",
                            cors_origins=origin)
    settings.write_text(text)
    return settings, port


def main():
    argv = sys.argv[1:]
    command = []
    if "--" in argv:
        command = argv[argv.index("--") + 1:]
        argv = argv[:argv.index("--")]
    ap = argparse.ArgumentParser()
    ap.add_argument("--web", required=True, type=Path)
    ap.add_argument("--scoreboard", required=True)
    ap.add_argument("--port", type=int, default=8443, help="0 picks a free one")
    ap.add_argument("--state", type=Path, default=ROOT / "build" / "https")
    ap.add_argument("--fresh", action="store_true")
    a = ap.parse_args(argv)
    caddy = shutil.which("caddy")
    if caddy is None:
        print("serve_https.py: caddy is not installed (apt-get install caddy)", file=sys.stderr)
        return 77
    if not (a.web / "index.html").is_file():
        print(f"serve_https.py: no browser build in {a.web}", file=sys.stderr)
        return 2
    port = a.port or setup.free_loopback_port()
    url = f"https://127.0.0.1:{port}"
    state = a.state.resolve()
    if a.fresh:
        shutil.rmtree(state / "scoreboard", ignore_errors=True)
    (state / "page").mkdir(parents=True, exist_ok=True)
    settings, service_port = prepare_service(a.scoreboard, state, url)
    (state / "page" / "settings.ini").write_text(
        setup.page_settings(a.scoreboard, str(settings), url))

    env = dict(os.environ, VIMBO_SITE=url, VIMBO_SITE_OPTIONS="bind 127.0.0.1",
               VIMBO_CADDY_OPTIONS=LOCAL_OPTIONS,
               VIMBO_SCOREBOARD=f"127.0.0.1:{service_port}",
               VIMBO_WEB_ROOT=str(a.web.resolve()), VIMBO_SETTINGS_DIR=str(state / "page"),
               XDG_DATA_HOME=str(state / "caddy-data"),
               XDG_CONFIG_HOME=str(state / "caddy-config"))
    log = open(state / "caddy.log", "w")
    processes = []
    try:
        processes.append(subprocess.Popen([a.scoreboard, "--config", str(settings)]))
        processes.append(subprocess.Popen([caddy, "run", "--config", str(CADDYFILE),
                                           "--adapter", "caddyfile"], env=env,
                                          stdout=log, stderr=log))
        alive = lambda: all(p.poll() is None for p in processes)  # noqa: E731
        if not (setup.wait_for_port(service_port, 20, alive) and
                setup.wait_for_port(port, 20, alive)):
            print(f"serve_https.py: the servers did not start (see {state / 'caddy.log'})",
                  file=sys.stderr)
            return 1
        root = state / "caddy-data" / "caddy" / "pki" / "authorities" / "local" / "root.crt"
        print(f"Vimbo over HTTPS: {url}/  (the scoreboard behind it on 127.0.0.1:{service_port})",
              flush=True)
        print(f"Caddy's local authority, to trust in a browser: {root}", flush=True)
        if command:
            run_env = dict(os.environ, VIMBO_HTTPS_URL=url + "/", VIMBO_CADDY_ROOT=str(root),
                           VIMBO_SCOREBOARD_SETTINGS=str(settings))
            return subprocess.run(command, env=run_env).returncode
        print("Ctrl+C stops both servers.", flush=True)
        while alive():
            time.sleep(0.5)
        print("serve_https.py: a server stopped by itself", file=sys.stderr)
        return 1
    except KeyboardInterrupt:
        return 0
    finally:
        for p in processes:
            if p.poll() is None:
                p.terminate()
        for p in processes:
            try:
                p.wait(timeout=10)
            except subprocess.TimeoutExpired:
                p.kill()
        log.close()


if __name__ == "__main__":
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(143))
    sys.exit(main())
