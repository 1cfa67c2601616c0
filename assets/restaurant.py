"""The restaurant: the dining room, the waiter with the menu card, the sisters at the table, the
dishes and the soup, the tea tray, the phone with its messages, the dirty plates, the basket and the
sponge, the two hint hands and the sounds."""

import math

from assetgen import draw as d
from assetgen import effect, emitter, manifest, node, picture, scene, sprite, timeline, voice
from assetgen import track as _track

import _characters as ch

R = "restaurant/"           # data names of this level's pictures
M = "misc/restaurant/"      # where they are written

# ---- where things are (scene space, 960 x 640) --------------------------------------------------

SISTER1, SISTER2 = (300, 250), (640, 250)       # waists, behind the table
MOUTH = {1: (300, 394), 2: (640, 374)}
CHIN = {1: (300, 370), 2: (640, 350)}           # the drop places under the mouths
EATER = {0: 2, 1: 1, 2: 2, 3: 1}                # dish -> sister who eats it
SPOON_EATER = {0: 1, 1: 2, 2: 1, 3: 2}          # spoonful -> sister

WAITER_OFF, WAITER_AT = (1120, 300), (850, 300)
CARD_OFF, CARD_AT, CARD_BIG = (1012, 282), (742, 282), (480, 330)
PANEL_IN = (480, 110)                           # the eating and tea trays on the table
EAT_LOW, TEA_LOW = (480, -150), (480, -170)
PHONE_LOW, PHONE_AT = (335, -110), (335, 72)
TEXT_AT, TEXT_SCALE = (410, 468), 0.8           # above the table, between the sisters' heads
BASKET_OFF, BASKET_AT = (1110, 150), (560, 150)
PLATE = {0: (140, 100), 1: (885, 112), 2: (372, 62)}
SPONGE = (743.94, 174.19)                       # where the code puts the sponge back
DUST = (290, 110)

# Dishes on the eating tray (tray space: its centre is PANEL_IN): each sits near the sister who eats it.
DISH = {1: (-235, 12), 3: (-118, 12), 0: (118, 12), 2: (235, 12)}
DISH_PICTURES = {0: "pizza", 1: "burger", 2: "pasta", 3: "cupcake"}
BOWL, SPOON_HOME = (0, 4), (26, 44)
HAND_ANCHOR = [38 / 80, 1 - 8 / 110]            # the fingertip of "hintHand.png"


def tray_space(p):
    return [p[0] - PANEL_IN[0], p[1] - PANEL_IN[1]]


def world(local):
    return [PANEL_IN[0] + local[0], PANEL_IN[1] + local[1]]


# Rest frames the code pauses on while a step waits.
DISH_REST = {f"dish{i}": f for i, f in enumerate((60, 140, 220, 300))}
SOUP_REST = {f"soup{k}": f for k, f in enumerate((380, 520, 670, 820))}
TEA_REST = {f"tea{k}": f for k, f in enumerate((70, 290, 490, 800, 960))}
PLATE_REST = {f"plate{i}": f for i, f in enumerate((600, 640, 680, 790))}
FACE_REST = {"face": 390}


def track(path, prop, keys):
    """A track whose keys may come from several lists: sorted, and a later key on a frame wins."""
    by_frame = {}
    for k in keys:
        by_frame[k[0]] = k
    return _track(path, prop, [by_frame[f] for f in sorted(by_frame)])


def steps(*pairs):
    """Keys that hold each value from their frame."""
    return [(f, v, "step") for f, v in pairs]


def pulse(start, end, big=1.14, base=1.0):
    """A looping scale pulse over [start, end], resting at `base` outside it."""
    mid = (start + end) // 2
    return [(start, base, "inOut"), (mid, big, "inOut"), (end, base, "step")]


def tap_hand(path, spots):
    """A tap hint: the hand (pointing up, fingertip at the anchor) taps each spot while its clip
    runs, hidden elsewhere. spots: (first frame, last frame, (x, y)) in the timeline's space."""
    pos = [(0, [spots[0][2][0], spots[0][2][1] - 24], "step")]
    for a, b, (x, y) in spots:
        pos += [(a, [x, y - 24], "inOut"), (a + 10, [x, y - 4], "inOut"), (a + 20, [x, y - 24], "step")]
    return [track(path, "position", pos), track(path, "visible", shown(*[(a, b + 1) for a, b, _ in spots]))]


def shown(*ranges):
    """A visible track: shown over each [a, b), hidden elsewhere."""
    keys = [(0, False)]
    for a, b in ranges:
        keys += [(a, True), (b, False)]
    return keys


# ---- pictures -----------------------------------------------------------------------------------

def ellipse(c, cx, cy, rx, ry):
    """An ellipse path centred on (cx, cy)."""
    c.save()
    c.translate(cx, cy)
    c.scale(rx, ry)
    d.circle(c, 0, 0, 1)
    c.restore()


WALL, WALL_DARK = d.hex_rgb("#FFE3C2"), d.hex_rgb("#F7C9A0")
WOOD, WOOD_DARK = d.hex_rgb("#D9935A"), d.hex_rgb("#B46F3C")
CHEF_RED = d.hex_rgb("#E2474B")
SOUP = d.hex_rgb("#FF9F45")
TEA = (200, 122, 62)
MILKY_TEA = (228, 178, 128)


@picture(M + "room.png", 960, 640, opaque=True)
def room(c, w, h):
    c.rectangle(0, 0, w, h)
    c.set_source(d.vertical(0, h, WALL, WALL_DARK))
    c.fill()
    for x in range(0, w, 64):                            # wallpaper stripes
        c.rectangle(x, 0, 28, h * 0.66)
        d.set_colour(c, d.WHITE, 0.22)
        c.fill()
    c.rectangle(0, h * 0.62, w, h * 0.38)                # wood panelling
    d.fill_outline(c, d.vertical(h * 0.62, h, WOOD, WOOD_DARK), d.INK, 5)
    for x in range(40, w, 120):
        d.rounded_rect(c, x, h * 0.66, 80, h * 0.3, 12)
        d.set_colour(c, d.INK, 0.12)
        c.fill()
    d.rounded_rect(c, 360, 36, 240, 190, 24)             # window onto the evening sky
    d.fill_outline(c, d.vertical(36, 226, d.lighter(d.LILAC, 0.2), d.lighter(d.MARIGOLD, 0.3)), d.INK, 5)
    d.circle(c, 545, 90, 22)
    d.fill_outline(c, d.SUNSHINE, d.INK, 3)
    d.cloud(c, 430, 150, 80)
    for x0, y0, x1, y1 in ((480, 36, 480, 226), (360, 131, 600, 131)):
        c.move_to(x0, y0)
        c.line_to(x1, y1)
    d.set_colour(c, d.WHITE)
    c.set_line_width(8)
    c.stroke()
    for x in (150, 810):                                 # hanging lamps
        c.move_to(x, 0)
        c.line_to(x, 70)
        d.set_colour(c, d.INK)
        c.set_line_width(4)
        c.stroke()
        c.new_sub_path()
        c.move_to(x - 50, 120)
        c.curve_to(x - 44, 70, x + 44, 70, x + 50, 120)
        c.close_path()
        d.fill_outline(c, d.CORAL, d.INK, 4)
        d.circle(c, x, 124, 12)
        d.fill_outline(c, d.SUNSHINE, d.INK, 3)
    for x, y in ((70, 330), (890, 330)):                 # potted plants
        for a in (-40, -15, 15, 40):
            c.save()
            c.translate(x, y)
            c.rotate(math.radians(a))
            c.scale(16, 46)
            d.circle(c, 0, -0.8, 1)
            c.restore()
            d.fill_outline(c, d.LEAF, d.INK, 3)
        d.rounded_rect(c, x - 30, y, 60, 60, 12)
        d.fill_outline(c, d.CORAL, d.INK, 4)


@picture(M + "bird.png", 60, 44)
def bird(c, w, h):
    d.bird(c, d.SKY)


@picture(M + "table.png", 960, 260)
def table(c, w, h):
    d.rounded_rect(c, -10, 14, w + 20, h, 24)
    c.set_source(d.vertical(14, h, d.WHITE, d.hex_rgb("#F3ECF7")))
    c.fill_preserve()
    d.set_colour(c, d.INK)
    c.set_line_width(5)
    c.stroke()
    for x in range(0, w, 80):                           # a scalloped cloth edge
        c.new_sub_path()
        c.arc(x + 40, 14, 40, 0, math.pi)
        d.set_colour(c, d.PINK, 0.55)
        c.fill()


@picture(M + "waiter.png", 190, 360)
def waiter(c, w, h):
    """The waiter: white shirt, red waistcoat and bow tie, a towel over his arm."""
    cx = w / 2
    d.rounded_rect(c, cx - 50, 150, 100, 210, 30)      # body
    d.fill_outline(c, d.WHITE, d.INK, 4)
    c.new_sub_path()                                    # waistcoat
    c.move_to(cx - 50, 180)
    c.line_to(cx - 14, 168)
    c.line_to(cx, 230)
    c.line_to(cx + 14, 168)
    c.line_to(cx + 50, 180)
    c.line_to(cx + 50, 330)
    c.line_to(cx - 50, 330)
    c.close_path()
    d.fill_outline(c, CHEF_RED, d.INK, 4)
    for y in (250, 280, 310):
        d.circle(c, cx, y, 5)
        d.fill_outline(c, d.SUNSHINE, d.INK, 2)
    d.bow(c, cx, 164, d.INK, span=20, rise=11, wing_lw=2.5)
    d.rounded_rect(c, cx - 78, 170, 30, 120, 14)       # arms
    d.fill_outline(c, d.WHITE, d.INK, 4)
    d.rounded_rect(c, cx + 48, 170, 30, 100, 14)
    d.fill_outline(c, d.WHITE, d.INK, 4)
    d.rounded_rect(c, cx + 44, 250, 38, 60, 8)          # the towel
    d.fill_outline(c, d.SKY, d.INK, 3)
    d.circle(c, cx - 63, 292, 14)                       # the hand that holds the card
    d.fill_outline(c, d.SKIN, d.INK, 3.5)
    d.circle(c, cx, 90, 58)                             # head
    d.fill_outline(c, d.SKIN, d.INK, 4)
    c.new_sub_path()                                    # hair
    c.arc(cx, 86, 60, math.pi * 1.05, math.pi * 1.95)
    c.close_path()
    d.fill_outline(c, d.hex_rgb("#5A3A2A"), d.INK, 4)
    for ex in (-20, 20):
        d.circle(c, cx + ex, 92, 7)
        d.fill_outline(c, d.INK, None)
    for sx in (-1, 1):                                  # a curly moustache
        c.new_sub_path()
        c.move_to(cx, 112)
        c.curve_to(cx + sx * 14, 102, cx + sx * 30, 108, cx + sx * 30, 118)
        c.curve_to(cx + sx * 20, 114, cx + sx * 10, 118, cx, 116)
        c.close_path()
        d.fill_outline(c, d.hex_rgb("#5A3A2A"), d.INK, 2.5)
    c.new_sub_path()
    c.arc(cx, 122, 10, 0.2 * math.pi, 0.8 * math.pi)
    d.set_colour(c, d.INK)
    c.set_line_width(3.5)
    c.stroke()
    d.rounded_rect(c, cx - 40, 18, 80, 26, 10)          # a little white cap
    d.fill_outline(c, d.WHITE, d.INK, 3.5)


# The dishes: each a drag target, outlined and shadowed, no gloss; they go whole into a mouth.
def heap(c, w, h, y, colour):
    """The mound a dish sits in."""
    def path():
        ellipse(c, w / 2, y, w / 2 - 8, 18)
    d.shape(c, path, colour, lw=3)


@picture(M + "pizza.png", 100, 84)
def pizza(c, w, h):
    def slice_():
        c.new_sub_path()
        c.move_to(w / 2, h - 10)
        c.line_to(12, 14)
        c.curve_to(36, 2, 64, 2, w - 12, 14)
        c.close_path()
    d.shape(c, slice_, d.SUNSHINE, lw=3.5)
    d.rounded_rect(c, 8, 6, w - 16, 14, 7)
    d.fill_outline(c, d.hex_rgb("#E9A867"), d.INK, 3)
    for x, y in ((40, 32), (60, 30), (50, 48)):
        d.circle(c, x, y, 6)
        d.fill_outline(c, d.CORAL, d.INK, 2)


@picture(M + "burger.png", 100, 86)
def burger(c, w, h):
    d.shape(c, lambda: d.rounded_rect(c, 14, 54, w - 28, 18, 9), d.hex_rgb("#F2C27A"), lw=3)
    d.rounded_rect(c, 10, 44, w - 20, 12, 6)
    d.fill_outline(c, d.hex_rgb("#8B4A2B"), d.INK, 3)
    d.rounded_rect(c, 8, 38, w - 16, 9, 4)
    d.fill_outline(c, d.LEAF, d.INK, 2.5)
    d.rounded_rect(c, 12, 32, w - 24, 8, 4)
    d.fill_outline(c, d.SUNSHINE, d.INK, 2.5)
    c.new_sub_path()
    c.arc(w / 2, 34, 38, math.pi, 2 * math.pi)
    c.close_path()
    d.fill_outline(c, d.hex_rgb("#F2C27A"), d.INK, 3.5)
    for x, y in ((36, 18), (52, 12), (66, 20)):
        ellipse(c, x, y, 3, 1.6)
        d.fill_outline(c, d.CREAM, None)


@picture(M + "pasta.png", 110, 80)
def pasta(c, w, h):
    heap(c, w, h, h - 26, d.SUNSHINE)
    for i in range(7):                                  # a heap of noodles
        c.new_sub_path()
        c.arc(24 + i * 10, 40 + (i % 2) * 6, 18, math.pi, 2 * math.pi)
        d.set_colour(c, d.INK)
        c.set_line_width(7)
        c.stroke()
        c.arc(24 + i * 10, 40 + (i % 2) * 6, 18, math.pi, 2 * math.pi)
        d.set_colour(c, d.SUNSHINE)
        c.set_line_width(3.5)
        c.stroke()
    for x, y in ((44, 22), (68, 26)):
        d.circle(c, x, y, 9)
        d.fill_outline(c, d.hex_rgb("#A0522D"), d.INK, 2.5)
    d.circle(c, 56, 16, 5)
    d.fill_outline(c, d.LEAF, d.INK, 2)


@picture(M + "cupcake.png", 84, 96)
def cupcake(c, w, h):
    d.shape(c, lambda: d.trapezoid(c, w, 14, 22, 48, h - 6), d.SKY, lw=3.5)
    for x in range(26, w - 20, 10):
        c.move_to(x, 52)
        c.line_to(x + 2, h - 10)
    d.set_colour(c, d.WHITE, 0.6)
    c.set_line_width(3)
    c.stroke()
    d.union(c, lambda: (d.circle(c, 26, 44, 16), d.circle(c, w - 26, 44, 16), d.circle(c, w / 2, 32, 20)),
            d.PINK, lw=3.5)
    d.circle(c, w / 2, 12, 9)
    d.fill_outline(c, d.CORAL, d.INK, 3)


@picture(M + "bowl.png", 130, 80)
def bowl(c, w, h):
    def body():
        c.new_sub_path()
        c.move_to(6, 24)
        c.curve_to(10, 80, w - 10, 80, w - 6, 24)
        c.close_path()
    d.shape(c, body, d.WHITE, lw=4)
    d.rounded_rect(c, 24, 36, w - 48, 10, 5)
    d.set_colour(c, d.SKY, 0.7)
    c.fill()


@picture(M + "soup.png", 112, 28)
def soup(c, w, h):
    ellipse(c, w / 2, h / 2, w / 2 - 3, h / 2 - 3)
    d.fill_outline(c, SOUP, d.INK, 3)
    for x, y in ((36, 12), (64, 16), (80, 10)):
        d.circle(c, x, y, 4)
        d.fill_outline(c, d.LEAF, None)


@picture(M + "spoon.png", 40, 124)
def spoon(c, w, h):
    """The soup spoon: the bowl at the top (the anchor), a soup drop in it."""
    d.shape(c, lambda: d.rounded_rect(c, w / 2 - 5, 30, 10, h - 36, 5), d.hex_rgb("#C9D3E6"), lw=3)

    def head():
        ellipse(c, w / 2, 20, 15, 17)
    d.shape(c, head, d.hex_rgb("#C9D3E6"), lw=3)
    ellipse(c, w / 2, 20, 9, 10)
    d.fill_outline(c, SOUP, None)


@picture(M + "tray.png", 660, 160)
def tray(c, w, h):
    d.shape(c, lambda: d.rounded_rect(c, 6, 10, w - 12, h - 24, 40), d.hex_rgb("#F7D9A8"), lw=5)
    d.rounded_rect(c, 26, 26, w - 52, h - 56, 30)
    d.set_colour(c, d.WHITE, 0.45)
    c.fill()


@picture(M + "teapot.png", 130, 104)
def teapot(c, w, h):
    """The teapot: the spout on the right, it pours when turned clockwise."""
    c.new_sub_path()                                    # handle
    c.arc(22, 56, 20, math.pi * 0.5, math.pi * 1.5)
    d.set_colour(c, d.INK)
    c.set_line_width(12)
    c.stroke()
    c.arc(22, 56, 20, math.pi * 0.5, math.pi * 1.5)
    d.set_colour(c, d.WHITE)
    c.set_line_width(5)
    c.stroke()

    def spout():
        c.new_sub_path()
        c.move_to(88, 66)
        c.curve_to(104, 60, 110, 40, 124, 26)
        c.line_to(128, 34)
        c.curve_to(116, 50, 112, 74, 92, 84)
        c.close_path()
    d.shape(c, spout, d.MINT, lw=3.5, shadow=False)
    d.shape(c, lambda: d.rounded_rect(c, 22, 30, 76, 68, 30), d.MINT, lw=4)
    d.rounded_rect(c, 40, 18, 40, 16, 8)
    d.fill_outline(c, d.MINT, d.INK, 3.5)
    d.circle(c, 60, 12, 7)
    d.fill_outline(c, d.SUNSHINE, d.INK, 3)
    d.flower(c, 60, 64, 16, petal=d.WHITE, centre=d.PINK, lw=2)


@picture(M + "milk.png", 76, 104)
def milk(c, w, h):
    """The milk jug: the lip on the right."""
    def jug():
        c.new_sub_path()
        c.move_to(14, 18)
        c.line_to(w - 6, 12)
        c.line_to(w - 18, 30)
        c.line_to(w - 14, h - 8)
        c.line_to(14, h - 8)
        c.close_path()
    d.shape(c, jug, d.WHITE, lw=4)
    d.rounded_rect(c, 18, 50, w - 36, 22, 10)
    d.set_colour(c, d.SKY)
    c.fill()
    d.heart(c, w / 2 - 2, 60, 18)
    d.fill_outline(c, d.WHITE, None)


@picture(M + "sugar.png", 96, 76)
def sugar(c, w, h):
    """The sugar bowl, two cubes on top."""
    for x, y in ((30, 18), (56, 14)):
        d.rounded_rect(c, x - 11, y - 11 + 8, 22, 22, 4)
        d.fill_outline(c, d.WHITE, d.INK, 3)

    def body():
        c.new_sub_path()
        c.move_to(8, 30)
        c.curve_to(12, h, w - 12, h, w - 8, 30)
        c.close_path()
    d.shape(c, body, d.PINK, lw=4)
    for x in (28, 48, 68):
        d.circle(c, x, 50, 5)
        d.fill_outline(c, d.WHITE, None)


@picture(M + "cube.png", 24, 24)
def cube(c, w, h):
    d.rounded_rect(c, 3, 3, w - 6, h - 6, 4)
    d.fill_outline(c, d.WHITE, d.INK, 3)


@picture(M + "cup.png", 96, 76)
def cup(c, w, h):
    """A tea cup: the liquid is its own child, drawn behind the front rim."""
    c.new_sub_path()                                    # handle
    c.arc(w - 22, 34, 14, -math.pi / 2, math.pi / 2)
    d.set_colour(c, d.INK)
    c.set_line_width(10)
    c.stroke()
    c.arc(w - 22, 34, 14, -math.pi / 2, math.pi / 2)
    d.set_colour(c, d.WHITE)
    c.set_line_width(4)
    c.stroke()

    def body():
        c.new_sub_path()
        c.move_to(6, 10)
        c.line_to(w - 30, 10)
        c.curve_to(w - 30, 60, w - 40, h - 10, (w - 24) / 2, h - 10)
        c.curve_to(16, h - 10, 6, 60, 6, 10)
        c.close_path()
    d.shape(c, body, d.WHITE, lw=4)
    ellipse(c, (w - 24) / 2, 12, (w - 36) / 2, 6)        # the inside: empty until poured
    d.fill_outline(c, d.hex_rgb("#E8E2F0"), d.INK, 2.5)
    d.heart(c, (w - 24) / 2, 44, 18)
    d.fill_outline(c, d.CORAL, d.INK, 2)


@picture(M + "liquid.png", 64, 14)
def liquid(c, w, h):
    """White, tinted by the timelines: tea, then tea with milk."""
    ellipse(c, w / 2, h / 2, w / 2 - 2, h / 2 - 2)
    d.fill_outline(c, d.WHITE, d.INK, 2)


@picture(M + "stream.png", 16, 90)
def stream(c, w, h):
    d.rounded_rect(c, 3, 0, w - 6, h - 4, (w - 6) / 2)
    d.fill_outline(c, d.WHITE, d.INK, 2.5)


@picture(M + "plate.png", 126, 60)
def dirty_plate(c, w, h):
    """An empty dirty plate, to be carried to the basket."""
    d.with_shadow(c, lambda: ellipse(c, w / 2, h / 2, w / 2 - 5, h / 2 - 8))
    ellipse(c, w / 2, h / 2, w / 2 - 5, h / 2 - 8)
    d.fill_outline(c, d.WHITE, d.INK, 4)
    ellipse(c, w / 2, h / 2, w / 2 - 26, h / 2 - 18)
    d.set_colour(c, d.INK, 0.15)
    c.set_line_width(2)
    c.stroke()
    for x, y, r in ((44, 26, 6), (70, 32, 4), (84, 24, 5)):
        d.circle(c, x, y, r)
        d.fill_outline(c, SOUP, None, alpha=0.8)


@picture(M + "sponge.png", 100, 70)
def sponge(c, w, h):
    d.shape(c, lambda: d.rounded_rect(c, 8, 22, w - 16, h - 30, 14), d.SUNSHINE, lw=4)
    d.rounded_rect(c, 8, 12, w - 16, 20, 10)
    d.fill_outline(c, d.LEAF, d.INK, 3.5)
    for x, y in ((30, 46), (52, 54), (72, 44), (44, 62)):
        d.circle(c, x, y, 4)
        d.fill_outline(c, d.MARIGOLD, None)
    for x, y, s in ((84, 10, 9), (18, 6, 6)):            # bubbles
        d.circle(c, x, y, s)
        d.fill_outline(c, d.WHITE, d.INK, 2)


@picture(M + "dust.png", 320, 130)
def dust(c, w, h):
    """Spills and crumbs on the cloth, rubbed away with the sponge."""
    for x, y, rx, ry, col in ((90, 60, 70, 34, SOUP), (210, 74, 60, 30, d.hex_rgb("#C98445")),
                              (260, 40, 40, 20, d.CORAL)):
        ellipse(c, x, y, rx, ry)
        d.fill_outline(c, col, None, alpha=0.55)
    for i, (x, y) in enumerate(((30, 20), (150, 30), (170, 110), (60, 110), (300, 90), (120, 84), (240, 110))):
        d.rounded_rect(c, x - 6, y - 5, 12 + (i % 3) * 3, 10, 3)
        d.fill_outline(c, d.hex_rgb("#E9A867"), d.INK, 2)


@picture(M + "basketBack.png", 180, 130)
def basket_back(c, w, h):
    d.rounded_rect(c, 14, 6, w - 28, 40, 20)            # the handle's far side and the inside
    d.set_colour(c, d.INK)
    c.set_line_width(10)
    c.stroke()
    d.rounded_rect(c, 14, 6, w - 28, 40, 20)
    d.set_colour(c, d.hex_rgb("#C98B52"))
    c.set_line_width(5)
    c.stroke()
    d.rounded_rect(c, 8, 36, w - 16, 40, 16)
    d.fill_outline(c, d.hex_rgb("#8F5A2E"), d.INK, 4)


@picture(M + "basketFront.png", 180, 80)
def basket_front(c, w, h):
    d.shape(c, lambda: d.trapezoid(c, w, 4, 18, 6, h - 6), d.hex_rgb("#C98B52"), lw=4)
    for y in (26, 46):
        c.move_to(14, y)
        c.line_to(w - 14, y)
    for x in range(34, w - 20, 28):
        c.move_to(x, 10)
        c.line_to(x + 2, h - 10)
    d.set_colour(c, d.INK, 0.45)
    c.set_line_width(2.5)
    c.stroke()
    d.rounded_rect(c, 2, 2, w - 4, 14, 7)
    d.fill_outline(c, d.hex_rgb("#E0A86E"), d.INK, 3.5)


@picture(M + "phone.png", 104, 150)
def phone(c, w, h):
    """The mobile phone: a tap target with a glossy frame and a ringing bell on the screen."""
    d.shape(c, lambda: d.rounded_rect(c, 8, 6, w - 16, h - 18, 20), d.LILAC, lw=4)
    d.rounded_rect(c, 18, 22, w - 36, h - 60, 10)
    d.fill_outline(c, d.SKY, d.INK, 3)
    d.gloss(c, w / 2, 30, 30, 8)
    c.new_sub_path()                                    # a bell
    c.move_to(w / 2 - 16, 82)
    c.curve_to(w / 2 - 16, 50, w / 2 + 16, 50, w / 2 + 16, 82)
    c.close_path()
    d.fill_outline(c, d.SUNSHINE, d.INK, 3)
    d.circle(c, w / 2, 86, 5)
    d.fill_outline(c, d.SUNSHINE, d.INK, 2.5)
    d.circle(c, w / 2, h - 26, 8)
    d.fill_outline(c, d.WHITE, d.INK, 3)


def bubble(kind):
    """A message bubble from the phone: mum's face with hearts, or a clean plate with sparkles."""
    def draw_it(c, w, h):
        def path():
            d.rounded_rect(c, 6, 6, w - 12, h - 40, 44)
            c.move_to(70, h - 36)
            c.line_to(34, h - 6)
            c.line_to(110, h - 36)
            c.close_path()
        d.union(c, path, d.WHITE, lw=4)
        c.save()
        c.translate(24, 4)
        c.scale(0.78, 0.78)
        ch.head(c, *ch.HEAD, d.hex_rgb("#6B3A24"), "long", d.SKIN)
        c.translate(ch.HEAD[0] / 2 - ch.EYES[0] / 2, 95 - 8 - ch.EYES[1] / 2)
        ch.eyes(c, *ch.EYES, "open")
        c.translate(ch.EYES[0] / 2 - ch.MOUTH[0] / 2, 36)
        ch.mouth(c, *ch.MOUTH, "smile")
        c.restore()
        if kind == "love":
            for x, y, s in ((w - 90, 64, 46), (w - 48, 112, 28), (w - 130, 118, 22)):
                d.heart(c, x, y, s)
                d.fill_outline(c, d.CORAL, d.INK, 3)
        else:
            c.save()
            c.translate(w - 150, 50)
            dirty_plate(c, 126, 60)
            c.restore()
            for x, y, s in ((w - 40, 46, 14), (w - 150, 118, 10), (w - 60, 120, 11)):
                d.sparkle(c, x, y, s)
                d.fill_outline(c, d.SUNSHINE, d.INK, 2)
    return draw_it


picture(M + "bubbleLove.png", 320, 190, bubble("love"))
picture(M + "bubbleTidy.png", 320, 190, bubble("tidy"))


@picture(M + "menuCard.png", 150, 190)
def menu_card(c, w, h):
    """The menu: the four dishes, the soup and the tea in two columns."""
    d.shape(c, lambda: d.rounded_rect(c, 4, 4, w - 8, h - 12, 16), d.CREAM, lw=4)
    d.rounded_rect(c, 4, 4, w - 8, 32, 16)
    d.fill_outline(c, CHEF_RED, d.INK, 4)
    for x, ang in ((w / 2 - 10, -12), (w / 2 + 10, 12)):   # fork and knife
        c.save()
        c.translate(x, 20)
        c.rotate(math.radians(ang))
        d.rounded_rect(c, -3, -12, 6, 24, 3)
        d.fill_outline(c, d.WHITE, d.INK, 2)
        c.restore()
    icons = [(pizza, 100, 84), (burger, 100, 86), (pasta, 110, 80), (cupcake, 84, 96), (bowl, 130, 80),
             (cup, 96, 76)]
    for i, (fn, iw, ih) in enumerate(icons):
        col, row = i % 2, i // 2
        cx, cy = 40 + col * 62, 60 + row * 46
        s = min(44 / iw, 36 / ih)
        c.save()
        c.translate(cx - iw * s / 2, cy - ih * s / 2)
        c.scale(s, s)
        fn(c, iw, ih)
        c.restore()


@picture(M + "tick.png", 34, 34)
def tick(c, w, h):
    d.circle(c, w / 2, h / 2, w / 2 - 3)
    d.fill_outline(c, d.LEAF, d.INK, 3)
    c.move_to(9, 18)
    c.line_to(15, 24)
    c.line_to(25, 10)
    d.set_colour(c, d.WHITE)
    c.set_line_width(4.5)
    c.set_line_cap(1)
    c.set_line_join(1)
    c.stroke()


@picture(M + "dropPlace.png", 110, 84)
def drop_place(c, w, h):
    d.drop_target(c, 6, 6, w - 12, h - 12, radius=30)


@picture(M + "tapRing.png", 120, 120)
def tap_ring(c, w, h):
    """A soft ring under the spoon or the tea thing to tap next."""
    d.circle(c, w / 2, h / 2, w / 2 - 6)
    d.set_colour(c, d.SUNSHINE, 0.35)
    c.fill_preserve()
    d.set_colour(c, d.WHITE, 0.95)
    c.set_line_width(5)
    c.set_dash([0.5, 12])
    c.set_line_cap(1)
    c.stroke()


# ---- the sisters at the table --------------------------------------------------------------------

FACE_CLIPS = {"MainAni": (0, 120), "lipOpen": (390, 400), "EatingAni": (401, 460), "Breath": (480, 540)}


def face_timeline(pics):
    """The face clips swap eyes and mouth; Breath only lifts the body, at the end of the timeline,
    so the breath timeline and the face timeline of one sister never drive the same track."""
    chew = [(401, pics + "mouth_chew.png"), (410, pics + "mouth_open.png"), (416, pics + "mouth_chew.png"),
            (426, pics + "mouth_open.png"), (432, pics + "mouth_chew.png"), (442, pics + "mouth_open.png"),
            (448, pics + "mouth_chew.png"), (458, pics + "mouth_smile.png")]
    return timeline(fps=30, frames=540, clips=FACE_CLIPS, tracks=[
        # Whole-point steps: the body rises and sinks without being resampled every frame.
        track("Body", "position", steps((480, [0, 0]), (490, [0, 1]), (500, [0, 2]), (520, [0, 1]), (530, [0, 0]))),
        track("Body/Head/eyes", "picture", [(0, pics + "eyes_open.png"), (100, pics + "eyes_closed.png"),
                                            (106, pics + "eyes_open.png"), (401, pics + "eyes_closed.png"),
                                            (412, pics + "eyes_open.png")]),
        track("Body/Head/mouth", "picture", [(0, pics + "mouth_smile.png"), (390, pics + "mouth_flat.png"),
                                             (393, pics + "mouth_open.png"), *chew]),
        track("Body/Head", "rotation", [(401, 0, "inOut"), (416, 5, "inOut"), (436, -5, "inOut"), (460, 0)]),
    ])


ch.table_sisters("restaurant", "scenes/Resturant", {"Girl1": d.CORAL, "Girl2": d.MINT}, "hearts", face_timeline)


# ---- the background ------------------------------------------------------------------------------

scene("scenes/ResturantBack.csb",
      node("BackBg", children=[
          sprite("room", R + "room.png", anchor=[0, 0]),
          sprite("bird", R + "bird.png", position=[420, 520], z=1),
      ]),
      timeline(fps=30, clips={"BirdAni": (0, 150)}, tracks=[
          track("bird", "position", [(0, [400, 520], "inOut"), (75, [560, 540], "inOut"), (150, [400, 520])]),
          track("bird", "rotation", [(f, (-10 if (f // 15) % 2 else 0)) for f in range(0, 151, 15)]),
      ]))


# ---- the eating tray: four dishes to drag and the soup to spoon ----------------------------------

EAT_CLIPS, eat_tracks = {}, []
SPOON_ANI = {0: (341, 379), 1: (461, 519), 2: (601, 669), 3: (751, 819)}
DISH_ANI = {0: (0, 59), 1: (101, 139), 2: (181, 219), 3: (261, 299)}
for i in range(4):
    rest = DISH_REST[f"dish{i}"]
    EAT_CLIPS[f"EatingitemAni{i}"] = DISH_ANI[i]
    EAT_CLIPS[f"Eat{i}"] = (rest + 1, rest + 40)
    s = rest + 1
    home, chin, mouth = list(DISH[i]), tray_space(CHIN[EATER[i]]), tray_space(MOUTH[EATER[i]])
    a, b = DISH_ANI[i]
    eat_tracks += [
        track(f"eatingitem{i}", "scale", [(0, 1.0, "step"), *pulse(a, b), (s, 1.0, "in"), (s + 26, 0.3)]),
        # From the drop place into the mouth, then gone for good.
        track(f"eatingitem{i}", "position", [(0, home, "step"), (rest, home, "step"), (s, chin, "inOut"),
                                              (s + 12, mouth)]),
        track(f"eatingitem{i}", "opacity", [(0, 255, "step"), (s + 12, 255), (s + 26, 0)]),
    ]
spoon_pos, spoon_rot, soup_scale = [(0, list(SPOON_HOME), "step")], [(0, 18, "step")], [(0, 1.0, "step")]
for k in range(4):
    rest = SOUP_REST[f"soup{k}"]
    EAT_CLIPS[f"SpoonAni{k}"] = SPOON_ANI[k]
    EAT_CLIPS[f"EatSoup{k}"] = (rest + 1, rest + 80)
    s = rest + 1
    mouth = tray_space(MOUTH[SPOON_EATER[k]])
    at_mouth = [mouth[0], mouth[1] - 8]
    a, b = SPOON_ANI[k]
    spoon_pos += [(s, list(SPOON_HOME), "inOut"), (s + 10, [BOWL[0], BOWL[1] + 14], "inOut"),
                  (s + 34, at_mouth, "step"), (s + 50, at_mouth, "inOut"), (s + 74, list(SPOON_HOME), "step")]
    lean = -24 if SPOON_EATER[k] == 2 else 24
    spoon_rot += [(a, 18, "inOut"), ((a + b) // 2, 30, "inOut"), (b, 18, "step"), (s, 18, "inOut"),
                  (s + 10, 0, "inOut"), (s + 34, lean, "step"), (s + 50, lean, "inOut"), (s + 74, 18, "step")]
    soup_scale += [(s + 4, [1.0 - 0.2 * k, 1.0 - 0.2 * k], "inOut"), (s + 14, [0.8 - 0.2 * k, 0.8 - 0.2 * k], "step")]
EAT_CLIPS["Removeplate"] = (901, 940)
eat_tracks += [
    track("eatingitem4", "position", spoon_pos),
    track("eatingitem4", "rotation", spoon_rot),
    track("soupBowl/soup", "scale", soup_scale),
    track("spoonRing", "visible", shown(*[(a, b + 1) for a, b in SPOON_ANI.values()])),
    track("spoonRing", "scale", [(0, 1.0, "step")] + [x for a, b in SPOON_ANI.values() for x in pulse(a, b, 1.15)]),
    *tap_hand("tapHand", [(a, b, (SPOON_HOME[0] - 6, SPOON_HOME[1] - 10)) for a, b in SPOON_ANI.values()]),
    track("", "scale", [(0, 1.0, "step"), (901, 1.0, "in"), (940, 0.0)]),
]

scene("scenes/ResturantEating.csb",
      node("EatingBg", children=[
          sprite("tray", R + "tray.png"),
          sprite("spoonRing", R + "tapRing.png", position=[BOWL[0], BOWL[1] + 30], visible=False, z=1),
          sprite("soupBowl", R + "bowl.png", position=list(BOWL), z=2, children=[
              sprite("soup", R + "soup.png", position=[65, 56])]),
          *[sprite(f"eatingitem{i}", f"{R}{DISH_PICTURES[i]}.png", position=list(DISH[i]), z=3) for i in range(4)],
          sprite("eatingitem4", R + "spoon.png", position=list(SPOON_HOME), anchor=[0.5, 0.84], rotation=18, z=4),
          sprite("tapHand", "hintHand.png", anchor=HAND_ANCHOR, visible=False, z=5),
      ]),
      timeline(fps=30, frames=940, clips=EAT_CLIPS, tracks=eat_tracks))


# ---- the tea tray: teapot, milk, sugar and two cups ----------------------------------------------

TEA_ITEMS = {0: ("teapot", (-228, 40)), 1: ("milk", (-118, 38)), 2: ("sugar", (222, 28)),
             3: ("cup", (100, 22)), 4: ("cup", (-12, 22))}
CUP_R, CUP_L = TEA_ITEMS[3][1], TEA_ITEMS[4][1]
TEA_ANI = {0: (0, 69), 1: (191, 289), 2: (411, 489), 3: (701, 799), 4: (931, 959)}
TEA_CLIPS = {f"itemAni{k}": r for k, r in TEA_ANI.items()}
TEA_CLIPS.update({"WtareDropinCup": (71, 190), "MilkDrop": (291, 410), "SugarDropinCup": (491, 640),
                  "Tea1": (801, 930), "Tea2": (961, 1090), "Removeitem": (1091, 1130)})


def pour(item, home, over_l, over_r, start, tilt):
    """An item carried over the left cup, tipped, over the right cup, tipped, and home (120 frames)."""
    s = start
    pos = [(0, list(home), "step"), (s, list(home), "inOut"), (s + 15, list(over_l), "step"),
           (s + 60, list(over_l), "inOut"), (s + 74, list(over_r), "step"), (s + 104, list(over_r), "inOut"),
           (s + 119, list(home))]
    rot = [(0, 0, "step"), (s + 15, 0, "inOut"), (s + 23, tilt, "step"), (s + 55, tilt, "inOut"), (s + 60, 0, "step"),
           (s + 74, 0, "inOut"), (s + 82, tilt, "step"), (s + 100, tilt, "inOut"), (s + 104, 0)]
    return [track(item, "position", pos), track(item, "rotation", rot)]


def stream_for(start):
    """The stream falling into each cup while the item is tipped."""
    return [
        (start + 24, [CUP_L[0], CUP_L[1] + 62]), (start + 54, [CUP_L[0], CUP_L[1] + 62]),
        (start + 83, [CUP_R[0], CUP_R[1] + 62]), (start + 99, [CUP_R[0], CUP_R[1] + 62]),
    ]


def serve(item, start, mouth, side, tilt):
    """A cup lifted to a sister's mouth, tipped while she drinks, then gone."""
    s = start
    home = list(TEA_ITEMS[int(item[-1])][1])
    at = [mouth[0] + side * 44, mouth[1] - 34]
    return [
        track(item, "position", [(0, home, "step"), (s, home, "inOut"), (s + 30, at)]),
        track(item, "rotation", [(0, 0, "step"), (s + 30, 0, "inOut"), (s + 40, tilt, "step"), (s + 100, tilt, "inOut"),
                                 (s + 110, 0)]),
        track(item, "opacity", [(0, 255, "step"), (s + 110, 255), (s + 129, 0)]),
        track(f"{item}/tea", "scale", [(0, [1, 0.0], "step"), *fill_keys[item], (s + 40, [1, 1.0], "inOut"),
                                       (s + 100, [1, 0.0])]),
    ]


# Each cup's tea: poured in by the teapot, lightened by the milk, drunk at serving.
fill_keys = {
    "item4": [(94, [1, 0.0], "inOut"), (126, [1, 1.0], "step")],
    "item3": [(153, [1, 0.0], "inOut"), (185, [1, 1.0], "step")],
}
tea_tracks = [
    *pour("item0", TEA_ITEMS[0][1], (CUP_L[0] - 72, CUP_L[1] + 112), (CUP_R[0] - 72, CUP_R[1] + 112), 71, 62),
    *pour("item1", TEA_ITEMS[1][1], (CUP_L[0] - 42, CUP_L[1] + 110), (CUP_R[0] - 42, CUP_R[1] + 110), 291, 58),
    track("stream", "visible", shown((95, 126), (154, 186), (315, 346), (374, 396))),
    track("stream", "position", [(k[0], k[1], "step") for k in stream_for(71) + stream_for(291)]),
    track("stream", "color", steps((0, list(TEA)), (300, [255, 255, 255]))),
    *[track(f"{cup_}/tea", "color", steps((0, list(TEA)), (at, list(MILKY_TEA))))
      for cup_, at in (("item4", 330), ("item3", 380))],
    # Two sugar cubes hop from the bowl into the cups.
    *[track(f"cube{n}", "position", [(0, [TEA_ITEMS[2][1][0], 60], "step"), (s, [TEA_ITEMS[2][1][0], 60], "out"),
                                     (s + 18, [(TEA_ITEMS[2][1][0] + cx) / 2, 170], "in"), (s + 36, [cx, cy + 46])])
      for n, (s, (cx, cy)) in enumerate(((500, CUP_L), (560, CUP_R)))],
    track("cube0", "visible", shown((500, 537))),
    track("cube1", "visible", shown((560, 597))),
    track("item2", "scale", [(0, 1.0, "step"), *pulse(TEA_ANI[2][0], TEA_ANI[2][1]), (491, 1.0, "inOut"),
                             (500, [1.15, 0.85], "inOut"), (510, 1.0, "inOut"), (552, 1.0, "inOut"),
                             (560, [1.15, 0.85], "inOut"), (570, 1.0)]),
    *[track(f"item{k}", "scale", [(0, 1.0, "step"), *pulse(*TEA_ANI[k])]) for k in (0, 1)],
    *serve("item3", 801, tray_space(MOUTH[2]), 1, -32),
    *serve("item4", 961, tray_space(MOUTH[1]), -1, 32),
    track("item3", "scale", [(0, 1.0, "step"), *pulse(*TEA_ANI[3])]),
    track("item4", "scale", [(0, 1.0, "step"), *pulse(*TEA_ANI[4])]),
    track("teaRing", "visible", shown(*[(a, b + 1) for a, b in TEA_ANI.values()])),
    track("teaRing", "position", steps(*[(a, [TEA_ITEMS[k][1][0], TEA_ITEMS[k][1][1] + 6])
                                         for k, (a, b) in TEA_ANI.items()])),
    *tap_hand("tapHand", [(a, b, TEA_ITEMS[k][1]) for k, (a, b) in TEA_ANI.items()]),
    track("", "scale", [(0, 1.0, "step"), (1091, 1.0, "in"), (1130, 0.0)]),
]

scene("scenes/ResturantTeaMaking.csb",
      node("TeaBg", children=[
          sprite("tray", R + "tray.png"),
          sprite("teaRing", R + "tapRing.png", position=list(TEA_ITEMS[0][1]), visible=False, z=0),
          *[sprite(f"item{k}", f"{R}{pic}.png", position=list(at), z=1, children=(
              [sprite("tea", R + "liquid.png", position=[36, 62], anchor=[0.5, 0.5], scale=[1, 0.0],
                      color=list(TEA))] if pic == "cup" else []))
            for k, (pic, at) in TEA_ITEMS.items()],
          sprite("stream", R + "stream.png", position=[CUP_L[0], CUP_L[1] + 62], anchor=[0.5, 0.0],
                 visible=False, z=3),
          sprite("cube0", R + "cube.png", visible=False, z=3),
          sprite("cube1", R + "cube.png", visible=False, z=3),
          sprite("tapHand", "hintHand.png", anchor=HAND_ANCHOR, visible=False, z=4),
      ]),
      timeline(fps=30, frames=1130, clips=TEA_CLIPS, tracks=tea_tracks))


# ---- the basket: each plate falls in -------------------------------------------------------------

scene("scenes/ResturantBasket.csb",
      sprite("BasketBg", R + "basketBack.png", children=[
          *[sprite(f"plate{i}", R + "plate.png", position=[90, 70], scale=0.7, visible=False, z=1)
            for i in range(3)],
          sprite("front", R + "basketFront.png", position=[90, 36], z=2),
      ]),
      timeline(fps=30, frames=90, clips={f"Drop{i}": (i * 30 + 1, i * 30 + 30) for i in range(3)}, tracks=[
          *[track(f"plate{i}", "visible", [(0, False), (i * 30 + 1, True)]) for i in range(3)],
          *[track(f"plate{i}", "position", [(0, [90, 240], "step"), (i * 30 + 1, [90, 240], "in"),
                                            (i * 30 + 14, [90, 64 + 8 * i])]) for i in range(3)],
          track("", "scale", [(0, 1.0, "step")] + [x for i in range(3) for x in (
              (i * 30 + 14, 1.0, "out"), (i * 30 + 18, [1.12, 0.9], "inOut"), (i * 30 + 26, 1.0, "step"))]),
      ]))


# ---- hint hands ----------------------------------------------------------------------------------

# The dish hint: the hand slides from the next dish to the sister's chin, where a drop place glows.
HINT_AT = {i: (i * 50, i * 50 + 40) for i in range(4)}
slide, glow_pos, glow_op = [], [], []
for i, (a, b) in HINT_AT.items():
    dish, chin = world(DISH[i]), list(CHIN[EATER[i]])
    slide += [(a, dish, "inOut"), (a + 28, chin, "step"), (a + 36, chin, "step"), (b, dish, "step")]
    glow_pos += [(a, chin, "step")]
    glow_op += [(a, 90, "inOut"), (a + 28, 240, "inOut"), (b, 90, "step")]
scene("scenes/ResturantHandPointer.csb",
      node("HandPointerBg", children=[
          sprite("glow", R + "dropPlace.png", position=list(CHIN[EATER[0]]), opacity=90),
          sprite("hand", "hintHand.png", anchor=HAND_ANCHOR, position=world(DISH[0]), z=1),
      ]),
      timeline(fps=30, clips={f"HandPointer{i}": r for i, r in HINT_AT.items()}, tracks=[
          track("hand", "position", slide),
          track("hand", "scale", [x for a, b in HINT_AT.values() for x in
                                  ((a, 1.0, "inOut"), (a + 5, 0.9, "step"), (a + 30, 0.9, "inOut"), (b, 1.0, "step"))]),
          track("glow", "position", glow_pos),
          track("glow", "opacity", glow_op),
      ]))

# ---- the dining scene ----------------------------------------------------------------------------

SCENE_CLIPS = {
    "WaiterCome": (0, 60), "MenuComing": (61, 90), "OrderItem": (91, 130), "RemoveMenu": (131, 160),
    "EatingBgCome": (161, 190), "TeaMakingBgCome": (191, 230), "MobileCome": (231, 260),
    "ShowText0": (261, 411), "ShowText1": (412, 562), "RemoveMobilePhone": (563, 598),
    "BasketItemAni0": (601, 639), "BasketItemAni1": (641, 679), "BasketItemAni2": (681, 720),
    "RemoveBasket": (721, 760), "BasketItemAni3": (761, 789), "RemoveSponage": (791, 830),
}
TICKS = [(40 + col * 62 + 24, 190 - (60 + row * 46) - 14) for row in range(3) for col in range(2)]
PLATE_HINT = {0: (601, 639), 1: (641, 679), 2: (681, 720), 3: (761, 789)}


def text_pop(start, end):
    return [(start, 0.0, "out"), (start + 12, TEXT_SCALE, "step"), (end - 12, TEXT_SCALE, "in"), (end, 0.0, "step")]


def drag_hint():
    """The basket hint: a hand slides from the plate to the basket (the sponge: onto the spill)."""
    pos = [(0, list(PLATE[0]), "step")]
    for i, (a, b) in PLATE_HINT.items():
        start = list(PLATE[i]) if i < 3 else list(SPONGE)
        end = [BASKET_AT[0], BASKET_AT[1] + 20] if i < 3 else [DUST[0], DUST[1] + 10]
        pos += [(a, start, "inOut"), (a + 26, end, "step"), (a + 32, end, "step"), (b, start, "step")]
    return [track("DragHand", "position", pos),
            track("DragHand", "visible", shown(*[(a, b + 1) for a, b in PLATE_HINT.values()]))]


scene_tracks = [
    track("Waiter", "position", [(0, list(WAITER_OFF), "out"), (45, list(WAITER_AT), "step"),
                                 (131, list(WAITER_AT), "in"), (160, list(WAITER_OFF))]),
    track("Waiter", "rotation", [(0, 0), (10, -4), (20, 4), (30, -4), (40, 4), (50, 0)]),
    track("Card", "position", [(0, list(CARD_OFF), "out"), (45, list(CARD_AT), "step"), (61, list(CARD_AT), "inOut"),
                               (84, list(CARD_BIG), "step"), (131, list(CARD_BIG), "in"), (155, list(CARD_AT))]),
    track("Card", "scale", [(0, 1.0, "step"), (61, 1.0, "inOut"), (84, 2.5, "inOut"), (90, 2.4, "step"),
                            (131, 2.4, "in"), (155, 0.0)]),
    track("Card", "rotation", [(0, -6, "step"), (61, -6, "inOut"), (84, 0)]),
    *[track(f"Card/tick{n}", "scale", [(0, 0.0, "step"), (92 + 6 * n, 0.0, "out"), (98 + 6 * n, 1.0)])
      for n in range(6)],
    track("EatingBg", "position", [(0, list(EAT_LOW), "step"), (161, list(EAT_LOW), "out"), (186, list(PANEL_IN), "step"),
                                   (191, list(PANEL_IN), "in"), (205, list(EAT_LOW))]),
    track("TeaBg", "position", [(0, list(TEA_LOW), "step"), (200, list(TEA_LOW), "out"), (226, list(PANEL_IN))]),
    track("Mobile", "position", [(0, list(PHONE_LOW), "step"), (231, list(PHONE_LOW), "out"),
                                 (252, list(PHONE_AT), "step"), (563, list(PHONE_AT), "in"), (585, list(PHONE_LOW))]),
    track("Mobile", "rotation", [(0, 0, "step"), (252, 0)] + [(252 + n * 2, (8 if n % 2 else -8)) for n in range(1, 4)]
          + [(260, 0)]),
    track("Text0", "scale", [(0, 0.0, "step"), *text_pop(261, 411)]),
    track("Text1", "scale", [(0, 0.0, "step"), *text_pop(412, 562)]),
    track("BasketBg", "position", [(0, list(BASKET_OFF), "step"), (570, list(BASKET_OFF), "out"),
                                   (598, list(BASKET_AT), "step"), (721, list(BASKET_AT), "in"),
                                   (750, list(BASKET_OFF))]),
    *[track(f"BasketPlate{i}", "scale", [(0, 1.0, "step"), *pulse(a, b, 1.12)]) for i, (a, b) in PLATE_HINT.items()],
    track("BasketPlate3", "visible", [(0, False), (730, True)]),
    track("BasketPlate3", "position", [(0, list(SPONGE), "step"), (730, [1060, SPONGE[1]], "out"),
                                       (758, list(SPONGE), "step"), (791, list(SPONGE), "in"),
                                       (826, [1080, SPONGE[1] + 40])]),
    *drag_hint(),
]

scene("scenes/Resturant.csb",
      node("Resturant", size=[960, 640], children=[
          node("BackBg", instance="ResturantBack.csb", z=0),
          node("Girl1", position=list(SISTER1), z=1, instance="ResturantGirl1.csb"),
          node("Girl2", position=list(SISTER2), z=1, instance="ResturantGirl2.csb"),
          sprite("Waiter", R + "waiter.png", position=list(WAITER_OFF), z=2),
          sprite("table", R + "table.png", anchor=[0, 0], z=3),
          sprite("Dust", R + "dust.png", position=list(DUST), visible=False, z=4),
          *[sprite(f"BasketPlate{i}", R + "plate.png", position=list(PLATE[i]), visible=False, z=5) for i in range(3)],
          sprite("BasketPlate3", R + "sponge.png", position=list(SPONGE), visible=False, z=6),
          sprite("BasketBg", instance="ResturantBasket.csb", position=list(BASKET_OFF), z=6),
          *[sprite(f"dummyitem{i}", R + "dropPlace.png", position=list(CHIN[EATER[i]]), opacity=0, z=7)
            for i in range(4)],
          node("EatingBg", instance="ResturantEating.csb", position=list(EAT_LOW), z=8),
          node("TeaBg", instance="ResturantTeaMaking.csb", position=list(TEA_LOW), z=8),
          sprite("Mobile", R + "phone.png", position=list(PHONE_LOW), z=9),
          sprite("Card", R + "menuCard.png", position=list(CARD_OFF), rotation=-6, z=10, children=[
              sprite(f"tick{n}", R + "tick.png", position=list(at), scale=0.0) for n, at in enumerate(TICKS)]),
          sprite("Text0", R + "bubbleLove.png", position=list(TEXT_AT), anchor=[0.15, 0.0], scale=0.0, z=11),
          sprite("Text1", R + "bubbleTidy.png", position=list(TEXT_AT), anchor=[0.15, 0.0], scale=0.0, z=11),
          sprite("DragHand", "hintHand.png", anchor=HAND_ANCHOR, visible=False, z=19),
          node("HandPointerBg", instance="ResturantHandPointer.csb", visible=False, z=20),
          node("HandPointer", instance="HandAni2.csb", position=list(CARD_AT), visible=False, z=21),
      ]),
      timeline(fps=30, frames=830, clips=SCENE_CLIPS, tracks=scene_tracks))


# ---- sounds ------------------------------------------------------------------------------------------

voice("sounds/Resturantstart.mp3", "Let's have dinner at the restaurant!", slot=4.0)
voice("sounds/Waiter.mp3", "Good evening, ladies! Here is the menu.", voice_name="en-us+m3", pitch=40)
for r, line in enumerate(("Yummy!", "Delicious!", "Mmm, so tasty!", "I love it!", "So good!")):
    voice(f"sounds/ResturantEating/{r}.mp3", line)
for r, line in enumerate(("Good job!", "Well done!", "All clean!")):
    voice(f"sounds/ResturantPlate/{r}.mp3", line)
voice("sounds/mobilePopUp/1.mp3", "Hello, my darlings! Are you enjoying your dinner? I love you!", slot=4.0)
voice("sounds/mobilePopUp/2.mp3", "Please tidy the table when you are done. Thank you!", slot=4.0)
effect("sounds/tick-sound.mp3",                     # a pen ticking the order, looped
       ["synth", "0.05", "pinknoise", "highpass", "2500", "fade", "q", "0.002", "0.05", "0.04"],
       ["synth", "0.2", "sine", "0", "vol", "0"])
effect("sounds/girleatingsound.mp3",                # nom nom
       ["synth", "0.12", "pinknoise", "lowpass", "800", "fade", "q", "0.01", "0.12", "0.08"],
       ["synth", "0.08", "sine", "0", "vol", "0"],
       ["synth", "0.12", "pinknoise", "lowpass", "700", "fade", "q", "0.01", "0.12", "0.08"],
       ["synth", "0.08", "sine", "0", "vol", "0"],
       ["synth", "0.12", "pinknoise", "lowpass", "600", "fade", "q", "0.01", "0.12", "0.08"])
effect("sounds/pouringliquid.mp3",                  # a gentle pour, looped while it pours
       ["synth", "0.9", "pinknoise", "bandpass", "1500", "2q", "tremolo", "7", "50", "fade", "q", "0.08", "0.9",
        "0.1"])
effect("sounds/Teadrink.mp3",                       # a sip and a happy "ah"
       ["synth", "0.3", "brownnoise", "bandpass", "700", "3q", "fade", "q", "0.02", "0.3", "0.1"],
       ["synth", "0.1", "sine", "0", "vol", "0"],
       ["synth", "0.35", "sine", "440-330", "fade", "q", "0.03", "0.35", "0.15", "gain", "-4"])
effect("sounds/item-dragged.mp3",                   # a plate clinks into the basket
       ["synth", "0.25", "sine", "1760", "sine", "2637", "remix", "-", "fade", "q", "0.002", "0.25", "0.22"])


# ---- the names the level's code binds to ------------------------------------------------------------

manifest("scenes/levels/Resturant.json",
         ["Resturant.csb", "ResturantBack.csb", "ResturantGirl1.csb", "ResturantGirl2.csb", "ResturantEating.csb",
          "ResturantTeaMaking.csb", "ResturantBasket.csb", "ResturantHandPointer.csb", "HandAni2.csb",
          "CompletionEffect.csb"],
         rest={"Resturant.csb": PLATE_REST, "ResturantEating.csb": {**DISH_REST, **SOUP_REST},
               "ResturantTeaMaking.csb": TEA_REST, "ResturantGirl1.csb": FACE_REST})
