#!/usr/bin/env python3
"""Serves the built site as a web host would: the precompressed copy the build wrote beside
each file (NAME.br, NAME.gz) when the browser accepts it, the right types, validators and
caching headers. The local figures are then what a player downloads.

  serve.py --root build/web/site [--port 8080] [--bind 127.0.0.1] [--log FILE]
           [--port-file FILE]

--port 0 takes a free port; --port-file writes the port listened on to FILE once it listens,
so tests running side by side never ask for the same one.

With --log every answer is added to FILE as a line "METHOD PATH STATUS CODING BYTES" (bytes
of the body sent), which tests read to see what reached the network."""
import argparse
import email.utils
import http.server
import os
import sys
import threading
import urllib.parse

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",
    ".webmanifest": "application/manifest+json",
    ".json": "application/json",
    ".png": "image/png",
    ".txt": "text/plain; charset=utf-8",
}
# Names without a content hash must be checked with the host on every use; pictures may be
# kept for a week.
LONG_LIVED = {".png"}


def accepted(header):
    """The codings an Accept-Encoding header allows (q > 0)."""
    out = set()
    for part in (header or "").split(","):
        fields = part.strip().split(";")
        coding = fields[0].strip().lower()
        q = 1.0
        for f in fields[1:]:
            f = f.strip()
            if f.startswith("q="):
                try:
                    q = float(f[2:])
                except ValueError:
                    q = 0.0
        if coding and q > 0:
            out.add(coding)
    return out


class Handler(http.server.BaseHTTPRequestHandler):
    root = "."
    log = None  # the file of --log
    log_lock = threading.Lock()
    protocol_version = "HTTP/1.1"

    def log_message(self, fmt, *args):
        pass

    def record(self, status, coding, size):
        if self.log is not None:
            path = urllib.parse.urlsplit(self.path).path
            with self.log_lock:
                self.log.write(f"{self.command} {path} {status} {coding or 'identity'} {size}\n")
                self.log.flush()

    def do_HEAD(self):
        self.answer(head=True)

    def do_GET(self):
        self.answer(head=False)

    def answer(self, head):
        path = urllib.parse.urlsplit(self.path).path
        rel = urllib.parse.unquote(path).lstrip("/")
        if rel == "" or rel.endswith("/"):
            rel += "index.html"
        full = os.path.realpath(os.path.join(self.root, rel))
        ext = os.path.splitext(full)[1].lower()
        if (not full.startswith(os.path.realpath(self.root) + os.sep) or not os.path.isfile(full)
                or ext in (".gz", ".br")):
            return self.plain(404, "not found\n", head)

        codings = accepted(self.headers.get("Accept-Encoding"))
        body_path, coding = full, None
        for c, suffix in (("br", ".br"), ("gzip", ".gz")):
            if c in codings and os.path.isfile(full + suffix):
                body_path, coding = full + suffix, c
                break
        st = os.stat(body_path)
        # One validator per stored variant: a gzip copy is not the same bytes as the brotli one.
        etag = '"%x-%x%s"' % (st.st_mtime_ns, st.st_size, "-" + coding if coding else "")
        headers = {
            "Content-Type": TYPES.get(ext, "application/octet-stream"),
            "ETag": etag,
            "Last-Modified": email.utils.formatdate(st.st_mtime, usegmt=True),
            "Cache-Control": "public, max-age=604800" if ext in LONG_LIVED else "no-cache",
            "Vary": "Accept-Encoding",
            "X-Content-Type-Options": "nosniff",
        }
        if coding:
            headers["Content-Encoding"] = coding
        if etag in [t.strip() for t in self.headers.get("If-None-Match", "").split(",")]:
            self.send_response(304)
            for k, v in headers.items():
                if k not in ("Content-Type", "Content-Encoding"):
                    self.send_header(k, v)
            self.send_header("Content-Length", "0")
            self.end_headers()
            self.record(304, coding, 0)
            return
        with open(body_path, "rb") as f:
            data = f.read()
        self.send_response(200)
        for k, v in headers.items():
            self.send_header(k, v)
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        if not head:
            self.wfile.write(data)
        self.record(200, coding, 0 if head else len(data))

    def plain(self, status, text, head):
        data = text.encode()
        self.send_response(status)
        self.send_header("Content-Type", "text/plain; charset=utf-8")
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        if not head:
            self.wfile.write(data)
        self.record(status, None, 0 if head else len(data))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--root", required=True)
    ap.add_argument("--port", type=int, default=8080)
    ap.add_argument("--bind", default="127.0.0.1")
    ap.add_argument("--log", help="add a line per answer to this file")
    ap.add_argument("--port-file", help="write the port listened on to this file")
    a = ap.parse_args()
    if not os.path.isfile(os.path.join(a.root, "index.html")):
        print(f"serve: {a.root} holds no index.html; build the site first (scripts/web --build-only)",
              file=sys.stderr)
        return 1
    Handler.root = a.root
    Handler.log = open(a.log, "a", encoding="utf-8") if a.log else None
    try:
        server = http.server.ThreadingHTTPServer((a.bind, a.port), Handler)
    except OSError as e:
        print(f"serve: cannot listen on {a.bind}:{a.port}: {e.strerror}", file=sys.stderr)
        return 1
    if a.port_file:
        # Renamed into place, so a reader never sees half a number.
        with open(a.port_file + ".tmp", "w", encoding="utf-8") as f:
            f.write(f"{server.server_address[1]}\n")
        os.replace(a.port_file + ".tmp", a.port_file)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
