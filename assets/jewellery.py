"""The jewellery workshop: the necklace bench (pencil, drill, golden spray, chain, style and colour
grids, glue, the big stone), the earring stand with its item grid, the bracelet cushion with its
design grid and stones, the bracelet's hint hand and the sounds. The shared hint hand "HandAni2.csb"
and "CompletionEffect.csb" are in shared.py, the rubbing sound in spa.py."""

import math

from assetgen import draw as d
from assetgen import effect, emitter, manifest, node, picture, scene, sprite, timeline, track, voice

J = "jewellery/"            # data names of this level's own pictures
M = "misc/jewellery/"       # where they are written

HAND_ANCHOR = [38 / 80, 1 - 8 / 110]    # the hint hand's fingertip
GOLD = d.hex_rgb("#F4C542")
SILVER = d.hex_rgb("#C9D3E6")
STONE_COLOURS = (d.CORAL, d.SKY, d.MINT, d.LILAC, d.SUNSHINE, d.PINK)
SHAPES = ("round", "heart", "star", "drop", "diamond", "flower")

# ---- where things are (scene space, 960 x 640) --------------------------------------------------

PENDANT = (743, 385)                     # the pendant; its middle is the big stone's place ("item3"), where
                                         # the hint hand's fingertip points (743.39, 359.38)
BIG_STONE_FROM = (743, 720)              # the big stone comes down from above the screen
NECK_GRID_X, NECK_GRID_OUT_Y = 362, -330  # the style and colour grids rise between the next button and the pendant
SEATS = ((-55, -10), (55, -10))          # set stones, from the pendant's centre
TOOL_X, TOOL_Y = 90, (425, 315, 205, 95)
GRID_IN, GRID_OUT = 855, 1110            # x of the bracelet's design grid on screen and off it
STONE_ROW = [(300 + 90 * t, 115) for t in range(5)]
CUSHION = (480, 340)
CUSHION_SIZE = (460, 300)
RING = (480, 350, 156, 86)               # the bracelet's oval on the cushion: centre and radii
# The five slots along its front; far enough apart that a stone on one does not touch the next.
SLOTS = [(int(RING[0] + RING[2] * math.cos(math.radians(a))), int(RING[1] + RING[3] * math.sin(math.radians(a))))
         for a in (-150, -120, -90, -60, -30)]


# ---- drawing helpers ---------------------------------------------------------------------------

def gem_path(c, shape, cx, cy, r):
    """The outline of a stone of one of the six shapes, centred on (cx, cy)."""
    if shape == "round":
        d.circle(c, cx, cy, r)
    elif shape == "heart":
        d.heart(c, cx, cy + r * 0.1, r * 2.1)
    elif shape == "star":
        d.star(c, cx, cy, r * 1.1, 0.5)
    elif shape == "drop":
        c.new_sub_path()
        c.move_to(cx, cy - r * 1.1)
        c.curve_to(cx + r * 0.5, cy - r * 0.4, cx + r, cy + r * 0.1, cx + r * 0.9, cy + r * 0.4)
        c.arc(cx, cy + r * 0.35, r * 0.9, 0, math.pi)
        c.curve_to(cx - r, cy + r * 0.1, cx - r * 0.5, cy - r * 0.4, cx, cy - r * 1.1)
        c.close_path()
    elif shape == "diamond":
        c.new_sub_path()
        c.move_to(cx, cy - r * 1.05)
        c.line_to(cx + r, cy)
        c.line_to(cx, cy + r * 1.05)
        c.line_to(cx - r, cy)
        c.close_path()
    else:  # flower
        for i in range(6):
            a = i * math.pi / 3
            c.new_sub_path()
            c.arc(cx + r * 0.5 * math.cos(a), cy + r * 0.5 * math.sin(a), r * 0.5, 0, 2 * math.pi)


def gem(c, shape, colour, cx, cy, r, lw=3.0, shadow=False):
    """A faceted stone: lighter top, ink outline, a white glint."""
    fill = d.vertical(cy - r, cy + r, d.lighter(colour, 0.45), colour, d.darker(colour, 0.2))
    if shape == "flower":
        d.union(c, lambda: gem_path(c, shape, cx, cy, r), fill, lw=lw)
        d.circle(c, cx, cy, r * 0.32)
        d.fill_outline(c, d.SUNSHINE, d.INK, lw * 0.8)
    else:
        if shadow:
            d.with_shadow(c, lambda: gem_path(c, shape, cx, cy, r))
        gem_path(c, shape, cx, cy, r)
        d.fill_outline(c, fill, d.INK, lw)
    d.sparkle(c, cx - r * 0.35, cy - r * 0.35, r * 0.3)
    d.fill_outline(c, d.WHITE, None, alpha=0.9)


def dashed(c, colour, width, dash, alpha=1.0, cap_round=False):
    """Strokes the current path as a dashed line (pencil lines, stitching, the bracelet's cord)."""
    d.set_colour(c, colour, alpha)
    c.set_line_width(width)
    if cap_round:
        c.set_line_cap(1)
    c.set_dash(dash)
    c.stroke()
    c.set_dash([])


def card(c, w, h, fill=d.CREAM):
    """A round tap card (gloss, shadow) that a grid choice sits on."""
    d.round_button(c, w / 2, h / 2 - 3, min(w, h) / 2 - 6, fill)


def panel(c, w, h, fill=d.CREAM):
    d.rounded_rect(c, 6, 6, w - 12, h - 12, 26)
    d.fill_outline(c, fill, d.INK, 4)
    d.rounded_rect(c, 16, 16, w - 32, h - 32, 18)
    d.set_colour(c, d.PINK, 0.18)
    c.fill()


def icon_picture(path, w, h, fill, draw_icon):
    """A round button with its own icon (every button a different shape)."""
    def draw_it(c, w_, h_):
        card(c, w_, h_, fill)
        draw_icon(c, w_ / 2, h_ / 2 - 3, min(w_, h_) * 0.26)
    picture(path, w, h, draw_it)


# ---- pictures: the workshop -----------------------------------------------------------------------

@picture(M + "bg.png", 960, 640, opaque=True)
def workshop(c, w, h):
    c.rectangle(0, 0, w, h)
    c.set_source(d.vertical(0, h, d.hex_rgb("#F6E3FF"), d.hex_rgb("#FFE3EF")))
    c.fill()
    for x in range(0, w, 64):                              # wallpaper stripes
        c.rectangle(x, 0, 28, h * 0.62)
        d.set_colour(c, d.WHITE, 0.35)
        c.fill()
    for x, y in ((225, 215), (745, 215)):                  # two little shelves with jars of beads
        d.rounded_rect(c, x - 80, y + 40, 160, 14, 7)
        d.fill_outline(c, d.hex_rgb("#C98B52"), d.INK, 3)
        for k, col in enumerate((d.CORAL, d.SKY, d.MINT)):
            d.rounded_rect(c, x - 66 + k * 46, y, 38, 40, 10)
            d.fill_outline(c, d.WHITE, d.INK, 3, alpha=0.9)
            for b in range(3):
                d.circle(c, x - 56 + k * 46 + b * 9, y + 28 - (b % 2) * 8, 5)
                d.fill_outline(c, col, None)
    d.rounded_rect(c, -10, h * 0.62, w + 20, h * 0.5, 20)  # the bench
    c.set_source(d.vertical(h * 0.62, h, d.hex_rgb("#E9A867"), d.hex_rgb("#C98445")))
    c.fill_preserve()
    d.set_colour(c, d.INK)
    c.set_line_width(5)
    c.stroke()


@picture(M + "mat.png", 330, 330)
def mat(c, w, h):
    d.rounded_rect(c, 6, 6, w - 12, h - 12, 40)
    d.fill_outline(c, d.hex_rgb("#7E57C2"), d.INK, 4)
    d.rounded_rect(c, 22, 22, w - 44, h - 44, 30)
    dashed(c, d.WHITE, 3, [8, 8], alpha=0.8)


@picture(M + "tray.png", 150, 450)
def tray(c, w, h):
    panel(c, w, h)


def pendant_path(c, w, h, inset=0):
    """The medallion: one wavy round outline, and the loop at the top for the chain."""
    cx, cy, r = w / 2, h / 2 + 8, w / 2 - 34 - inset
    c.new_sub_path()
    for k in range(181):
        a = 2 * math.pi * k / 180
        rr = r + 12 * abs(math.cos(6 * a))
        c.line_to(cx + rr * math.cos(a), cy + rr * math.sin(a))
    c.close_path()
    if inset == 0:
        c.new_sub_path()
        c.arc(cx, 20, 16, 0, 2 * math.pi)


@picture(M + "pendantBlank.png", 240, 240)
def pendant_blank(c, w, h):
    d.union(c, lambda: pendant_path(c, w, h), d.vertical(0, h, d.hex_rgb("#E6E9F0"), SILVER), lw=4)


@picture(M + "pendantOutline.png", 240, 240)
def pendant_outline(c, w, h):
    """The shape the pencil draws, just inside the plate's edge."""
    pendant_path(c, w, h, inset=12)
    dashed(c, d.BERRY, 5, [12, 8], cap_round=True)


@picture(M + "pendantGold.png", 240, 240)
def pendant_gold(c, w, h):
    d.union(c, lambda: pendant_path(c, w, h), d.vertical(0, h, d.lighter(GOLD, 0.5), GOLD, d.darker(GOLD, 0.2)),
            lw=4)
    d.gloss(c, w / 2, h / 2 - 30, 70, 30, 0.5)
    for x, y in ((60, 170), (190, 80), (120, 200)):
        d.sparkle(c, x, y, 12)
        d.fill_outline(c, d.WHITE, None)


@picture(M + "hole.png", 30, 30)
def hole(c, w, h):
    d.circle(c, w / 2, h / 2, 9)
    d.fill_outline(c, d.hex_rgb("#5C4A80"), d.INK, 3)


@picture(M + "seats.png", 220, 60)
def seats(c, w, h):
    for x in (55, 165):
        d.circle(c, x, h / 2, 24)
        d.fill_outline(c, d.darker(GOLD, 0.1), d.INK, 3)
        d.circle(c, x, h / 2, 14)
        d.fill_outline(c, d.darker(GOLD, 0.35), None)


@picture(M + "chain.png", 380, 230)
def chain(c, w, h):
    """The necklace laid flat: an oval of links whose lowest point holds the pendant's loop."""
    cx, cy, rx, ry = w / 2, h / 2, w / 2 - 16, h / 2 - 14
    for i in range(30):
        a = 2 * math.pi * i / 30 + math.pi / 2
        c.save()
        c.translate(cx + rx * math.cos(a), cy + ry * math.sin(a))
        c.rotate(a)
        c.scale(0.7, 1.0)
        d.circle(c, 0, 0, 9)
        c.restore()
        d.fill_outline(c, GOLD, d.INK, 3)


@picture(M + "stonePlace.png", 96, 96)
def stone_place(c, w, h):
    d.drop_target(c, 6, 6, w - 12, h - 12, radius=(w - 12) / 2)


@picture(M + "glueDrop.png", 60, 60)
def glue_drop(c, w, h):
    gem_path(c, "drop", w / 2, h / 2 + 4, 20)
    d.fill_outline(c, d.WHITE, d.INK, 3, alpha=0.85)


@picture(M + "bigStone.png", 100, 100)
def big_stone(c, w, h):
    gem(c, "diamond", d.BERRY, w / 2, h / 2, 40, lw=4, shadow=True)


# The tools. Pencil and spray are carried (outlined, shadowed, no gloss); the others are taps.
@picture(M + "pencil.png", 130, 130)
def pencil(c, w, h):
    c.save()
    c.translate(w / 2, h / 2)
    c.rotate(math.radians(45))
    d.shape(c, lambda: d.rounded_rect(c, -16, -52, 32, 80, 8), d.SUNSHINE)
    c.new_sub_path()
    c.move_to(-16, 28)
    c.line_to(16, 28)
    c.line_to(0, 58)
    c.close_path()
    d.fill_outline(c, d.CREAM, d.INK, 4)
    c.move_to(-5, 48)
    c.line_to(5, 48)
    c.line_to(0, 58)
    c.close_path()
    d.fill_outline(c, d.INK, None)
    d.rounded_rect(c, -16, -60, 32, 16, 6)
    d.fill_outline(c, d.PINK, d.INK, 4)
    c.restore()


@picture(M + "spray.png", 200, 200)
def spray(c, w, h):
    d.shape(c, lambda: d.rounded_rect(c, 60, 60, 80, 130, 18), d.vertical(60, 190, d.lighter(GOLD, 0.4), GOLD),
            lw=7)
    d.rounded_rect(c, 78, 24, 44, 40, 10)
    d.fill_outline(c, d.CORAL, d.INK, 7)
    d.rounded_rect(c, 122, 32, 26, 14, 5)
    d.fill_outline(c, d.WHITE, d.INK, 5)
    d.star(c, 100, 125, 28)
    d.fill_outline(c, d.WHITE, d.INK, 5)


def _drill_icon(c, x, y, s):
    d.rounded_rect(c, x - s, y - s * 0.7, s * 1.4, s * 0.9, s * 0.25)
    d.fill_outline(c, d.WHITE, d.INK, 3)
    d.rounded_rect(c, x - s * 0.7, y + s * 0.1, s * 0.5, s * 0.8, s * 0.15)
    d.fill_outline(c, d.WHITE, d.INK, 3)
    c.move_to(x + s * 0.4, y - s * 0.42)
    c.line_to(x + s * 1.2, y - s * 0.3)
    c.line_to(x + s * 0.4, y - s * 0.15)
    c.close_path()
    d.fill_outline(c, SILVER, d.INK, 3)


def _chain_icon(c, x, y, s):
    """Three links: an ink ring with a white one inside."""
    for colour, width in ((d.INK, 0.32), (d.WHITE, 0.14)):
        for k in range(3):
            c.save()
            c.translate(x - s * 0.8 + k * s * 0.8, y + (k % 2) * s * 0.2 - s * 0.1)
            c.scale(1, 0.65)
            d.circle(c, 0, 0, s * 0.45)
            c.restore()
            d.set_colour(c, colour)
            c.set_line_width(s * width)
            c.stroke()


def _gems_icon(c, x, y, s):
    for k, (dx, dy, shape) in enumerate(((-0.55, 0.3, "heart"), (0.55, 0.3, "star"), (0, -0.45, "round"))):
        gem(c, shape, STONE_COLOURS[k], x + dx * s, y + dy * s, s * 0.45, lw=2.5)


def _glue_icon(c, x, y, s):
    d.rounded_rect(c, x - s * 0.55, y - s * 0.4, s * 1.1, s * 1.3, s * 0.3)
    d.fill_outline(c, d.WHITE, d.INK, 3)
    c.move_to(x - s * 0.25, y - s * 0.4)
    c.line_to(x, y - s * 1.1)
    c.line_to(x + s * 0.25, y - s * 0.4)
    c.close_path()
    d.fill_outline(c, d.CORAL, d.INK, 3)
    gem_path(c, "drop", x, y + s * 0.3, s * 0.3)
    d.fill_outline(c, d.SKY, d.INK, 2.5)


icon_picture(M + "drill.png", 110, 110, d.SKY, _drill_icon)
icon_picture(M + "chainTool.png", 110, 110, d.MARIGOLD, _chain_icon)
icon_picture(M + "styleTool.png", 110, 110, d.LILAC, _gems_icon)
icon_picture(M + "glue.png", 110, 110, d.MINT, _glue_icon)


def _arrow(direction):
    def draw_it(c, w, h):
        d.round_button(c, w / 2, h / 2 - 3, w / 2 - 6, d.MARIGOLD)
        d.icon_arrow(c, w / 2, h / 2 - 2, w * 0.5, direction)
    return draw_it


picture(M + "arrowLeft.png", 70, 70, _arrow("left"))
picture(M + "arrowRight.png", 70, 70, _arrow("right"))


@picture(M + "done.png", 130, 80)
def done(c, w, h):
    d.pill_button(c, 8, 8, w - 16, h - 22, d.LEAF)
    c.move_to(w / 2 - 22, h / 2 - 4)
    c.line_to(w / 2 - 6, h / 2 + 10)
    c.line_to(w / 2 + 24, h / 2 - 18)
    d.set_colour(c, d.INK)
    c.set_line_width(13)
    c.set_line_cap(1)
    c.set_line_join(1)
    c.stroke_preserve()
    d.set_colour(c, d.WHITE)
    c.set_line_width(7)
    c.stroke()


picture(M + "gridPanel.png", 180, 470, lambda c, w, h: panel(c, w, h))
picture(M + "colourPanel.png", 180, 560, lambda c, w, h: panel(c, w, h))
picture(M + "earringGrid.png", 170, 450, lambda c, w, h: panel(c, w, h))

# Styles: the six stone shapes on lilac cards; colours: the chosen shape in six colours.
for j, shape in enumerate(SHAPES):
    picture(f"{M}style{j}.png", 96, 96,
            lambda c, w, h, shape=shape: (card(c, w, h, d.LILAC), gem(c, shape, d.WHITE, w / 2, h / 2 - 3, 22)))
    for k, colour in enumerate(STONE_COLOURS):
        picture(f"misc/NeckleStoneApply/Small{j + 1}/{k + 1}.png", 96, 96,
                lambda c, w, h, shape=shape, colour=colour: (card(c, w, h), gem(c, shape, colour, w / 2, h / 2 - 3,
                                                                                 24)))
        picture(f"misc/NeckleStoneApply/{j + 1}/{k + 1}.png", 56, 56,
                lambda c, w, h, shape=shape, colour=colour: gem(c, shape, colour, w / 2, h / 2, 22))


# ---- pictures: earrings -------------------------------------------------------------------------

EAR = 100                                            # every earring part shares this canvas
EAR_X = (90, 230)                                    # the two hooks on the stand (its own space)


def earring_part(c, w, h, category, i):
    """Category 0 the stud at the hook, 1 the middle link, 2 the drop; six of each."""
    colour = STONE_COLOURS[i]
    cx, cy = w / 2, h / 2
    if category == 0:
        gem(c, SHAPES[i], colour, cx, cy + 10, 22)
    elif category == 1:
        c.move_to(cx, 8)
        c.line_to(cx, h - 8)
        d.set_colour(c, d.INK)
        c.set_line_width(7)
        c.stroke()
        c.move_to(cx, 8)
        c.line_to(cx, h - 8)
        d.set_colour(c, GOLD)
        c.set_line_width(3)
        c.stroke()
        for k in range(3 if i % 2 else 2):
            d.circle(c, cx, 26 + k * (48 / (2 if i % 2 else 1)), 9 + (i % 3) * 2)
            d.fill_outline(c, colour if k % 2 == 0 else d.WHITE, d.INK, 3)
    else:
        if i % 2 == 0:
            gem(c, SHAPES[(i + 3) % 6], colour, cx, cy, 34, lw=3.5)
        else:
            c.save()
            c.translate(cx, cy)
            c.scale(1, 1.2)
            d.circle(c, 0, 0, 32)
            c.restore()
            d.set_colour(c, d.INK)
            c.set_line_width(11)
            c.stroke_preserve()
            d.set_colour(c, colour)
            c.set_line_width(5)
            c.stroke()
            gem(c, SHAPES[i], d.WHITE, cx, cy + 36, 10, lw=2.5)


for cat in range(3):
    for i in range(6):
        folder = f"misc/earingMaking/Appleditem{cat + 1}/"
        picture(f"{folder}{i + 1}.png", EAR, EAR, lambda c, w, h, cat=cat, i=i: earring_part(c, w, h, cat, i))
        picture(f"{folder}Small/{i + 1}.png", 90, 90,
                lambda c, w, h, cat=cat, i=i: (card(c, w, h), c.save(), c.translate(14, 11), c.scale(0.62, 0.62),
                                               earring_part(c, EAR, EAR, cat, i), c.restore()))

picture("misc/earingMaking/empty.png", EAR, EAR, lambda c, w, h: None)


@picture(M + "earringStand.png", 320, 420)
def earring_stand(c, w, h):
    d.rounded_rect(c, w / 2 - 80, h - 40, 160, 30, 12)          # foot
    d.fill_outline(c, d.PINK, d.INK, 4)
    d.rounded_rect(c, w / 2 - 12, 60, 24, h - 90, 10)           # post
    d.fill_outline(c, d.PINK, d.INK, 4)
    d.rounded_rect(c, 20, 40, w - 40, 28, 14)                   # bar
    d.fill_outline(c, d.BERRY, d.INK, 4)
    for x in EAR_X:                                             # hooks
        c.move_to(x, 68)
        c.curve_to(x + 20, 76, x + 16, 96, x, 100)
        d.set_colour(c, d.INK)
        c.set_line_width(7)
        c.stroke()


icon_picture(M + "earringTop.png", 110, 110, d.CORAL, lambda c, x, y, s: gem(c, "heart", d.WHITE, x, y, s * 0.8))
icon_picture(M + "earringMiddle.png", 110, 110, d.SKY,
             lambda c, x, y, s: [(d.circle(c, x, y - s * 0.5 + k * s * 0.5, s * 0.3),
                                  d.fill_outline(c, d.WHITE, d.INK, 3)) for k in range(3)])
icon_picture(M + "earringDrop.png", 110, 110, d.MINT, lambda c, x, y, s: gem(c, "drop", d.WHITE, x, y, s * 0.8))


# ---- pictures: bracelet -------------------------------------------------------------------------

def bracelet_ring(c, cx, cy, rx, ry, design, n=26, size=1.0, lw=3.0):
    """A bracelet seen from the front: an oval of n links of one of six designs, links `size` times
    their full size."""
    colours = (GOLD, SILVER, d.PINK, d.WHITE, d.hex_rgb("#C98B52"), d.SUNSHINE)
    col = colours[design]
    for i in range(n):
        a = 2 * math.pi * i / n
        x, y = cx + rx * math.cos(a), cy + ry * math.sin(a)
        if design == 2:
            d.heart(c, x, y, 20 * size)
        elif design == 5:
            d.star(c, x, y, 12 * size)
        elif design == 4:
            c.save()
            c.translate(x, y)
            c.rotate(a + 0.6)
            c.scale(1, 0.5)
            d.circle(c, 0, 0, 12 * size)
            c.restore()
        else:
            d.circle(c, x, y, (10 if design != 3 else 12) * size)
        d.fill_outline(c, col, d.INK, lw)
        if design in (0, 1):
            d.circle(c, x, y, 4 * size)
            d.fill_outline(c, d.darker(col, 0.3), None)


for k in range(6):
    picture(f"misc/BracelateMaking/chain/{k + 1}.png", 360, 220,
            lambda c, w, h, k=k: bracelet_ring(c, w / 2, h / 2, w / 2 - 24, h / 2 - 24, k))
    picture(f"{M}design{k}.png", 96, 96,
            lambda c, w, h, k=k: (card(c, w, h), bracelet_ring(c, w / 2, h / 2 - 3, 26, 17, k, n=10, size=0.55,
                                                                lw=2.0)))


@picture(M + "cushion.png", *CUSHION_SIZE)
def cushion(c, w, h):
    """The velvet cushion, with a dashed cord where the chain will lie."""
    d.rounded_rect(c, 8, 8, w - 16, h - 16, 60)
    d.fill_outline(c, d.vertical(0, h, d.hex_rgb("#9C6ADE"), d.hex_rgb("#7E57C2")), d.INK, 4)
    d.gloss(c, w / 2, 50, w * 0.35, 24, 0.3)
    c.save()
    c.translate(RING[0] - CUSHION[0] + w / 2, h / 2 - (RING[1] - CUSHION[1]))
    c.scale(RING[2], RING[3])
    d.circle(c, 0, 0, 1)
    c.restore()
    dashed(c, d.INK, 4, [6, 8], alpha=0.5)


@picture(M + "slot.png", 52, 52)
def slot(c, w, h):
    d.drop_target(c, 4, 4, w - 8, h - 8, radius=(w - 8) / 2)


BRACELET_STONES = (("round", d.CORAL), ("heart", d.PINK), ("star", d.SUNSHINE), ("diamond", d.SKY),
                   ("drop", d.MINT))
for t, (shape, colour) in enumerate(BRACELET_STONES):
    picture(f"{M}gem{t}.png", 56, 56,
            lambda c, w, h, shape=shape, colour=colour: gem(c, shape, colour, w / 2, h / 2 - 3, 21, shadow=True))
    for s, (x, y) in enumerate(SLOTS):
        # Each slot's stone leans with the bracelet's curve.
        lean = math.degrees(math.atan2(y - CUSHION[1], x - CUSHION[0])) + 90
        picture(f"misc/BracelateMaking/Diamonds/{s + 1}/{t + 1}.png", 50, 50,
                lambda c, w, h, shape=shape, colour=colour, lean=lean: (
                    c.translate(w / 2, h / 2), c.rotate(math.radians(-lean)), gem(c, shape, colour, 0, 0, 19)))


@picture(M + "stoneTray.png", 520, 110)
def stone_tray(c, w, h):
    panel(c, w, h)


icon_picture(M + "designButton.png", 110, 110, d.MARIGOLD, _chain_icon)
icon_picture(M + "stonesButton.png", 110, 110, d.LILAC, _gems_icon)


# ---- the necklace bench -----------------------------------------------------------------------------

REST = {"outline": 70, "drill": 130, "spray": 430, "chain": 550, "styleTool": 700, "glue": 930}
TOOL_SCALE = {1: 0.7, 3: 0.43}                                # the carried tools rest smaller


def pulse(path, start, end, rest=1.0, big=1.15):
    mid = (start + end) // 2
    return [(start, rest, "inOut"), (mid, rest * big, "inOut"), (end, rest)]


def slide(start, end, a, b, ease="inOut"):
    return [(start, list(a), ease), (end, list(b))]


def tool_home(i):
    return (TOOL_X, TOOL_Y[i - 1]) if i <= 4 else (-120, (380, 240)[i - 5])


P = PENDANT
HOLE = (P[0], P[1] + 100)
STYLE_IN, STYLE_OUT = (NECK_GRID_X, 300), (NECK_GRID_X, NECK_GRID_OUT_Y)
COLOUR_IN, COLOUR_OUT = (NECK_GRID_X, 330), (NECK_GRID_X, NECK_GRID_OUT_Y)
CHAIN_AT = (P[0], P[1] + 210)                                 # the oval's lowest link at the loop
seats_at = [(P[0] + x, P[1] + y) for x, y in SEATS]

necklace_tracks = [
    *[track(f"btn{i}", "scale", [(0, TOOL_SCALE.get(i, 1.0), "step"), *pulse(f"btn{i}", s, e, TOOL_SCALE.get(i, 1.0))])
      for i, (s, e) in ((1, (10, 60)), (2, (80, 120)), (3, (380, 420)), (4, (490, 540)), (5, (650, 690)),
                        (6, (850, 920)))],
    # the drill goes to the top of the pendant, buzzes and makes the hole
    track("btn2", "position", [(0, list(tool_home(2)), "step"), (131, list(tool_home(2)), "inOut"),
                               (150, [HOLE[0] + 40, HOLE[1] + 30], "step"),
                               *[(150 + k * 5, [HOLE[0] + 40 + (3 if k % 2 else -3), HOLE[1] + 30])
                                 for k in range(1, 22)],
                               (265, [HOLE[0] + 40, HOLE[1] + 30], "inOut"), (286, list(tool_home(2)), "step"),
                               (600, list(tool_home(2)), "in"), (630, [-120, tool_home(2)[1]])]),
    track("hole", "visible", [(0, False), (210, True)]),
    track("dummy", "scale", [(0, 0.0, "step"), (440, 0.0, "out"), (470, 1.0)]),
    track("chain", "opacity", [(0, 0, "step"), (551, 0, "out"), (580, 255)]),
    track("chain", "position", [(0, list(CHAIN_AT), "step"), (551, [CHAIN_AT[0], CHAIN_AT[1] + 40], "out"),
                                (590, list(CHAIN_AT))]),
    # the first four tools leave, style and glue come in
    *[track(f"btn{i}", "position", [(0, list(tool_home(i)), "step"), (600, list(tool_home(i)), "in"),
                                    (630, [-120, tool_home(i)[1]])]) for i in (1, 3, 4)],
    track("btn5", "position", [(0, list(tool_home(5)), "step"), (610, list(tool_home(5)), "out"),
                               (640, [TOOL_X, tool_home(5)[1]])]),
    track("btn6", "position", [(0, list(tool_home(6)), "step"), (610, list(tool_home(6)), "out"),
                               (640, [TOOL_X, tool_home(6)[1]], "step"), (931, [TOOL_X, tool_home(6)[1]], "inOut"),
                               (950, [P[0] + 20, P[1] + 90], "step"), (975, [P[0] + 20, P[1] + 90], "inOut"),
                               (995, [TOOL_X, tool_home(6)[1]])]),
    track("btn6", "rotation", [(0, 0, "step"), (950, 0, "inOut"), (958, -35, "step"), (972, -35, "inOut"),
                               (980, 0)]),
    track("glueDrop", "opacity", [(0, 0, "step"), (958, 0, "out"), (968, 255)]),
    track("glueDrop", "scale", [(0, 0.3, "step"), (958, 0.3, "out"), (975, 1.0)]),
    # the style grid comes, gives way to the colour grid, which leaves when done
    track("gridstyle", "position", [(0, list(STYLE_OUT), "step"), (701, list(STYLE_OUT), "out"),
                                    (725, list(STYLE_IN), "step"), (730, list(STYLE_IN), "in"),
                                    (742, list(STYLE_OUT))]),
    track("gridstyleColour", "position", [(0, list(COLOUR_OUT), "step"), (742, list(COLOUR_OUT), "out"),
                                          (755, list(COLOUR_IN), "step"), (790, list(COLOUR_IN), "in"),
                                          (815, list(COLOUR_OUT))]),
    # the two chosen stones fly from the colour grid onto their seats
    *[track(f"Moveston{m}", "position", [(0, list(COLOUR_IN), "step"), (760, list(COLOUR_IN), "inOut"),
                                         (778, list(seats_at[m]))]) for m in range(2)],
    *[track(f"Moveston{m}", "visible", [(0, False), (760, True), (779, False)]) for m in range(2)],
    track("Moveston0", "scale", [(0, 1.4, "step"), (760, 1.4, "inOut"), (778, 1.0)]),
    track("Moveston1", "scale", [(0, 1.4, "step"), (760, 1.4, "inOut"), (778, 1.0)]),
    # the big stone's place glows once the glue is down; tapped, the stone comes down into it
    track("item3", "opacity", [(0, 0, "step"), (985, 0, "out"), (1000, 255, "step"), (1030, 255), (1035, 0)]),
    track("item3", "scale", [(0, 1.0, "step"), (985, 1.0, "inOut"), (995, 1.2, "inOut"), (1000, 1.0)]),
    track("bigStone", "position", [(0, list(BIG_STONE_FROM), "step"), (1010, list(BIG_STONE_FROM), "in"),
                                   (1030, list(P), "out"), (1035, [P[0], P[1] + 4])]),
]

NECKLACE_CLIPS = {
    "btnAni0": (10, 60), "btnAni1": (80, 120), "DrillWorking": (131, 286), "btnAni2": (380, 420),
    "DummyBackCome": (440, 470), "btnAni3": (490, 540), "ChainShow": (551, 590), "RemoveButton": (600, 640),
    "btnAni4": (650, 690), "styleSelectionGridCome": (701, 725), "StyleColourGridCome": (730, 755),
    "StoneMove": (760, 778), "RemoveColourGrid": (790, 815), "btnAni5": (850, 920), "GlueDown": (931, 1000),
    "StoneMoveonPlace": (1010, 1035),
}


def choice_grid(name, panel_picture, button_pictures, at, height, extra=()):
    """A side grid of six choices, three a page, arrows at the top (left = back, right = on)."""
    top = height - 55
    return sprite(name, panel_picture, position=list(at), z=8, children=[
        sprite("girdbtn2", J + "arrowLeft.png", position=[45, top], z=3),
        sprite("girdbtn1", J + "arrowRight.png", position=[135, top], z=3),
        *[sprite(f"{button_pictures[0]}{j}", button_pictures[1](j),
                 position=[90, top - 100 - 110 * (j % 3)], visible=j < 3, z=2) for j in range(6)],
        *extra,
    ])


scene("scenes/jewlaryNeckleMaking.csb",
      node("NeckleBg", size=[960, 640], children=[
          sprite("mat", J + "mat.png", position=list(P), z=0),
          sprite("tray", J + "tray.png", position=[TOOL_X, 260], z=0),
          sprite("chain", J + "chain.png", position=list(CHAIN_AT), opacity=0, z=1),
          sprite("item1", J + "pendantBlank.png", position=list(P), z=2),
          sprite("hole", J + "hole.png", position=list(HOLE), visible=False, z=5),
          sprite("item0", J + "pendantOutline.png", position=list(P), opacity=0, z=3),
          sprite("item2", J + "pendantGold.png", position=list(P), opacity=0, z=4),
          sprite("glueDrop", J + "glueDrop.png", position=[P[0], P[1] + 6], opacity=0, z=5),
          node("dummy", position=list(P), scale=0.0, z=5, children=[
              sprite("seats", J + "seats.png", position=[0, -10]),
              sprite("stone1", "NeckleStoneApply/1/1.png", position=list(SEATS[0]), visible=False, z=1),
              sprite("stone2", "NeckleStoneApply/1/1.png", position=list(SEATS[1]), visible=False, z=1),
          ]),
          sprite("item3", J + "stonePlace.png", position=list(P), opacity=0, z=6),
          sprite("bigStone", J + "bigStone.png", position=list(BIG_STONE_FROM), z=6),
          sprite("btn1", J + "pencil.png", position=list(tool_home(1)), scale=0.7, z=7),
          sprite("btn2", J + "drill.png", position=list(tool_home(2)), z=7),
          sprite("btn3", J + "spray.png", position=list(tool_home(3)), scale=0.43, z=7),
          sprite("btn4", J + "chainTool.png", position=list(tool_home(4)), z=7),
          sprite("btn5", J + "styleTool.png", position=list(tool_home(5)), z=7),
          sprite("btn6", J + "glue.png", position=list(tool_home(6)), z=7),
          choice_grid("gridstyle", J + "gridPanel.png", ("stylebtn", lambda j: f"{J}style{j}.png"), STYLE_OUT, 470),
          choice_grid("gridstyleColour", J + "colourPanel.png",
                      ("stylebtn", lambda j: f"NeckleStoneApply/Small1/{j + 1}.png"), COLOUR_OUT, 560,
                      extra=[sprite("done", J + "done.png", position=[90, 60], z=2)]),
          sprite("Moveston0", "NeckleStoneApply/1/1.png", position=list(COLOUR_IN), visible=False, z=9),
          sprite("Moveston1", "NeckleStoneApply/1/1.png", position=list(COLOUR_IN), visible=False, z=9),
      ]),
      timeline(fps=30, frames=1040, clips=NECKLACE_CLIPS, tracks=necklace_tracks))


# ---- the earring stand ------------------------------------------------------------------------------

STAND = (480, 300)
EAR_Y = (330, 242, 148)                                       # top, middle, drop in the stand's space

scene("scenes/JewlaryEarRingMaking.csb",
      node("EarringMakingBg", size=[960, 640], children=[
          sprite("stand", J + "earringStand.png", position=list(STAND), z=1, children=[
              *[sprite(f"DressUpitem{k}", f"earingMaking/Appleditem{k + 1}/1.png", position=[EAR_X[0], EAR_Y[k]],
                       visible=False, z=3 - k) for k in range(3)],
              *[sprite(f"Item{k}", "earingMaking/empty.png", position=[EAR_X[1], EAR_Y[k]], z=3 - k) for k in range(3)],
          ]),
          sprite("btn0", J + "earringTop.png", position=[TOOL_X, 430], z=3),
          sprite("btn1", J + "earringMiddle.png", position=[TOOL_X, 310], z=3),
          sprite("btn2", J + "earringDrop.png", position=[TOOL_X, 190], z=3),
          sprite("grid", J + "earringGrid.png", position=[850, 300], visible=False, z=4, children=[
              sprite("girdbtn2", J + "arrowLeft.png", position=[45, 405], z=3),
              sprite("girdbtn1", J + "arrowRight.png", position=[125, 405], z=3),
          ]),
          sprite("donebtn", J + "done.png", position=[480, 50], visible=False, z=4),
      ]),
      timeline(fps=30, clips={f"ButtonAni{k}": (10 + 50 * k, 50 + 50 * k) for k in range(3)}, tracks=[
          track(f"btn{k}", "scale", [(0, 1.0, "step"), *pulse(f"btn{k}", 10 + 50 * k, 50 + 50 * k)]) for k in range(3)
      ]))


# ---- the bracelet cushion ---------------------------------------------------------------------------

CUSHION_ORIGIN = (CUSHION[0] - CUSHION_SIZE[0] / 2, CUSHION[1] - CUSHION_SIZE[1] / 2)
HAND_FROM, HAND_TO = STONE_ROW[2], SLOTS[2]

scene("scenes/jewlaryBarHandPointer.csb",
      node("HandPointer", children=[sprite("hand", "hintHand.png", anchor=HAND_ANCHOR, position=list(HAND_FROM))]),
      timeline(fps=30, clips={"HandAni": (0, 50)}, tracks=[
          track("hand", "position", [(0, list(HAND_FROM), "step"), (8, list(HAND_FROM), "inOut"),
                                     (36, list(HAND_TO), "step"), (50, list(HAND_TO))]),
          track("hand", "opacity", [(0, 0, "out"), (6, 255, "step"), (42, 255), (50, 0)]),
      ]))

stone_tracks = []
for t, (x, y) in enumerate(STONE_ROW):
    stone_tracks.append(track(f"stone{t}", "position", [
        (0, [x, -70], "step"), (251, [x, -70], "out"), (264, [x, y], "step"), (270, [x, y], "in"), (288, [x, -70])]))

scene("scenes/JewlaryBreslectMaking.csb",
      node("BarselectBg", size=[960, 640], children=[
          sprite("stand", J + "cushion.png", position=list(CUSHION), z=1, children=[
              sprite("Design1", "BracelateMaking/chain/1.png", position=[CUSHION_SIZE[0] / 2, CUSHION_SIZE[1] / 2 + 10],
                     visible=False, z=1),
              *[sprite(f"stone{s + 1}", f"BracelateMaking/Diamonds/{s + 1}/1.png",
                       position=[x - CUSHION_ORIGIN[0], y - CUSHION_ORIGIN[1]], visible=False, z=3)
                for s, (x, y) in enumerate(SLOTS)],
          ]),
          *[sprite(f"dummy{s}", J + "slot.png", position=[x, y], z=2) for s, (x, y) in enumerate(SLOTS)],
          sprite("Mainbtn0", J + "designButton.png", position=[TOOL_X, 420], z=3),
          sprite("Mainbtn1", J + "stonesButton.png", position=[TOOL_X, 280], z=3),
          choice_grid("Designgrid", J + "gridPanel.png", ("design", lambda j: f"{J}design{j}.png"), (GRID_OUT, 330),
                      470),
          sprite("donebtn", J + "done.png", position=[GRID_OUT, 60], z=8),
          sprite("DesingMove", "BracelateMaking/chain/1.png", position=[GRID_IN, 330], visible=False, z=9),
          sprite("stoneTray", J + "stoneTray.png", position=[480, -70], z=4),
          *[sprite(f"stone{t}", f"{J}gem{t}.png", position=[x, -70], z=5) for t, (x, y) in enumerate(STONE_ROW)],
          node("HandPointer", instance="jewlaryBarHandPointer.csb", z=10),
      ]),
      timeline(fps=30, frames=300, clips={
          "ButtonAni0": (10, 50), "DesignGridCome": (61, 85), "DesignMove": (90, 108), "DesignGridRemove": (120, 145),
          "ButtonAni1": (160, 240), "StoneGridCome": (251, 264), "StoneGridOut": (270, 288)}, tracks=[
          track("Mainbtn0", "scale", [(0, 1.0, "step"), *pulse("Mainbtn0", 10, 50)]),
          track("Mainbtn1", "scale", [(0, 1.0, "step"), *pulse("Mainbtn1", 160, 200), *pulse("Mainbtn1", 200, 240)[1:]]),
          track("Designgrid", "position", [(0, [GRID_OUT, 330], "step"), (61, [GRID_OUT, 330], "out"),
                                           (85, [GRID_IN, 330], "step"), (120, [GRID_IN, 330], "in"),
                                           (145, [GRID_OUT, 330])]),
          track("donebtn", "position", [(0, [GRID_OUT, 60], "step"), (61, [GRID_OUT, 60], "out"),
                                        (85, [GRID_IN, 60], "step"), (120, [GRID_IN, 60], "in"),
                                        (145, [GRID_OUT, 60])]),
          track("DesingMove", "position", [(0, [GRID_IN, 330], "step"), (90, [GRID_IN, 330], "inOut"),
                                           (108, [CUSHION[0], CUSHION[1] + 10])]),
          track("DesingMove", "scale", [(0, 0.3, "step"), (90, 0.3, "inOut"), (108, 1.0)]),
          track("DesingMove", "visible", [(0, False), (90, True), (109, False)]),
          track("stoneTray", "position", [(0, [480, -70], "step"), (251, [480, -70], "out"), (264, [480, 110], "step"),
                                          (270, [480, 110], "in"), (288, [480, -70])]),
          *stone_tracks,
      ]))


# ---- the scene --------------------------------------------------------------------------------------

scene("scenes/JewlaryMaking.csb",
      node("JewlaryMaking", size=[960, 640], children=[
          sprite("bg", J + "bg.png", anchor=[0, 0], z=0),
          node("NeckleBg", instance="jewlaryNeckleMaking.csb", z=1),
          node("EarringMakingBg", instance="JewlaryEarRingMaking.csb", position=[960, 0], visible=False, z=1),
          node("BarselectBg", instance="JewlaryBreslectMaking.csb", position=[960, 0], visible=False, z=1),
          node("HandPointer", instance="HandAni2.csb", position=list(PENDANT), z=20),
      ]),
      timeline(fps=30, clips={"RemoveNeckleBg": (10, 40), "RemoveEarringBg": (50, 75)}, tracks=[
          track("NeckleBg", "position", [(0, [0, 0], "step"), (10, [0, 0], "inOut"), (40, [-960, 0])]),
          track("NeckleBg", "visible", [(0, True), (40, False)]),
          track("EarringMakingBg", "position", [(0, [960, 0], "step"), (10, [960, 0], "inOut"), (40, [0, 0], "step"),
                                                (50, [0, 0], "inOut"), (75, [-960, 0])]),
          track("EarringMakingBg", "visible", [(0, False), (10, True), (75, False)]),
          track("BarselectBg", "position", [(0, [960, 0], "step"), (50, [960, 0], "inOut"), (75, [0, 0])]),
          track("BarselectBg", "visible", [(0, False), (50, True)]),
      ]))


# ---- sounds -----------------------------------------------------------------------------------------

voice("sounds/jewallryMakingstart.mp3", "Let's make some jewellery! First, draw the pendant.", slot=3.0)
voice("sounds/cuttingcrownstr.mp3", "Now drill a hole for the chain!")
voice("sounds/goldenspraystr.mp3", "Spray it golden!")
voice("sounds/coloursleect.mp3", "Pick a colour for the stones!")
voice("sounds/glueaddstr.mp3", "Now add some glue!")
for r, line in enumerate(("Beautiful!", "So shiny!", "Wow!", "Lovely!")):
    voice(f"sounds/NeckleStoneApply/{r}.mp3", line)
for r, line in enumerate(("Pretty!", "Sparkly!", "I love it!", "Gorgeous!", "Super!", "So cute!", "Perfect!")):
    voice(f"sounds/EarRingSound/{r}.mp3", line)
effect("sounds/PencilSounds.mp3",                    # a scratchy scribble
       ["synth", "0.35", "pinknoise", "highpass", "2500", "tremolo", "14", "70", "fade", "q", "0.02", "0.35", "0.1",
        "gain", "-6"])
effect("sounds/drillcutter.mp3",                     # a buzzing drill, looped
       ["synth", "0.8", "sawtooth", "180", "sawtooth", "187", "remix", "-", "tremolo", "30", "40", "lowpass", "1800",
        "gain", "-6"])
effect("sounds/chainselect.mp3",                     # a little jingle of links
       *[["synth", "0.12", "sine", str(f), "fade", "q", "0.003", "0.12", "0.1"] for f in (2637, 3136, 2793, 3520)])
effect("sounds/gluedropsound.mp3",                   # a soft plop
       ["synth", "0.18", "sine", "600-180", "fade", "q", "0.005", "0.18", "0.12"])
effect("sounds/big-stone-apply.mp3",                 # a click and a bright ting
       ["synth", "0.05", "pinknoise", "highpass", "1500", "fade", "q", "0.002", "0.05", "0.03"],
       ["synth", "0.5", "sine", "1568", "sine", "2349", "remix", "-", "fade", "q", "0.005", "0.5", "0.4"])
effect("sounds/braslet-stone-dragged.mp3",           # a stone clicks into its slot
       ["synth", "0.06", "sine", "1200", "fade", "q", "0.002", "0.06", "0.04"],
       ["synth", "0.3", "sine", "2093", "fade", "q", "0.004", "0.3", "0.25"])


# ---- the names the level's code binds to ------------------------------------------------------------

manifest("scenes/levels/JewleryMaking.json",
         ["JewlaryMaking.csb", "jewlaryNeckleMaking.csb", "JewlaryEarRingMaking.csb", "JewlaryBreslectMaking.csb",
          "jewlaryBarHandPointer.csb", "HandAni2.csb", "CompletionEffect.csb"],
         rest={"jewlaryNeckleMaking.csb": REST, "JewlaryBreslectMaking.csb": {"designGrid": 60, "stoneGrid": 250}},
         pictures=[*[f"NeckleStoneApply/{p}{j}/{k}.png" for p in ("", "Small") for j in range(1, 7)
                     for k in range(1, 7)],
                   *[f"earingMaking/Appleditem{c}/{p}{n}.png" for c in range(1, 4) for p in ("", "Small/")
                     for n in range(1, 7)],
                   *[f"BracelateMaking/chain/{k}.png" for k in range(1, 7)],
                   *[f"BracelateMaking/Diamonds/{s}/{t}.png" for s in range(1, 6) for t in range(1, 6)]])
