#!/usr/bin/env python3
"""Writes a copy of the renderer's shader source with the GLSL texts cut to what the GPU
reads: no comments, no indentation, no empty lines. The lines themselves stay, so the
preprocessor's lines and the defines put after the first line still stand alone.

Usage: shader_min.py SHADERS_CPP OUT_CPP"""
import re
import sys


def minify(glsl):
    glsl = re.sub(r"/\*.*?\*/", "", glsl, flags=re.S)
    lines = []
    for line in glsl.split("\n"):
        line = re.sub(r"//.*", "", line)
        line = re.sub(r"[ \t]+", " ", line).strip()
        if line:
            lines.append(line)
    # The text keeps its last line break, as the source's raw strings end with one.
    return "\n".join(lines) + ("\n" if glsl.endswith("\n") else "")


def main():
    src, out = sys.argv[1], sys.argv[2]
    with open(src, encoding="utf-8") as f:
        text = f.read()
    before = after = 0

    def cut(m):
        nonlocal before, after
        small = minify(m.group(1))
        before += len(m.group(1))
        after += len(small)
        return 'R"(' + small + ')"'

    text = re.sub(r'R"\((.*?)\)"', cut, text, flags=re.S)
    text = "// Written by the build (cmake/web/shader_min.py) from src/render/Shaders.cpp.\n" + text
    old = None
    try:
        with open(out, encoding="utf-8") as f:
            old = f.read()
    except OSError:
        pass
    if old != text:
        with open(out, "w", encoding="utf-8") as f:
            f.write(text)
    print(f"shaders: {before} -> {after} characters of GLSL")
    return 0


if __name__ == "__main__":
    sys.exit(main())
