"""The tailor shop: the shop with the two sisters, the measuring tape and its board, the cutting
table with its five tools, the cloth, the scissors, the dress parts, the sewing machine, the
dress-up panel with three categories, and the sounds. The hint hand ("HandAni2.csb") and the
completion effect ("CompletionEffect.csb") are the shared ones."""

import math

from assetgen import draw as d
from assetgen import bone, effect, emitter, manifest, node, picture, scene, sprite, timeline, track, voice

import _characters as ch

T = "TailorShop/"           # data names of this level's pictures
M = "misc/TailorShop/"      # where they are written
UP = "TailorDressUp/"       # the dress-up categories ("TailorDressUp/Appleditem1/3.png")

# ---- where things are (scene space, 960 x 640, y up) ---------------------------------------------

TAPE = (88.07, 364.01)                          # the tape's rest position
GIRL1, GIRL2 = (360, 60), (790, 70)             # feet of the sister measured and the one watching
SPOT_Y = (88, 24, -36)                          # measuring spots above the body bone: chest, waist, hips
BODY_Y = 150                                    # the body bone above the feet
SPOTS = [(GIRL1[0], GIRL1[1] + BODY_Y + y) for y in SPOT_Y]
SPOT = (110, 44)
BOARD = (590, 480)

TOOLS = [(100, 540), (100, 435), (100, 330), (100, 225), (100, 120)]    # cuttingbtn1 .. 5
TOOL_SCALE = {0: 0.67, 2: 0.4}                  # the drawing tools rest small
DRESS_C = (642, 335)                            # the dress body's centre
DRESS = (310, 350)                              # its canvas
CLOTH = (400, 440)
HEM = (642, 178)                                # the frill on the hem
BROOCH = (642, 466)
PART_HOME = [(890, 500), (890, 395), (890, 240)]
PART_AT = [(557, 468), (727, 468), (642, 321)]  # the outlines: left sleeve, right sleeve, overskirt
PART_OFF = 1120
SLEEVE = (76, 72)
OVERSKIRT = (220, 180)
FRILL = (320, 56)
NEEDLE_IN = (579, 445)                          # the needle bar when the machine has come in
NEEDLE_STEP = 63                                # how far one run of the needle sews
MACHINE = (360, 300)
MACHINE_IN = (NEEDLE_IN[0] - 42 + MACHINE[0] / 2, NEEDLE_IN[1] + 40 + 150 - MACHINE[1] / 2)
OFF = 760                                       # the machine waits this far to the right
SEAM_Y = 402
BUTTONS = [(890, 480), (890, 370), (890, 260)]  # dress-up category buttons
BUTTON_OFF = 1070
GRID = (308, 345)                               # the item panel: right of the tool tray, on the board's empty margin
SLOTS = [(84.4, 319.83), (84.4, 200), (84.4, 88)]

# Rest frames the code pauses on when a tool or a dress part is touched.
TOOL_REST = {"tool0": 60, "tool1": 110, "tool2": 560, "tool3": 600, "tool4": 910}
PART_REST = {"part0": 720, "part1": 760, "part2": 800}
SCENE_REST = {"tapePicked": 60}
NEEDLE_REST = {"needleRest": 80}


def dress_xy(x, y):
    """A point of the dress canvas (y down) in the scene."""
    return DRESS_C[0] - DRESS[0] / 2 + x, DRESS_C[1] + DRESS[1] / 2 - y


# ---- the dress body ----------------------------------------------------------------------------

def dress_path(c, ox=0.0, oy=0.0):
    """The sleeveless dress: shoulders at the top, the waist at y 105, a scalloped hem."""
    c.new_sub_path()
    c.move_to(ox + 85, oy + 10)
    c.curve_to(ox + 110, oy + 14, ox + 125, oy + 42, ox + 155, oy + 42)
    c.curve_to(ox + 185, oy + 42, ox + 200, oy + 14, ox + 225, oy + 10)
    c.curve_to(ox + 232, oy + 30, ox + 228, oy + 50, ox + 222, oy + 62)
    c.line_to(ox + 219, oy + 105)
    c.curve_to(ox + 250, oy + 180, ox + 290, oy + 260, ox + 300, oy + 330)
    for i in range(6):
        x0 = 300 - i * 290 / 6
        x1 = 300 - (i + 1) * 290 / 6
        c.curve_to(ox + x0 - 8, oy + 346, ox + x1 + 8, oy + 346, ox + x1, oy + 330)
    c.curve_to(ox + 20, oy + 260, ox + 60, oy + 180, ox + 91, oy + 105)
    c.line_to(ox + 88, oy + 62)
    c.curve_to(ox + 82, oy + 50, ox + 78, oy + 30, ox + 85, oy + 10)
    c.close_path()


def dress_body(colour, kind):
    def draw_it(c, w, h):
        ch._patterned(c, lambda: dress_path(c), colour, kind, (0, 0, w, h), shadow=True)
        c.move_to(91, 105)                              # the waist seam
        c.line_to(219, 105)
        d.set_colour(c, d.darker(colour, 0.25))
        c.set_line_width(4)
        c.stroke()
    return draw_it


@picture(M + "pattern.png", *DRESS)
def pattern(c, w, h):
    """The chalk pattern on the cloth: a dashed outline with scissor marks."""
    dress_path(c)
    d.set_colour(c, d.WHITE, 0.35)
    c.fill_preserve()
    d.set_colour(c, d.INK)
    c.set_line_width(4)
    c.set_dash([12, 9])
    c.set_line_cap(1)
    c.stroke()
    c.set_dash([])
    for x, y in ((60, 120), (250, 120), (40, 300), (270, 300)):
        d.star(c, x, y, 7)
        d.fill_outline(c, d.INK, None, alpha=0.6)


picture(M + "dress.png", *DRESS, dress_body(d.PINK, "hearts"))


# ---- the cloth, cut in four ---------------------------------------------------------------------

DX, DY = (CLOTH[0] - DRESS[0]) / 2, (CLOTH[1] - DRESS[1]) / 2
QUADRANTS = [(0, 0), (1, 0), (1, 1), (0, 1)]    # cut order: top left, top right, bottom right, bottom left
FABRIC = d.hex_rgb("#FDE7F1")


def _quadrant(c, k):
    """Quarter k of the cloth, inside a margin that leaves room for the outline."""
    qx, qy = QUADRANTS[k]
    xs, ys = (6, CLOTH[0] / 2, CLOTH[0] - 6), (6, CLOTH[1] / 2, CLOTH[1] - 6)
    c.rectangle(xs[qx], ys[qy], xs[qx + 1] - xs[qx], ys[qy + 1] - ys[qy])


def _fabric_dots(c, w, h):
    for y in range(14, h, 28):
        for x in range(14 + (y // 28 % 2) * 14, w, 28):
            d.circle(c, x, y, 3)
    d.set_colour(c, d.PINK, 0.35)
    c.fill()


def cloth(cut):
    """The cloth after `cut` cuts: the dress shape and the quarters not yet cut away."""
    def draw_it(c, w, h):
        def path():
            for k in range(cut, 4):
                _quadrant(c, k)
            dress_path(c, DX, DY)
        d.union(c, path, FABRIC, lw=3)
        c.save()
        path()
        c.clip()
        _fabric_dots(c, w, h)
        c.restore()
    return draw_it


def scrap(k):
    """The quarter of cloth outside the dress that cut k takes away."""
    def draw_it(c, w, h):
        c.save()
        qx, qy = QUADRANTS[k]
        c.translate(-qx * CLOTH[0] / 2, -qy * CLOTH[1] / 2)   # the quarter's own picture
        _quadrant(c, k)
        c.clip()
        c.set_fill_rule(1)      # even-odd: the dress is a hole
        _quadrant(c, k)
        dress_path(c, DX, DY)
        d.set_colour(c, FABRIC)
        c.fill_preserve()
        d.set_colour(c, d.INK)
        c.set_line_width(6)
        c.stroke()
        c.restore()
    return draw_it


for n in range(5):
    picture(f"{M}cloth{n}.png", *CLOTH, cloth(n))
SCRAP = (CLOTH[0] // 2, CLOTH[1] // 2)
for k in range(4):
    picture(f"{M}scrap{k}.png", *SCRAP, scrap(k))


def scrap_at(k):
    """Where quarter k's picture sits in the scene."""
    qx, qy = QUADRANTS[k]
    return [DRESS_C[0] + (qx - 0.5) * SCRAP[0], DRESS_C[1] - (qy - 0.5) * SCRAP[1]]


# ---- tools ---------------------------------------------------------------------------------------

@picture(M + "tray.png", 160, 560)
def tray(c, w, h):
    d.shape(c, lambda: d.rounded_rect(c, 8, 6, w - 16, h - 18, 34), d.hex_rgb("#C98B52"), lw=5)
    for i in range(5):
        d.circle(c, w / 2, 70 + i * 105, 50)
        d.set_colour(c, d.hex_rgb("#E9B77F"))
        c.fill()


@picture(M + "pencil.png", 130, 130)
def pencil(c, w, h):
    """The chalk pencil (drag it over the cloth)."""
    c.save()
    c.translate(w / 2, h / 2)
    c.rotate(math.radians(45))

    def body():
        d.rounded_rect(c, -16, -52, 32, 84, 8)
    d.shape(c, body, d.SUNSHINE, lw=4)
    d.rounded_rect(c, -16, -52, 32, 16, 8)
    d.fill_outline(c, d.PINK, d.INK, 4)
    c.new_sub_path()
    c.move_to(-16, 32)
    c.line_to(16, 32)
    c.line_to(0, 60)
    c.close_path()
    d.fill_outline(c, d.hex_rgb("#F7D9A8"), d.INK, 4)
    c.new_sub_path()
    c.move_to(-6, 48)
    c.line_to(6, 48)
    c.line_to(0, 60)
    c.close_path()
    d.fill_outline(c, d.WHITE, d.INK, 3)
    c.restore()


@picture(M + "brush.png", 200, 200)
def brush(c, w, h):
    """The paint brush that colours the dress (drag it over the pattern)."""
    c.save()
    c.translate(w / 2, h / 2)
    c.rotate(math.radians(40))
    d.shape(c, lambda: d.rounded_rect(c, -16, -92, 32, 110, 14), d.LILAC, lw=6)
    d.rounded_rect(c, -20, 10, 40, 24, 6)
    d.fill_outline(c, d.hex_rgb("#C9D3E6"), d.INK, 6)

    def tip():
        c.new_sub_path()
        c.move_to(-20, 32)
        c.curve_to(-26, 60, -8, 84, 0, 94)
        c.curve_to(8, 84, 26, 60, 20, 32)
        c.close_path()
    tip()
    d.fill_outline(c, d.PINK, d.INK, 6)
    c.restore()


def _tool_button(fill, icon):
    def draw_it(c, w, h):
        d.round_button(c, w / 2, h / 2 - 3, w / 2 - 7, fill)
        icon(c, w / 2, h / 2 - 2)
    return draw_it


def _scissor_icon(c, x, y, s=1.0):
    """Open scissors, blades to the right, the pivot at (x, y)."""
    c.save()
    c.translate(x, y)
    c.scale(s, s)
    for sy in (-1, 1):
        c.save()
        c.rotate(math.radians(sy * 14))
        d.rounded_rect(c, -2, -5, 40, 10, 5)
        d.fill_outline(c, d.hex_rgb("#DDE3F0"), d.INK, 3)
        c.restore()
        d.circle(c, -16, sy * 12, 10)
        d.fill_outline(c, d.CORAL, d.INK, 3)
        d.circle(c, -16, sy * 12, 4)
        d.fill_outline(c, d.WHITE, d.INK, 2)
    d.circle(c, 0, 0, 3.5)
    d.fill_outline(c, d.INK, None)
    c.restore()


def _frill_icon(c, x, y):
    d.rounded_rect(c, x - 30, y - 14, 60, 16, 6)
    d.fill_outline(c, d.WHITE, d.INK, 3)
    for i in range(4):
        d.circle(c, x - 21 + i * 14, y + 8, 7)
        d.fill_outline(c, d.WHITE, d.INK, 3)
        d.circle(c, x - 21 + i * 14, y + 8, 2.5)
        d.fill_outline(c, d.PINK, None)


def _spool_icon(c, x, y):
    d.rounded_rect(c, x - 18, y - 20, 36, 40, 6)
    d.fill_outline(c, d.CORAL, d.INK, 3)
    for sy in (-1, 1):
        d.rounded_rect(c, x - 24, y + sy * 22 - 5, 48, 10, 5)
        d.fill_outline(c, d.WHITE, d.INK, 3)
    c.move_to(x + 18, y + 6)
    c.curve_to(x + 30, y + 14, x + 26, y + 24, x + 34, y + 28)
    d.set_colour(c, d.INK)
    c.set_line_width(3)
    c.stroke()


picture(M + "scissorButton.png", 90, 90, _tool_button(d.SKY, lambda c, x, y: _scissor_icon(c, x + 4, y, 0.9)))
picture(M + "frillButton.png", 90, 90, _tool_button(d.PINK, _frill_icon))
picture(M + "sewButton.png", 90, 90, _tool_button(d.MINT, _spool_icon))


@picture(M + "scissors.png", 140, 96)
def scissors(c, w, h):
    """The scissors on the cloth, blades to the right (a tap target between cuts)."""
    _scissor_icon(c, 56, h / 2, 2.0)


@picture(M + "toolGlow.png", 130, 130)
def tool_glow(c, w, h):
    d.circle(c, w / 2, h / 2, w / 2 - 2)
    c.set_source(d.radial(w / 2, h / 2, w / 2, (0, d.SUNSHINE, 0.0), (0.55, d.SUNSHINE, 0.55), (0.8, d.WHITE, 0.8),
                          (1, d.WHITE, 0.0)))
    c.fill()


# ---- the frill, the dress parts and their outlines ------------------------------------------------

def frill(colour, style):
    def draw_it(c, w, h):
        def band():
            d.rounded_rect(c, 6, 4, w - 12, 20, 8)
        n = 9
        def scallops():
            for i in range(n):
                x = 6 + (i + 0.5) * (w - 12) / n
                if style == "zigzag":
                    c.new_sub_path()
                    c.move_to(x - 17, 18)
                    c.line_to(x + 17, 18)
                    c.line_to(x, h - 6)
                    c.close_path()
                elif style == "hearts":
                    d.heart(c, x, 32, 30)
                else:
                    d.circle(c, x, 28, 16)
            band()
        d.union(c, scallops, colour, lw=3)
        for i in range(n):
            x = 6 + (i + 0.5) * (w - 12) / n
            if style in ("lace", "dots"):
                d.circle(c, x, 30, 4.5 if style == "lace" else 3)
                d.fill_outline(c, d.WHITE if colour != d.WHITE else d.PINK, None)
        band()
        d.fill_outline(c, d.darker(colour, 0.12), d.INK, 3)
        for i in range(n * 2):
            d.circle(c, 12 + i * (w - 24) / (n * 2 - 1), 14, 2)
        d.set_colour(c, d.WHITE, 0.8)
        c.fill()
    return draw_it


picture(M + "frill.png", *FRILL, frill(d.WHITE, "lace"))


def sleeve(mirror):
    def draw_it(c, w, h):
        c.save()
        if mirror:
            c.translate(w, 0)
            c.scale(-1, 1)
        c.scale(w / ch.SLEEVE[0], h / ch.SLEEVE[1])
        ch.sleeve(c, *ch.SLEEVE, d.LILAC, "dots")
        c.restore()
    return draw_it


@picture(M + "overskirt.png", *OVERSKIRT)
def overskirt(c, w, h):
    """A tulle overskirt with a waistband: see-through, with sparkles."""
    def path():
        c.new_sub_path()
        c.move_to(w / 2 - 66, 8)
        c.line_to(w / 2 + 66, 8)
        c.curve_to(w / 2 + 80, 60, w - 10, 120, w - 6, h - 20)
        for i in range(7):
            x0 = w - 6 - i * (w - 12) / 7
            x1 = w - 6 - (i + 1) * (w - 12) / 7
            c.curve_to(x0 - 6, h - 4, x1 + 6, h - 4, x1, h - 20)
        c.curve_to(10, 120, w / 2 - 80, 60, w / 2 - 66, 8)
        c.close_path()
    path()
    d.set_colour(c, d.LILAC, 0.45)
    c.fill_preserve()
    d.set_colour(c, d.INK)
    c.set_line_width(3.5)
    c.stroke()
    for x, y in ((60, 80), (150, 100), (100, 140), (40, 150), (180, 150), (110, 60)):
        d.sparkle(c, x, y, 8)
        d.fill_outline(c, d.WHITE, None)
    d.rounded_rect(c, w / 2 - 68, 2, 136, 18, 8)
    d.fill_outline(c, d.BERRY, d.INK, 3.5)


picture(M + "sleeveL.png", *SLEEVE, sleeve(False))
picture(M + "sleeveR.png", *SLEEVE, sleeve(True))
PARTS = [T + "sleeveL.png", T + "sleeveR.png", T + "overskirt.png"]


@picture(M + "partsTray.png", 150, 500)
def parts_tray(c, w, h):
    d.shape(c, lambda: d.rounded_rect(c, 8, 6, w - 16, h - 18, 30), d.hex_rgb("#F7D9A8"), lw=5)
    for y in (120, 240, 360):
        c.move_to(22, y)
        c.line_to(w - 22, y)
    d.set_colour(c, d.INK, 0.35)
    c.set_line_width(3)
    c.stroke()


# ---- the sewing machine ------------------------------------------------------------------------------

@picture(M + "machine.png", *MACHINE)
def machine(c, w, h):
    body, dark = d.MINT, d.darker(d.MINT, 0.25)
    d.shape(c, lambda: d.rounded_rect(c, 176, 236, 180, 56, 18), dark, lw=5)            # base
    d.shape(c, lambda: d.rounded_rect(c, 226, 24, 96, 240, 30), body, lw=5)              # pillar
    d.shape(c, lambda: d.rounded_rect(c, 8, 24, 300, 90, 40), body, lw=5)                 # arm
    d.shape(c, lambda: d.rounded_rect(c, 2, 14, 82, 136, 24), body, lw=5)                 # head
    d.gloss(c, 150, 46, 120, 12)
    d.circle(c, 330, 90, 30)                                                             # wheel
    d.fill_outline(c, d.CORAL, d.INK, 5)
    d.circle(c, 330, 90, 9)
    d.fill_outline(c, d.WHITE, d.INK, 3)
    d.rounded_rect(c, 140, 2, 26, 26, 6)                                                 # a spool on top
    d.fill_outline(c, d.SUNSHINE, d.INK, 3)
    d.heart(c, 180, 70, 30)
    d.fill_outline(c, d.PINK, d.INK, 3)
    d.flower(c, 274, 170, 16)


@picture(M + "needleBar.png", 56, 80)
def needle_bar(c, w, h):
    """The needle's housing: tap it to sew."""
    d.shape(c, lambda: d.rounded_rect(c, 10, 4, w - 20, h - 24, 10), d.hex_rgb("#C9D3E6"), lw=4)
    d.rounded_rect(c, 4, h - 26, w - 8, 14, 7)
    d.fill_outline(c, d.hex_rgb("#9AA6C2"), d.INK, 4)


@picture(M + "needle.png", 12, 48)
def needle(c, w, h):
    c.new_sub_path()
    c.move_to(3, 2)
    c.line_to(w - 3, 2)
    c.line_to(w / 2 + 1, h - 2)
    c.line_to(w / 2 - 1, h - 2)
    c.close_path()
    d.fill_outline(c, d.WHITE, d.INK, 2.5)


@picture(M + "stitches.png", NEEDLE_STEP, 12)
def stitches(c, w, h):
    for x in range(2, w - 6, 12):
        d.rounded_rect(c, x, 3, 8, 6, 3)
        d.fill_outline(c, d.BERRY, d.INK, 1.5)


# ---- the dress-up wearables: 3 categories x 6 ---------------------------------------------------------

BROOCH_PIC = (200, 200)                          # shown at scale 0.3
CATEGORIES = {
    1: (DRESS, lambda i: dress_body(ch.COLOURS[i], ch.PATTERNS[i])),
    2: (BROOCH_PIC, lambda i: _brooch(i)),
    3: (FRILL, lambda i: frill((d.WHITE, d.SUNSHINE, d.SKY, d.MINT, d.CORAL, d.LILAC)[i],
                               ("lace", "round", "zigzag", "dots", "hearts", "lace")[i])),
}


def _brooch(i):
    def draw_it(c, w, h):
        c.save()
        c.scale(w / ch.HAIRPIN[0], h / ch.HAIRPIN[1])
        ch.hairpin(c, *ch.HAIRPIN, ch.COLOURS[(i + 3) % 6], ch.PIN_SHAPES[i])
        c.restore()
    return draw_it


for n, (size, make) in CATEGORIES.items():
    folder = f"misc/{UP}Appleditem{n}/"
    for i in range(6):
        picture(f"{folder}{i + 1}.png", *size, make(i))
        picture(f"{folder}Small/{i + 1}.png", 100, 100, ch.icon_card(make(i), size))


def _category_button(colour, icon):
    def draw_it(c, w, h):
        cx, cy, r = w / 2, h / 2 - 3, w / 2 - 7
        d.round_button(c, cx, cy, r, colour)
        icon(c, cx, cy)
    return draw_it


def _dress_icon(c, x, y):
    c.save()
    c.translate(x - 27, y - 30)
    c.scale(54 / DRESS[0], 60 / DRESS[1])
    dress_path(c)
    c.restore()
    d.fill_outline(c, d.WHITE, d.INK, 3)


def _brooch_icon(c, x, y):
    d.bow(c, x, y, d.WHITE, span=28, rise=17)


picture(M + "btn0.png", 90, 90, _category_button(d.PINK, _dress_icon))
picture(M + "btn1.png", 90, 90, _category_button(d.LILAC, _brooch_icon))
picture(M + "btn2.png", 90, 90, _category_button(d.SKY, _frill_icon))


@picture(M + "done.png", 90, 90)
def done(c, w, h):
    d.round_button(c, w / 2, h / 2 - 3, w / 2 - 7, d.LEAF)

    def tick():
        c.new_sub_path()
        c.move_to(w / 2 - 22, h / 2 - 4)
        c.line_to(w / 2 - 6, h / 2 + 12)
        c.line_to(w / 2 + 22, h / 2 - 18)
    tick()
    d.set_colour(c, d.INK)
    c.set_line_width(16)
    c.set_line_cap(1)
    c.set_line_join(1)
    c.stroke()
    tick()
    d.set_colour(c, d.WHITE)
    c.set_line_width(9)
    c.stroke()


@picture(M + "gridPanel.png", 250, 420)
def grid_panel(c, w, h):
    """The item panel: the items in a pink strip on the left, the page arrows on the right."""
    d.shape(c, lambda: d.rounded_rect(c, 6, 6, w - 12, h - 20, 34), d.WHITE, lw=5)
    c.set_source(d.vertical(22, h - 30, (0, d.PINK, 0.3), (1, d.LILAC, 0.25)))
    d.rounded_rect(c, 22, 22, 126, h - 52, 24)
    c.fill()


for direction in ("Down", "Up"):
    picture(f"{M}arrow{direction}.png", 76, 76, lambda c, w, h, a=direction.lower(): d.arrow_button(c, w, h, a))


# ---- the shop, the tape and the board ---------------------------------------------------------------

@picture(M + "shop.png", 960, 640, opaque=True)
def shop(c, w, h):
    c.rectangle(0, 0, w, h)
    c.set_source(d.vertical(0, h, d.hex_rgb("#EBDDFB"), d.hex_rgb("#DCC8F5")))
    c.fill()
    for x in range(0, w, 64):                              # wallpaper stripes
        c.rectangle(x, 0, 30, h - 130)
        d.set_colour(c, d.WHITE, 0.3)
        c.fill()
    c.rectangle(0, h - 130, w, 130)                       # the wooden floor
    c.set_source(d.vertical(h - 130, h, d.hex_rgb("#F2C27A"), d.hex_rgb("#D99A55")))
    c.fill()
    c.move_to(0, h - 130)
    c.line_to(w, h - 130)
    d.set_colour(c, d.INK)
    c.set_line_width(5)
    c.stroke()
    d.rounded_rect(c, 170, 70, 150, 150, 20)               # a window
    d.fill_outline(c, d.SKY, d.INK, 5)
    d.cloud(c, 230, 150, 80)
    c.move_to(245, 70)
    c.line_to(245, 220)
    d.set_colour(c, d.WHITE)
    c.set_line_width(7)
    c.stroke()
    d.rounded_rect(c, 600, 60, 330, 26, 10)                # a shelf of fabric rolls
    d.fill_outline(c, d.hex_rgb("#C98B52"), d.INK, 4)
    for i, col in enumerate((d.CORAL, d.SUNSHINE, d.MINT, d.SKY, d.PINK, d.LILAC)):
        x = 625 + i * 52
        d.rounded_rect(c, x - 22, 14, 44, 48, 12)
        d.fill_outline(c, col, d.INK, 3.5)
        d.circle(c, x, 38, 8)
        d.fill_outline(c, d.lighter(col, 0.4), d.INK, 2.5)
    d.rounded_rect(c, 40, h - 340, 96, 18, 8)              # the tape's little table
    d.fill_outline(c, d.hex_rgb("#C98B52"), d.INK, 4)
    d.rounded_rect(c, 78, h - 324, 20, 200, 8)
    d.fill_outline(c, d.hex_rgb("#B07440"), d.INK, 4)
    d.ellipse(c, 560, h - 62, 330, 40)                    # a round rug under the sisters
    d.set_colour(c, d.PINK, 0.5)
    c.fill()


@picture(M + "lamp.png", 100, 130)
def lamp(c, w, h):
    c.move_to(w / 2, 0)
    c.line_to(w / 2, 50)
    d.set_colour(c, d.INK)
    c.set_line_width(4)
    c.stroke()

    def shade():
        c.new_sub_path()
        c.move_to(w / 2 - 20, 50)
        c.line_to(w / 2 + 20, 50)
        c.line_to(w - 6, h - 26)
        c.line_to(6, h - 26)
        c.close_path()
    d.shape(c, shade, d.SUNSHINE, lw=4, shadow=False)
    d.circle(c, w / 2, h - 18, 12)
    d.fill_outline(c, d.WHITE, d.INK, 3)


@picture(M + "tape.png", 96, 86)
def tape(c, w, h):
    """The measuring tape (drag it onto a spot on the girl)."""
    d.shape(c, lambda: d.rounded_rect(c, 52, 40, 40, 18, 4), d.SUNSHINE, lw=3)
    d.shape(c, lambda: d.circle(c, 38, 40, 33), d.CORAL, lw=4)
    d.circle(c, 38, 40, 18)
    d.fill_outline(c, d.WHITE, d.INK, 3)
    d.circle(c, 38, 40, 6)
    d.fill_outline(c, d.CORAL, d.INK, 2.5)
    for x in (60, 68, 76, 84):
        c.move_to(x, 42)
        c.line_to(x, 50)
    d.set_colour(c, d.INK)
    c.set_line_width(2)
    c.stroke()


@picture(M + "tapeBand.png", 100, 22)
def tape_band(c, w, h):
    d.rounded_rect(c, 2, 3, w - 4, h - 6, 5)
    d.fill_outline(c, d.SUNSHINE, d.INK, 3)
    for x in range(10, w - 6, 8):
        c.move_to(x, 6)
        c.line_to(x, 11 if x % 16 else 14)
    d.set_colour(c, d.INK)
    c.set_line_width(1.6)
    c.stroke()


@picture(M + "spot.png", *SPOT)
def spot(c, w, h):
    """A measuring spot on the girl: a soft glow with a dashed edge."""
    d.ellipse(c, w / 2, h / 2, w / 2 - 4, h / 2 - 4)
    d.set_colour(c, d.WHITE, 0.4)
    c.fill_preserve()
    d.set_colour(c, d.WHITE)
    c.set_line_width(4)
    c.set_dash([0.4, 10])
    c.set_line_cap(1)
    c.stroke()


@picture(M + "board.png", 230, 150)
def board(c, w, h):
    d.shape(c, lambda: d.rounded_rect(c, 8, 8, w - 16, h - 22, 26), d.hex_rgb("#C98B52"), lw=5)
    d.rounded_rect(c, 24, 22, w - 48, h - 52, 16)
    d.fill_outline(c, d.CREAM, d.INK, 3)
    c.save()
    c.translate(44, 52)
    c.scale(0.45, 0.45)
    tape(c, 96, 86)
    c.restore()


for i, number in enumerate(("32", "24")):
    picture(f"{M}number{i}.png", 110, 70,
            lambda c, w, h, s=number: d.text(c, s, w / 2, h / 2, 54, fill=d.BERRY, outline=d.WHITE, lw=8))


# ---- the sisters -----------------------------------------------------------------------------------

def _empty(c, w, h):
    pass


picture(M + "none.png", 8, 8, _empty)            # what the dress-up targets show before a pick

PICS = {}
for name, top, lower in (("Girl1", d.SUNSHINE, d.SKY), ("Girl2", d.MINT, d.CORAL)):
    PICS[name] = ch.register_parts("TailorShop", name)
    base = f"{M}{name}/"
    picture(base + "top.png", *ch.BODICE, lambda c, w, h, t=top: ch.bodice(c, w, h, t))
    picture(base + "skirt.png", *ch.SKIRT, lambda c, w, h, lo=lower: ch.skirt(c, w, h, lo))
    picture(base + "shoe.png", *ch.SHOE, lambda c, w, h: ch.shoe(c, w, h, d.BERRY, "plain"))
    picture(base + "shoeL.png", *ch.SHOE, lambda c, w, h: ch.shoe(c, w, h, d.BERRY, "plain", True))
    picture(base + "none.png", 8, 8, _empty)


def _skins(name):
    p = f"{T}{name}/"
    return {"upper": p + "top.png", "lower": p + "skirt.png", "rightShoe": p + "shoe.png",
            "leftShoe": p + "shoeL.png", "glasses": p + "none.png", "hairPin": p + "none.png", "sleeve": p + "none.png"}


BODY = "MainBone/BodyBone"
FACE = BODY + "/FaceBone"
ARMS = (BODY + "/LeftArmBone1", BODY + "/RightArmBone1")


def _breath():
    """The upper body rises and falls a point at a time, so its pictures stay on whole pixels and are
    copied, not resampled. Keyed only in frames 0-60: the other timeline of the file leaves it alone."""
    bob = [(0, [0, 0], "step"), (12, [0, 1], "step"), (24, [0, 2], "step"), (36, [0, 1], "step"), (48, [0, 0], "step"),
           (60, [0, 0])]
    return [track(BODY, "position", bob)]


def measured():
    """Girl 1: for each spot i the arms go up and a band of tape appears there (HandScaleAni),
    stretches round her (Scale) and goes again as the arms come down (EndScale)."""
    clips, left, right = {"Breath": (0, 60)}, [], []
    bands = []
    for i in range(3):
        b = 70 + i * 120
        clips.update({f"HandScaleAni{i}": (b, b + 20), f"Scale{i}": (b + 21, b + 80), f"EndScale{i}": (b + 81, b + 110)})
        left += [(b, 8, "inOut"), (b + 20, 140, "step"), (b + 81, 140, "inOut"), (b + 110, 8, "step")]
        right += [(b, -8, "inOut"), (b + 20, -140, "step"), (b + 81, -140, "inOut"), (b + 110, -8, "step")]
        bands += [
            track(f"{BODY}/tape{i}", "visible", [(61, False), (b, True), (b + 110, False)]),
            track(f"{BODY}/tape{i}", "scale", [(61, [0.15, 1], "step"), (b, [0.15, 1], "out"), (b + 20, [0.4, 1], "inOut"),
                                               (b + 50, [0.8, 1.1], "inOut"), (b + 80, [1.1, 1], "inOut"),
                                               (b + 92, [1.0, 1], "in"), (b + 110, [0.15, 1])]),
            track(f"{BODY}/spot{i}", "visible", [(61, True), (b + 110, False)]),
        ]
    pics = PICS["Girl1"]
    return timeline(fps=30, clips=clips, tracks=[
        *_breath(),
        track(ARMS[0], "rotation", left),
        track(ARMS[1], "rotation", right),
        track(FACE + "/mouth", "picture", [(70, pics + "mouth_smile.png"), (91, pics + "mouth_open.png"),
                                           (151, pics + "mouth_smile.png"), (211, pics + "mouth_open.png"),
                                           (271, pics + "mouth_smile.png"), (331, pics + "mouth_open.png"),
                                           (391, pics + "mouth_smile.png")]),
        *bands,
    ])


def watching():
    """Girl 2 waits her turn: a head tilt and a wave."""
    pics = PICS["Girl2"]
    return timeline(fps=30, clips={"Breath": (0, 60), "TailorGirlAni": (70, 190)}, tracks=[
        *_breath(),
        track(FACE, "rotation", [(70, 0, "inOut"), (100, -9, "inOut"), (130, 9, "inOut"), (160, 0)]),
        track(ARMS[1], "rotation", [(70, -8, "inOut"), (90, -135, "inOut"), (100, -115, "inOut"), (110, -135, "inOut"),
                                    (120, -115, "inOut"), (130, -135, "inOut"), (150, -8)]),
        track(FACE + "/eyes", "picture", [(70, pics + "eyes_open.png"), (176, pics + "eyes_closed.png"),
                                          (182, pics + "eyes_open.png")]),
    ])


def girl_tree(name):
    tree = ch.standing(name, PICS[name], _skins(name), {"hairPin": "hairPin"})
    if name == "Girl1":
        # The spots and the tape bands live on her body, so they breathe with her.
        body = tree["children"][0]["children"][2]
        assert body["name"] == "BodyBone"
        body["children"] += [sprite(f"spot{i}", T + "spot.png", position=[0, SPOT_Y[i]], z=6) for i in range(3)]
        body["children"] += [sprite(f"tape{i}", T + "tapeBand.png", position=[0, SPOT_Y[i]], scale=[0.15, 1],
                                    visible=False, z=7) for i in range(3)]
    return tree


scene("Armatures/TailorGirl1.csb", girl_tree("Girl1"), measured())
scene("Armatures/TailorGirl2.csb", girl_tree("Girl2"), watching())

scene("scenes/TailorShopBackBg.csb",
      node("BackBg", children=[
          sprite("shop", T + "shop.png", anchor=[0, 0]),
          sprite("lamp", T + "lamp.png", anchor=[0.5, 1], position=[470, 640], z=1),
      ]),
      timeline(fps=30, clips={"BackAni": (0, 120)}, tracks=[
          track("lamp", "rotation", [(0, 0, "inOut"), (30, 5, "inOut"), (90, -5, "inOut"), (120, 0)]),
      ]))

board_scale = [(0, 0.0, "out"), (20, 1.0, "step"), (60, 1.0, "in"), (80, 0.0, "step"),
               (90, 0.0, "out"), (110, 1.0, "step"), (150, 1.0, "in"), (170, 0.0)]
scene("scenes/TailorBoardPopUp.csb",
      sprite("BoardPopUp", T + "board.png", scale=0.0, children=[
          sprite(f"number{i}", f"{T}number{i}.png", position=[140, 78], visible=False, z=1) for i in range(2)]),
      timeline(fps=30, clips={"BoardCome0": (0, 20), "ShowNumber0": (30, 50), "BoardOut0": (60, 80),
                              "BoardCome1": (90, 110), "ShowNumber1": (120, 140), "BoardOut1": (150, 170)}, tracks=[
          track("", "scale", board_scale),
          # Keyed to the end, so the next board clears a number whose board was cut short.
          track("number0", "visible", [(0, False), (30, True), (80, False), (170, False)]),
          track("number1", "visible", [(0, False), (120, True), (170, False)]),
          *[track(f"number{i}", "scale", [(0, 0.2, "step"), (30 + 90 * i, 0.2, "out"), (45 + 90 * i, 1.0)])
            for i in range(2)],
      ]))

# The hint hands: the fingertip is the anchor (see the shared hint hand picture).
HAND_ANCHOR = [38 / 80, 1 - 8 / 110]


def _tape_slide(start, k):
    a, b = list(TAPE), list(SPOTS[k])
    return [(start, a, "inOut"), (start + 28, b, "step"), (start + 40, a)]


scene("scenes/TailorinCheTapeHandPointer.csb",
      sprite("incheTapHandPointer", "hintHand.png", anchor=HAND_ANCHOR, position=list(TAPE)),
      timeline(fps=30, clips={f"HandPointerAni{k}": (k * 50, k * 50 + 40) for k in range(3)}, tracks=[
          track("", "position", [key for k in range(3) for key in _tape_slide(k * 50, k)]),
          track("", "scale", [key for k in range(3) for key in ((k * 50, 1.0), (k * 50 + 5, 0.9), (k * 50 + 35, 0.9),
                                                               (k * 50 + 40, 1.0))]),
      ]))

# ---- the cutting table -----------------------------------------------------------------------------

@picture(M + "table.png", 960, 640, opaque=True)
def table(c, w, h):
    c.rectangle(0, 0, w, h)
    c.set_source(d.vertical(0, h, d.hex_rgb("#E9A867"), d.hex_rgb("#D08A4A")))
    c.fill()
    for y in range(40, h, 80):                             # planks
        c.move_to(0, y)
        c.line_to(w, y)
    d.set_colour(c, d.INK, 0.15)
    c.set_line_width(3)
    c.stroke()
    d.rounded_rect(c, 410, 60, 470, 520, 30)               # the green cutting mat
    d.fill_outline(c, d.hex_rgb("#7FD3A8"), d.INK, 5)
    for x in range(440, 870, 40):
        c.move_to(x, 70)
        c.line_to(x, 570)
    for y in range(90, 580, 40):
        c.move_to(420, y)
        c.line_to(870, y)
    d.set_colour(c, d.WHITE, 0.35)
    c.set_line_width(2)
    c.stroke()


def _pulse(start, length, low, high):
    return [(start, low, "inOut"), (start + length // 2, high, "inOut"), (start + length, low)]


def _path_keys(points, start, end):
    """Position and rotation keys along a polyline, timed by distance; the blades point ahead."""
    lengths = [math.dist(points[i], points[i + 1]) for i in range(len(points) - 1)]
    total = sum(lengths)
    pos, rot, f, angle = [], [], float(start), 0.0
    for i, p in enumerate(points):
        if i < len(lengths):
            a = points[i + 1]
            heading = -math.degrees(math.atan2(a[1] - p[1], a[0] - p[0]))
            if i > 0:       # turn the short way round
                heading += 360 * round((angle - heading) / 360)
            angle = heading
        frame = round(f)
        pos.append((frame, [round(p[0], 1), round(p[1], 1)], "inOut" if i == 0 else "linear"))
        rot.append((frame, round(angle, 1)))
        if i < len(lengths):
            f += (end - start) * lengths[i] / total
    return pos, rot


CUT_START = [120, 210, 300, 390]
CUT_PATHS = [
    [(642, 555), (642, 468), (572, 500), (575, 448), (578, 405), (557, 335), (442, 335)],
    [(642, 555), (642, 468), (712, 500), (709, 448), (706, 405), (727, 335), (842, 335)],
    [(842, 335), (727, 335), (787, 180), (642, 172), (642, 115)],
    [(442, 335), (557, 335), (497, 180), (642, 172), (642, 115)],
]
SCRAP_AWAY = [(-60, 40), (60, 40), (60, -40), (-60, -40)]


def scissor_tracks():
    pos, rot = [(0, list(CUT_PATHS[0][0]), "step")], [(0, 0)]
    for k, s in enumerate(CUT_START):
        p, r = _path_keys(CUT_PATHS[k], s, s + 56)
        pos += p
        rot += r
        if k < 3:       # on to where the next cut begins, and wait there
            nxt = CUT_PATHS[k + 1][0]
            pos += [(s + 80, list(nxt), "step")]
            rot += [(s + 80, r[-1][1])]
    return [
        track("scissor1", "position", pos),
        track("scissor1", "rotation", rot),
        track("scissor1", "visible", [(0, False), (CUT_START[0], True), (CUT_START[3] + 80, False)]),
    ]


def scrap_tracks():
    out = [track("dressitem1", "picture", [(0, T + "cloth0.png")] +
                 [(s + 56, f"{T}cloth{k + 1}.png") for k, s in enumerate(CUT_START)])]
    for k, s in enumerate(CUT_START):
        at = scrap_at(k)
        away = [at[0] + SCRAP_AWAY[k][0], at[1] + SCRAP_AWAY[k][1]]
        out += [
            track(f"scrap{k}", "visible", [(0, False), (s + 56, True), (s + 80, False)]),
            track(f"scrap{k}", "picture", [(0, T + "none.png"), (s + 56, f"{T}scrap{k}.png")]),
            track(f"scrap{k}", "position", [(0, at, "step"), (s + 56, at, "in"), (s + 80, away)]),
            track(f"scrap{k}", "opacity", [(0, 255, "step"), (s + 62, 255), (s + 80, 0)]),
        ]
    return out


HINTS = {  # hint clip: what the glow sits behind
    "btnAni0": ((0, 50), TOOLS[0]), "btnAni1": ((61, 100), TOOLS[1]), "btnAni2": ((480, 550), TOOLS[2]),
    "btnAni3": ((570, 595), TOOLS[3]), "DressPartAni0": ((680, 710), PART_HOME[0]),
    "DressPartAni1": ((730, 750), PART_HOME[1]), "DressPartAni2": ((770, 790), PART_HOME[2]),
    "btnAni4": ((850, 900), TOOLS[4]),
}


def glow_tracks():
    pos, opacity = [], []
    for (a, b), at in HINTS.values():
        pos += [(a, list(at), "step"), (b, list(at), "step")]
        opacity += [(a, 110, "inOut"), ((a + b) // 2, 255, "inOut"), (b, 110, "step"), (b + 1, 0, "step")]
    return [track("toolGlow", "position", pos), track("toolGlow", "opacity", opacity)]


def off(p):
    return [p[0] + OFF, p[1]]


MACHINE_RUN = [MACHINE_IN[0] + NEEDLE_STEP * 2, MACHINE_IN[1]]
NEEDLE_RUN = [NEEDLE_IN[0] + NEEDLE_STEP * 2, NEEDLE_IN[1]]

CUTTING_CLIPS = {
    "btnAni0": (0, 50), "btnAni1": (61, 100),
    **{f"Cutting{k}": (s, s + 80) for k, s in enumerate(CUT_START)},
    "btnAni2": (480, 550), "btnAni3": (570, 595), "FrillMoveonDress": (601, 630), "DressPartGirdCome": (640, 670),
    "DressPartAni0": (680, 710), "DressPartAni1": (730, 750), "DressPartAni2": (770, 790),
    "DressPartGirdRemove": (810, 840), "btnAni4": (850, 900), "SwingbgCome": (911, 985),
    "SwingBgRemove": (1000, 1040),
}

cutting_tracks = [
    *glow_tracks(),
    track("cuttingbtn1", "scale", _pulse(0, 50, 0.67, 0.78)),
    track("cuttingbtn2", "scale", _pulse(61, 38, 1.0, 1.12)),
    *scissor_tracks(),
    *scrap_tracks(),
    track("cuttingbtn3", "scale", _pulse(480, 70, 0.4, 0.47)),
    # The frill button pulses, then flies onto the hem and becomes the frill.
    track("cuttingbtn4", "scale", _pulse(570, 24, 1.0, 1.12) + [(601, 1.0, "inOut"), (612, 1.2, "inOut"), (628, 1.0)]),
    track("cuttingbtn4", "position", [(0, list(TOOLS[3]), "step"), (601, list(TOOLS[3]), "inOut"), (626, list(HEM))]),
    track("cuttingbtn4", "rotation", [(601, 0, "inOut"), (612, -12, "inOut"), (626, 0)]),
    track("cuttingbtn4", "picture", [(0, T + "frillButton.png"), (601, T + "frill.png")]),
    # Pictures that wait off screen are set when they come in, so the build loads less.
    track("partsTray", "picture", [(0, T + "none.png"), (640, T + "partsTray.png")]),
    track("SwingBg/machine", "picture", [(0, T + "none.png"), (911, T + "machine.png")]),
    track("partsTray", "position", [(0, [PART_OFF, 370], "step"), (640, [PART_OFF, 370], "out"), (664, [890, 370], "step"),
                                    (810, [890, 370], "in"), (840, [PART_OFF, 370])]),
    *[track(f"dresspart{k}", "position", [(0, [PART_OFF, PART_HOME[k][1]], "step"),
                                          (640 + 2 * k, [PART_OFF, PART_HOME[k][1]], "out"),
                                          (664 + 2 * k, list(PART_HOME[k]))]) for k in range(3)],
    track("dresspart0", "scale", _pulse(680, 30, 1.0, 1.14)),
    track("dresspart1", "scale", _pulse(730, 20, 1.0, 1.14)),
    track("dresspart2", "scale", [(0, 0.62, "step")] + _pulse(770, 20, 0.62, 0.7)),
    track("cuttingbtn5", "scale", _pulse(850, 50, 1.0, 1.12)),
    # The machine comes in from the right; it leaves from where its second run ended.
    track("SwingBg/machine", "position", [(0, off(MACHINE_IN), "step"), (911, off(MACHINE_IN), "out"),
                                          (980, list(MACHINE_IN), "step"), (1000, MACHINE_RUN, "in"),
                                          (1040, off(MACHINE_RUN))]),
    track("SwingBg/NeedleBg", "position", [(0, off(NEEDLE_IN), "step"), (911, off(NEEDLE_IN), "out"),
                                           (980, list(NEEDLE_IN), "step"), (1000, NEEDLE_RUN, "in"),
                                           (1040, off(NEEDLE_RUN))]),
]

TOOL_PICS = [T + "pencil.png", T + "scissorButton.png", T + "brush.png", T + "frillButton.png", T + "sewButton.png"]

scene("scenes/TailorShopSwing.csb",
      node("SwingBg", children=[
          sprite("stitch0", T + "stitches.png", anchor=[0, 0.5], position=[NEEDLE_IN[0], SEAM_Y], scale=[0, 1], z=0),
          sprite("stitch1", T + "stitches.png", anchor=[0, 0.5], position=[NEEDLE_IN[0] + NEEDLE_STEP, SEAM_Y],
                 scale=[0, 1], z=0),
          sprite("machine", T + "none.png", position=off(MACHINE_IN), z=1),
          sprite("NeedleBg", instance="TailorMachineNeedle.csb", position=off(NEEDLE_IN), z=2),
      ]),
      # Each run moves the machine one stitch length to the right while the seam grows behind it.
      timeline(fps=30, clips={"NeedleWorking0": (10, 170), "NeedleWorking1": (180, 340)}, tracks=[
          track("machine", "position", [(0, off(MACHINE_IN), "step"), (10, list(MACHINE_IN)),
                                        (170, [MACHINE_IN[0] + NEEDLE_STEP, MACHINE_IN[1]], "step"),
                                        (180, [MACHINE_IN[0] + NEEDLE_STEP, MACHINE_IN[1]]), (340, MACHINE_RUN)]),
          track("NeedleBg", "position", [(0, off(NEEDLE_IN), "step"), (10, list(NEEDLE_IN)),
                                         (170, [NEEDLE_IN[0] + NEEDLE_STEP, NEEDLE_IN[1]], "step"),
                                         (180, [NEEDLE_IN[0] + NEEDLE_STEP, NEEDLE_IN[1]]), (340, NEEDLE_RUN)]),
          track("stitch0", "scale", [(0, [0, 1], "step"), (10, [0, 1]), (170, [1, 1])]),
          track("stitch1", "scale", [(0, [0, 1], "step"), (180, [0, 1]), (340, [1, 1])]),
      ]))

scene("scenes/TailorMachineNeedle.csb",
      sprite("NeedleBg", T + "needleBar.png", children=[
          sprite("needle", T + "needle.png", anchor=[0.5, 1], position=[28, 40], z=-1)]),
      timeline(fps=30, clips={"NeedleAni": (0, 8), "Empty": (81, 90)}, frames=90, tracks=[
          track("needle", "position", [(0, [28, 40], "inOut"), (4, [28, 28], "inOut"), (8, [28, 40], "step"), (80, [28, 40]),
                                       (90, [28, 40])]),
      ]))

scene("scenes/TailorShopDressUp.csb",
      node("DressUpBg", children=[
          sprite("grid", T + "gridPanel.png", position=list(GRID), visible=False, z=4, children=[
              sprite("girdbtn1", T + "arrowDown.png", position=[195, 110], z=3),
              sprite("girdbtn2", T + "arrowUp.png", position=[195, 310], z=3),
          ]),
          *[sprite(f"btn{k}", f"{T}btn{k}.png", position=[BUTTON_OFF, BUTTONS[k][1]], z=3) for k in range(3)],
          sprite("donebtn", T + "done.png", position=[890, 150], visible=False, z=3),
          emitter("Star1", "particles/dressExp.plist", position=list(DRESS_C), autoStart=False, z=6),
          emitter("Star2", "particles/dressExp.plist", position=list(BROOCH), autoStart=False, z=6),
          emitter("Star3", "particles/dressExp.plist", position=list(HEM), autoStart=False, z=6),
      ]),
      timeline(fps=30, clips={"ButtonAni0": (10, 70), "ButtonOut": (80, 100)}, tracks=[
          *[track(f"btn{k}", "position", [(0, [BUTTON_OFF, BUTTONS[k][1]], "step"), (10, list(BUTTONS[k]), "step"),
                                          (80 + 3 * k, list(BUTTONS[k]), "in"), (96 + 3 * k, [BUTTON_OFF, BUTTONS[k][1]])])
            for k in range(3)],
          *[track(f"btn{k}", "scale", _pulse(10 + 8 * k, 30, 1.0, 1.12)) for k in range(3)],
      ]))

scene("scenes/TailorDressCutting.csb",
      sprite("cuttingBg", T + "table.png", anchor=[0, 0], children=[
          sprite("tray", T + "tray.png", position=[100, 330], z=1),
          
          sprite("dressitem1", T + "cloth0.png", position=list(DRESS_C), z=3),
          *[sprite(f"scrap{k}", T + "none.png", position=scrap_at(k), visible=False, z=4) for k in range(4)],
          sprite("dressitem0", T + "pattern.png", position=list(DRESS_C), opacity=0, z=5),
          sprite("dressitem2", T + "dress.png", position=list(DRESS_C), opacity=0, z=6),
          sprite("Dressitem0", T + "none.png", position=list(DRESS_C), visible=False, z=7),
          sprite("dressshadowpart2", PARTS[2], position=list(PART_AT[2]), opacity=110, visible=False, z=8),
          sprite("dressshadowpart0", PARTS[0], position=list(PART_AT[0]), opacity=110, visible=False, z=9),
          sprite("dressshadowpart1", PARTS[1], position=list(PART_AT[1]), opacity=110, visible=False, z=9),
          sprite("Dressitem2", T + "none.png", position=list(HEM), visible=False, z=10),
          sprite("cuttingbtn4", TOOL_PICS[3], position=list(TOOLS[3]), z=11),
          sprite("Dressitem1", T + "none.png", position=list(BROOCH), scale=0.3, visible=False, z=12),
          node("SwingBg", instance="TailorShopSwing.csb", z=13),
          sprite("partsTray", T + "none.png", position=[PART_OFF, 370], z=14),
          sprite("toolGlow", T + "toolGlow.png", position=list(TOOLS[0]), opacity=0, z=15),
          *[sprite(f"dresspart{k}", PARTS[k], position=[PART_OFF, PART_HOME[k][1]], scale=0.62 if k == 2 else 1, z=16)
            for k in range(3)],
          *[sprite(f"cuttingbtn{i + 1}", TOOL_PICS[i], position=list(TOOLS[i]), scale=TOOL_SCALE.get(i, 1), z=17)
            for i in range(5) if i != 3],
          sprite("scissor1", T + "scissors.png", position=list(CUT_PATHS[0][0]), visible=False, z=18),
          node("DressUpBg", instance="TailorShopDressUp.csb", z=19),
      ]),
      timeline(fps=30, frames=1040, clips=CUTTING_CLIPS, tracks=cutting_tracks))


# ---- the shop scene -------------------------------------------------------------------------------

scene("scenes/TailorShop.csb",
      node("TailorShop", size=[960, 640], children=[
          node("BackBg", instance="TailorShopBackBg.csb", z=0),
          node("Girl2", instance="TailorGirl2.csb", position=list(GIRL2), z=1),
          node("Girl1", instance="TailorGirl1.csb", position=list(GIRL1), z=2),
          *[node(f"Dummy{i}", position=list(SPOTS[i]), size=list(SPOT), anchor=[0.5, 0.5], z=3) for i in range(3)],
          sprite("BoardPopUp", instance="TailorBoardPopUp.csb", position=list(BOARD), z=4),
          sprite("inchiestapebtn", T + "tape.png", position=list(TAPE), z=5),
          sprite("incheTapHandPointer", instance="TailorinCheTapeHandPointer.csb", visible=False, z=8),
          sprite("cuttingBg", instance="TailorDressCutting.csb", position=[0, -660], z=10),
          node("HandPointer", instance="HandAni2.csb", position=list(DRESS_C), visible=False, z=20),
      ]),
      timeline(fps=30, frames=100, clips={"incehetapbtnAni": (0, 50), "CuttingBgShow": (70, 100)}, tracks=[
          track("inchiestapebtn", "scale", _pulse(0, 50, 1.0, 1.14)),
          track("cuttingBg", "position", [(0, [0, -660], "step"), (70, [0, -660], "out"), (100, [0, 0])]),
          # Only what shows is drawn: the table waits hidden, and covers the shop once it is in.
          track("cuttingBg", "visible", [(0, False), (70, True)]),
          *[track(n, "visible", [(0, True), (100, False)]) for n in ("BackBg", "Girl1", "Girl2", "BoardPopUp")],
      ]))


# ---- sounds --------------------------------------------------------------------------------------------

voice("sounds/tailorShopstart.mp3", "Welcome to the tailor shop! Let's take her measurements.", slot=3.0)
voice("sounds/pencildrawstr.mp3", "Now draw the dress on the cloth!")
voice("sounds/cutstr.mp3", "Cut it out with the scissors!")
voice("sounds/when-dress-appear.mp3", "Wow, what a pretty dress!")
voice("sounds/whenpiecesjoinedstr.mp3", "Put the pieces on the dress!")
voice("sounds/whilestitchingdowith-machinestr.mp3", "Let's sew it on the sewing machine!")
voice("sounds/when-done-stitching.mp3", "All sewn! Now make it fancy!")
voice("sounds/TailorDressUp/0.mp3", "Lovely!")
voice("sounds/TailorDressUp/1.mp3", "So pretty!")
effect("sounds/while-measurement.mp3",              # the tape runs out: a soft zip
       ["synth", "0.7", "pinknoise", "bandpass", "3000", "2q", "tremolo", "30", "70", "fade", "q", "0.05", "0.7", "0.2",
        "gain", "-4"])
# "sounds/PencilSounds.mp3" comes from the jewellery source.
effect("sounds/scissorloop.mp3",                    # snip, snip (looped while cutting)
       ["synth", "0.06", "whitenoise", "bandpass", "4000", "1q", "fade", "q", "0.002", "0.06", "0.04"],
       ["synth", "0.2", "sine", "0", "vol", "0"],
       ["synth", "0.06", "whitenoise", "bandpass", "3400", "1q", "fade", "q", "0.002", "0.06", "0.04"],
       ["synth", "0.2", "sine", "0", "vol", "0"])
effect("sounds/dragitemtobasket.mp3",               # a whoosh
       ["synth", "0.4", "pinknoise", "sinc", "600-5000", "fade", "q", "0.15", "0.4", "0.2", "gain", "-3"])
effect("sounds/buttonapply.mp3",                    # a soft pop and a ting
       ["synth", "0.1", "sine", "400-900", "fade", "q", "0.003", "0.1", "0.07"],
       ["synth", "0.3", "sine", "1568", "fade", "q", "0.003", "0.3", "0.25", "gain", "-6", "pad", "0.06"],
       mix=True)
effect("sounds/sewingmachinerun.mp3",               # the machine's rattle (looped while it sews)
       ["synth", "0.8", "square", "55", "tremolo", "16", "90", "lowpass", "900", "gain", "-8"])


# ---- the names the level's code binds to ----------------------------------------------------------------

manifest("scenes/levels/TailorShop.json",
         ["TailorShop.csb", "TailorShopBackBg.csb", "TailorBoardPopUp.csb", "TailorGirl1.csb", "TailorGirl2.csb",
          "TailorinCheTapeHandPointer.csb", "HandAni2.csb", "TailorDressCutting.csb", "TailorShopSwing.csb",
          "TailorMachineNeedle.csb", "TailorShopDressUp.csb", "CompletionEffect.csb"],
         rest={"TailorShop.csb": SCENE_REST, "TailorDressCutting.csb": {**TOOL_REST, **PART_REST},
               "TailorMachineNeedle.csb": NEEDLE_REST},
         pictures=[f"{UP}Appleditem{c}/{s}{n}.png" for c in range(1, 4) for s in ("", "Small/") for n in range(1, 7)])
