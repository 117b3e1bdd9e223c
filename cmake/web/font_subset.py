#!/usr/bin/env python3
"""Cuts DejaVu Sans down to the characters the game can show and writes it as a C++ source,
so the page needs no font download of its own. Bold text is drawn from this face too (the
font grows its letters), which keeps a second font out of the download.

The characters: printable ASCII and every other character written in the game's sources
(the German letters, the star sign, arrows, dashes). Every text the game shows is written
there, so the rest of Latin-1 would only be download."""
import argparse
import os
import re
import subprocess
import sys


def source_characters(root):
    chars = set()
    for folder, _, files in os.walk(root):
        for name in files:
            if not name.endswith((".cpp", ".h")):
                continue
            with open(os.path.join(folder, name), encoding="utf-8", errors="ignore") as f:
                text = f.read()
            chars.update(c for c in text if ord(c) > 0x7E)
            # Characters written as escapes in string literals: \u25C0, \U0001F680.
            for m in re.finditer(r"\\u([0-9a-fA-F]{4})|\\U([0-9a-fA-F]{8})", text):
                chars.add(chr(int(m.group(1) or m.group(2), 16)))
    return chars


def wanted_characters(root):
    chars = {chr(c) for c in range(0x20, 0x7F)} | {"\u00a0"}
    chars |= source_characters(root)
    chars.add("\u2605")  # the star of every amount
    # Line breaks and controls are not glyphs.
    return sorted(c for c in chars if c.isprintable() or c == "\u00a0")


def subset(font, text_file, out):
    cmd = [
        "pyftsubset", font, "--text-file=" + text_file, "--output-file=" + out,
        "--no-hinting", "--desubroutinize", "--layout-features=kern",
        "--drop-tables+=FFTM,GDEF,GSUB,MATH", "--name-IDs=1,2", "--notdef-outline",
    ]
    subprocess.run(cmd, check=True)


def cpp_array(name, data):
    lines = []
    for i in range(0, len(data), 24):
        lines.append("    " + ",".join(str(b) for b in data[i:i + 24]) + ",")
    return (f"const std::uint8_t {name}[] = {{\n" + "\n".join(lines) + "\n};\n")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--sources", required=True)
    ap.add_argument("--regular", required=True)
    ap.add_argument("--out-dir", required=True)
    ap.add_argument("--cpp", required=True)
    a = ap.parse_args()

    text_file = os.path.join(a.out_dir, "font-chars.txt")
    with open(text_file, "w", encoding="utf-8") as f:
        f.write("".join(wanted_characters(a.sources)))
    regular = os.path.join(a.out_dir, "DejaVuSans-subset.ttf")
    subset(a.regular, text_file, regular)
    with open(regular, "rb") as f:
        reg_bytes = f.read()

    with open(a.cpp, "w", encoding="utf-8") as out:
        out.write("// Written by the build (cmake/web/font_subset.py): DejaVu Sans, cut down.\n")
        out.write('#include "app/web/WebFonts.h"\n\nnamespace vantorum {\nnamespace {\n\n')
        out.write(cpp_array("kRegular", reg_bytes))
        out.write("\n}  // namespace\n\n")
        out.write("std::vector<std::uint8_t> webRegularFont() {\n"
                  "    return {kRegular, kRegular + sizeof kRegular};\n}\n\n")
        out.write("std::vector<std::uint8_t> webBoldFont() { return {}; }\n\n")
        out.write("}  // namespace vantorum\n")
    print(f"fonts: {len(wanted_characters(a.sources))} characters, {len(reg_bytes)} B")
    return 0


if __name__ == "__main__":
    sys.exit(main())
