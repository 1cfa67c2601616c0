#!/usr/bin/python3
"""Asset generator: same bytes on every run, rebuilds only what changed, refuses bad sources."""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import textwrap
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
GENERATOR = os.path.join(ROOT, "tools", "assetgen", "generate.py")

SMALL_SOURCE = """\
from assetgen import *

@picture("misc/t/a.png", 16, 16)
def a(c, w, h):
    draw.set_colour(c, draw.{colour})
    c.paint()

scene("scenes/T.csb",
      node("T", [sprite("A", "t/a.png", position=[10, 20]), button("B", "t/a.png")], size=[960, 640]),
      timeline(clips={{"Idle": (0, 10)}}, tracks=[track("A", "opacity", [(0, 255), (10, 0, "inOut")])]))
effect("sounds/t.mp3", ["synth", "0.05", "sine", "{hz}"])
"""


def run(out, sources=None, *extra):
    cmd = [sys.executable, GENERATOR, "--out", out, "--jobs", "2"] + list(extra)
    if sources:
        cmd += ["--sources", sources]
    return subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)


def counts(result):
    m = re.search(r"(\d+) made, (\d+) unchanged, (\d+) removed, (\d+) failed", result.stdout)
    assert m, result.stdout + result.stderr
    return tuple(int(x) for x in m.groups())


def tree(folder):
    files = {}
    for base, _, names in os.walk(folder):
        for n in names:
            p = os.path.join(base, n)
            with open(p, "rb") as f:
                files[os.path.relpath(p, folder)] = f.read()
    return files


class AssetGenTest(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.mkdtemp(prefix="assetgen-test-")

    def tearDown(self):
        shutil.rmtree(self.tmp, ignore_errors=True)

    def write_source(self, name, text):
        src = os.path.join(self.tmp, "src")
        os.makedirs(src, exist_ok=True)
        with open(os.path.join(src, name), "w") as f:
            f.write(textwrap.dedent(text))
        return src

    def test_two_full_runs_give_the_same_bytes(self):
        a, b = os.path.join(self.tmp, "a"), os.path.join(self.tmp, "b")
        for out in (a, b):
            r = run(out)
            self.assertEqual(r.returncode, 0, r.stderr)
        ta, tb = tree(a), tree(b)
        self.assertEqual(sorted(ta), sorted(tb))
        for name in ta:
            self.assertEqual(ta[name], tb[name], f"{name} differs between two runs")
        for name in ("misc/home.png", "misc/Adloading/bg.png", "starsPop/particles/explosion.plist",
                     "sounds/bg.mp3", "sounds/welcome.mp3", "shader/SolidColorShader.fsh"):
            self.assertIn(name, ta)
            self.assertGreater(len(ta[name]), 0)

    def test_rebuilds_only_what_changed(self):
        out = os.path.join(self.tmp, "out")
        src = self.write_source("t.py", SMALL_SOURCE.format(colour="CORAL", hz="440"))
        self.assertEqual(counts(run(out, src)), (3, 0, 0, 0))
        self.assertEqual(counts(run(out, src)), (0, 3, 0, 0))

        os.remove(os.path.join(out, "sounds", "t.mp3"))            # a lost output is made again
        self.assertEqual(counts(run(out, src)), (1, 2, 0, 0))

        before = tree(out)
        self.write_source("t.py", SMALL_SOURCE.format(colour="SKY", hz="440"))
        self.assertEqual(counts(run(out, src)), (1, 2, 0, 0))      # only the picture's key moved
        after = tree(out)
        self.assertNotEqual(before["misc/t/a.png"], after["misc/t/a.png"])
        self.assertEqual(before["sounds/t.mp3"], after["sounds/t.mp3"])

        self.write_source("_helpers.py", "X = 1\n")                 # shared helpers redraw pictures
        self.assertEqual(counts(run(out, src)), (1, 2, 0, 0))

        self.assertEqual(counts(run(out, src, "--only", "sounds/*", "--force")), (1, 0, 0, 0))
        self.assertEqual(counts(run(out, src)), (0, 3, 0, 0))      # --only kept the other entries

        self.write_source("t.py", "from assetgen import *\neffect('sounds/t.mp3', ['synth', '0.05', 'sine', '440'])\n")
        self.assertEqual(counts(run(out, src)), (0, 1, 2, 0))      # outputs no source makes are removed
        self.assertFalse(os.path.exists(os.path.join(out, "misc", "t", "a.png")))


    def test_a_denser_set_holds_only_the_pictures_at_that_many_pixels(self):
        one, two = os.path.join(self.tmp, "1x"), os.path.join(self.tmp, "2x")
        src = self.write_source("t.py", SMALL_SOURCE.format(colour="CORAL", hz="440"))
        self.assertEqual(counts(run(one, src)), (3, 0, 0, 0))
        self.assertEqual(counts(run(two, src, "--density", "2")), (1, 0, 0, 0))
        self.assertEqual(sorted(n for n in tree(two) if not n.startswith(".")), ["misc/t/a.png"])
        self.assertEqual(counts(run(two, src, "--density", "2")), (0, 1, 0, 0))

        def png_size(path):
            with open(path, "rb") as f:
                head = f.read(24)
            return int.from_bytes(head[16:20], "big"), int.from_bytes(head[20:24], "big")
        self.assertEqual(png_size(os.path.join(one, "misc/t/a.png")), (16, 16))
        self.assertEqual(png_size(os.path.join(two, "misc/t/a.png")), (32, 32))

    def test_icons_are_one_drawing_at_each_size_and_only_in_the_1x_set(self):
        one, two = os.path.join(self.tmp, "1x"), os.path.join(self.tmp, "2x")
        src = self.write_source("t.py", """\
            from assetgen import *

            def left_half(c, w, h):
                c.rectangle(0, 0, w / 2, h)
                draw.set_colour(c, draw.CORAL)
                c.fill()

            for size in (16, 48):
                icon(f"icons/t-{size}.png", size, left_half)
            """)
        self.assertEqual(counts(run(one, src)), (2, 0, 0, 0))
        self.assertEqual(counts(run(two, src, "--density", "2")), (0, 0, 0, 0))
        import cairo
        for size in (16, 48):
            surface = cairo.ImageSurface.create_from_png(os.path.join(one, f"icons/t-{size}.png"))
            self.assertEqual((surface.get_width(), surface.get_height()), (size, size))
            row = bytes(surface.get_data())[:surface.get_stride()]
            alpha = [row[x * 4 + 3] for x in range(size)]     # the drawing is scaled to the icon's size
            self.assertEqual(alpha, [255] * (size // 2) + [0] * (size // 2), f"{size} px")

    def test_bad_sources_are_refused(self):
        cases = [
            ("path leaving the data folder", "picture('../x.png', 4, 4, lambda c, w, h: None)", "output path"),
            ("absolute path", "picture('/tmp/x.png', 4, 4, lambda c, w, h: None)", "output path"),
            ("wrong extension", "scene('scenes/X.json', node('X'))", "expected one of"),
            ("same output twice", "text_file('a.txt', 'x')\ntext_file('a.txt', 'y')", "again"),
            ("one name, two files", "text_file('misc/a.txt', 'x')\ntext_file('scenes/a.txt', 'y')",
             "would find both"),
            ("unknown node member", "scene('scenes/X.csb', node('X', colour=[1, 2, 3]))", "not allowed"),
            ("picture on a plain node", "scene('scenes/X.csb', node('X', picture='a.png'))", "not allowed"),
            ("two children with one name", "scene('scenes/X.csb', node('X', [node('A'), node('A')]))",
             "two children"),
            ("clip ending before it starts",
             "scene('scenes/X.csb', node('X'), timeline(clips={'C': (10, 5)}))", "start <= end"),
            ("keys out of order",
             "scene('scenes/X.csb', node('X'), timeline(tracks=[track('', 'rotation', [(5, 0), (2, 1)])]))",
             "increasing"),
            ("bad track value",
             "scene('scenes/X.csb', node('X'), timeline(tracks=[track('', 'visible', [(0, 1)])]))", "bad value"),
            ("negative particle rate", "particles('starsPop/p.plist', picture='p.png', rate=-1)", "rate"),
            ("particles without a picture", "particles('starsPop/p.plist', rate=5)", "needs a picture"),
            ("unknown particle member", "particles('starsPop/p.plist', picture='p.png', colour=1)", "unknown"),
            ("tune tracks of different lengths",
             "tune('sounds/t.mp3', 120, [{'notes': 'C4:1'}, {'notes': 'C4:2'}])", "different numbers of beats"),
            ("bad note", "tune('sounds/t.mp3', 120, [{'notes': 'H4:1'}])", "bad note"),
        ]
        for label, body, message in cases:
            with self.subTest(label):
                src = self.write_source("bad.py", "from assetgen import *\n" + body + "\n")
                r = run(os.path.join(self.tmp, "out"), src)
                self.assertNotEqual(r.returncode, 0, label)
                self.assertIn(message, r.stderr + r.stdout, label)


def surface_pixels(surface):
    from assetgen import png
    return png.game_pixels(surface)


def png_pixels(path):
    from assetgen import png
    return png.file_game_pixels(path)


def colour_type(path):
    with open(path, "rb") as f:
        return f.read(26)[25]


class PictureFileTest(unittest.TestCase):
    """How the asset tools write a drawn picture: its smallest exact form, or a palette close to it."""

    setUp, tearDown = AssetGenTest.setUp, AssetGenTest.tearDown

    @staticmethod
    def drawn(kind, fn, w=64, h=48):
        import cairo
        surface = cairo.ImageSurface(cairo.FORMAT_RGB24 if kind == "opaque" else cairo.FORMAT_ARGB32, w, h)
        fn(cairo.Context(surface), w, h)
        surface.flush()
        return surface

    def test_a_picture_keeps_the_pixels_cairo_would_write_in_its_smallest_colour_type(self):
        sys.path.insert(0, os.path.join(ROOT, "tools"))
        from assetgen import draw, png

        def every_alpha(c, w, h):      # all 256 alphas over colour ramps: the conversion to straight alpha
            for x in range(w):
                for y in range(h):
                    c.rectangle(x, y, 1, 1)
                    c.set_source_rgba((x * 7 % 256) / 255, (y * 5 % 256) / 255, ((x ^ y) % 256) / 255,
                                      ((x + y * w) % 256) / 255)
                    c.fill()

        def many_colours(c, w, h):     # a colour of its own every 2 pixels, all opaque
            for x in range(0, w, 2):
                for y in range(0, h, 2):
                    c.rectangle(x, y, 2, 2)
                    c.set_source_rgb((x * 37 % 256) / 255, (y * 11 % 256) / 255, (x * y % 256) / 255)
                    c.fill()

        def grey_ramp(c, w, h):
            c.set_source(draw.vertical(0, h, draw.WHITE, draw.BLACK))
            c.paint()

        def grey_glows(c, w, h):       # greys at many alphas: more than a palette holds
            for x in range(w):
                c.rectangle(x, 0, 1, h)
                c.set_source(draw.vertical(0, h, (0, (x / w,) * 3, 1.0), (1, (1 - x / w,) * 3, 0.2)))
                c.fill()

        def two_colours(c, w, h):
            draw.set_colour(c, draw.MINT)
            c.rectangle(0, 0, w / 2, h)
            c.fill()

        cases = [   # label, surface kind, drawing, PNG colour type
            ("every alpha", "alpha", every_alpha, png.RGBA),
            ("opaque, many colours", "opaque", many_colours, png.RGB),
            ("opaque grey", "opaque", grey_ramp, png.GREY),
            ("see-through grey", "alpha", grey_glows, png.GREY_ALPHA),
            ("few colours, some see-through", "alpha", two_colours, png.PALETTE),
            ("drawn with alpha, all opaque", "alpha", many_colours, png.RGB),
        ]
        for label, kind, fn, expected in cases:
            with self.subTest(label):
                surface = self.drawn(kind, fn, 256 if label == "every alpha" else 64,
                                     256 if label == "every alpha" else 48)
                ours, theirs = os.path.join(self.tmp, "ours.png"), os.path.join(self.tmp, "cairo.png")
                self.assertFalse(png.write(surface, ours))
                surface.write_to_png(theirs)
                self.assertEqual(colour_type(ours), expected)
                self.assertTrue((png_pixels(ours) == png_pixels(theirs)).all(), label)
                self.assertTrue((png_pixels(ours) == surface_pixels(surface)).all(), label)

    def test_a_flat_picture_gets_a_palette_only_within_the_bound(self):
        sys.path.insert(0, os.path.join(ROOT, "tools"))
        from assetgen import draw, png

        def flat(c, w, h):             # flat fills in ink outlines: a few hundred colours at the edges
            draw.star(c, 60, 55, 45, rotation=9)
            draw.fill_outline(c, draw.CORAL)
            draw.circle(c, 160, 55, 40)
            draw.fill_outline(c, draw.SKY)

        def noise(c, w, h):            # thousands of colours far apart
            for x in range(0, w, 2):
                for y in range(0, h, 2):
                    c.rectangle(x, y, 2, 2)
                    c.set_source_rgba((x * 37 % 256) / 255, (y * 11 % 256) / 255, (x * y % 256) / 255,
                                      0.5 + (x % 3) / 4)
                    c.fill()

        for label, fn, palette in (("flat", flat, True), ("many colours", noise, False)):
            with self.subTest(label):
                surface = self.drawn("alpha", fn, 220, 110)
                exact, small = os.path.join(self.tmp, "exact.png"), os.path.join(self.tmp, "small.png")
                png.write(surface, exact, lossless=True)
                self.assertEqual(png.write(surface, small), palette)
                a, b = png_pixels(exact), png_pixels(small)
                self.assertGreater(len({tuple(p) for p in a.reshape(-1, 4).tolist()}), 256)
                if not palette:
                    self.assertTrue((a == b).all())
                    continue
                self.assertEqual(colour_type(small), png.PALETTE)
                self.assertLess(os.path.getsize(small), os.path.getsize(exact))
                self.assertLessEqual(int(abs(a - b).max()), 2)
                for alpha in (0, 255):     # nothing appears or disappears, no hole opens in a shape
                    self.assertTrue(((a[..., 3] == alpha) == (b[..., 3] == alpha)).all(), alpha)


LANGUAGE_SOURCE = """\
from assetgen import *

@picture("misc/t/sign.png", 120, 40, texts=["Hello"])
def sign(c, w, h):
    draw.text(c, "Hello", w / 2, h / 2, 24)

voice("sounds/t/said.mp3", "Put the pieces on the dress.", slot=3.0)
voice("sounds/t/name.mp3", "Marigold", translate=False)
effect("sounds/t/bell.mp3", ["synth", "0.05", "sine", "880"])
"""

TABLE = "@voice = {voice}\n# a comment\n{lines}\n"


class LanguageTest(unittest.TestCase):
    """Each language's overlay beside the English data, from one table per language."""

    setUp, tearDown, write_source = AssetGenTest.setUp, AssetGenTest.tearDown, AssetGenTest.write_source

    def sources(self, tables):
        src = self.write_source("t.py", LANGUAGE_SOURCE)
        os.makedirs(os.path.join(src, "lang"), exist_ok=True)
        for code, (voice, lines) in tables.items():
            with open(os.path.join(src, "lang", code + ".txt"), "w", encoding="utf-8") as f:
                f.write(TABLE.format(voice=voice, lines="\n".join(lines)))
        return src

    def languages(self, src, *extra):
        return run(os.path.join(self.tmp, "data", "lang"), src, "--languages", "all",
                   "--base", os.path.join(self.tmp, "data"), *extra)

    def lengths(self):
        with open(os.path.join(self.tmp, "data", "lang", "lengths.tsv"), encoding="utf-8") as f:
            rows = [line.rstrip("\n").split("\t") for line in f if not line.startswith("#")]
        return {row[0]: row for row in rows}

    def test_each_language_gets_its_lines_and_pictures_and_english_stays_as_it_was(self):
        src = self.sources({
            "de": ("de", ["sounds/t/said.mp3 = Legt die Stücke aufs Kleid.", '"Hello" = Hallo']),
            "fr": ("fr", ["sounds/t/said.mp3 = Mets les morceaux sur la robe."]),     # no words for the sign
        })
        data = os.path.join(self.tmp, "data")
        self.assertEqual(run(data, src).returncode, 0)
        english = tree(data)
        r = self.languages(src)
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertEqual(counts(r), (3, 0, 0, 0))
        self.assertIn("lang/fr.txt does not translate misc/t/sign.png", r.stderr)
        made = tree(data)
        self.assertEqual({n: b for n, b in made.items() if not n.startswith(("lang/", "."))},
                         {n: b for n, b in english.items() if not n.startswith(".")})
        overlays = sorted(n for n in made if n.startswith("lang/") and "/." not in n)
        self.assertEqual(overlays, ["lang/de/misc/t/sign.png", "lang/de/sounds/t/said.mp3", "lang/fr/sounds/t/said.mp3",
                                    "lang/lengths.tsv", "lang/names.txt"])
        self.assertNotEqual(made["lang/de/misc/t/sign.png"], made["misc/t/sign.png"])
        # What the game looks for in every language: the lines spoken in words, and pictures with words.
        self.assertEqual(made["lang/names.txt"].decode(), "misc/t/sign.png\nsounds/t/said.mp3\n")
        self.assertEqual(counts(self.languages(src)), (0, 3, 0, 0))

        two = os.path.join(self.tmp, "data-2x")
        r = run(os.path.join(two, "lang"), src, "--languages", "all", "--density", "2")
        self.assertEqual(counts(r), (1, 0, 0, 0))
        self.assertEqual(sorted(n for n in tree(two) if "/." not in n), ["lang/de/misc/t/sign.png"])

        # A translation taken out of its table: its file goes, and the game falls back to English.
        src = self.sources({"de": ("de", ['"Hello" = Hallo']), "fr": ("fr", [])})
        self.assertEqual(counts(self.languages(src)), (0, 1, 2, 0))
        self.assertFalse(os.path.exists(os.path.join(data, "lang", "de", "sounds", "t", "said.mp3")))

    def test_a_line_longer_than_its_english_twin_is_spoken_faster_or_refused(self):
        src = self.sources({
            "de": ("de", ["sounds/t/said.mp3 = Legt alle Stücke auf das Kleid."]),
            "fr": ("fr", ["sounds/t/said.mp3 = Mettez tous les jolis morceaux sur la belle robe, mes chéries, "
                          "s'il vous plaît."]),
        })
        self.assertEqual(run(os.path.join(self.tmp, "data"), src).returncode, 0)
        r = self.languages(src)
        self.assertNotEqual(r.returncode, 0)
        self.assertIn("lang/fr/sounds/t/said.mp3", r.stderr)
        self.assertIn("say it shorter", r.stderr)
        row = self.lengths()["sounds/t/said.mp3"]          # line, slot, limit, en, de, fr, over
        slot, limit, english, german, french = row[1], float(row[2]), float(row[3]), row[4], row[5]
        self.assertEqual(slot, "3.000")
        self.assertAlmostEqual(limit, round(english * 1.15, 3), places=3)
        self.assertLessEqual(float(german), limit)         # spoken faster, it fits
        self.assertEqual(french, "-")
        self.assertEqual(row[6], "-")

    def test_bad_tables_are_refused(self):
        cases = [
            ("a line no source has", "de", ["sounds/t/gone.mp3 = Weg"], "translates what no source has"),
            ("words no picture draws", "de", ['"Bye" = Tschüss'], "translates what no source has"),
            ("a line said the same everywhere", "de", ["sounds/t/name.mp3 = Ringelblume"], "no source has"),
            ("a line twice", "de", ['"Hello" = Hallo', '"Hello" = Servus'], "translated twice"),
            ("no key and text", "de", ["sounds/t/said.mp3"], "expected 'key = text'"),
            ("no voice", None, ['"Hello" = Hallo'], "@voice"),
            ("a file not named by a code", "Deutsch", ['"Hello" = Hallo'], "language code"),
        ]
        for label, code, lines, message in cases:
            with self.subTest(label):
                shutil.rmtree(os.path.join(self.tmp, "src", "lang"), ignore_errors=True)
                src = self.sources({code or "de": (code or "", lines)})
                if code is None:
                    with open(os.path.join(src, "lang", "de.txt"), "w", encoding="utf-8") as f:
                        f.write("\n".join(lines) + "\n")
                r = run(os.path.join(self.tmp, "data", "lang"), src, "--languages", "all", "--density", "2")
                self.assertNotEqual(r.returncode, 0, label)
                self.assertIn(message, r.stderr + r.stdout, label)


if __name__ == "__main__":
    unittest.main()
