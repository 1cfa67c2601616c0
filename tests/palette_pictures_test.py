#!/usr/bin/python3
"""Every picture of the built data that is stored in a palette looks as its exact twin does: the
asset tools draw the twin again without a palette that changes pixels, and no premultiplied channel
of any pixel (what the game draws) differs by more than 2; nothing see-through becomes opaque or
transparent, nothing transparent or opaque changes its alpha at all.

    palette_pictures_test.py --sources assets --data build/data --data-2x build/data-2x
"""

import argparse
import glob
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

import numpy as np

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tools"))
from assetgen import png  # noqa: E402
GENERATOR = os.path.join(ROOT, "tools", "assetgen", "generate.py")
BOUND = 2            # the largest change nobody could see, per premultiplied channel
PALETTE = 3          # PNG colour type
ARGS = None


def pixels(path):
    """A PNG's pixels premultiplied as the game holds them."""
    return png.file_game_pixels(path)


def palette_pictures(folder):
    """Paths (relative to folder, '/'-separated) of the PNGs stored in a palette, outside lang/."""
    found = []
    for base, dirs, names in os.walk(folder):
        dirs[:] = sorted(d for d in dirs if not (base == folder and d == "lang"))
        for n in sorted(names):
            if n.endswith(".png"):
                with open(os.path.join(base, n), "rb") as f:
                    if f.read(26)[25:26] == bytes([PALETTE]):
                        found.append(os.path.relpath(os.path.join(base, n), folder).replace(os.sep, "/"))
    return found


class PalettePicturesTest(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.mkdtemp(prefix="palette-twins-")

    def tearDown(self):
        shutil.rmtree(self.tmp, ignore_errors=True)

    def twins(self, out, paths, *options):
        """Draws the exact twins of these pictures into out with the generator's own options."""
        if not paths:
            return
        only = []
        for p in sorted(set(paths)):
            only += ["--only", glob.escape(p)]
        r = subprocess.run([sys.executable, GENERATOR, "--sources", ARGS.sources, "--out", out, "--lossless",
                            "--jobs", "4", "--quiet"] + list(options) + only,
                           stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        self.assertEqual(r.returncode, 0, r.stderr)

    def test_every_palette_picture_is_within_the_bound_of_its_exact_twin(self):
        sets = []        # (label, built folder, twin folder, generator options)
        for density, data in ((1, ARGS.data), (2, ARGS.data_2x)):
            twin = os.path.join(self.tmp, f"{density}x")
            sets.append((f"{density}x", data, twin, ["--density", str(density)]))
            lang = os.path.join(data, "lang")
            codes = sorted(c for c in os.listdir(lang) if os.path.isdir(os.path.join(lang, c))) \
                if os.path.isdir(lang) else []
            options = ["--languages", "all", "--density", str(density)] + \
                (["--base", ARGS.data] if density == 1 else [])
            for code in codes:
                sets.append((f"{density}x {code}", os.path.join(lang, code), os.path.join(twin, "lang", code), options))
        self.assertTrue(os.path.isdir(ARGS.data) and os.path.isdir(ARGS.data_2x), "build the game data first")

        # One generator run per base set and one for all its languages.
        wanted = {}
        for label, data, twin, options in sets:
            root = twin if "--languages" not in options else os.path.dirname(twin)
            wanted.setdefault((root, tuple(options)), []).extend(palette_pictures(data))
        for (root, options), paths in wanted.items():
            self.twins(root, paths, *options)

        checked, worst = 0, []
        for label, data, twin, _ in sets:
            for p in palette_pictures(data):
                with self.subTest(f"{label} {p}"):
                    exact = os.path.join(twin, p)
                    self.assertTrue(os.path.isfile(exact), "no exact twin was drawn")
                    a, b = pixels(exact), pixels(os.path.join(data, p))
                    self.assertEqual(a.shape, b.shape)
                    diff = int(np.abs(a - b).max())
                    worst.append((diff, label, p))
                    self.assertLessEqual(diff, BOUND)
                    for alpha in (0, 255):
                        self.assertTrue(((a[..., 3] == alpha) == (b[..., 3] == alpha)).all(),
                                        f"pixels of alpha {alpha} are not the same ones")
                    checked += 1
        self.assertGreater(checked, 0, "no picture of the data is stored in a palette")
        print(f"{checked} palette pictures checked; largest difference {max(worst)[0]} ({max(worst)[1]} {max(worst)[2]})",
              file=sys.stderr)


if __name__ == "__main__":
    ap = argparse.ArgumentParser()
    ap.add_argument("--sources", required=True)
    ap.add_argument("--data", required=True)
    ap.add_argument("--data-2x", required=True)
    ARGS, rest = ap.parse_known_args()
    unittest.main(argv=[sys.argv[0]] + rest)
