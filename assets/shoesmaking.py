"""The shoe shop: the workbench where a pair of shoes is decorated from four categories, shined with a
spray and tied with a ribbon; the shop floor where five things go into the girl's trolley; the
counter where she pays with a card; the shared tap hint hand and completion effect; and the sounds."""

import math

from assetgen import draw as d
from assetgen import bone, effect, emitter, manifest, node, picture, scene, sprite, timeline, track, voice

import _characters as ch

P = "ShoesMaking/"          # data names of this level's pictures
M = "misc/ShoesMaking/"     # where they are written

# ---- where things are (scene space, 960 x 640) --------------------------------------------------

SHOES = (400, 280)                              # the pair on the workbench (DressUpBg space = scene space)
PAIR = (440, 200)                               # canvas of the pair and of every layer on it
CAT_Y = (470, 360, 250, 140)                    # category buttons "btn1" .. "btn4", x = 890
GRID = (745, 305)                               # the grid panel
GRID_SIZE = (170, 410)
SLOTS = ((84.4, 319.83), (84.4, 200), (84.4, 88))
SHOE_BUTTON = (815, 320)                        # where the shine and ribbon buttons come in
OFF = 1110                                      # x out of sight on the right
DONE = (400, 92)
RIBBON_HAND = (532, 296)                        # the hint hand's place in the file: on the ribbon

GIRL = (226, 52)                                # the girl's feet
GIRL_SCALE = 1                                  # whole: her trolley is drawn without resampling
TROLLEY_BONE = (160, 290)                       # the trolley handle, in the girl's space
DROP_AT = (216.32, -17.9)                       # where the code drops the trolley copies (bone space)
SHELF_ITEMS = ((790, 466), (895, 466), (790, 306), (895, 306), (842, 146))
DROP_SCALE = 0.75
# Visual offsets of the five copies from DROP_AT, so they lie side by side in the basket.
DROP_SPREAD = ((-60, 40), (58, 40), (0, 58), (-30, 24), (30, 24))
DROP_Z = (2, 3, 1, 4, 5)                        # the higher ones lie further back

MACHINE = (184, 398)                            # the card machine (PaymentBg space = scene space)
MACHINE_SIZE = (150, 216)
KEYPAD = (184, 368)
SCREEN = (184, 468)
SCANNER = (520, 252)
CARD_TABLE = (372, 210)
CARD_SLOT = (184, 300)
GOODS_X = (620, 690, 760, 830, 900)
GOODS_Y = 236

# Rest frames the code pauses its timelines at, by name.
REST_SCENE = {f"shopItem{i}": 130 + 50 * i for i in range(5)}
REST_DECOR = {"shine": 220, "ribbon": 450}
REST_PAY = {"scanner": 70, "card": 300}

HAND_ANCHOR = [38 / 80, 1 - 8 / 110]           # the fingertip of "hintHand.png"


def flip(y, h=640):
    """Design y (up) to picture y (down) on a full-screen picture."""
    return h - y


def ink_stroke(c, colour, width, ink=5):
    """Strokes the current path as a round-ended band of colour with an ink edge `ink` wide in all."""
    c.set_line_cap(1)
    c.set_line_join(1)
    d.set_colour(c, d.INK)
    c.set_line_width(width + ink)
    c.stroke_preserve()
    d.set_colour(c, colour)
    c.set_line_width(width)
    c.stroke()


# ---- the shoe: one shoe in a 220 x 200 box, toe to the right; the pair mirrors it -------------

def upper_path(c):
    c.new_sub_path()
    c.move_to(26, 168)
    c.line_to(22, 120)
    c.curve_to(20, 102, 36, 96, 54, 102)
    c.curve_to(82, 120, 122, 122, 148, 110)
    c.curve_to(178, 104, 206, 128, 208, 156)
    c.curve_to(209, 166, 202, 170, 194, 170)
    c.line_to(26, 170)
    c.close_path()


def lining_path(c):
    c.new_sub_path()
    c.move_to(52, 102)
    c.curve_to(80, 118, 120, 122, 148, 110)
    c.curve_to(122, 111, 82, 110, 52, 102)
    c.close_path()


def sole_path(c, thick=16):
    c.new_sub_path()
    d.rounded_rect(c, 14, 166, 200, thick, thick / 2)
    d.rounded_rect(c, 20, 168, 46, thick + 8, 6)


def draw_upper(c, colour):
    d.with_shadow(c, lambda: upper_path(c), grow=4)
    upper_path(c)
    d.fill_outline(c, d.vertical(84, 170, d.lighter(colour, 0.35), colour), d.INK, 4)
    lining_path(c)
    d.fill_outline(c, d.darker(colour, 0.3), d.INK, 2.5)


def draw_sole(c, colour, thick=16):
    sole_path(c, thick)
    d.fill_outline(c, colour, d.INK, 3.5)


def base_shoe(c):
    draw_sole(c, d.hex_rgb("#C9C3DA"))
    draw_upper(c, d.WHITE)


UPPER_COLOURS = (d.CORAL, d.SKY, d.MINT, d.LILAC, d.SUNSHINE, d.PINK)
PATTERNS = ("dots", "stars", "hearts", "stripes", "flowers", "zigzag")
DECOR_SHAPES = ch.PIN_SHAPES            # bow, star, flower, heart, butterfly, crown
DECOR_COLOURS = (d.BERRY, d.SUNSHINE, d.PINK, d.CORAL, d.LILAC, d.MARIGOLD)
SOLE_COLOURS = (d.CORAL, d.OCEAN, d.MINT, d.LILAC, d.SUNSHINE, d.BERRY)
SOLE_STYLES = ("plain", "stitch", "platform", "dots", "glitter", "zigzag")


def layer_colour(c, i):
    draw_upper(c, UPPER_COLOURS[i])


def layer_pattern(c, i):
    kind = PATTERNS[i]
    c.save()
    upper_path(c)
    c.clip()
    if kind == "stripes":
        for x in range(-160, 240, 30):
            c.move_to(x, 180)
            c.line_to(x + 100, 80)
        ink_stroke(c, d.WHITE, 9, ink=4)
    elif kind == "zigzag":
        for y in (120, 144):
            c.move_to(10, y)
            for k, x in enumerate(range(10, 230, 14)):
                c.line_to(x, y + (7 if k % 2 else -7))
            ink_stroke(c, d.WHITE, 4.5, ink=3.5)
    else:
        for j, y in enumerate(range(96, 176, 24)):
            for x in range(30 + (j % 2) * 13, 215, 26):
                if kind == "dots":
                    d.circle(c, x, y, 6)
                elif kind == "stars":
                    d.star(c, x, y, 9)
                elif kind == "hearts":
                    d.heart(c, x, y, 15)
                else:
                    d.flower(c, x, y, 9, petal=d.WHITE, centre=d.SUNSHINE, petals=5, lw=1.5)
                    continue
                d.fill_outline(c, d.WHITE, d.INK, 1.8)
    c.restore()
    # the outline stays on top of the pattern
    upper_path(c)
    d.set_colour(c, d.INK)
    c.set_line_width(4)
    c.stroke()


def layer_decor(c, i):
    c.save()
    c.translate(104, 62)
    c.scale(1.45, 1.45)
    ch.hairpin(c, *ch.HAIRPIN, DECOR_COLOURS[i], DECOR_SHAPES[i])
    c.restore()


def layer_sole(c, i):
    style, colour = SOLE_STYLES[i], SOLE_COLOURS[i]
    thick = 24 if style == "platform" else 16
    if style == "platform":
        c.save()
        c.translate(0, -8)
    draw_sole(c, colour, thick)
    if style == "stitch":
        c.move_to(24, 174)
        c.line_to(204, 174)
        d.set_colour(c, d.WHITE)
        c.set_line_width(3)
        c.set_dash([7, 6])
        c.stroke()
        c.set_dash([])
    elif style == "dots":
        for x in range(34, 210, 18):
            d.circle(c, x, 174, 3.5)
            d.fill_outline(c, d.WHITE, None)
    elif style == "glitter":
        for x, y in ((40, 178), (86, 173), (130, 176), (176, 173), (200, 175)):
            d.sparkle(c, x, y, 7)
            d.fill_outline(c, d.WHITE, None)
    elif style == "zigzag":
        c.move_to(22, 174)
        for k, x in enumerate(range(22, 210, 10)):
            c.line_to(x, 174 + (3 if k % 2 else -3))
        d.set_colour(c, d.WHITE)
        c.set_line_width(2.5)
        c.stroke()
    if style == "platform":
        c.restore()


def layer_shine(c):
    c.move_to(156, 114)
    c.curve_to(178, 112, 196, 130, 198, 150)
    c.move_to(30, 112)
    c.line_to(31, 140)
    d.set_colour(c, d.WHITE, 0.85)
    c.set_line_width(8)
    c.set_line_cap(1)
    c.stroke()
    for x, y, r in ((176, 104, 14), (70, 132, 10), (122, 146, 8), (40, 96, 9)):
        d.sparkle(c, x, y, r)
        d.fill_outline(c, d.WHITE, d.hex_rgb("#C9C3DA"), 1.5)


RIBBON = d.BERRY


def _ribbon_band(c, points, lw=13):
    c.move_to(*points[0])
    for p in points[1:]:
        c.line_to(*p)
    ink_stroke(c, RIBBON, lw)


def layer_ribbon(c, stage):
    if stage == 1:          # lying loose over the shoe
        c.move_to(30, 62)
        c.curve_to(70, 30, 100, 90, 140, 58)
        c.curve_to(170, 34, 190, 70, 206, 52)
        ink_stroke(c, RIBBON, 13, ink=5)
        return
    # laced across the instep
    _ribbon_band(c, [(112, 116), (150, 160)])
    _ribbon_band(c, [(156, 110), (116, 162)])
    _ribbon_band(c, [(104, 118), (170, 112)], lw=10)
    if stage == 3:          # tied: a big bow on top
        d.bow(c, 136, 100, RIBBON, span=34, rise=20, wing_lw=3.5, knot_lw=3.5)
        for sx in (-1, 1):
            c.move_to(136, 106)
            c.line_to(136 + sx * 16, 134)
            ink_stroke(c, RIBBON, 7, ink=4)
    else:                   # the ends still hang loose
        for sx in (-1, 1):
            c.move_to(136, 112)
            c.curve_to(136 + sx * 20, 90, 136 + sx * 34, 100, 136 + sx * 40, 78)
            ink_stroke(c, RIBBON, 9, ink=5)


def pair(draw_one):
    """The pair: the left shoe mirrored (toe to the left), the right one as drawn."""
    def draw_it(c, w, h):
        c.save()
        c.translate(220, 0)
        c.scale(-1, 1)
        draw_one(c)
        c.restore()
        c.save()
        c.translate(220, 0)
        draw_one(c)
        c.restore()
    return draw_it


def icon(draw_layer, with_base=True):
    """A grid card: one shoe with the layer, on a cream card."""
    def draw_it(c, w, h):
        d.shape(c, lambda: d.rounded_rect(c, 5, 4, w - 10, h - 12, 18), d.CREAM, lw=3.5)
        c.save()
        s = (w - 16) / 220
        c.translate(8, (h - 8) / 2 - 130 * s)
        c.scale(s, s)
        if with_base:
            base_shoe(c)
        draw_layer(c)
        c.restore()
    return draw_it


LAYERS = {1: layer_colour, 2: layer_pattern, 3: layer_decor, 4: layer_sole}

picture(M + "shoeBase.png", *PAIR, pair(base_shoe))
for n, layer in LAYERS.items():
    folder = f"{M}Appleditem{n}/"
    for i in range(6):
        picture(f"{folder}{i + 1}.png", *PAIR, pair(lambda c, layer=layer, i=i: layer(c, i)))
        # the colour card shows the coloured shoe; the others show their layer on a plain shoe
        picture(f"{folder}Small/{i + 1}.png", 90, 90, icon(lambda c, layer=layer, i=i: layer(c, i)))
picture(M + "shine.png", *PAIR, pair(layer_shine))
for stage in (1, 2, 3):
    picture(f"{M}ribbon_{stage}.png", *PAIR, pair(lambda c, s=stage: layer_ribbon(c, s)))


# ---- the workbench ------------------------------------------------------------------------------

# Backdrops are tiles of small pictures, so a cold build decodes few pixels; a tile is drawn in the
# full screen's coordinates (tile_x is where it starts) and repeats every `w` points.

def tiles(name, picture_name, w, n, y, x0=0):
    """n sprites of one picture side by side from x0, bottom edge at design y."""
    return [sprite(f"{name}{k}", picture_name, anchor=[0, 0], position=[x0 + k * w, y]) for k in range(n)]


def wall(top, bottom, stripe=0, alpha=0.4):
    """A wall tile from the screen's top edge: the full-screen gradient, a white stripe at its left."""
    def draw_it(c, w, h):
        c.rectangle(0, 0, w, h)
        c.set_source(d.vertical(0, 640, top, bottom))
        c.fill()
        if stripe:
            c.rectangle(0, 0, stripe, h)
            d.set_colour(c, d.WHITE, alpha)
            c.fill()
    return draw_it


def band(top, bottom, edges=(2.5,), lines=()):
    """A floor or table tile: a gradient, ink edges at the `edges` rows, faint grain at `lines`."""
    def draw_it(c, w, h):
        c.rectangle(0, 0, w, h)
        c.set_source(d.vertical(0, h, top, bottom))
        c.fill()
        for rows, colour, width in ((lines, (d.INK, 0.25), 3), (edges, (d.INK, 1.0), 5)):
            for y in rows:
                c.move_to(0, y if y >= 0 else h + y)
                c.line_to(w, y if y >= 0 else h + y)
            d.set_colour(c, *colour)
            c.set_line_width(width)
            c.stroke()
    return draw_it


WOOD = (d.hex_rgb("#F2C27A"), d.hex_rgb("#D9984F"))
BENCH_TOP = 218                                          # design y of the workbench's top edge
picture(M + "workshopWall.png", 64, 640 - BENCH_TOP, wall(d.hex_rgb("#FFE6F2"), d.hex_rgb("#FFD3E8"), 30),
        opaque=True)
picture(M + "workshopBench.png", 96, BENCH_TOP, band(*WOOD, lines=(60, 130)), opaque=True)


@picture(M + "bunting.png", 960, 84)
def bunting(c, w, h):
    for i, x in enumerate(range(60, w, 150)):
        c.move_to(x, 30)
        c.line_to(x + 60, 30)
        c.line_to(x + 30, 78)
        c.close_path()
        d.fill_outline(c, (d.SUNSHINE, d.SKY, d.MINT, d.CORAL, d.LILAC, d.PINK, d.MARIGOLD)[i % 7], d.INK, 3)
    c.move_to(0, 30)
    c.line_to(w, 30)
    d.set_colour(c, d.INK)
    c.set_line_width(3)
    c.stroke()


@picture(M + "spools.png", 260, 84)
def spools(c, w, h):
    """Spools of thread on a wall shelf, out of the buttons' way."""
    d.rounded_rect(c, 5, 58, 250, 18, 8)
    d.fill_outline(c, d.hex_rgb("#C98B52"), d.INK, 4)
    for x, col in ((45, d.CORAL), (95, d.SKY), (145, d.SUNSHINE), (205, d.MINT)):
        d.rounded_rect(c, x - 16, 10, 32, 48, 6)
        d.fill_outline(c, col, d.INK, 3)
        c.rectangle(x - 20, 6, 40, 8)
        c.rectangle(x - 20, 52, 40, 8)
        d.fill_outline(c, d.hex_rgb("#E9AE6B"), d.INK, 2.5)


WORKSHOP = [*tiles("wall", P + "workshopWall.png", 64, 15, BENCH_TOP), *tiles("bench", P + "workshopBench.png", 96, 10, 0),
            sprite("bunting", P + "bunting.png", anchor=[0, 0], position=[0, 640 - 84]),
            sprite("spools", P + "spools.png", anchor=[0, 0], position=[375, 640 - 180])]


@picture(M + "cushion.png", 500, 90)
def cushion(c, w, h):
    def path():
        c.save()
        c.translate(w / 2, h / 2 - 4)
        c.scale(w / 2 - 8, h / 2 - 12)
        d.circle(c, 0, 0, 1)
        c.restore()
    d.shape(c, path, d.vertical(0, h, d.lighter(d.LILAC, 0.4), d.LILAC), lw=4)
    c.save()
    c.translate(w / 2, h / 2 - 10)
    c.scale(w / 2 - 40, h / 2 - 26)
    d.circle(c, 0, 0, 1)
    c.restore()
    d.set_colour(c, d.WHITE, 0.3)
    c.fill()


def _category_button(kind, colour):
    def draw_it(c, w, h):
        cx, cy, r = w / 2, h / 2 - 3, w / 2 - 7
        d.round_button(c, cx, cy, r, colour)
        if kind == "colour":            # a paint drop
            c.new_sub_path()
            c.move_to(cx, cy - 24)
            c.curve_to(cx + 8, cy - 10, cx + 20, cy + 2, cx + 20, cy + 10)
            c.curve_to(cx + 20, cy + 22, cx + 10, cy + 28, cx, cy + 28)
            c.curve_to(cx - 10, cy + 28, cx - 20, cy + 22, cx - 20, cy + 10)
            c.curve_to(cx - 20, cy + 2, cx - 8, cy - 10, cx, cy - 24)
            c.close_path()
            d.fill_outline(c, d.WHITE, d.INK, 3.5)
        elif kind == "pattern":         # dots and a star
            for x, y in ((-14, -12), (12, -14), (0, 6), (-16, 16), (16, 14)):
                d.circle(c, cx + x, cy + y, 7)
                d.fill_outline(c, d.WHITE, d.INK, 3)
        elif kind == "decor":           # a bow
            d.bow(c, cx, cy, d.WHITE, span=26, rise=16, wing_lw=3.5, knot_lw=3.5)
        else:                           # a sole with its heel
            d.rounded_rect(c, cx - 26, cy + 2, 52, 12, 6)
            d.fill_outline(c, d.WHITE, d.INK, 3.5)
            d.rounded_rect(c, cx - 24, cy + 10, 14, 16, 4)
            d.fill_outline(c, d.WHITE, d.INK, 3.5)
            c.new_sub_path()
            c.move_to(cx - 22, cy + 2)
            c.curve_to(cx - 22, cy - 20, cx - 4, cy - 12, cx + 4, cy - 8)
            c.curve_to(cx + 18, cy - 4, cx + 26, cy - 2, cx + 26, cy + 2)
            c.close_path()
            d.fill_outline(c, d.lighter(colour, 0.5), d.INK, 3.5)
    return draw_it


for n, (kind, colour) in enumerate((("colour", d.PINK), ("pattern", d.LILAC), ("decor", d.SKY),
                                    ("sole", d.CORAL)), start=1):
    picture(f"{M}btn{n}.png", 90, 90, _category_button(kind, colour))


@picture(M + "gridPanel.png", *GRID_SIZE)
def grid_panel(c, w, h):
    d.shape(c, lambda: d.rounded_rect(c, 6, 6, w - 12, h - 18, 30), d.WHITE, lw=5)
    d.rounded_rect(c, 24, 44, w - 48, h - 100, 20)
    d.set_colour(c, d.PINK, 0.22)
    c.fill()


picture(M + "arrowDown.png", 64, 64, lambda c, w, h: d.arrow_button(c, w, h, "down"))
picture(M + "arrowUp.png", 64, 64, lambda c, w, h: d.arrow_button(c, w, h, "up"))


@picture(M + "done.png", 160, 84)
def done_button(c, w, h):
    d.pill_button(c, 6, 6, w - 12, h - 18, d.MINT)
    c.move_to(w / 2 - 24, h / 2 - 4)
    c.line_to(w / 2 - 6, h / 2 + 12)
    c.line_to(w / 2 + 26, h / 2 - 20)
    ink_stroke(c, d.WHITE, 9, ink=7)


def spray_bottle(c, x, y, s):
    """A spray bottle of shoe shine, nozzle to the left, about 100 s tall at (x, y) top-left."""
    c.save()
    c.translate(x, y)
    c.scale(s, s)
    d.shape(c, lambda: d.rounded_rect(c, 22, 42, 56, 78, 16), d.vertical(42, 120, d.lighter(d.SKY, 0.3), d.OCEAN),
            lw=4)
    d.rounded_rect(c, 30, 64, 40, 34, 8)
    d.fill_outline(c, d.WHITE, d.INK, 3)
    d.star(c, 50, 81, 11)
    d.fill_outline(c, d.SUNSHINE, d.INK, 2.5)
    d.rounded_rect(c, 36, 20, 28, 24, 6)
    d.fill_outline(c, d.WHITE, d.INK, 3.5)
    d.rounded_rect(c, 8, 14, 58, 14, 6)
    d.fill_outline(c, d.CORAL, d.INK, 3.5)
    d.rounded_rect(c, 58, 26, 14, 30, 6)               # trigger
    d.fill_outline(c, d.CORAL, d.INK, 3)
    c.restore()


@picture(M + "shineBtn.png", 100, 100)
def shine_button(c, w, h):
    d.round_button(c, w / 2, h / 2 - 3, w / 2 - 7, d.SUNSHINE)
    spray_bottle(c, 24, 14, 0.56)
    d.sparkle(c, 22, 30, 10)
    d.fill_outline(c, d.WHITE, d.INK, 2)


@picture(M + "ribbonBtn.png", 100, 100)
def ribbon_button(c, w, h):
    d.round_button(c, w / 2, h / 2 - 3, w / 2 - 7, d.PINK)
    d.bow(c, w / 2, h / 2 - 6, RIBBON, span=30, rise=18, wing_lw=3.5, knot_lw=3.5)
    for sx in (-1, 1):
        c.move_to(w / 2, h / 2)
        c.line_to(w / 2 + sx * 14, h / 2 + 26)
        ink_stroke(c, RIBBON, 7, ink=4)


@picture(M + "spray.png", 110, 130)
def spray(c, w, h):
    spray_bottle(c, 5, 4, 1.0)


@picture(M + "mist.png", 120, 80)
def mist(c, w, h):
    for x, y, r in ((30, 40, 22), (62, 30, 24), (86, 46, 20), (58, 56, 18)):
        d.circle(c, x, y, r)
        c.set_source(d.radial(x, y, r, (0, d.WHITE, 0.9), (1, d.WHITE, 0.0)))
        c.fill()
    for x, y in ((20, 20), (100, 24), (76, 66)):
        d.sparkle(c, x, y, 8)
        d.fill_outline(c, d.WHITE, None)


def _decoration_tracks():
    """Buttons pulse; then they leave and the shine button comes; the spray works; the ribbon."""
    tracks = []
    for n in range(1, 5):
        k = (n - 1) * 5
        y = CAT_Y[n - 1]
        tracks += [
            track(f"btn{n}", "scale", [(10 + k, 1.0, "inOut"), (25 + k, 1.14, "inOut"), (40 + k, 1.0, "inOut"),
                                       (70, 1.0)]),
            track(f"btn{n}", "position", [(80 + k, [890, y], "in"), (95 + k, [OFF, y])]),
            track(f"btn{n}", "visible", [(0, True), (110, False)]),
        ]
    bx, by = SHOE_BUTTON
    tracks += [
        track("shoesbtn0", "position", [(95, [OFF, by], "out"), (110, [bx, by]), (220, [bx, by], "in"),
                                        (232, [OFF, by])]),
        track("shoesbtn0", "scale", [(120, 1.0, "inOut"), (135, 1.22, "inOut"), (150, 1.0, "inOut"), (160, 1.0)]),
        track("shoesbtn0", "rotation", [(120, 0, "inOut"), (130, -10, "inOut"), (140, 10, "inOut"), (150, 0)]),
        track("shoesbtn1", "position", [(315, [OFF, by], "out"), (330, [bx, by]), (450, [bx, by], "in"),
                                        (462, [OFF, by])]),
        track("shoesbtn1", "scale", [(340, 1.0, "inOut"), (355, 1.22, "inOut"), (370, 1.0, "inOut"), (380, 1.0)]),
        track("shoesbtn1", "rotation", [(340, 0, "inOut"), (350, -10, "inOut"), (360, 10, "inOut"), (370, 0)]),
        # the spray comes, sweeps over both shoes twice and goes
        track("Shiner", "position", [(225, [OFF, 440], "out"), (245, [660, 430], "inOut"), (262, [360, 430], "inOut"),
                                     (279, [660, 430], "inOut"), (296, [360, 430], "in"), (314, [OFF, 440])]),
        track("Shiner", "rotation", [(245, -22, "inOut"), (253, -34, "inOut"), (262, -22, "inOut"),
                                     (270, -34, "inOut"), (279, -22, "inOut"), (287, -34, "inOut"), (296, -22)]),
        track("Shiner/mist", "visible", [(0, False), (246, True), (296, False)]),
        track("Shiner/mist", "scale", [(246, 0.8), (252, 1.1), (258, 0.8), (264, 1.1), (270, 0.8), (276, 1.1),
                                       (282, 0.8), (288, 1.1), (296, 0.8)]),
        track("shine", "opacity", [(250, 0), (300, 255)]),
        track("shine", "visible", [(0, False), (250, True)]),
        # the ribbon: it lands on the shoes, is laced, then tied
        track("Ribbon", "visible", [(0, False), (462, True)]),
        track("Ribbon", "scale", [(462, 0.2, "out"), (480, 1.0), (490, 1.0, "inOut"), (498, 1.06, "inOut"),
                                  (510, 1.0), (520, 1.0, "inOut"), (530, 1.1, "inOut"), (545, 1.0)]),
        track("Ribbon", "picture", [(0, P + "ribbon_1.png"), (490, P + "ribbon_2.png"),
                                    (520, P + "ribbon_3.png")]),
    ]
    return tracks


scene("scenes/ShoesMakingDressUp.csb",
      node("DressUpBg", size=[960, 640], children=[
          node("bg", children=WORKSHOP),
          sprite("cushion", P + "cushion.png", position=[SHOES[0], SHOES[1] - 96], z=1),
          sprite("shoeBase", P + "shoeBase.png", position=list(SHOES), z=2),
          # the decoration targets get their pictures when the first one of each category lands
          sprite("item0", position=list(SHOES), visible=False, z=3),
          sprite("item1", position=list(SHOES), visible=False, z=4),
          sprite("item3", position=list(SHOES), visible=False, z=5),
          sprite("item2", position=list(SHOES), visible=False, z=6),
          sprite("shine", P + "shine.png", position=list(SHOES), opacity=0, z=7),
          sprite("Ribbon", P + "ribbon_1.png", position=list(SHOES), visible=False, z=8),
          emitter("Star1", "particles/dressExp.plist", position=list(SHOES), autoStart=False, z=9),
          *[sprite(f"btn{n}", f"{P}btn{n}.png", position=[890, CAT_Y[n - 1]], z=10) for n in range(1, 5)],
          sprite("grid", P + "gridPanel.png", position=list(GRID), visible=False, z=11, children=[
              sprite("girdbtn1", P + "arrowDown.png", position=[GRID_SIZE[0] / 2, 6], z=3),
              sprite("girdbtn2", P + "arrowUp.png", position=[GRID_SIZE[0] / 2, GRID_SIZE[1] - 8], z=3),
          ]),
          sprite("donebtn", P + "done.png", position=list(DONE), visible=False, z=12),
          sprite("shoesbtn0", P + "shineBtn.png", position=[OFF, SHOE_BUTTON[1]], z=12),
          sprite("shoesbtn1", P + "ribbonBtn.png", position=[OFF, SHOE_BUTTON[1]], z=12),
          sprite("Shiner", P + "spray.png", position=[OFF, 420], z=13, children=[
              sprite("mist", P + "mist.png", position=[-46, 92], scale=1.2, visible=False),
          ]),
      ]),
      timeline(fps=30, frames=550, clips={
          "ButtonAni": (10, 70), "ButtonGridOut": (80, 110), "shoesbtnAni0": (120, 160),
          "ShinerWorking": (220, 330), "shoesbtnAni1": (340, 380), "RibbonApply": (450, 480),
          "RibbonApply0": (490, 510), "RibbonApply1": (520, 545)}, tracks=_decoration_tracks()))


# ---- the girl and her trolley -------------------------------------------------------------------

TROLLEY_BOX = (-20, 50, 360, 370)       # bone-space x of the left edge, y of the top edge, width, height


def _trolley_picture(front):
    x0, y0, w, h = TROLLEY_BOX

    def draw_it(c, w_, h_):
        c.save()
        c.translate(-x0, y0)            # bone space (y up) to picture space (y down): X = x - x0, Y = y0 - y
        c.scale(1, -1)
        c.set_line_join(1)
        c.set_line_cap(1)

        def basket():
            c.new_sub_path()
            c.move_to(96, 40)
            c.line_to(330, 40)
            c.line_to(304, -80)
            c.line_to(122, -80)
            c.close_path()
        if not front:
            # the frame: handle, legs, wheels; the back wall of the basket
            for pts in (((0, 0), (96, 40)), ((130, -80), (140, -286)), ((296, -80), (290, -286)),
                        ((140, -250), (290, -250))):
                c.move_to(*pts[0])
                c.line_to(*pts[1])
                ink_stroke(c, d.hex_rgb("#C9D3E6"), 9, ink=6)
            d.rounded_rect(c, -14, -10, 34, 22, 10)                # handle grip
            d.fill_outline(c, d.CORAL, d.INK, 3.5)
            for x in (140, 290):
                d.circle(c, x, -292, 16)
                d.fill_outline(c, d.INK, None)
                d.circle(c, x, -292, 7)
                d.fill_outline(c, d.hex_rgb("#C9D3E6"), None)
            basket()
            d.fill_outline(c, d.darker(d.SKY, 0.25), d.INK, 4)
        else:
            # the wire front: a lattice with open holes, the rim on top
            c.save()
            basket()
            c.clip()
            for x in range(100, 340, 28):
                c.move_to(x, 44)
                c.line_to(x - 8, -84)
            for y in range(-60, 44, 26):
                c.move_to(90, y)
                c.line_to(336, y)
            ink_stroke(c, d.lighter(d.SKY, 0.2), 3.5, ink=3.5)
            c.restore()
            basket()
            d.set_colour(c, d.INK)
            c.set_line_width(5)
            c.stroke()
            d.rounded_rect(c, 88, 30, 250, 18, 9)                  # the rim
            d.fill_outline(c, d.SKY, d.INK, 4)
        c.restore()
    return draw_it


picture(M + "trolleyBack.png", TROLLEY_BOX[2], TROLLEY_BOX[3], _trolley_picture(False))
picture(M + "trolleyFront.png", TROLLEY_BOX[2], TROLLEY_BOX[3], _trolley_picture(True))
TROLLEY_ANCHOR = [-TROLLEY_BOX[0] / TROLLEY_BOX[2], 1 - TROLLEY_BOX[1] / TROLLEY_BOX[3]]

GIRL_PICS = ch.register_parts("ShoesMaking", "Girl1")
GIRL_SKINS = {"upper": P + "Girl1/top.png", "lower": P + "Girl1/skirt.png", "rightShoe": P + "Girl1/shoe.png",
              "leftShoe": P + "Girl1/shoeL.png", "glasses": P + "Girl1/none.png", "hairPin": P + "Girl1/pin.png",
              "sleeve": P + "Girl1/none.png"}
picture(M + "Girl1/top.png", *ch.BODICE, lambda c, w, h: ch.bodice(c, w, h, d.MINT, "dots"))
picture(M + "Girl1/skirt.png", *ch.SKIRT, lambda c, w, h: ch.skirt(c, w, h, d.LILAC))
picture(M + "Girl1/shoe.png", *ch.SHOE, lambda c, w, h: ch.shoe(c, w, h, d.CORAL, "bow"))
picture(M + "Girl1/shoeL.png", *ch.SHOE, lambda c, w, h: ch.shoe(c, w, h, d.CORAL, "bow", True))
picture(M + "Girl1/pin.png", *ch.HAIRPIN, lambda c, w, h: ch.hairpin(c, w, h, d.SUNSHINE, "flower"))
picture(M + "Girl1/none.png", 4, 4, lambda c, w, h: None)


def _item_anchor(i):
    """Anchors that spread the five trolley copies about the one drop point."""
    dx, dy = DROP_SPREAD[i]
    size = 96 * DROP_SCALE
    return [round(0.5 - dx / size, 4), round(0.5 - dy / size, 4)]


girl = ch.standing("Girl1", GIRL_PICS, GIRL_SKINS, {"hairPin": "hairPin"})
girl["name"] = "ShoesMakingGirl"
girl.pop("scale", None)
girl["children"].append(
    bone("TroleeBone", position=list(TROLLEY_BONE), z=5, children=[
        sprite("trolleyBack", P + "trolleyBack.png", anchor=TROLLEY_ANCHOR, z=0),
        *[sprite(f"Drop{i}", f"{P}item{i + 1}.png", anchor=_item_anchor(i), position=[DROP_AT[0], 170],
                 scale=DROP_SCALE, visible=False, z=DROP_Z[i]) for i in range(5)],
        sprite("trolleyFront", P + "trolleyFront.png", anchor=TROLLEY_ANCHOR, z=8),
    ]))
# her right arm reaches up to the trolley handle
for b in girl["children"][0]["children"]:
    if b.get("name") == "BodyBone":
        for a in b["children"]:
            if a.get("name") == "RightArmBone1":
                a["rotation"] = -99

scene("Armatures/ShoesMakingGirl.csb", girl,
      timeline(fps=30, clips={"Breath": (0, 60), "MainAni": (70, 190)}, tracks=[
          # breathing in whole points: the body is drawn without resampling
          track("MainBone/BodyBone/FaceBone", "position", [(0, [0, 112], "step"), (15, [0, 113], "step"),
                                                            (30, [0, 114], "step"), (45, [0, 113], "step"),
                                                            (60, [0, 112])]),
          # a blink and a little wave with the free hand
          track("MainBone/BodyBone/FaceBone/eyes", "picture", [(70, GIRL_PICS + "eyes_open.png"),
                                                               (150, GIRL_PICS + "eyes_closed.png"),
                                                               (155, GIRL_PICS + "eyes_open.png")]),
          track("MainBone/BodyBone/LeftArmBone1", "rotation", [(70, 8, "inOut"), (90, 40, "inOut"),
                                                               (110, 20, "inOut"), (130, 40, "inOut"),
                                                               (150, 8), (190, 8)]),
      ]))


# ---- the shop -----------------------------------------------------------------------------------

def shoe_at(c, x, y, sx, sy, colour, style):
    """The sisters' shoe drawing, its top-left corner at (x, y), scaled."""
    c.save()
    c.translate(x, y)
    c.scale(sx, sy)
    ch.shoe(c, *ch.SHOE, colour, style)
    c.restore()


def _shoebox(c, w, h):
    d.shape(c, lambda: d.rounded_rect(c, 8, 34, w - 16, h - 46, 8), d.hex_rgb("#F7C98B"), lw=4)
    d.rounded_rect(c, 4, 22, w - 8, 20, 6)
    d.fill_outline(c, d.CORAL, d.INK, 4)
    shoe_at(c, 18, 44, 1.0, 1.0, d.PINK, "bow")


def _sneaker(c, w, h):
    shoe_at(c, 6, 18, 1.42, 1.42, d.SKY, "strap")


def _boot(c, w, h):
    shoe_at(c, 8, 14, 1.35, 1.8, d.LILAC, "boot")


def _handbag(c, w, h):
    c.new_sub_path()
    c.arc(w / 2, 40, 22, math.pi, 2 * math.pi)
    ink_stroke(c, d.BERRY, 5, ink=5)

    def bag():
        c.new_sub_path()
        c.move_to(18, 40)
        c.line_to(w - 18, 40)
        c.line_to(w - 8, h - 12)
        c.line_to(8, h - 12)
        c.close_path()
    d.shape(c, bag, d.vertical(40, h, d.lighter(d.PINK, 0.2), d.PINK), lw=4)
    d.heart(c, w / 2, 62, 22)
    d.fill_outline(c, d.WHITE, d.INK, 2.5)


def _socks(c, w, h):
    for dx, col in ((-14, d.MINT), (12, d.SUNSHINE)):
        def sock(dx=dx):
            c.new_sub_path()
            c.move_to(w / 2 + dx - 12, 10)
            c.line_to(w / 2 + dx + 12, 10)
            c.line_to(w / 2 + dx + 12, 60)
            c.curve_to(w / 2 + dx + 12, 78, w / 2 + dx + 36, 70, w / 2 + dx + 36, 82)
            c.curve_to(w / 2 + dx + 36, 92, w / 2 + dx - 6, 92, w / 2 + dx - 12, 74)
            c.close_path()
        d.shape(c, sock, col, lw=3.5)
        for y in (22, 36):
            c.rectangle(w / 2 + dx - 11, y, 22, 6)
            d.fill_outline(c, d.WHITE, None)


ITEM_DRAWINGS = (_shoebox, _sneaker, _boot, _handbag, _socks)
for i, draw_item in enumerate(ITEM_DRAWINGS):
    picture(f"{M}item{i + 1}.png", 96, 96, draw_item)


@picture(M + "indicatstar.png", 150, 150)
def indicator(c, w, h):
    """A big soft star glowing behind the thing to take next."""
    d.circle(c, w / 2, h / 2, w / 2)
    c.set_source(d.radial(w / 2, h / 2, w / 2, (0, d.SUNSHINE, 0.9), (0.6, d.SUNSHINE, 0.45), (1, d.SUNSHINE, 0)))
    c.fill()
    d.star(c, w / 2, h / 2 + 4, 66, 0.55)
    d.fill_outline(c, d.lighter(d.SUNSHINE, 0.3), d.MARIGOLD, 4, alpha=0.9)


FLOOR = 58                                               # design y of the shop floor's edge


@picture(M + "shopWall.png", 80, 640 - FLOOR, opaque=True)
def shop_wall(c, w, h):
    wall(d.hex_rgb("#E3F7EE"), d.hex_rgb("#C8EFDD"))(c, w, h)
    # hearts every 80 points, every other row shifted by half; edge hearts are halved across tiles
    for y in range(40, h + 20, 80):
        for x in ((40,) if (y // 80) % 2 else (0, 80)):
            d.heart(c, x, y, 16)
            d.set_colour(c, d.WHITE, 0.55)
            c.fill()


picture(M + "shopFloor.png", 96, FLOOR, band(*WOOD), opaque=True)


@picture(M + "shopSign.png", 232, 100)
def shop_sign(c, w, h):
    d.shape(c, lambda: d.rounded_rect(c, 6, 4, 220, 86, 24), d.CORAL, lw=5)
    shoe_at(c, 58, 22, 2.0, 2.0, d.WHITE, "bow")


SHELF_X0, SHELF_X1, SHELF_TOP = 735, 952, 560


@picture(M + "shopShelf.png", SHELF_X1 - SHELF_X0 + 12, SHELF_TOP - FLOOR + 4)
def shop_shelf(c, w, h):
    """The shelf unit on the right; boards at design y 410, 250 and 90."""
    x0, x1, bottom = 6, w - 6, h - 2
    d.rounded_rect(c, x0, 2, x1 - x0, bottom - 2, 14)
    d.fill_outline(c, d.hex_rgb("#E9AE6B"), d.INK, 5)
    d.rounded_rect(c, x0 + 14, 16, x1 - x0 - 28, bottom - 28, 8)
    d.set_colour(c, d.hex_rgb("#FFF1DA"))
    c.fill()
    for board in (410, 250, 90):
        d.rounded_rect(c, 0, SHELF_TOP - (board + 4), w, 18, 7)
        d.fill_outline(c, d.hex_rgb("#C98B52"), d.INK, 4)


@picture(M + "plant.png", 110, 180)
def plant(c, w, h):
    """A potted plant by the door."""
    d.rounded_rect(c, 20, h - 78, 70, 72, 12)
    d.fill_outline(c, d.CORAL, d.INK, 4)
    for a in (-40, -10, 20, 45):
        c.save()
        c.translate(55, h - 72)
        c.rotate(math.radians(a))
        c.save()
        c.scale(0.45, 1)
        d.circle(c, 0, -50, 50)
        c.restore()
        d.fill_outline(c, d.LEAF, d.INK, 3.5)
        c.restore()


SHOP = [*tiles("wall", P + "shopWall.png", 80, 12, FLOOR), *tiles("floor", P + "shopFloor.png", 96, 10, 0),
        sprite("sign", P + "shopSign.png", anchor=[0, 0], position=[434, 640 - 130]),
        sprite("shelf", P + "shopShelf.png", anchor=[0, 0], position=[SHELF_X0 - 6, FLOOR - 2]),
        sprite("plant", P + "plant.png", anchor=[0, 0], position=[0, 50])]


SCENE_CLIPS = {"DressUpBgRemove": (10, 40), "PaymentBgCome": (350, 380)}
SCENE_CLIPS.update({f"itemAni{i}": (100 + 50 * i, 130 + 50 * i) for i in range(5)})


def _scene_tracks():
    tracks = [
        track("DressUpBg", "position", [(10, [0, 0], "in"), (40, [0, 700])]),
        track("PaymentBg", "position", [(350, [960, 0], "out"), (380, [0, 0])]),
        # what a full-screen panel covers is not drawn
        track("DressUpBg", "visible", [(0, True), (40, False)]),
        track("PaymentBg", "visible", [(0, False), (350, True)]),
        track("shop", "visible", [(0, False), (10, True), (380, False)]),
        track("Girl", "visible", [(0, False), (10, True), (380, False)]),
    ]
    star_scale, star_rotation = [], []
    for i in range(5):
        s = 100 + 50 * i
        tracks.append(track(f"item{i}", "scale", [(s, 1.0, "inOut"), (s + 8, 1.16, "inOut"), (s + 15, 1.0, "inOut"),
                                                  (s + 23, 1.16, "inOut"), (s + 30, 1.0)]))
        tracks.append(track(f"item{i}", "rotation", [(s, 0, "inOut"), (s + 8, -6, "inOut"), (s + 15, 0, "inOut"),
                                                     (s + 23, 6, "inOut"), (s + 30, 0)]))
        star_scale += [(s, 0.9, "inOut"), (s + 15, 1.1, "inOut"), (s + 30, 0.9)]
        star_rotation += [(s, 0), (s + 30, 36)]
    tracks += [track("indicatstar", "scale", star_scale), track("indicatstar", "rotation", star_rotation)]
    return tracks


scene("scenes/ShoesMaking.csb",
      node("ShoesMaking", size=[960, 640], children=[
          node("shop", children=SHOP),
          node("Girl", instance="ShoesMakingGirl.csb", position=list(GIRL), scale=GIRL_SCALE, z=2),
          sprite("indicatstar", P + "indicatstar.png", position=list(SHELF_ITEMS[0]), visible=False, z=3),
          *[sprite(f"item{i}", f"{P}item{i + 1}.png", position=list(SHELF_ITEMS[i]), z=4) for i in range(5)],
          node("PaymentBg", instance="ShoesMakingPayment.csb", position=[960, 0], z=8),
          node("DressUpBg", instance="ShoesMakingDressUp.csb", position=[0, 0], z=10),
          node("HandPointer", instance="HandAni2.csb", position=list(RIBBON_HAND), z=20),
      ]),
      timeline(fps=30, frames=390, clips=SCENE_CLIPS, tracks=_scene_tracks()))


# ---- the counter --------------------------------------------------------------------------------

COUNTER_TOP, COUNTER_FRONT = 290, 180                     # design y of the counter's top and front edges


picture(M + "counterWall.png", 48, 640 - COUNTER_TOP, wall(d.hex_rgb("#FFF1C9"), d.hex_rgb("#FFE2A8"), 22, 0.35),
        opaque=True)
picture(M + "counterTop.png", 96, COUNTER_TOP - COUNTER_FRONT, band(d.hex_rgb("#FFD6E8"), d.PINK, edges=(2.5, -2.5)),
        opaque=True)


@picture(M + "counterFront.png", 160, COUNTER_FRONT, opaque=True)
def counter_front(c, w, h):
    c.rectangle(0, 0, w, h)
    c.set_source(d.vertical(0, h, d.BERRY, d.darker(d.BERRY, 0.2)))
    c.fill()
    d.star(c, 60, 90, 22, 0.5)
    d.fill_outline(c, d.PINK, d.INK, 3)


@picture(M + "payBoard.png", 272, 142, texts=["PAY HERE"])
def pay_board(c, w, h):
    """A price board on the wall."""
    d.shape(c, lambda: d.rounded_rect(c, 6, 4, 260, 130, 22), d.MINT, lw=5)
    d.text(c, "PAY HERE", 136, 48, 34, fill=d.WHITE, outline=d.INK, lw=7, max_w=226)
    d.heart(c, 86, 96, 30)
    d.fill_outline(c, d.CORAL, d.INK, 3)
    d.star(c, 136, 96, 17)
    d.fill_outline(c, d.SUNSHINE, d.INK, 3)
    d.heart(c, 186, 96, 30)
    d.fill_outline(c, d.CORAL, d.INK, 3)


COUNTER = [*tiles("wall", P + "counterWall.png", 48, 20, COUNTER_TOP),
           *tiles("top", P + "counterTop.png", 96, 10, COUNTER_FRONT), *tiles("front", P + "counterFront.png", 160, 6, 0),
           sprite("board", P + "payBoard.png", anchor=[0, 0], position=[594, 640 - 198])]


@picture(M + "machine.png", *MACHINE_SIZE)
def machine(c, w, h):
    d.shape(c, lambda: d.rounded_rect(c, 6, 4, w - 12, h - 14, 24), d.vertical(0, h, d.lighter(d.LILAC, 0.3),
                                                                               d.LILAC), lw=5)
    d.rounded_rect(c, 20, 16, w - 40, 48, 12)              # the display
    d.fill_outline(c, d.hex_rgb("#D8F3FF"), d.INK, 4)
    d.rounded_rect(c, 34, h - 22, w - 68, 10, 5)           # the card slot at the bottom
    d.fill_outline(c, d.INK, None)


@picture(M + "keypad.png", 124, 110)
def keypad(c, w, h):
    for r in range(3):
        for k in range(3):
            x, y = 10 + k * 36, 6 + r * 34
            d.shape(c, lambda x=x, y=y: d.rounded_rect(c, x, y, 32, 28, 9),
                    d.vertical(y, y + 28, d.WHITE, d.CREAM), lw=3)
            d.text(c, str(r * 3 + k + 1), x + 16, y + 13, 17, fill=d.INK, outline=None)


@picture(M + "pin.png", 22, 22)
def pin(c, w, h):
    d.star(c, w / 2, h / 2 + 1, 10)
    d.fill_outline(c, d.INK, None)


@picture(M + "scanner.png", 150, 110)
def scanner(c, w, h):
    def body():
        c.new_sub_path()
        c.move_to(14, 26)
        c.line_to(110, 14)
        c.curve_to(134, 12, 142, 40, 122, 50)
        c.line_to(70, 62)
        c.line_to(58, 100)
        c.line_to(34, 98)
        c.line_to(40, 60)
        c.line_to(18, 58)
        c.curve_to(6, 56, 4, 30, 14, 26)
        c.close_path()
    d.shape(c, body, d.vertical(10, 100, d.lighter(d.SKY, 0.3), d.OCEAN), lw=4)
    d.rounded_rect(c, 112, 18, 18, 30, 8)                   # the red window
    d.fill_outline(c, d.CORAL, d.INK, 3)
    d.gloss(c, 66, 28, 40, 8)


@picture(M + "beam.png", 200, 40)
def beam(c, w, h):
    c.rectangle(0, h / 2 - 8, w, 16)
    c.set_source(d.vertical(h / 2 - 8, h / 2 + 8, (0, d.CORAL, 0.0), (0.5, d.CORAL, 0.9), (1, d.CORAL, 0.0)))
    c.fill()
    c.rectangle(0, h / 2 - 2, w, 4)
    d.set_colour(c, d.WHITE, 0.9)
    c.fill()


@picture(M + "card.png", 140, 92)
def card(c, w, h):
    d.shape(c, lambda: d.rounded_rect(c, 6, 6, w - 12, h - 18, 14),
            d.vertical(0, h, d.lighter(d.MARIGOLD, 0.3), d.MARIGOLD), lw=4)
    d.rounded_rect(c, 18, 24, 28, 22, 5)                    # the chip
    d.fill_outline(c, d.SUNSHINE, d.INK, 2.5)
    d.heart(c, w - 34, 28, 22)
    d.fill_outline(c, d.CORAL, d.INK, 2.5)
    for x in range(18, w - 20, 16):
        d.circle(c, x, 60, 3)
        d.fill_outline(c, d.INK, None, alpha=0.6)


def _payment_tracks():
    sx, sy = SCANNER
    pay = [
        track("mainworkingitem0", "scale", [(10, 1.0, "inOut"), (25, 1.15, "inOut"), (40, 1.0, "inOut"), (50, 1.0)]),
        track("mainworkingitem0", "rotation", [(10, 0, "inOut"), (20, -8, "inOut"), (30, 8, "inOut"), (40, 0)]),
        # the scanner lifts, sweeps over the five things, and lies down again
        track("mainworkingitem0", "position", [(70, [sx, sy], "inOut"), (84, [GOODS_X[0] - 30, 330], "inOut"),
                                               (140, [GOODS_X[4] - 40, 330], "inOut"), (160, [sx, sy])]),
        track("mainworkingitem0/beam", "visible", [(0, False), (86, True), (138, False)]),
        track("mainworkingitem0/beam", "opacity", [(86, 255), (92, 120), (98, 255), (104, 120), (110, 255),
                                                   (116, 120), (122, 255), (128, 120), (138, 255)]),
        # the card slides onto the counter, waits, goes into the machine and comes back
        track("mainworkingitem1", "position", [(170, [CARD_TABLE[0], -120], "out"), (200, list(CARD_TABLE)),
                                               (300, list(CARD_TABLE), "inOut"), (330, list(CARD_SLOT)),
                                               (380, list(CARD_SLOT), "inOut"), (410, list(CARD_TABLE))]),
        track("mainworkingitem1", "scale", [(210, 1.0, "inOut"), (225, 1.12, "inOut"), (240, 1.0, "inOut"),
                                            (250, 1.0), (300, 1.0, "inOut"), (330, 0.62), (380, 0.62, "inOut"),
                                            (410, 1.0)]),
        track("mainworkingitem1", "rotation", [(170, -20, "out"), (200, 0), (300, 0, "inOut"), (330, 90),
                                               (380, 90, "inOut"), (410, 0)]),
        track("screen/ok", "visible", [(0, False), (390, True)]),
    ]
    for i in range(5):
        s = 84 + int((GOODS_X[i] - GOODS_X[0]) / (GOODS_X[4] - GOODS_X[0]) * 56)
        pay.append(track(f"goods{i}", "scale", [(s, 1.0, "inOut"), (s + 5, 1.2, "inOut"), (s + 10, 1.0)]))
    for i in range(4):
        pay.append(track(f"screen/pin{i}", "visible", [(0, False), (340 + 10 * i, True), (390, False)]))
    # each digit typed presses the keypad in a little
    pay.append(track("mainworkingitem2", "scale", [k for i in range(4) for k in
                                                   ((340 + 10 * i, 1.0, "inOut"), (343 + 10 * i, 0.93, "inOut"),
                                                    (346 + 10 * i, 1.0))]))
    return pay


@picture(M + "ok.png", 60, 40)
def ok_mark(c, w, h):
    c.move_to(12, 20)
    c.line_to(24, 32)
    c.line_to(48, 8)
    ink_stroke(c, d.MINT, 7, ink=5)


scene("scenes/ShoesMakingPayment.csb",
      node("PaymentBg", size=[960, 640], children=[
          node("counterBg", children=COUNTER),
          *[sprite(f"goods{i}", f"{P}item{i + 1}.png", position=[GOODS_X[i], GOODS_Y], scale=0.8, z=2)
            for i in range(5)],
          sprite("mainworkingitem1", P + "card.png", position=[CARD_TABLE[0], -120], z=3),
          sprite("machine", P + "machine.png", position=list(MACHINE), z=4),
          node("screen", position=list(SCREEN), z=5, children=[
              *[sprite(f"pin{i}", P + "pin.png", position=[-36 + 24 * i, 0], visible=False) for i in range(4)],
              sprite("ok", P + "ok.png", position=[0, 0], visible=False),
          ]),
          sprite("mainworkingitem2", P + "keypad.png", position=list(KEYPAD), z=5),
          sprite("mainworkingitem0", P + "scanner.png", position=list(SCANNER), z=6, children=[
              sprite("beam", P + "beam.png", position=[130, -10], rotation=70, visible=False, z=-1),
          ]),
      ]),
      timeline(fps=30, frames=420, clips={
          "itemAni0": (10, 50), "ScannerWorking": (70, 160), "CardCardCome": (170, 200), "itemAni1": (210, 250),
          "CardMoveToMachine": (300, 330), **{f"NoShow{i}": (340 + 10 * i, 346 + 10 * i) for i in range(4)},
          "CardMoveonBackTable": (380, 410)}, tracks=_payment_tracks()))


# ---- sounds -------------------------------------------------------------------------------------

voice("sounds/ShoesMakingstart.mp3", "Let's make pretty shoes!", slot=3.0)
voice("sounds/when-texture-done.mp3", "Wow, lovely shoes!", slot=2.0)
voice("sounds/when-apply-shine.mp3", "Now let's make them shine!")
for r, line in enumerate(("Great choice!", "Into the trolley!", "I love it!")):
    voice(f"sounds/ShoesMakingShopping/{r}.mp3", line)
effect("sounds/shoesdecorationapply.mp3",               # a soft pop and a sparkle
       ["synth", "0.12", "sine", "500-1200", "fade", "q", "0.004", "0.12", "0.09"],
       ["synth", "0.35", "sine", "2637", "sine", "3520", "remix", "-", "fade", "q", "0.003", "0.35", "0.3",
        "gain", "-6", "pad", "0.08"],
       mix=True)
effect("sounds/spray.mp3",                              # a hissing spray, looped while it sprays
       ["synth", "0.8", "whitenoise", "highpass", "3000", "tremolo", "14", "40", "fade", "q", "0.05", "0.8", "0.05",
        "gain", "-4"])
effect("sounds/ribbonApply.mp3",                        # a ribbon swishing through the air
       ["synth", "0.45", "pinknoise", "sinc", "800-5000", "fade", "q", "0.15", "0.45", "0.25"])
effect("sounds/strips-ok.mp3",                          # a tug and a ting: pulled tight
       ["synth", "0.1", "brownnoise", "bandpass", "700", "1q", "fade", "q", "0.005", "0.1", "0.07"],
       ["synth", "0.3", "sine", "1568", "fade", "q", "0.003", "0.3", "0.26"])
effect("sounds/on-off-button-machine.mp3",              # the scanner's beeps, looped while it scans
       ["synth", "0.12", "square", "1760", "gain", "-10", "fade", "q", "0.005", "0.12", "0.02"],
       ["synth", "0.28", "sine", "0", "vol", "0"])
effect("sounds/heel-apply.mp3",                         # the card clicks into the machine
       ["synth", "0.04", "whitenoise", "bandpass", "2500", "2q", "fade", "q", "0.001", "0.04", "0.03"],
       ["synth", "0.06", "sine", "0", "vol", "0"],
       ["synth", "0.06", "sine", "900-500", "fade", "q", "0.002", "0.06", "0.05"])
effect("sounds/when-done-payment.mp3",                  # ka-ching
       ["synth", "0.08", "whitenoise", "bandpass", "3000", "1q", "fade", "q", "0.002", "0.08", "0.06"],
       ["synth", "0.9", "sine", "2093", "sine", "2637", "remix", "-", "fade", "q", "0.003", "0.9", "0.8",
        "pad", "0.06"],
       mix=True, post=["reverb", "30"])


# ---- the names the level's code binds to ------------------------------------------------------------

manifest("scenes/levels/ShoesMaking.json",
         ["ShoesMaking.csb", "ShoesMakingGirl.csb", "ShoesMakingDressUp.csb", "ShoesMakingPayment.csb",
          "HandAni2.csb", "CompletionEffect.csb"],
         rest={"ShoesMaking.csb": REST_SCENE, "ShoesMakingDressUp.csb": REST_DECOR,
               "ShoesMakingPayment.csb": REST_PAY},
         pictures=[f"{P}Appleditem{c}/{s}{n}.png" for c in range(1, 5) for s in ("", "Small/")
                   for n in range(1, 7)])
