"""The nail salon: a girl's hand on the salon table, five category buttons, the tool grid with its
icons, the nail shapes, 12 shapes x 5 nails x 12 colours of polish (each nail drawn from one
template per shape and nail, coloured here), stickers, rings and bracelets, the markers and
sparkles, and the sounds."""

import inspect
import math

from assetgen import draw as d
from assetgen import effect, emitter, manifest, node, particles, picture, scene, sprite, timeline, track, voice

import _characters as ch
import _scenery as sc

P = "misc/NailPolish/"          # where the pictures are written; the game names them "NailPolish/..."

# ---- the hand: fingers in the hand picture's own space (points, y up, origin bottom-left) ----------

HAND = (460, 520)               # the hand picture
HAND_AT = (330, -20)            # where it lies in the scene (its bottom-left corner)
# base (x, y), tip (x, y), width: thumb, index, middle, ring and little finger
FINGERS = (
    ((120, 170), (40, 290), 64),
    ((175, 270), (160, 440), 56),
    ((240, 285), (245, 490), 58),
    ((305, 272), (325, 455), 54),
    ((362, 240), (395, 385), 46),
)
NAILS = 5


def _finger_angle(i):
    """Degrees the finger turns clockwise from pointing straight up (the nails' sprite rotation)."""
    (bx, by), (tx, ty), _ = FINGERS[i]
    return math.degrees(math.atan2(tx - bx, ty - by))


def nail_width(i):
    return round(FINGERS[i][2] * 0.62)


def nail_base(i):
    """Where the nail's cuticle sits on finger i, in hand space: a nail's length back from the tip."""
    (bx, by), (tx, ty), w = FINGERS[i]
    length = math.hypot(tx - bx, ty - by)
    ux, uy = (tx - bx) / length, (ty - by) / length
    back = w * 0.78
    return (round(tx - ux * back, 1), round(ty - uy * back, 1))


def along(i, t):
    """A point on finger i, t of the way from its base to its tip (hand space)."""
    (bx, by), (tx, ty), _ = FINGERS[i]
    return (round(bx + (tx - bx) * t, 1), round(by + (ty - by) * t, 1))


def in_scene(p):
    return [round(HAND_AT[0] + p[0], 1), round(HAND_AT[1] + p[1], 1)]


def _capsule(c, x0, y0, x1, y1, w):
    """A finger: a rounded bar from (x0, y0) to (x1, y1), w wide (cairo space)."""
    ang = math.atan2(y1 - y0, x1 - x0)
    r = w / 2
    c.new_sub_path()
    c.arc(x1, y1, r, ang - math.pi / 2, ang + math.pi / 2)
    c.arc(x0, y0, r, ang + math.pi / 2, ang + 3 * math.pi / 2)
    c.close_path()


SKIN = d.hex_rgb("#FFD2B3")


@picture(P + "hand.png", *HAND)
def hand(c, w, h):
    """The girl's right hand, palm down, the wrist running off the bottom of the screen."""
    def outline():
        for (bx, by), (tx, ty), fw in FINGERS:
            _capsule(c, bx, h - by, tx, h - ty, fw)
        c.new_sub_path()
        c.move_to(150, h + 10)
        c.curve_to(150, h - 120, 100, h - 180, 110, h - 250)
        c.curve_to(120, h - 320, 380, h - 320, 395, h - 250)
        c.curve_to(405, h - 180, 380, h - 120, 385, h + 10)
        c.close_path()
    c.save()
    c.translate(0, 6)
    outline()
    d.set_colour(c, d.INK, 0.22)
    c.fill()
    c.restore()
    d.union(c, outline, d.vertical(0, h, d.lighter(SKIN, 0.2), SKIN), lw=3.5)
    # knuckle creases and the finger joints
    d.set_colour(c, d.darker(SKIN, 0.22))
    c.set_line_width(2.5)
    c.set_line_cap(1)
    for i in range(1, NAILS):
        x, y = along(i, 0.55)
        c.move_to(x - 10, h - y)
        c.curve_to(x - 4, h - y + 4, x + 4, h - y + 4, x + 10, h - y)
        c.stroke()


# ---- nails: one template per shape and nail, in every colour -----------------------------------------

SHAPES = ("natural", "square", "round", "oval", "almond", "stiletto", "coffin", "squoval", "lipstick", "flare",
          "edge", "heart")
LENGTH = {"natural": 1.05, "square": 1.5, "round": 1.5, "oval": 1.65, "almond": 1.85, "stiletto": 2.2,
          "coffin": 2.0, "squoval": 1.55, "lipstick": 1.75, "flare": 1.8, "edge": 1.95, "heart": 1.65}
COLOURS = (d.CORAL, d.hex_rgb("#E0245E"), d.PINK, d.BERRY, d.LILAC, d.hex_rgb("#7B4FD6"), d.SKY, d.OCEAN, d.MINT,
           d.LEAF, d.MARIGOLD, d.SUNSHINE)
LW = 2.5                        # the nails' outline


def nail_size(shape, i):
    w = nail_width(i) + 2 * 2
    return w, round(nail_width(i) * LENGTH[shape]) + 4


def nail_path(c, shape, w, h):
    """The nail of `shape` filling a w x h canvas, tip at the top, the cuticle's arch at the bottom
    (cairo space, 2 points of margin for the outline)."""
    m = 2.0
    x0, x1, top, bottom = m, w - m, m, h - m
    nw = x1 - x0
    cx = w / 2
    arch = nw * 0.22                                     # the cuticle's curve
    c.new_path()
    c.move_to(x0, bottom - arch)
    c.curve_to(x0 + nw * 0.1, bottom + arch * 0.25, x1 - nw * 0.1, bottom + arch * 0.25, x1, bottom - arch)
    if shape in ("natural", "round", "oval"):
        rise = {"natural": 0.45, "round": 0.5, "oval": 0.75}[shape] * nw
        c.line_to(x1, top + rise)
        c.curve_to(x1, top - rise * 0.25, x0, top - rise * 0.25, x0, top + rise)
    elif shape in ("square", "squoval"):
        r = nw * (0.12 if shape == "square" else 0.32)
        c.line_to(x1, top + r)
        c.curve_to(x1, top, x1, top, x1 - r, top)
        c.line_to(x0 + r, top)
        c.curve_to(x0, top, x0, top, x0, top + r)
    elif shape in ("almond", "stiletto", "edge"):
        belly = {"almond": 0.5, "stiletto": 0.62, "edge": 0.55}[shape]
        c.line_to(x1, top + (h - 2 * m) * belly)
        c.curve_to(x1, top + (h - 2 * m) * 0.2, cx + nw * 0.12, top + 2, cx, top)
        c.curve_to(cx - nw * 0.12, top + 2, x0, top + (h - 2 * m) * 0.2, x0, top + (h - 2 * m) * belly)
    elif shape == "coffin":
        c.line_to(x1, top + (h - 2 * m) * 0.55)
        c.line_to(cx + nw * 0.3, top)
        c.line_to(cx - nw * 0.3, top)
        c.line_to(x0, top + (h - 2 * m) * 0.55)
    elif shape == "lipstick":
        c.line_to(x1, top)
        c.curve_to(cx, top + nw * 0.1, x0 + nw * 0.2, top + nw * 0.45, x0, top + nw * 0.7)
    elif shape == "flare":
        c.line_to(x1 - nw * 0.1, top + (h - 2 * m) * 0.45)
        c.curve_to(x1 - nw * 0.05, top + nw * 0.3, x1 + 1, top + nw * 0.2, x1, top)
        c.line_to(x0, top)
        c.curve_to(x0 - 1, top + nw * 0.2, x0 + nw * 0.05, top + nw * 0.3, x0 + nw * 0.1, top + (h - 2 * m) * 0.45)
    else:                                                 # heart: two round lobes at the tip
        r = nw / 4
        c.line_to(x1, top + r * 1.6)
        c.arc_negative(cx + r, top + r * 1.6, r, 0, math.pi)
        c.arc_negative(cx - r, top + r * 1.6, r, 0, math.pi)
    c.close_path()


def paint_nail(c, shape, w, h, colour):
    """Polish: the colour with a darker rim, a shine down one side and an ink outline."""
    nail_path(c, shape, w, h)
    d.fill_outline(c, colour, d.darker(colour, 0.55), LW)     # flat: small files, the look of the game
    c.save()
    nail_path(c, shape, w, h)
    c.clip()
    d.rounded_rect(c, w * 0.22, h * 0.18, w * 0.16, h * 0.5, w * 0.08)
    d.set_colour(c, d.WHITE, 0.55)
    c.fill()
    c.restore()


# The polish pictures change only with their template's code and numbers and their colour.
TEMPLATE = inspect.getsource(nail_path) + inspect.getsource(paint_nail) + repr((FINGERS, LENGTH, LW))


def _hex(col):
    return "#" + "".join(f"{round(x * 255):02X}" for x in col)


def polish(shape, i, colour):
    def draw_it(c, w, h):
        paint_nail(c, shape, w, h, colour)
    return draw_it


for s, shape in enumerate(SHAPES):
    for i in range(NAILS):
        w, h = nail_size(shape, i)
        for n, colour in enumerate(COLOURS):
            picture(f"{P}item1/{s}/{i}/{n}.png", w, h, polish(shape, i, colour),
                    key=(TEMPLATE, shape, i, w, h, _hex(colour)))

BARE = d.hex_rgb("#FFC9C2")     # a natural nail, pinker than the skin


def bare(i):
    def draw_it(c, w, h):
        nail_path(c, "natural", w, h)
        d.fill_outline(c, d.vertical(0, h, d.lighter(BARE, 0.55), BARE), d.darker(SKIN, 0.35), 2)
        d.rounded_rect(c, w * 0.25, h * 0.2, w * 0.14, h * 0.42, w * 0.07)
        d.set_colour(c, d.WHITE, 0.6)
        c.fill()
    return draw_it


for i in range(NAILS):
    picture(f"{P}left{i}.png", *nail_size("natural", i), bare(i))
    picture(f"{P}nail{i}.png", *nail_size("natural", i), polish("natural", i, d.CORAL))   # before any colour


# ---- the shape card: the five nails of one shape, in clear tips over the hand ---------------------------

TIPS = (0, 210, 430, HAND[1])   # x0, y0, x1, y1: the part of the hand where the nails lie
TIP = d.lighter(d.PINK, 0.72)     # clear tips, a little pink so they show over the skin


def _draw_nail_at(c, i, shape, draw_one, ox, oy, h_canvas):
    """Draws nail i (w x h template) at its place on the hand, turned with its finger."""
    w, h = nail_size(shape, i)
    bx, by = nail_base(i)
    c.save()
    c.translate(bx - ox, h_canvas - (by - oy))
    c.rotate(math.radians(_finger_angle(i)))
    c.translate(-w / 2, -h)
    draw_one(c, w, h)
    c.restore()


def shape_card(shape):
    def draw_it(c, w, h):
        for i in range(NAILS):
            def tip(cc, nw, nh):
                nail_path(cc, shape, nw, nh)
                d.fill_outline(cc, TIP, d.INK, 3.5, alpha=0.95)
                d.rounded_rect(cc, nw * 0.22, nh * 0.15, nw * 0.14, nh * 0.5, nw * 0.07)
                d.set_colour(cc, d.WHITE)
                cc.fill()
            _draw_nail_at(c, i, shape, tip, TIPS[0], TIPS[1], h)
    return draw_it


SHAPE_CARD = (TIPS[2] - TIPS[0], TIPS[3] - TIPS[1])
SHAPE_AT = [SHAPE_CARD[0] / 2 + TIPS[0], SHAPE_CARD[1] / 2 + TIPS[1]]   # the "shape" sprite in the hand
for s, shape in enumerate(SHAPES):
    picture(f"{P}item0/{s}.png", *SHAPE_CARD, shape_card(shape))


# ---- stickers (one per nail, sized to it), rings and bracelets --------------------------------------------

STICKERS = ("star", "heart", "flower", "gem", "dot", "moon", "bow", "sparkle", "cherry", "rainbow", "crown", "clover")
STICKER_COLOURS = (d.SUNSHINE, d.CORAL, d.WHITE, d.SKY, d.WHITE, d.SUNSHINE, d.PINK, d.WHITE, d.CORAL, d.MINT,
                   d.MARIGOLD, d.LEAF)


def sticker_art(c, kind, cx, cy, r, colour):
    lw = max(1.5, r * 0.16)
    if kind == "star":
        d.star(c, cx, cy, r)
    elif kind == "heart":
        d.heart(c, cx, cy + r * 0.1, r * 2)
    elif kind == "flower":
        d.flower(c, cx, cy, r * 0.75, petal=colour, centre=d.SUNSHINE, petals=5, lw=lw)
        return
    elif kind == "gem":
        c.move_to(cx, cy - r)
        c.line_to(cx + r * 0.85, cy - r * 0.2)
        c.line_to(cx, cy + r)
        c.line_to(cx - r * 0.85, cy - r * 0.2)
        c.close_path()
    elif kind == "dot":
        for k in range(3):
            a = math.pi / 2 + k * 2 * math.pi / 3
            d.circle(c, cx + math.cos(a) * r * 0.5, cy - math.sin(a) * r * 0.5, r * 0.4)
            d.fill_outline(c, colour, d.INK, lw)
        return
    elif kind == "moon":
        c.arc(cx, cy, r, math.pi * 0.3, math.pi * 1.7)
        c.arc_negative(cx + r * 0.45, cy, r * 0.75, math.pi * 1.55, math.pi * 0.45)
        c.close_path()
    elif kind == "bow":
        d.bow(c, cx, cy, colour, span=r * 1.1, rise=r * 0.7, wing_lw=lw, knot_lw=lw)
        return
    elif kind == "sparkle":
        d.sparkle(c, cx, cy, r * 1.1)
    elif kind == "cherry":
        for dx in (-0.45, 0.45):
            d.circle(c, cx + dx * r, cy + r * 0.35, r * 0.45)
            d.fill_outline(c, colour, d.INK, lw)
        c.move_to(cx - r * 0.45, cy)
        c.curve_to(cx - r * 0.3, cy - r * 0.6, cx, cy - r, cx + r * 0.2, cy - r)
        c.move_to(cx + r * 0.45, cy)
        c.line_to(cx + r * 0.2, cy - r)
        d.set_colour(c, d.darker(d.LEAF, 0.3))
        c.set_line_width(lw)
        c.stroke()
        return
    elif kind == "rainbow":
        for k, col in enumerate((d.CORAL, d.SUNSHINE, d.MINT, d.SKY)):
            c.new_sub_path()
            c.arc(cx, cy + r * 0.5, r * (1 - k * 0.22), math.pi, 2 * math.pi)
            d.set_colour(c, col)
            c.set_line_width(r * 0.22)
            c.stroke()
        return
    elif kind == "crown":
        c.move_to(cx - r, cy + r * 0.6)
        c.line_to(cx - r, cy - r * 0.5)
        c.line_to(cx - r * 0.5, cy)
        c.line_to(cx, cy - r * 0.8)
        c.line_to(cx + r * 0.5, cy)
        c.line_to(cx + r, cy - r * 0.5)
        c.line_to(cx + r, cy + r * 0.6)
        c.close_path()
    else:                                                 # clover: four hearts
        for k in range(4):
            a = k * math.pi / 2
            d.circle(c, cx + math.cos(a) * r * 0.45, cy + math.sin(a) * r * 0.45, r * 0.42)
        d.fill_outline(c, colour, None)
        d.circle(c, cx, cy, r * 0.2)
        d.fill_outline(c, d.SUNSHINE, None)
        return
    d.fill_outline(c, colour, d.INK, lw)


def sticker(kind, colour):
    def draw_it(c, w, h):
        sticker_art(c, kind, w / 2, h / 2, w / 2 - 3, colour)
    return draw_it


def sticker_size(i):
    return max(16, round(nail_width(i) * 0.8))


for n, (kind, colour) in enumerate(zip(STICKERS, STICKER_COLOURS)):
    for i in range(NAILS):
        picture(f"{P}item2/{i}/{n}.png", sticker_size(i), sticker_size(i), sticker(kind, colour))

RING = (70, 40)
GEMS = (d.SKY, d.CORAL, d.MINT, d.LILAC, d.SUNSHINE, d.PINK, d.OCEAN, d.BERRY, d.LEAF, d.MARIGOLD, d.WHITE, d.CORAL)
BANDS = (d.MARIGOLD, d.hex_rgb("#D9D4E6"))      # gold and silver


def ring(n):
    def draw_it(c, w, h):
        band = BANDS[n % 2]
        d.rounded_rect(c, 4, h - 18, w - 8, 12, 6)
        d.fill_outline(c, band, d.INK, 3)
        gem = GEMS[n]
        if n % 3 == 0:
            d.circle(c, w / 2, h / 2 - 2, 12)
        elif n % 3 == 1:
            d.heart(c, w / 2, h / 2 - 2, 26)
        else:
            d.star(c, w / 2, h / 2 - 2, 14)
        d.fill_outline(c, gem, d.INK, 3)
        d.circle(c, w / 2 - 4, h / 2 - 7, 3)
        d.fill_outline(c, d.WHITE, None)
    return draw_it


BRACELET = (250, 60)
BEADS = ((d.PINK, d.WHITE), (d.SKY, d.SUNSHINE), (d.MINT, d.LILAC), (d.CORAL, d.MARIGOLD), (d.LILAC, d.PINK),
         (d.SUNSHINE, d.OCEAN), (d.BERRY, d.WHITE), (d.LEAF, d.SUNSHINE), (d.OCEAN, d.SKY), (d.MARIGOLD, d.CORAL),
         (d.WHITE, d.PINK), (d.SKY, d.MINT))


def bracelet(n):
    def draw_it(c, w, h):
        a, b = BEADS[n]
        c.move_to(8, h / 2 - 4)
        c.curve_to(w / 3, h / 2 + 10, 2 * w / 3, h / 2 + 10, w - 8, h / 2 - 4)
        d.set_colour(c, d.INK)
        c.set_line_width(4)
        c.stroke()
        for k in range(9):
            t = (k + 0.5) / 9
            x = 8 + t * (w - 16)
            y = h / 2 - 4 + math.sin(t * math.pi) * 10
            if n % 2 and k == 4:
                d.heart(c, x, y, 30)
            else:
                d.circle(c, x, y, 11 if k % 2 == 0 else 8)
            d.fill_outline(c, a if k % 2 == 0 else b, d.INK, 3)
            d.circle(c, x - 3, y - 3, 2.5)
            d.fill_outline(c, d.WHITE, None)
    return draw_it


for n in range(12):
    picture(f"{P}item3/{n}.png", *RING, ring(n))
    picture(f"{P}item4/{n}.png", *BRACELET, bracelet(n))

# ---- the brush ---------------------------------------------------------------------------------------------


@picture(P + "brush.png", 40, 100)
def brush(c, w, h):
    """A polish brush held upright, the cap as its handle; the tip of the bristles sits just below
    the middle, where the finger is, so the polish goes where the child points."""
    d.shape(c, lambda: d.rounded_rect(c, 10, 2, 20, 38, 8), d.vertical(2, 40, d.lighter(d.LILAC, 0.3), d.LILAC))
    d.shape(c, lambda: d.rounded_rect(c, 17, 39, 6, 9, 2), d.hex_rgb("#D9D4E6"), lw=2.5, shadow=False)
    c.move_to(12, 47)
    c.curve_to(12, 56, 18, 62, 20, 63)
    c.curve_to(22, 62, 28, 56, 28, 47)
    c.close_path()
    d.fill_outline(c, d.CORAL, d.INK, 3)
    d.gloss(c, 18, 12, 5, 7, alpha=0.6)


# ---- grid icons: cards the child picks from ------------------------------------------------------------------

ICON = 76


def _card(c, w, h, colour=d.CREAM):
    d.shape(c, lambda: d.rounded_rect(c, 4, 3, w - 8, h - 11, 16), colour, lw=3)


def shape_icon(shape):
    def draw_it(c, w, h):
        _card(c, w, h)
        nw, nh = nail_size(shape, 2)
        k = min(1.0, 50 / nh)
        c.save()
        c.translate(w / 2 - nw * k / 2, (h - 8) / 2 - nh * k / 2)
        c.scale(k, k)
        nail_path(c, shape, nw, nh)
        d.fill_outline(c, TIP, d.INK, 3)
        c.restore()
    return draw_it


def bottle_icon(colour):
    """A bottle of polish in its colour."""
    def draw_it(c, w, h):
        _card(c, w, h)
        cx = w / 2
        d.rounded_rect(c, cx - 9, 10, 18, 20, 5)
        d.fill_outline(c, d.INK, d.INK, 2)
        d.rounded_rect(c, cx - 19, 28, 38, 32, 12)
        d.fill_outline(c, colour, d.INK, 3)
        d.gloss(c, cx - 7, 38, 6, 8, alpha=0.7)
    return draw_it


def sticker_icon(kind, colour):
    def draw_it(c, w, h):
        _card(c, w, h, d.lighter(d.LILAC, 0.6))
        sticker_art(c, kind, w / 2, (h - 8) / 2, 22, colour)
    return draw_it


def bracelet_icon(n):
    """The bracelet closed in a loop of its beads."""
    def draw_it(c, w, h):
        _card(c, w, h)
        a, b = BEADS[n]
        cx, cy = w / 2, (h - 8) / 2
        for k in range(10):
            t = 2 * math.pi * k / 10
            x, y = cx + math.cos(t) * 22, cy + math.sin(t) * 20
            if n % 2 and k == 7:
                d.heart(c, x, y, 20)
            else:
                d.circle(c, x, y, 7 if k % 2 == 0 else 5.5)
            d.fill_outline(c, a if k % 2 == 0 else b, d.INK, 2.5)
    return draw_it


for n in range(12):
    picture(f"{P}item0/small/{n}.png", ICON, ICON, shape_icon(SHAPES[n]))
    picture(f"{P}item1/small/{n}.png", ICON, ICON, bottle_icon(COLOURS[n]))
    picture(f"{P}item2/small/{n}.png", ICON, ICON, sticker_icon(STICKERS[n], STICKER_COLOURS[n]))
    picture(f"{P}item3/small/{n}.png", ICON, ICON, ch.icon_card(ring(n), RING))
    picture(f"{P}item4/small/{n}.png", ICON, ICON, bracelet_icon(n))


# ---- category buttons, grid panel, arrows, the room ------------------------------------------------------------

BTN = 90
CATEGORY_COLOURS = (d.PINK, d.CORAL, d.LILAC, d.SKY, d.MINT)


def category_button(k):
    def draw_it(c, w, h):
        cx, cy, r = w / 2, h / 2 - 3, w / 2 - 7
        d.round_button(c, cx, cy, r, CATEGORY_COLOURS[k])
        if k == 0:
            c.save()
            c.translate(cx - 13, cy - 24)
            nail_path(c, "almond", 26, 46)
            d.fill_outline(c, d.WHITE, d.INK, 3)
            c.restore()
        elif k == 1:
            d.rounded_rect(c, cx - 6, cy - 28, 12, 16, 4)
            d.fill_outline(c, d.INK, d.INK, 2)
            d.rounded_rect(c, cx - 16, cy - 13, 32, 36, 10)
            d.fill_outline(c, d.WHITE, d.INK, 3)
        elif k == 2:
            d.star(c, cx, cy, 26)
            d.fill_outline(c, d.WHITE, d.INK, 3)
        elif k == 3:
            for colour, width in ((d.INK, 12), (d.WHITE, 6)):     # the band, outlined
                c.new_sub_path()
                c.arc(cx, cy + 6, 14, 0, 2 * math.pi)
                d.set_colour(c, colour)
                c.set_line_width(width)
                c.stroke()
            d.circle(c, cx, cy - 14, 9)
            d.fill_outline(c, d.WHITE, d.INK, 3)
        else:
            for k2 in range(5):
                a = math.pi * (1.1 - 1.2 * k2 / 4)
                d.circle(c, cx + math.cos(a) * 22, cy + 8 - math.sin(a) * 18, 8)
                d.fill_outline(c, d.WHITE, d.INK, 3)
    return draw_it


for k in range(5):
    picture(f"{P}btn{k}.png", BTN, BTN, category_button(k))

PANEL = (124, 450)


@picture(P + "gridPanel.png", *PANEL)
def grid_panel(c, w, h):
    d.shape(c, lambda: d.rounded_rect(c, 5, 5, w - 10, h - 18, 30), d.WHITE, lw=4.5)
    d.rounded_rect(c, 16, 52, w - 32, h - 122, 20)
    d.set_colour(c, d.PINK, 0.22)
    c.fill()


def arrow(direction):
    def draw_it(c, w, h):
        d.pill_button(c, 4, 3, w - 8, h - 10, d.MARIGOLD)
        d.icon_arrow(c, w / 2, (h - 7) / 2, 30, direction)
    return draw_it


picture(P + "up.png", 76, 46, arrow("up"))
picture(P + "down.png", 76, 46, arrow("down"))


@picture(P + "salon.png", 960, 640, opaque=True)
def salon(c, w, h):
    """The salon: a striped wall with a shelf of polish bottles, and the table with its cushion."""
    sc.room_backdrop(c, w, h, (d.hex_rgb("#FDE7F3"), d.hex_rgb("#F8D3EA")),
                     (d.hex_rgb("#FFE0C7"), d.hex_rgb("#F6C9A8")), horizon=300 / 640, stripes=(64, 32, 0.35))
    # the shelf with bottles, top middle, clear of the buttons
    d.rounded_rect(c, 330, 96, 460, 16, 6)
    d.fill_outline(c, d.hex_rgb("#E8B98F"), d.INK, 3.5)
    for k, col in enumerate(COLOURS[::2]):
        x = 360 + k * 72
        d.rounded_rect(c, x + 8, 38, 14, 20, 4)
        d.fill_outline(c, d.INK, d.INK, 2)
        d.rounded_rect(c, x, 56, 30, 40, 10)
        d.fill_outline(c, col, d.INK, 3)
    # the towel the hand lies on
    d.rounded_rect(c, 310, 330, 520, 330, 40)
    d.fill_outline(c, d.hex_rgb("#FFFFFF"), d.INK, 4)
    for y in range(360, 640, 40):
        c.rectangle(312, y, 516, 10)
        d.set_colour(c, d.lighter(d.SKY, 0.55))
        c.fill()


# ---- particles --------------------------------------------------------------------------------------------------

particles("starsPop/particles/nailMarker.plist",    # twinkles on the place where a tool goes
          picture="particles/star.png", duration=-1, rate=16, maxParticles=16,
          life=0.9, lifeVar=0.2, speed=8, speedVar=4, angle=90, angleVar=180, gravity=[0, 0],
          startSize=24, startSizeVar=6, endSize=6, endSizeVar=0,
          startColor=[255, 217, 61, 255], endColor=[255, 143, 199, 0], positionVar=[16, 16], blend="normal")
particles("starsPop/particles/nailDone.plist",      # a fountain of stars on a finished nail or a jewel
          picture="particles/star.png", duration=-1, rate=40, maxParticles=40,
          life=0.7, lifeVar=0.2, speed=120, speedVar=40, angle=90, angleVar=60, gravity=[0, -200],
          startSize=22, startSizeVar=6, endSize=6, endSizeVar=2,
          startColor=[255, 217, 61, 255], endColor=[255, 143, 199, 0], positionVar=[10, 6], blend="normal")


# ---- the scene -----------------------------------------------------------------------------------------------------

def nail_centre(i):
    """The middle of nail i (natural length), in hand space."""
    (bx, by), (tx, ty), _ = FINGERS[i]
    length = math.hypot(tx - bx, ty - by)
    ux, uy = (tx - bx) / length, (ty - by) / length
    _, nh = nail_size("natural", i)
    x, y = nail_base(i)
    return (x + ux * nh / 2, y + uy * nh / 2)


RING_FINGERS = (1, 2, 3)         # index, middle and ring finger
RING_T = 0.3                     # how far up the finger a ring sits
WRIST = (270, 60)                # hand space


def hand_node():
    nails = []
    for i in range(NAILS):
        rot = round(_finger_angle(i), 2)
        nails.append(sprite(f"nail{i}", f"NailPolish/nail{i}.png", position=list(nail_base(i)), anchor=[0.5, 0],
                            rotation=rot, opacity=0, z=2))
        nails.append(sprite(f"diamond{i}", f"NailPolish/item2/{i}/0.png", position=[round(v, 1) for v in nail_centre(i)],
                            rotation=rot, visible=False, z=4))
    rings = [sprite(f"ring{k}", "NailPolish/item3/0.png", position=list(along(f, RING_T)),
                    rotation=round(_finger_angle(f), 2), visible=False, z=3) for k, f in enumerate(RING_FINGERS)]
    return sprite("hand", "NailPolish/hand.png", anchor=[0, 0], position=list(HAND_AT), z=1, children=[
        sprite("shape", "NailPolish/item0/0.png", position=[round(v, 1) for v in SHAPE_AT], visible=False, z=1),
        *nails,
        *rings,
        sprite("bracelate", "NailPolish/item4/0.png", position=list(WRIST), visible=False, z=3),
    ])


def marker(name, at):
    return emitter(name, "particles/nailMarker.plist", position=at, visible=False, z=6)


def burst(name, at):
    return emitter(name, "particles/nailDone.plist", position=at, visible=False, z=7)


def scene_nodes():
    out = [sprite("salon", "NailPolish/salon.png", anchor=[0, 0], z=0), hand_node()]
    for i in range(NAILS):
        out.append(sprite(f"left{i}", f"NailPolish/left{i}.png", position=in_scene(nail_base(i)), anchor=[0.5, 0],
                          rotation=round(_finger_angle(i), 2), z=2))
        out.append(marker(f"ParticleCircle{i}", in_scene(nail_centre(i))))
        out.append(burst(f"ParticleComp{i}", in_scene(nail_centre(i))))
    for i in (1, 2, 3):
        out.append(marker(f"ParticleCircleSticker{i}", in_scene(nail_centre(i))))
    for k, f in enumerate(RING_FINGERS):
        at = in_scene(along(f, RING_T))
        out.append(marker(f"ParticleCircleRing{k}", at))
        out.append(node(f"dummy{k}", position=at, size=[34, 34], anchor=[0.5, 0.5]))
    out.append(burst("ParticleCompRing", in_scene(along(2, RING_T))))
    out.append(marker("ParticleCircleBracelate", in_scene(WRIST)))
    out.append(burst("ParticleCompBracelate", in_scene(WRIST)))
    # where a card, a sticker sheet or a bracelet is dropped: over the hand
    out.append(node("rect", position=in_scene((230, 260)), size=[360, 420], anchor=[0.5, 0.5]))
    out.append(sprite("dummy", "NailPolish/brush.png", position=[-196.37, 333.87], visible=False, z=10))
    return out


CATEGORY_Y = (530, 425, 320, 215, 110)
GRID_AT = [-24, 110]
SLOTS = ((216.6, 333.51), (216.6, 254.92), (216.6, 161.25), (216.6, 68.84))
BUTTONS_OUT = [-150, 0]          # the buttons' column before it slides in
HAND_OUT = [HAND_AT[0], HAND_AT[1] - 520]


def _slide_in(path, rest, out, start, end):
    held = [(0, out, "step")] if start > 0 else []
    return track(path, "position", held + [(start, out, "out"), (end, rest)])


def _with_hand(path, rest, start, end):
    """A node of the scene that lies on the hand slides in with it."""
    return _slide_in(path, rest, [rest[0], rest[1] - 520], start, end)


GIRL_COME = (0, 36)
GRID_COME = (40, 84)             # the slide (20 frames), then each button bounces once: "pick me"
scene("scenes/nailPolish.csb",
      node("nailPolish", size=[960, 640], children=[
          *scene_nodes(),
          node("gridButton", position=[0, 0], z=5, children=[
              sprite(f"btn{k}", f"NailPolish/btn{k}.png", position=[62, y]) for k, y in enumerate(CATEGORY_Y)]),
          node("grid", position=GRID_AT, visible=False, z=5, children=[
              sprite("panel", "NailPolish/gridPanel.png", position=[216.6, 205], z=0),
              sprite("up", "NailPolish/up.png", position=[216.6, 398], z=4),
              sprite("down", "NailPolish/down.png", position=[216.6, 12], z=4),
          ]),
      ]),
      # girlCome: the girl's hand slides onto the towel and waves its fingers; gridCome: the category
      # buttons slide in from the left.
      timeline(fps=30, clips={"girlCome": GIRL_COME, "gridCome": GRID_COME}, tracks=[
          _slide_in("hand", list(HAND_AT), HAND_OUT, *GIRL_COME),
          *[_with_hand(f"left{i}", in_scene(nail_base(i)), *GIRL_COME) for i in range(NAILS)],
          _slide_in("gridButton", [0, 0], BUTTONS_OUT, GRID_COME[0], GRID_COME[0] + 20),
          *[track(f"gridButton/btn{k}", "scale", [(58 + k * 3, 1.0, "out"), (64 + k * 3, 1.18, "in"), (70 + k * 3, 1.0)])
            for k in range(5)],
      ]))


# ---- sounds ---------------------------------------------------------------------------------------------------------

voice("sounds/nail-art/speaking/start.mp3", "Let's do my nails! Pick a shape, a colour and something sparkly!", slot=3.0)
# The girl's lines "sounds/nail-art/speaking/0-4.mp3" and the chimes "sounds/nail-art/0-4.mp3" are
# shared with the bedroom (assets/backhome.py).

effect("sounds/nailpolishbrush.mp3",               # a soft swish of the brush
       ["synth", "0.3", "pinknoise", "bandpass", "3000", "1q", "fade", "q", "0.08", "0.3", "0.15"], gain=-6)

for r, (lo, hi) in enumerate(((300, 900), (420, 1100), (520, 1400))):   # three button pops
    effect(f"sounds/selection{r}.mp3",
           ["synth", "0.12", "sine", f"{lo}-{hi}", "fade", "q", "0.004", "0.12", "0.08"],
           ["synth", "0.08", "sine", f"{hi * 1.3:.0f}", "fade", "q", "0.002", "0.08", "0.07", "gain", "-12",
            "pad", "0.03"], mix=True)


# ---- the names the level's code binds to ---------------------------------------------------------------------------

manifest("scenes/levels/NailPolish.json", ["nailPolish.csb"],
         pictures=[f"NailPolish/item{c}/small/{n}.png" for c in range(5) for n in range(12)]
         + [f"NailPolish/item0/{n}.png" for n in range(12)]
         + [f"NailPolish/item1/{s}/{i}/{n}.png" for s in range(12) for i in range(NAILS) for n in range(12)]
         + [f"NailPolish/item2/{i}/{n}.png" for i in range(NAILS) for n in range(12)]
         + [f"NailPolish/item3/{n}.png" for n in range(12)] + [f"NailPolish/item4/{n}.png" for n in range(12)]
         + ["NailPolish/brush.png"])
