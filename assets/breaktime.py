"""The break screen when play time is up: the bedroom of back home in the dark with both sisters
asleep under one blanket, a sleepy moon with its zzz, and a small grown-ups' button in the corner.
It reuses back home's bedroom pictures and its music box's lullaby."""

import math

from assetgen import draw as d
from assetgen import picture, scene, sprite

import _characters as ch

M = "misc/breaktime/"        # where this screen's own pictures are written
B = "breaktime/"             # their data names
HOME = "backhome/"           # back home's bedroom pictures
NIGHT_SCALE = 10.2           # back home's night veil, drawn over the whole screen
GROWNUPS = 64                # the grown-ups' button: small, for grown-up fingers

# ---- where things are (scene space, 960 x 640) --------------------------------------------------

ELDER = (520, 300)           # the sisters' heads on the pillow
YOUNGER = (625, 290)
MOON = (160, 500)
GROWNUPS_AT = (908, 588)     # top-right corner, clear of the sisters

picture(M + "sleeper2.png", *ch.HEAD,
        lambda c, w, h: ch.head(c, w, h, ch.SISTERS["Girl2"][0], ch.SISTERS["Girl2"][1], ch.SISTERS["Girl2"][2]))


def _z(c, x, y, s):
    """A "z" drawn as a path (no words on this screen): top bar, diagonal, bottom bar."""
    c.new_sub_path()
    c.move_to(x, y)
    c.line_to(x + s, y)
    c.line_to(x, y + s)
    c.line_to(x + s, y + s)
    d.set_colour(c, d.INK)
    c.set_line_width(s * 0.45)
    c.set_line_join(1)
    c.set_line_cap(1)
    c.stroke_preserve()
    d.set_colour(c, d.WHITE)
    c.set_line_width(s * 0.22)
    c.stroke()


@picture(M + "moon.png", 240, 200)
def moon(c, w, h):
    """A sleepy crescent moon with closed eyes, and three zzz rising from it."""
    cx, cy, r = 90, 120, 66

    def crescent():
        c.new_sub_path()
        c.arc(cx, cy, r, 0.35 * math.pi, 1.65 * math.pi)
        c.arc_negative(cx + r * 0.55, cy - r * 0.2, r * 0.78, 1.45 * math.pi, 0.62 * math.pi)
        c.close_path()
    d.shape(c, crescent, d.vertical(cy - r, cy + r, d.lighter(d.SUNSHINE, 0.4), d.SUNSHINE), lw=5, shadow=False)
    c.new_sub_path()
    c.arc(cx - r * 0.45, cy - 4, 9, 0.1 * math.pi, 0.9 * math.pi)   # a closed eye
    d.set_colour(c, d.INK)
    c.set_line_width(4)
    c.set_line_cap(1)
    c.stroke()
    for i, s in enumerate((20, 26, 32)):
        _z(c, 140 + i * 28, 100 - i * 38, s)


@picture(M + "grownups.png", GROWNUPS, GROWNUPS)
def grownups(c, w, h):
    """The grown-ups' button: a small lilac button with a padlock."""
    r = w / 2 - 6
    d.round_button(c, w / 2, h / 2 - 2, r, d.LILAC, lw=3)
    cx, cy = w / 2, h / 2
    c.new_sub_path()
    c.arc(cx, cy - 6, 9, math.pi, 2 * math.pi)                      # the shackle
    d.set_colour(c, d.INK)
    c.set_line_width(7)
    c.stroke_preserve()
    d.set_colour(c, d.WHITE)
    c.set_line_width(3.5)
    c.stroke()
    d.rounded_rect(c, cx - 14, cy - 6, 28, 22, 5)                    # the body
    d.fill_outline(c, d.WHITE, d.INK, 3)
    d.circle(c, cx, cy + 4, 3.5)                                    # the keyhole
    d.fill_outline(c, d.INK, None)


def _asleep(name, picture_name, at, scale):
    """A sister's head on the pillow with both eyes closed."""
    return sprite(name, picture_name, position=list(at), scale=scale, z=3, children=[
        sprite("eye0", HOME + "eyeClose.png", position=[63, 67]),
        sprite("eye1", HOME + "eyeClose.png", position=[107, 67])])


scene("scenes/breakTime.csb",
      sprite("room", HOME + "bedroom.png", anchor=[0, 0], children=[
          sprite("lamp", HOME + "lampOff.png", position=[300, 290], z=2),
          sprite("music", HOME + "musicBox.png", position=[150, 215], z=2),
          _asleep("elder", HOME + "sleeper.png", ELDER, 0.8),
          _asleep("younger", B + "sleeper2.png", YOUNGER, 0.7),
          sprite("blanket", HOME + "blanket.png", position=[668, 160], z=4),
          sprite("night", HOME + "night.png", position=[480, 320], scale=[NIGHT_SCALE, NIGHT_SCALE], opacity=200,
                 z=5),
          sprite("moon", B + "moon.png", position=list(MOON), z=6),
      ]))
