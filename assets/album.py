"""The photo album: its backdrop, the photo tiles, the page arrows, the large view's frame and
buttons, the friendly picture of an empty album, the grown-ups' padlock, the button that opens the
album from the title screen, and the scene file "Album.csb" that lays them out. No words: the
pictures speak for themselves in every language."""

import math

from assetgen import draw as d
from assetgen import node, picture, scene, sprite, timeline, track

TILE = (240, 176)        # a photo tile: the photo's hole is HOLE at (12, 12) from its top-left
HOLE = (216, 144)
FRAME = (680, 480)       # the large view's frame: the photo's hole is BIG_HOLE at (20, 20)
BIG_HOLE = (640, 426)
SMALL_BUTTON = 76        # grown-up buttons and the padlock
COLUMNS, ROWS = 3, 2     # tiles on a page
SLOTS = [(230 + 250 * col, 400 - 210 * row) for row in range(ROWS) for col in range(COLUMNS)]
HINT_HAND_ANCHOR = [38 / 80, 1 - 8 / 110]


# ---- backdrop ------------------------------------------------------------------------------

def ribbon(c, cx, cy, w, h, fill):
    """A banner ribbon with folded tails, centred on (cx, cy)."""
    for sx in (-1, 1):
        x0, x1 = cx + sx * (w / 2 + 34), cx + sx * (w / 2 - 20)
        c.new_sub_path()
        c.move_to(x0, cy - h / 2 + 16)
        c.line_to(x1, cy - h / 2 + 16)
        c.line_to(x1, cy + h / 2 + 14)
        c.line_to(x0, cy + h / 2 + 14)
        c.line_to(x0 - sx * 16, cy + 15)
        c.close_path()
        d.fill_outline(c, d.darker(fill, 0.15), d.INK, 4)

    def body():
        c.new_sub_path()
        c.move_to(cx - w / 2, cy - h / 2 + 8)
        c.curve_to(cx - w / 6, cy - h / 2 - 8, cx + w / 6, cy - h / 2 - 8, cx + w / 2, cy - h / 2 + 8)
        c.line_to(cx + w / 2, cy + h / 2)
        c.curve_to(cx + w / 6, cy + h / 2 - 16, cx - w / 6, cy + h / 2 - 16, cx - w / 2, cy + h / 2)
        c.close_path()
    d.shape(c, body, d.vertical(cy - h / 2, cy + h / 2, d.lighter(fill, 0.3), fill), lw=5)


@picture("misc/album/bg.png", 960, 640, opaque=True)
def album_bg(c, w, h):
    c.set_source(d.vertical(0, h, d.lighter(d.LILAC, 0.55), d.lighter(d.PINK, 0.55)))
    c.paint()
    # polka dots on the wallpaper
    for row in range(12):
        for col in range(18):
            x = col * 56 + (28 if row % 2 else 0)
            y = row * 56 + 20
            d.circle(c, x, y, 7)
            d.set_colour(c, d.WHITE, 0.45)
            c.fill()
    # the album's open page that carries the tiles
    page = lambda: d.rounded_rect(c, 104, 132, w - 208, 424, 36)  # noqa: E731
    d.with_shadow(c, page, grow=4)
    page()
    d.fill_outline(c, d.vertical(132, 556, d.lighter(d.CREAM, 0.5), d.CREAM), d.INK, 5)
    d.rounded_rect(c, 122, 150, w - 244, 388, 24)
    d.dotted_stroke(c, d.PINK)
    # corner hearts and stars on the page
    for x, y, kind, col in ((138, 166, "heart", d.CORAL), (w - 138, 166, "star", d.SUNSHINE),
                            (138, 522, "star", d.SUNSHINE), (w - 138, 522, "heart", d.CORAL)):
        if kind == "heart":
            d.heart(c, x, y, 26)
        else:
            d.star(c, x, y, 15, 0.5)
        d.fill_outline(c, col, d.INK, 3)
    # the title ribbon: a camera between two hearts
    ribbon(c, w / 2, 66, 300, 74, d.PINK)
    d.icon_camera(c, w / 2, 60, 58)
    for sx in (-1, 1):
        d.heart(c, w / 2 + sx * 92, 62, 34)
        d.fill_outline(c, d.CORAL if sx < 0 else d.SUNSHINE, d.INK, 3)
    # flowers along the bottom edge, clear of the page
    for i, x in enumerate(range(150, w - 100, 110)):
        d.flower(c, x, 612, 20, petal=(d.MARIGOLD, d.CORAL, d.SUNSHINE, d.PINK)[i % 4], lw=2.5)


# ---- tiles ---------------------------------------------------------------------------------

def photo_card(c, w, h, hole_x, hole_y, hole_w, hole_h, lw, radius):
    """A white instant-photo card with a soft lilac hole where the photo sits."""
    card = lambda: d.rounded_rect(c, lw, lw, w - 2 * lw, h - 2 * lw - d.SHADOW_OFFSET, radius)  # noqa: E731
    d.shape(c, card, d.vertical(0, h, d.WHITE, d.lighter(d.CREAM, 0.3)), lw=lw)
    d.rounded_rect(c, hole_x, hole_y, hole_w, hole_h, 4)
    d.fill_outline(c, d.lighter(d.LILAC, 0.6), d.INK, 2.5)


@picture("misc/album/tile.png", *TILE)
def tile(c, w, h):
    photo_card(c, w, h, 12, 12, *HOLE, 4, 12)


@picture("misc/album/bigFrame.png", *FRAME)
def big_frame(c, w, h):
    photo_card(c, w, h, 20, 20, *BIG_HOLE, 5, 18)
    # a strip of washi tape at the top corners
    for sx in (-1, 1):
        c.save()
        c.translate(w / 2 + sx * (w / 2 - 56), 14)
        c.rotate(math.radians(sx * 28))
        d.rounded_rect(c, -48, -14, 96, 28, 4)
        d.set_colour(c, d.MINT if sx < 0 else d.SKY, 0.75)
        c.fill()
        c.restore()


@picture("misc/album/broken.png", *HOLE)
def broken(c, w, h):
    """A photo that could not be read: a little picture with a crack and a plaster on it."""
    c.set_source(d.vertical(0, h, d.lighter(d.LILAC, 0.45), d.lighter(d.LILAC, 0.25)))
    c.paint()
    cx, cy, s = w / 2, h / 2, 86
    d.rounded_rect(c, cx - s * 0.6, cy - s * 0.45, s * 1.2, s * 0.9, 10)
    d.fill_outline(c, d.WHITE, d.INK, 3.5)
    # hills and a sun inside the little picture
    c.save()
    d.rounded_rect(c, cx - s * 0.6, cy - s * 0.45, s * 1.2, s * 0.9, 10)
    c.clip()
    d.circle(c, cx + s * 0.28, cy - s * 0.18, s * 0.12)
    d.fill_outline(c, d.SUNSHINE, d.INK, 2.5)
    c.move_to(cx - s * 0.7, cy + s * 0.5)
    c.line_to(cx - s * 0.25, cy + s * 0.02)
    c.line_to(cx + s * 0.05, cy + s * 0.25)
    c.line_to(cx + s * 0.3, cy + s * 0.08)
    c.line_to(cx + s * 0.7, cy + s * 0.5)
    c.close_path()
    d.fill_outline(c, d.MINT, d.INK, 2.5)
    c.restore()
    # the crack
    c.move_to(cx - s * 0.12, cy - s * 0.45)
    for i, (dx, dy) in enumerate(((0.06, -0.25), (-0.08, -0.05), (0.07, 0.15), (-0.04, 0.45))):
        c.line_to(cx + dx * s, cy + dy * s)
    d.set_colour(c, d.INK)
    c.set_line_width(4)
    c.set_line_join(1)
    c.stroke()
    # the plaster across it
    c.save()
    c.translate(cx, cy)
    c.rotate(math.radians(-30))
    d.rounded_rect(c, -s * 0.42, -s * 0.12, s * 0.84, s * 0.24, s * 0.1)
    d.fill_outline(c, d.SKIN, d.INK, 3)
    d.rounded_rect(c, -s * 0.13, -s * 0.1, s * 0.26, s * 0.2, s * 0.04)
    d.fill_outline(c, d.lighter(d.SKIN, 0.5), None)
    for dx in (-0.06, 0.06):
        for dy in (-0.04, 0.04):
            d.circle(c, dx * s, dy * s, 2)
            d.fill_outline(c, d.darker(d.SKIN, 0.3), None)
    c.restore()


# ---- buttons -------------------------------------------------------------------------------

picture("misc/album/arrowLeft.png", 90, 90, lambda c, w, h: d.arrow_button(c, w, h, "left"))
picture("misc/album/arrowRight.png", 90, 90, lambda c, w, h: d.arrow_button(c, w, h, "right"))


def small_button(path, fill, icon):
    def draw_it(c, w, h):
        cx, cy, r = w / 2, h / 2 - 3, w / 2 - 6
        d.round_button(c, cx, cy, r, fill)
        icon(c, cx, cy + 1, r * 1.15)
    draw_it.__qualname__ = "small_button:" + path
    picture(path, SMALL_BUTTON, SMALL_BUTTON, draw_it)


def icon_padlock(c, cx, cy, s):
    lw = max(2.5, s / 14)
    c.new_sub_path()
    c.arc(cx, cy - s * 0.08, s * 0.22, math.pi, 2 * math.pi)
    d.set_colour(c, d.INK)
    c.set_line_width(s * 0.13 + lw * 2)
    c.stroke()
    c.new_sub_path()
    c.arc(cx, cy - s * 0.08, s * 0.22, math.pi, 2 * math.pi)
    d.set_colour(c, d.WHITE)
    c.set_line_width(s * 0.13)
    c.stroke()
    d.rounded_rect(c, cx - s * 0.36, cy - s * 0.1, s * 0.72, s * 0.54, s * 0.1)
    d.fill_outline(c, d.WHITE, d.INK, lw)
    d.circle(c, cx, cy + s * 0.12, s * 0.08)
    d.fill_outline(c, d.INK, None)
    d.rounded_rect(c, cx - s * 0.03, cy + s * 0.14, s * 0.06, s * 0.16, s * 0.03)
    d.fill_outline(c, d.INK, None)


def icon_bin(c, cx, cy, s):
    lw = max(2.5, s / 14)

    def body():
        c.new_sub_path()
        c.move_to(cx - s * 0.3, cy - s * 0.2)
        c.line_to(cx + s * 0.3, cy - s * 0.2)
        c.line_to(cx + s * 0.24, cy + s * 0.42)
        c.line_to(cx - s * 0.24, cy + s * 0.42)
        c.close_path()
    d._icon(c, body, d.WHITE, lw, s)
    d.rounded_rect(c, cx - s * 0.4, cy - s * 0.34, s * 0.8, s * 0.12, s * 0.05)
    d.fill_outline(c, d.WHITE, d.INK, lw)
    d.rounded_rect(c, cx - s * 0.1, cy - s * 0.44, s * 0.2, s * 0.12, s * 0.04)
    d.fill_outline(c, d.WHITE, d.INK, lw)
    for dx in (-0.11, 0, 0.11):
        c.move_to(cx + dx * s, cy - s * 0.08)
        c.line_to(cx + dx * s * 0.85, cy + s * 0.3)
    d.set_colour(c, d.INK)
    c.set_line_width(lw * 0.8)
    c.set_line_cap(1)
    c.stroke()


small_button("misc/album/padlock.png", d.LILAC, icon_padlock)
small_button("misc/album/delete.png", d.CORAL, icon_bin)
small_button("misc/album/saveDevice.png", d.MINT, d.icon_save)


def icon_photo_book(c, cx, cy, s):
    """A closed photo book with a heart on its cover."""
    lw = max(2.5, s / 14)
    d.rounded_rect(c, cx - s * 0.36, cy - s * 0.42, s * 0.72, s * 0.84, s * 0.08)
    d.fill_outline(c, d.WHITE, d.INK, lw)
    d.rounded_rect(c, cx - s * 0.36, cy - s * 0.42, s * 0.14, s * 0.84, s * 0.06)
    d.fill_outline(c, d.lighter(d.LILAC, 0.4), d.INK, lw)
    d.rounded_rect(c, cx - s * 0.14, cy - s * 0.26, s * 0.42, s * 0.32, s * 0.05)
    d.fill_outline(c, d.lighter(d.SKY, 0.4), d.INK, lw * 0.8)
    d.heart(c, cx + s * 0.07, cy + s * 0.24, s * 0.24)
    d.fill_outline(c, d.CORAL, d.INK, lw * 0.8)


@picture("misc/album/menuButton.png", 90, 90)
def menu_button(c, w, h):
    """The title screen's way into the album: a pink button with a photo book."""
    cx, cy, r = w / 2, h / 2 - 3, w / 2 - 7
    d.round_button(c, cx, cy, r, d.PINK)
    icon_photo_book(c, cx, cy + 1, r * 1.2)


# ---- the large view and the empty album -----------------------------------------------------

@picture("misc/album/shade.png", 96, 64)
def shade(c, w, h):
    """Dims the pages under the large view; scaled to the whole screen."""
    d.set_colour(c, d.INK, 0.62)
    c.paint()


@picture("misc/album/empty.png", 460, 330)
def empty(c, w, h):
    """An open album with empty frames and a smiling camera waiting for the first photo."""
    cx = w / 2
    # the book's cover behind the pages
    cover = lambda: d.rounded_rect(c, 14, 104, w - 28, 206, 22)  # noqa: E731
    d.shape(c, cover, d.vertical(104, 310, d.lighter(d.LILAC, 0.2), d.LILAC), lw=5)
    for sx in (-1, 1):
        def page(sx=sx):
            c.new_sub_path()
            x_out = cx + sx * (w / 2 - 32)
            c.move_to(cx, 124)
            c.curve_to(cx + sx * 60, 108, x_out - sx * 40, 108, x_out, 118)
            c.line_to(x_out, 290)
            c.curve_to(x_out - sx * 40, 280, cx + sx * 60, 280, cx, 296)
            c.close_path()
        page()
        d.fill_outline(c, d.CREAM, d.INK, 4)
        for k in range(2):
            fx = cx + 18 + k * 88 if sx > 0 else cx - 94 - k * 88
            d.rounded_rect(c, fx, 150, 76, 58, 6)
            d.set_colour(c, d.PINK, 0.9)
            c.set_line_width(3)
            c.set_dash([0.1, 9])
            c.set_line_cap(1)
            c.stroke()
            c.set_dash([])
            d.rounded_rect(c, fx, 222, 76, 48, 6)
            d.set_colour(c, d.SKY, 0.9)
            c.set_line_width(3)
            c.set_dash([0.1, 9])
            c.stroke()
            c.set_dash([])
    # the camera on top, smiling
    s = 120
    ccx, ccy = cx, 66
    d.with_shadow(c, lambda: d.rounded_rect(c, ccx - s * 0.5, ccy - s * 0.3, s, s * 0.64, s * 0.14))
    d.icon_camera(c, ccx, ccy, s, d.lighter(d.SUNSHINE, 0.2))
    for ex in (-0.33, 0.33):
        d.circle(c, ccx + ex * s, ccy + s * 0.05, s * 0.035)
        d.fill_outline(c, d.INK, None)
    c.new_sub_path()
    c.arc(ccx, ccy + s * 0.12, s * 0.24, 0.15 * math.pi, 0.85 * math.pi)
    d.set_colour(c, d.INK)
    c.set_line_width(3)
    c.stroke()
    for x, y in ((40, 40), (w - 44, 48), (w - 80, 14)):
        d.sparkle(c, x, y, 14)
        d.fill_outline(c, d.WHITE, d.INK, 2)


# ---- the scene file ------------------------------------------------------------------------

SW, SH = 960, 640
scene("scenes/Album.csb",
      node("album", size=[SW, SH], children=[
          sprite("bg", "album/bg.png", anchor=[0, 0]),
          # where the page's tiles go, left to right and top to bottom
          *[node(f"slot{i}", position=list(p), size=list(TILE), anchor=[0.5, 0.5]) for i, p in enumerate(SLOTS)],
          sprite("left", "album/arrowLeft.png", position=[56, 295], z=5),
          sprite("right", "album/arrowRight.png", position=[904, 295], z=5),
          sprite("padlock", "album/padlock.png", position=[894, 584], z=5),
          node("empty", position=[0, 0], size=[SW, SH], z=4, children=[
              sprite("picture", "album/empty.png", position=[390, 330]),
              sprite("play", "mainmenu/play.png", position=[760, 262], scale=0.72),
              sprite("hand", "hintHand.png", position=[690, 190], anchor=HINT_HAND_ANCHOR, rotation=45, z=2),
          ]),
          node("large", position=[0, 0], size=[SW, SH], z=10, visible=False, children=[
              sprite("shade", "album/shade.png", position=[480, 320], scale=[11, 11]),
              sprite("frame", "album/bigFrame.png", position=[480, 330]),
              sprite("photo", position=[480, 330 + FRAME[1] / 2 - 20 - BIG_HOLE[1] / 2], size=list(BIG_HOLE), z=1),
              sprite("icon", "selection/level1.png", position=[160, 550], z=2),
              sprite("prev", "album/arrowLeft.png", position=[56, 330], z=2),
              sprite("next", "album/arrowRight.png", position=[904, 330], z=2),
              sprite("close", "gate/close.png", position=[812, 556], z=2),
              sprite("save", "album/saveDevice.png", position=[794, 46], z=2),
              sprite("delete", "album/delete.png", position=[894, 46], z=2),
          ]),
      ]),
      timeline(fps=30, clips={"EmptyAni": (0, 30)}, tracks=[
          track("empty/hand", "position", [(0, [690, 190], "inOut"), (15, [714, 216], "inOut"), (30, [690, 190])]),
          track("empty/hand", "scale", [(0, 1.0, "inOut"), (15, 0.9, "inOut"), (30, 1.0)]),
      ]))
