"""The desktop game's parental gate in the game's typeface: the digits and the plus of its sum, and
its "For grown-ups" line. The host draws them over the game, tinting the glyphs where it needs."""

from assetgen import draw as d
from assetgen import picture

GLYPHS = "0123456789+"
CELL = (60, 84)      # one glyph per cell, left to right; the host cuts the strip by this size


@picture("misc/gate/glyphs.png", CELL[0] * len(GLYPHS), CELL[1])
def glyphs(c, w, h):
    """White glyphs with an ink outline; tinted ink they read as plain ink figures."""
    for i, g in enumerate(GLYPHS):
        d.text(c, g, CELL[0] * i + CELL[0] / 2, h / 2, 66, fill=d.WHITE, outline=d.INK, lw=7)


@picture("misc/gate/forGrownUps.png", 420, 64, texts=["For grown-ups"])
def for_grown_ups(c, w, h):
    d.text(c, "For grown-ups", w / 2, h / 2, 40, fill=d.INK, outline=None)
