#!/usr/bin/env python3
"""Reads an export back and compares it with the imported folder it came from.

  export_readback.py svg FONT.svg FOLDER    the SVG font's strokes and dots, by an XML parser
  export_readback.py pixels FOLDER          the folder's points as pixels, "CODE X Y" a line

The folder's files are as the import writes them: a first line with the notes, the count, then
a point "#x #y" or the lift "pen up" a line.
"""
import os
import re
import sys
import xml.etree.ElementTree as ElementTree

NOTE = re.compile(r"\[glyphdot ([^\]]*)\]")


def read_glyph(path):
    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    items = {}
    strokes_note = False
    for note in NOTE.findall(lines[0]):
        words = note.split()
        k = 0
        while k < len(words):
            if words[k] == "strokes":
                strokes_note = True
                k += 1
            elif words[k] == "origin":
                items["origin"] = (int(words[k + 1]), int(words[k + 2]))
                k += 3
            else:
                items[words[k]] = int(words[k + 1])
                k += 2
    strokes = [[]]
    for line in lines[2:]:
        if line == "pen up":
            strokes.append([])
        elif line.startswith("#"):
            x, y = line.split()
            strokes[-1].append((int(x[1:]), int(y[1:])))
    strokes = [s for s in strokes if s]
    if not strokes_note:  # a glyph of dots: every point alone
        strokes = [[p] for s in strokes for p in s]
    return items, strokes


def glyphs(folder):
    for code in range(128):
        path = os.path.join(folder, str(code))
        if os.path.exists(path):
            items, strokes = read_glyph(path)
            if strokes:
                yield code, items, strokes


def svg(font_path, folder):
    tree = ElementTree.parse(font_path)  # raises on XML that is not well-formed
    ns = "{http://www.w3.org/2000/svg}"
    read = {}
    for glyph in tree.iter(ns + "glyph"):
        code = int(glyph.get("glyph-name")[3:], 16)
        if glyph.get("unicode") is not None and ord(glyph.get("unicode")) != code:
            sys.exit("glyph %d has unicode %r" % (code, glyph.get("unicode")))
        strokes = []
        tokens = glyph.get("d").split()
        k = 0
        while k < len(tokens):
            command, x, y = tokens[k][0], int(tokens[k][1:]), int(tokens[k + 1])
            if command == "M":
                strokes.append([(x, y)])
            elif command == "L":
                strokes[-1].append((x, y))
            else:
                sys.exit("glyph %d: %r in its path" % (code, command))
            k += 2
        if strokes:  # a glyph of no points (a space) holds its width only
            read[code] = (strokes, int(glyph.get("horiz-adv-x")))
    failures = 0
    expected_codes = set()
    for code, items, strokes in glyphs(folder):
        expected_codes.add(code)
        ox, oy = items["origin"]
        want = []
        for stroke in strokes:
            path = [(x - ox, oy - y) for x, y in stroke]
            want.append(path * 2 if len(path) == 1 else path)  # a dot: a segment of length zero
        got, width = read.get(code, (None, None))
        if got != want:
            print("glyph %d: the SVG font has %r, the folder %r" % (code, got, want))
            failures += 1
        if "width" in items and width != items["width"]:
            print("glyph %d: width %r, not %r" % (code, width, items["width"]))
            failures += 1
    if set(read) != expected_codes:
        print("the SVG font has glyphs %r, the folder %r" % (sorted(read), sorted(expected_codes)))
        failures += 1
    sys.exit(1 if failures else 0)


def pixels(folder):
    for code, items, strokes in glyphs(folder):
        ox, oy = items["origin"]
        pitch = items["pitch"]
        for stroke in strokes:
            for x, y in stroke:
                print("%d %d %d" % (code, (x - ox) // pitch, (y - oy) // pitch))


if __name__ == "__main__":
    if sys.argv[1] == "svg":
        svg(sys.argv[2], sys.argv[3])
    else:
        pixels(sys.argv[2])
