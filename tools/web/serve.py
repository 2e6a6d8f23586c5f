#!/usr/bin/env python3
"""Serves the browser build (build/web) over HTTP, compressed with gzip where
the browser takes it, as a web server in front of the game would.

usage: serve.py DIR [--port N] [--lan]

Without --lan only this machine can open it (http://127.0.0.1:PORT/); with
--lan it listens on every interface and prints the address a phone on the
same network types. Browsers keep the offline copy and offer the install
only on https:// or on this machine's own address.
"""

import argparse
import functools
import gzip
import http.server
import json
import socket
import sys
from pathlib import Path

COMPRESSED_TYPES = ("text/", "application/javascript", "application/json", "application/wasm",
                    "image/svg+xml", "application/manifest+json")
TYPES = {
    ".wasm": "application/wasm",
    ".js": "application/javascript",
    ".mjs": "application/javascript",
    ".json": "application/json",
    ".webmanifest": "application/manifest+json",
    ".svg": "image/svg+xml",
    ".woff": "font/woff",
    ".ini": "text/plain; charset=utf-8",
}


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map, **TYPES)
    cache = {}  # (path, mtime) -> gzip bytes

    def log_message(self, *args):
        if self.server.verbose:
            super().log_message(*args)

    def end_headers(self):
        # Every answer is checked again: a fresh build shows on a reload.
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def send_head(self):
        path = Path(self.translate_path(self.path))
        if path.name == "page.json":
            return self.send_page_json(path.parent)
        if path.is_dir():
            path = path / "index.html"
        ctype = self.guess_type(str(path))
        wants_gzip = "gzip" in self.headers.get("Accept-Encoding", "")
        if not path.is_file() or not wants_gzip or not ctype.startswith(COMPRESSED_TYPES):
            return super().send_head()
        key = (str(path), path.stat().st_mtime_ns)
        body = self.cache.get(key)
        if body is None:
            body = gzip.compress(path.read_bytes(), compresslevel=6)
            self.cache[key] = body
        self.send_response(200)
        self.send_header("Content-Type", ctype)
        self.send_header("Content-Encoding", "gzip")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        return _Bytes(body)


    def send_page_json(self, folder):
        # The folder as served now: a settings.ini put in after the build counts.
        body = json.dumps({"settings": (folder / "settings.ini").is_file()}).encode()
        self.send_response(200)
        self.send_header("Content-Type", "application/json")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        return _Bytes(body)


class _Bytes:
    def __init__(self, data):
        self.data = data

    def read(self, *args):
        data, self.data = self.data, b""
        return data

    def close(self):
        pass


def lan_addresses():
    found = []
    try:
        with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as s:
            s.connect(("10.255.255.255", 1))  # sends nothing: picks the outgoing interface
            found.append(s.getsockname()[0])
    except OSError:
        pass
    try:
        for a in socket.gethostbyname_ex(socket.gethostname())[2]:
            if not a.startswith("127.") and a not in found:
                found.append(a)
    except OSError:
        pass
    return found


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("dir")
    ap.add_argument("--port", type=int, default=8000)
    ap.add_argument("--lan", action="store_true")
    ap.add_argument("--verbose", action="store_true")
    args = ap.parse_args()
    if not (Path(args.dir) / "index.html").is_file():
        print(f"serve.py: no browser build in {args.dir}", file=sys.stderr)
        return 2
    host = "0.0.0.0" if args.lan else "127.0.0.1"
    handler = functools.partial(Handler, directory=args.dir)
    try:
        server = http.server.ThreadingHTTPServer((host, args.port), handler)
    except OSError as e:
        print(f"serve.py: cannot listen on {host}:{args.port} ({e.strerror})", file=sys.stderr)
        return 1
    server.verbose = args.verbose
    print(f"Vimbo in the browser: http://127.0.0.1:{args.port}/", flush=True)
    if args.lan:
        addresses = lan_addresses()
        for a in addresses:
            print(f"On a phone on the same network: http://{a}:{args.port}/", flush=True)
        if not addresses:
            print("No network address found; is this machine on a network?", flush=True)
    print("Ctrl+C stops the server.", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
