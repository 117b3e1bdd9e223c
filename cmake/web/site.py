#!/usr/bin/env python3
"""Puts the page's static files beside the game, stamps the offline worker with a version
of this build, and prints what a player downloads (gzip -9 of each file)."""
import argparse
import gzip
import hashlib
import os
import shutil
import sys

GAME = ["index.html", "vantorum.js", "vantorum.wasm"]
EXTRA = ["manifest.webmanifest", "sw.js", "favicon.png", "icon-192.png", "icon-512.png",
         "icon-maskable-512.png"]


def gz_size(path):
    with open(path, "rb") as f:
        return len(gzip.compress(f.read(), 9))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--static", required=True)
    ap.add_argument("--site", required=True)
    a = ap.parse_args()

    for name in ["manifest.webmanifest", "baseline.html"]:
        shutil.copyfile(os.path.join(a.static, name), os.path.join(a.site, name))
    with open(os.path.join(a.static, "index.html"), encoding="utf-8") as f:
        page = f.read().replace("@WASM_BYTES@", str(os.path.getsize(os.path.join(a.site, "vantorum.wasm"))))
    with open(os.path.join(a.site, "index.html"), "w", encoding="utf-8") as f:
        f.write(page)
    digest = hashlib.sha256()
    for name in GAME + ["manifest.webmanifest"]:
        with open(os.path.join(a.site, name), "rb") as f:
            digest.update(f.read())
    with open(os.path.join(a.static, "sw.js"), encoding="utf-8") as f:
        worker = f.read().replace("@VERSION@", digest.hexdigest()[:12])
    with open(os.path.join(a.site, "sw.js"), "w", encoding="utf-8") as f:
        f.write(worker)

    total = 0
    print("web: transfer size (gzip -9):")
    for name in GAME:
        size = gz_size(os.path.join(a.site, name))
        raw = os.path.getsize(os.path.join(a.site, name))
        total += size
        print(f"web:   {name:24} {size / 1024:7.1f} KB  ({raw / 1024:.1f} KB raw)")
    print(f"web:   {'game (page, js, wasm)':24} {total / 1024:7.1f} KB  "
          f"(goal 300 KB; fonts are inside the wasm, no data file)")
    extra = sum(gz_size(os.path.join(a.site, n)) for n in EXTRA if os.path.exists(os.path.join(a.site, n)))
    print(f"web:   {'manifest, worker, icons':24} {extra / 1024:7.1f} KB  (installing / offline copy)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
