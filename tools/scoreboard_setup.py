"""What the packaging test and the local HTTPS server share about running
vimbo-scoreboard: loopback ports, the settings lines a deployment sets, the
game's settings for a page, and a submission signed as the game signs it."""

import hashlib
import re
import socket
import subprocess
import time
import urllib.parse
import urllib.request


def free_loopback_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def wait_for_port(port, seconds, alive=lambda: True):
    """True once something accepts on 127.0.0.1:port, within `seconds`."""
    end = time.monotonic() + seconds
    while time.monotonic() < end and alive():
        try:
            with socket.create_connection(("127.0.0.1", port), timeout=0.5):
                return True
        except OSError:
            time.sleep(0.1)
    return False


def set_values(text, **values):
    """The settings text with each key set (a commented-out line of that
    key is taken in place), e.g. set_values(t, port=8080)."""
    for key, value in values.items():
        line = f"{key}={value}"
        pattern = re.compile(rf"^;?{re.escape(key)}=.*$", re.M)
        text, n = pattern.subn(lambda _m, line=line: line, text, count=1)
        if n == 0:
            text = text.replace("[server]\n", f"[server]\n{line}\n", 1)
    return text


def value(text, key, section=None):
    """The first value of `key` (in `section` when given)."""
    if section is not None:
        m = re.search(rf"^\[{re.escape(section)}\]\n(.*?)(?=^\[|\Z)", text, re.M | re.S)
        text = m.group(1) if m else ""
    m = re.search(rf"^{re.escape(key)}=(.*)$", text, re.M)
    return m.group(1).strip() if m else None


def page_settings(scoreboard, settings, base_url, connectivity_host=None):
    """The game's [scoreboard] lines for a page served at base_url."""
    text = subprocess.run([scoreboard, "--game-settings", settings], check=True,
                          capture_output=True, text=True, timeout=30).stdout
    text = re.sub(r"^base_url=.*$", f"base_url={base_url}", text, flags=re.M)
    if connectivity_host:
        text = re.sub(r"^connectivity_host=.*$", f"connectivity_host={connectivity_host}", text,
                      flags=re.M)
    return text


def submit(base_url, tag_id, hash_key, player, score, headers=None):
    """Posts a score as the game does; the service's reply body."""
    digest = hashlib.sha1(f"{hash_key}{player}{score}".encode()).hexdigest()
    query = urllib.parse.urlencode({"tagid": tag_id, "player": player, "score": str(score),
                                    "hash": digest})
    request = urllib.request.Request(f"{base_url}/handle_score.php?{query}", data=b"",
                                     method="POST", headers=headers or {})
    with urllib.request.urlopen(request, timeout=10) as reply:
        return reply.read().decode()
