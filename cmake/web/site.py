#!/usr/bin/env python3
"""Puts the page's static files beside the game, with the page's save code in its head,
stamps the offline worker with this build's version and the digest of every file it keeps,
writes the gzip and brotli copies a web host serves (NAME.gz, NAME.br) and prints what a
player downloads."""
import argparse
import gzip
import hashlib
import json
import re
import os
import subprocess
import sys

def gzip_copy(path, data):
    """zopfli writes gzip that any browser reads, about 4% smaller than gzip -9; without it,
    Python's own gzip -9 (one line says so)."""
    try:
        return subprocess.run(["zopfli", "--i5", "--gzip", "-c", path], check=True,
                              stdout=subprocess.PIPE).stdout
    except (OSError, subprocess.CalledProcessError):
        if not getattr(gzip_copy, "said", False):
            print("web: zopfli is missing (scripts/deps.sh web); gzip copies made with gzip -9")
            gzip_copy.said = True
        return gzip.compress(data, 9, mtime=0)


GAME = ["index.html", "vantorum.js", "vantorum.wasm"]
# What the worker keeps for offline play; the icons of an installed game are the browser's.
OFFLINE = GAME + ["manifest.webmanifest", "favicon.png"]
# The page names the favicon; the manifest's icons are fetched when the game is installed
# (tests/web/first-frame.js counts what a first visit really fetches).
INSTALL_ICONS = ["icon-192.png", "icon-512.png", "icon-maskable-512.png"]
ICONS = ["favicon.png"] + INSTALL_ICONS
FIRST_VISIT = GAME + ["sw.js", "manifest.webmanifest", "favicon.png"]
# Pictures are compressed already; a host sends them as they are.
COMPRESSED = (".html", ".js", ".wasm", ".webmanifest")


def read(path):
    with open(path, "rb") as f:
        return f.read()


def write(path, data):
    # Only a changed file is rewritten, so the next build's digest and dates stay put.
    if os.path.exists(path) and read(path) == data:
        return
    with open(path, "wb") as f:
        f.write(data)


def minify_js(terser, text):
    """The script shortened by terser (its comments are most of the page's own script)."""
    env = dict(os.environ, NODE_PATH="/usr/lib/nodejs:/usr/share/nodejs")
    return subprocess.run([terser, "-c", "passes=2", "-m"], input=text.encode("utf-8"), check=True,
                          stdout=subprocess.PIPE, env=env).stdout.decode("utf-8").strip()


def minify_page(terser, page):
    """The page without its comments, its own scripts shortened."""
    page = re.sub(r"<!--.*?-->\n?", "", page, flags=re.S)
    page = re.sub(r"(<style>)(.*?)(</style>)",
                  lambda m: m.group(1) + re.sub(r"/\*.*?\*/\s*", "", m.group(2), flags=re.S) + m.group(3),
                  page, flags=re.S)
    if terser:
        page = re.sub(r"(<script>)(.*?)(</script>)",
                      lambda m: m.group(1) + minify_js(terser, m.group(2)) + m.group(3), page,
                      flags=re.S)
    return page


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--static", required=True)
    ap.add_argument("--site", required=True)
    ap.add_argument("--save-js", required=True, help="the page's save code, put into its head")
    ap.add_argument("--terser", help="terser, which shortens the page's scripts and the worker")
    a = ap.parse_args()
    site = lambda n: os.path.join(a.site, n)

    for name in ["manifest.webmanifest", "baseline.html"]:
        write(site(name), read(os.path.join(a.static, name)))
    page = read(os.path.join(a.static, "index.html")).decode("utf-8")
    page = page.replace("@WASM_BYTES@", str(os.path.getsize(site("vantorum.wasm"))))
    save_js = read(a.save_js).decode("utf-8").strip()
    if "</script" in save_js.lower():
        print(f"site: {a.save_js} holds a </script>, which would end the page's script", file=sys.stderr)
        return 1
    page = page.replace("/*@SAVE_JS@*/", save_js)
    page = minify_page(a.terser, page)
    write(site("index.html"), page.encode("utf-8"))

    digests = {n: hashlib.sha256(read(site(n))).hexdigest() for n in OFFLINE}
    version = hashlib.sha256("".join(digests[n] for n in OFFLINE).encode()).hexdigest()[:12]
    worker = read(os.path.join(a.static, "sw.js")).decode("utf-8")
    worker = worker.replace("@VERSION@", version).replace("@FILES@", json.dumps(digests, indent=2))
    if a.terser:
        worker = minify_js(a.terser, worker) + "\n"
    write(site("sw.js"), worker.encode("utf-8"))

    sizes = {}
    for name in sorted(os.listdir(a.site)):
        if not name.endswith(COMPRESSED) and name != "sw.js":
            continue
        data = read(site(name))
        gz = gzip_copy(site(name), data)
        # The brotli program, not a module: the build's Python may not see Debian's modules.
        br = subprocess.run(["brotli", "-q", "11", "-c", site(name)], check=True,
                            stdout=subprocess.PIPE).stdout
        write(site(name + ".gz"), gz)
        write(site(name + ".br"), br)
        sizes[name] = (len(data), len(gz), len(br))
    for name in ICONS:
        n = os.path.getsize(site(name))
        sizes[name] = (n, n, n)

    print("web: what a first visit downloads (gzip / brotli as served):")
    total_gz = total_br = 0
    for name in FIRST_VISIT:
        raw, gz, br = sizes[name]
        total_gz += gz
        total_br += br
        print(f"web:   {name:24} {gz / 1024:7.1f} / {br / 1024:6.1f} KB  ({raw / 1024:.1f} KB raw)")
    print(f"web:   {'first visit':24} {total_gz / 1024:7.1f} / {total_br / 1024:6.1f} KB  "
          f"(bound 250 KB gzip)")
    print("web: and when the game is installed, its icons:")
    for name in INSTALL_ICONS:
        raw, gz, br = sizes[name]
        print(f"web:   {name:24} {gz / 1024:7.1f} KB")
    return 0


if __name__ == "__main__":
    sys.exit(main())
