"""The parental gate in the game's look: a panel like the exit dialog's, the figures of its sum (one
picture per digit, plus and equals, composed by the game), the answer buttons, the cross, the
"For grown-ups" line and the lockout's "Try again in a moment". The desktop host's link gate also cuts
its figures from the glyph strip."""

from assetgen import draw as d
from assetgen import picture

GLYPHS = "0123456789+"
CELL = (60, 84)      # one glyph per cell, left to right; the host cuts the strip by this size
PANEL = (600, 400)
ANSWER = (150, 110)
FIGURE = (56, 84)    # one figure of the sum or of an answer


@picture("misc/gate/glyphs.png", CELL[0] * len(GLYPHS), CELL[1])
def glyphs(c, w, h):
    """White glyphs with an ink outline; tinted ink they read as plain ink figures."""
    for i, g in enumerate(GLYPHS):
        d.text(c, g, CELL[0] * i + CELL[0] / 2, h / 2, 66, fill=d.WHITE, outline=d.INK, lw=7)


@picture("misc/gate/forGrownUps.png", 420, 64, texts=["For grown-ups"])
def for_grown_ups(c, w, h):
    d.text(c, "For grown-ups", w / 2, h / 2, 40, fill=d.INK, outline=None)


def figure(name, glyph):
    @picture("misc/gate/" + name + ".png", *FIGURE)
    def draw_it(c, w, h):
        d.text(c, glyph, w / 2, h / 2, 66, fill=d.WHITE, outline=d.INK, lw=8)


for _n in range(10):
    figure("digit%d" % _n, str(_n))
figure("plus", "+")
figure("equals", "=")


picture("misc/gate/panel.png", *PANEL, d.dialog_panel)


@picture("misc/gate/answer.png", *ANSWER)
def answer(c, w, h):
    """A glossy pill the answer's figures sit on."""
    d.pill_button(c, 6, 6, w - 12, h - 20, d.SKY)


@picture("misc/gate/close.png", 76, 76)
def close(c, w, h):
    d.round_button(c, w / 2, h / 2 - 3, w / 2 - 6, d.CORAL)
    for col, extra in ((d.INK, w * 0.06), (d.WHITE, 0)):
        for a, b in (((-1, -1), (1, 1)), ((-1, 1), (1, -1))):
            c.move_to(w / 2 + a[0] * w * 0.16, h / 2 - 2 + a[1] * w * 0.16)
            c.line_to(w / 2 + b[0] * w * 0.16, h / 2 - 2 + b[1] * w * 0.16)
        d.set_colour(c, col)
        c.set_line_width(w * 0.1 + extra)
        c.set_line_cap(1)
        c.stroke()


@picture("misc/gate/tryAgain.png", 480, 70, texts=["Try again in a moment"])
def try_again(c, w, h):
    d.text(c, "Try again in a moment", w / 2, h / 2, 38, fill=d.BERRY, outline=d.WHITE, lw=7, max_w=w - 20)


@picture("misc/gate/shade.png", 96, 64)
def shade(c, w, h):
    """Dims the screen under the gate; scaled to the whole screen."""
    d.set_colour(c, d.INK, 0.6)
    c.paint()
