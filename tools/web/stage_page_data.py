#!/usr/bin/python3
"""Lays out the browser page's data file: the assets the game can reach from
its main scene, and the DejaVu Sans faces cut to the glyphs the game can show.

Usage: stage_page_data.py OUT_DIR --assets DIR --sources DIR --fonts DIR [--scene scenes/main.scene.json]

OUT_DIR gets assets/... and usr/share/fonts/truetype/dejavu/*.ttf (where the
desktop finds the full faces), and glyphs.txt, the code points kept. The
glyphs: printable ASCII and Latin-1 (what log lines carry: paths, numbers,
messages), common punctuation, U+FFFD (what the text renderer reads ill-formed
UTF-8 as), and every character of the assets' strings and of the string
literals in the sources. Whatever else a line holds is drawn as the face's
.notdef box, kept with its outline.
"""

import argparse
import json
import os
import re
import shutil
import subprocess
import sys

FACES = ("DejaVuSans", "DejaVuSans-Bold", "DejaVuSans-Oblique", "DejaVuSans-BoldOblique")
FONT_DEST = os.path.join("usr", "share", "fonts", "truetype", "dejavu")

# Always kept, whatever the sources say.
BASE_RANGES = [
    (0x20, 0x7E),  # printable ASCII
    (0xA0, 0xFF),  # Latin-1: accented names in paths and messages, ×, °, ±
    (0x2010, 0x2027),  # dashes, quotes, bullet, ellipsis
    (0x2030, 0x203A),  # per mille, primes, angle quotes
    (0x2190, 0x2193),  # arrows
    (0x20AC, 0x20AC),  # euro
    (0x2212, 0x2212),  # minus
    (0xFFFD, 0xFFFD),  # replacement character
]

SOURCE_ENDINGS = (".cpp", ".h", ".hpp", ".cc")


def asset_strings(text):
    """The strings of a JSON file with comments (the asset files' form), comments skipped."""
    i, n = 0, len(text)
    while i < n:
        if text.startswith("//", i):
            i = text.find("\n", i)
            i = n if i < 0 else i
        elif text.startswith("/*", i):
            i = text.find("*/", i + 2)
            i = n if i < 0 else i + 2
        elif text[i] == '"':
            j = i + 1
            while j < n and text[j] != '"' and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            body = text[i + 1:j]
            try:
                yield json.loads('"' + body + '"')
            except ValueError:
                yield body
            i = j + 1
        else:
            i += 1


def reachable_assets(assets_dir, scene):
    """Files under assets_dir named, directly or through other files, from scene."""
    seen = set()
    todo = [scene]
    while todo:
        path = todo.pop()
        if path in seen:
            continue
        seen.add(path)
        if not path.endswith(".json"):
            continue
        with open(os.path.join(assets_dir, path), encoding="utf-8") as f:
            text = f.read()
        for value in asset_strings(text):
            if value and not value.startswith("/") and ".." not in value.split("/"):
                if os.path.isfile(os.path.join(assets_dir, value)):
                    todo.append(value)
    return sorted(seen)


ESCAPE = re.compile(r"\\(x[0-9A-Fa-f]+|[0-7]{1,3}|u[0-9A-Fa-f]{4}|U[0-9A-Fa-f]{8}|.)", re.S)
SIMPLE_ESCAPES = {"n": b"\n", "t": b"\t", "r": b"\r", "0": b"\0", "a": b"\a", "b": b"\b", "f": b"\f", "v": b"\v"}


def literal_text(body):
    """What a C++ string literal's body spells, escapes resolved, as UTF-8 text."""
    out = bytearray()
    at = 0
    for match in ESCAPE.finditer(body):
        out += body[at:match.start()].encode("utf-8")
        code = match.group(1)
        if code[0] == "x":
            out.append(int(code[1:], 16) & 0xFF)
        elif code[0] in "01234567":
            out.append(int(code, 8) & 0xFF)
        elif code[0] in "uU":
            out += chr(int(code[1:], 16)).encode("utf-8", "replace")
        else:
            out += SIMPLE_ESCAPES.get(code, code.encode("utf-8"))
        at = match.end()
    out += body[at:].encode("utf-8")
    return out.decode("utf-8", "replace")


def source_literals(text):
    """The string literals of a C++ source, comments and character literals skipped."""
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            i = text.find("\n", i)
            i = n if i < 0 else i
        elif text.startswith("/*", i):
            i = text.find("*/", i + 2)
            i = n if i < 0 else i + 2
        elif c == "R" and text.startswith('R"', i) and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == "_")):
            open_paren = text.find("(", i + 2)
            delimiter = text[i + 2:open_paren]
            close = text.find(")" + delimiter + '"', open_paren)
            if open_paren < 0 or close < 0:
                return
            yield text[open_paren + 1:close]
            i = close + len(delimiter) + 2
        elif c == '"':
            j = i + 1
            while j < n and text[j] != '"' and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            yield literal_text(text[i + 1:j])
            i = j + 1
        elif c == "'":
            j = i + 1
            while j < n and text[j] != "'" and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            i = j + 1
        else:
            i += 1


def glyphs(assets_dir, asset_paths, sources_dir):
    points = set()
    for low, high in BASE_RANGES:
        points.update(range(low, high + 1))
    texts = []
    for path in asset_paths:
        if path.endswith(".json"):
            with open(os.path.join(assets_dir, path), encoding="utf-8") as f:
                texts.extend(asset_strings(f.read()))
    for folder, _, files in os.walk(sources_dir):
        for name in files:
            if name.endswith(SOURCE_ENDINGS):
                with open(os.path.join(folder, name), encoding="utf-8", errors="replace") as f:
                    texts.extend(source_literals(f.read()))
    for text in texts:
        points.update(ord(ch) for ch in text if ord(ch) >= 0x20 and not 0x7F <= ord(ch) < 0xA0)
    return sorted(points)


def subset(font, points, out, pyftsubset):
    unicodes = ",".join("U+%04X" % p for p in points)
    command = [pyftsubset, font, "--output-file=" + out, "--unicodes=" + unicodes,
               # stb_truetype draws outlines only: no hinting, no names beyond the family.
               "--no-hinting", "--notdef-glyph", "--notdef-outline", "--layout-features=kern",
               "--name-IDs=1,2", "--drop-tables+=FFTM,GSUB,MATH"]
    result = subprocess.run(command, capture_output=True, text=True)
    if result.returncode != 0:
        raise RuntimeError("pyftsubset failed on %s: %s" % (font, result.stderr.strip()))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("out_dir")
    parser.add_argument("--assets", required=True)
    parser.add_argument("--sources", required=True)
    parser.add_argument("--fonts", required=True)
    parser.add_argument("--scene", default="scenes/main.scene.json")
    args = parser.parse_args()

    if not os.path.isfile(os.path.join(args.assets, args.scene)):
        print("stage_page_data: the scene %s is not in %s" % (args.scene, args.assets), file=sys.stderr)
        return 2
    pyftsubset = shutil.which("pyftsubset")
    if not pyftsubset:
        print("stage_page_data: pyftsubset is missing (the fonttools package; scripts/install-deps installs it)",
              file=sys.stderr)
        return 2
    if not os.path.isfile(os.path.join(args.fonts, FACES[0] + ".ttf")):
        print("stage_page_data: %s.ttf is not in %s (fonts-dejavu-core)" % (FACES[0], args.fonts), file=sys.stderr)
        return 2

    assets = reachable_assets(args.assets, args.scene)
    # A fresh folder each time: nothing left from an asset no longer reached.
    shutil.rmtree(args.out_dir, ignore_errors=True)
    for path in assets:
        target = os.path.join(args.out_dir, "assets", path)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        shutil.copyfile(os.path.join(args.assets, path), target)

    points = glyphs(args.assets, assets, args.sources)
    fonts_out = os.path.join(args.out_dir, FONT_DEST)
    os.makedirs(fonts_out, exist_ok=True)
    try:
        for face in FACES:
            font = os.path.join(args.fonts, face + ".ttf")
            if os.path.isfile(font):
                subset(font, points, os.path.join(fonts_out, face + ".ttf"), pyftsubset)
    except RuntimeError as e:
        print("stage_page_data: %s" % e, file=sys.stderr)
        return 1
    with open(os.path.join(args.out_dir, "glyphs.txt"), "w", encoding="utf-8") as f:
        f.write("".join(chr(p) for p in points) + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
