"""Back home at bedtime: the evening room with the wardrobe, the key card, the shopping bags, the
bathroom counter with brush, paste and glass, the girl on bones with pyjamas and nightcaps, the
pyjama grid, the bedroom with music box, lamp and bed, the hint hands and the sounds."""

import math

from assetgen import draw as d
from assetgen import effect, emitter, manifest, node, picture, scene, sprite, timeline, track, tune, voice

import _characters as ch
import _scenery as sc

B = "backhome/"             # data names of this level's pictures
M = "misc/backhome/"        # where they are written
HAND = "hintHand.png"
HAND_ANCHOR = [38 / 80, 1 - 8 / 110]     # the fingertip

# ---- where things are (scene space, 960 x 640) --------------------------------------------------

GIRL = (450, 30)                         # her feet
GIRL_SCALE = 1.0
MOUTH = (450, 330)                        # 300 above her feet
BAG0, BAG1 = (388.81, 170.25), (339.81, 159.09)
WARDROBE = (170, 330)                    # centre; 260 x 430
KEYHOLE = (252, 330)
CAB0, CAB1 = (125, 250), (215, 250)      # the bags' places on the wardrobe shelf
BRUSH = (602.38, 155.3)
PASTE = (730, 165)
GLASS = (838, 180)
BTN0 = (300, 560)
WINDOW = (520, 84, 196, 166)             # the room's window, picture space (y down): clear of home and sound
SPLASH = (480, 350)
GRID = (700, 300)
CAT_BUTTONS = ((910, 400), (910, 290))
BEDROOM_BUTTON = (910, 150)
MUSIC = (150, 215)
LAMP = (300, 290)
SLEEPER = (555, 300)                     # the sleeping girl's head on the pillow
BED_FACE = (555, 286)                    # between her eyes

# ---- the room --------------------------------------------------------------------------------------


@picture(M + "room.png", 960, 640, opaque=True)
def room(c, w, h):
    sc.room_backdrop(c, w, h, (d.hex_rgb("#C9B6F2"), d.hex_rgb("#E7D9FF")), (d.hex_rgb("#D9A56B"), d.hex_rgb("#C28A52")),
                     horizon=0.74, stripes=(64, 26, 0.18))
    # an evening window: sunset sky, first star, moon rising; left of the home and sound buttons
    x, y, ww, wh = WINDOW
    d.rounded_rect(c, x, y, ww, wh, 22)
    c.set_source(d.vertical(y, y + wh, d.hex_rgb("#5B4B9A"), d.hex_rgb("#FF9E7A"), d.hex_rgb("#FFD28A")))
    c.fill_preserve()
    d.set_colour(c, d.INK)
    c.set_line_width(5)
    c.stroke()
    d.circle(c, x + ww - 44, y + 44, 20)
    d.fill_outline(c, d.CREAM, d.INK, 3)
    d.star(c, x + 40, y + 36, 9)
    d.fill_outline(c, d.SUNSHINE, None)
    c.move_to(x + ww / 2, y)
    c.line_to(x + ww / 2, y + wh)
    c.move_to(x, y + wh / 2)
    c.line_to(x + ww, y + wh / 2)
    d.set_colour(c, d.WHITE)
    c.set_line_width(8)
    c.stroke()
    # a rug
    c.save()
    c.translate(470, 600)
    c.scale(230, 28)
    d.circle(c, 0, 0, 1)
    c.restore()
    d.fill_outline(c, d.PINK, d.INK, 4, alpha=0.8)


WOOD, WOOD_DARK = d.hex_rgb("#E0A96D"), d.hex_rgb("#B87B45")


@picture(M + "wardrobe.png", 260, 430)
def wardrobe(c, w, h):
    """The body with its open inside (dark back and a shelf); the doors are their own pictures."""
    d.shape(c, lambda: d.rounded_rect(c, 6, 6, w - 12, h - 20, 18), WOOD, lw=5)
    d.rounded_rect(c, 22, 24, w - 44, h - 60, 10)
    d.fill_outline(c, d.hex_rgb("#7A5A8C"), d.INK, 3.5)
    d.rounded_rect(c, 22, 250, w - 44, 14, 4)           # the shelf the bags go on
    d.fill_outline(c, WOOD, d.INK, 3)
    c.move_to(60, 60)
    c.line_to(w - 60, 60)                               # a rail with two hangers
    d.set_colour(c, d.INK)
    c.set_line_width(4)
    c.stroke()
    for x in (90, 170):
        c.move_to(x - 22, 92)
        c.line_to(x, 70)
        c.line_to(x + 22, 92)
        c.close_path()
        d.fill_outline(c, d.CREAM, d.INK, 3)


def _door(hinge_left):
    def draw_it(c, w, h):
        d.shape(c, lambda: d.rounded_rect(c, 3, 3, w - 6, h - 14, 10), d.vertical(0, h, d.lighter(WOOD, 0.2), WOOD),
                lw=4)
        d.rounded_rect(c, 18, 22, w - 36, h / 2 - 40, 8)
        d.rounded_rect(c, 18, h / 2, w - 36, h / 2 - 40, 8)
        d.set_colour(c, WOOD_DARK)
        c.set_line_width(3)
        c.stroke()
        kx = w - 20 if hinge_left else 20
        d.circle(c, kx, h / 2 - 8, 9)                   # the knob
        d.fill_outline(c, d.SUNSHINE, d.INK, 3)
        if hinge_left:
            d.circle(c, w - 20, h / 2 + 20, 6)          # the keyhole
            d.fill_outline(c, d.INK, None)
            c.move_to(w - 20, h / 2 + 20)
            c.line_to(w - 20, h / 2 + 34)
            d.set_colour(c, d.INK)
            c.set_line_width(5)
            c.stroke()
    return draw_it


picture(M + "doorLeft.png", 120, 410, _door(False))
picture(M + "doorRight.png", 120, 410, _door(True))


@picture(M + "rect.png", 8, 8)
def rect(c, w, h):
    """A touch area: drawn at opacity 0 in the scene, only its box counts."""
    c.rectangle(0, 0, w, h)
    d.set_colour(c, d.WHITE)
    c.fill()


def _bag(colour, handle, heart):
    def draw_it(c, w, h):
        c.new_sub_path()
        c.arc(w / 2, 34, 22, math.pi, 0)                # the handle
        d.set_colour(c, d.INK)
        c.set_line_width(9)
        c.stroke_preserve()
        d.set_colour(c, handle)
        c.set_line_width(4)
        c.stroke()

        d.shape(c, lambda: d.trapezoid(c, w, 10, 4, 34, h - 12), d.vertical(34, h, d.lighter(colour, 0.25), colour))
        if heart:
            d.heart(c, w / 2, h / 2 + 14, 30)
        else:
            d.star(c, w / 2, h / 2 + 12, 18)
        d.fill_outline(c, d.WHITE, d.INK, 3)
    return draw_it


picture(M + "bag0.png", 90, 110, _bag(d.CORAL, d.SUNSHINE, True))
picture(M + "bag1.png", 80, 100, _bag(d.SKY, d.PINK, False))


@picture(M + "keyButton.png", 90, 90)
def key_button(c, w, h):
    d.round_button(c, w / 2, h / 2 - 3, w / 2 - 7, d.MARIGOLD)
    _key(c, w / 2, h / 2 - 2, 0.55, d.WHITE)


def _key(c, cx, cy, s, colour):
    c.save()
    c.translate(cx, cy)
    c.scale(s, s)
    c.rotate(-math.pi / 4)

    def path():
        c.new_sub_path()
        c.arc(-34, 0, 20, 0, 2 * math.pi)
        c.new_sub_path()
        d.rounded_rect(c, -16, -7, 66, 14, 6)
        d.rounded_rect(c, 30, 4, 10, 18, 3)
        d.rounded_rect(c, 44, 4, 8, 13, 3)
    d.union(c, path, colour, lw=5)
    d.circle(c, -34, 0, 8)
    d.fill_outline(c, d.INK, None)
    c.restore()


@picture(M + "key.png", 110, 110)
def key(c, w, h):
    _key(c, w / 2, h / 2, 1.0, d.SUNSHINE)


@picture(M + "keyCard.png", 300, 210)
def key_card(c, w, h):
    d.shape(c, lambda: d.rounded_rect(c, 8, 6, w - 16, h - 22, 34), d.CREAM, lw=5)
    d.rounded_rect(c, 26, 24, w - 52, h - 58, 24)
    d.set_colour(c, d.SUNSHINE, 0.35)
    c.fill()
    for x, y in ((46, 40), (w - 46, 40), (46, h - 52), (w - 46, h - 52)):
        d.sparkle(c, x, y, 10)
        d.fill_outline(c, d.WHITE, d.INK, 2)


# ---- the bathroom counter --------------------------------------------------------------------------

@picture(M + "counter.png", 400, 170)
def counter(c, w, h):
    d.shape(c, lambda: d.rounded_rect(c, 6, 30, w - 12, h - 30, 16), d.vertical(30, h, d.WHITE, d.hex_rgb("#D8F3FF")),
            lw=5)
    d.rounded_rect(c, 0, 18, w, 26, 12)                 # the top
    d.fill_outline(c, d.SKY, d.INK, 4)
    for x in (40, 210):
        d.rounded_rect(c, x, 64, 150, 80, 12)
        d.set_colour(c, d.SKY, 0.35)
        c.fill()
        d.circle(c, x + 75, 104, 7)
        d.fill_outline(c, d.SUNSHINE, d.INK, 2.5)


@picture(M + "brush.png", 150, 40)
def brush(c, w, h):
    def handle():
        d.rounded_rect(c, 4, 14, 104, 16, 8)
    d.shape(c, handle, d.vertical(14, 30, d.lighter(d.MINT, 0.3), d.MINT), lw=3.5)
    d.rounded_rect(c, 100, 16, 44, 12, 6)
    d.fill_outline(c, d.WHITE, d.INK, 3)
    for x in range(104, 142, 7):                        # bristles
        d.rounded_rect(c, x, 4, 5, 14, 2)
        d.fill_outline(c, d.SKY, d.INK, 1.5)


@picture(M + "paste.png", 46, 24)
def paste(c, w, h):
    """A white-and-mint blob of toothpaste on the bristles."""
    def path():
        c.new_sub_path()
        c.move_to(4, h - 4)
        c.curve_to(6, 4, 20, 2, 24, 10)
        c.curve_to(30, 2, 42, 4, w - 4, h - 4)
        c.close_path()
    d.shape(c, path, d.WHITE, lw=2.5, shadow=False)
    c.move_to(10, h - 8)
    c.curve_to(18, 8, 30, 8, 38, h - 8)
    d.set_colour(c, d.MINT)
    c.set_line_width(4)
    c.stroke()


@picture(M + "pasteTube.png", 110, 56)
def paste_tube(c, w, h):
    def body():
        c.new_sub_path()
        c.move_to(8, 8)
        c.line_to(78, 14)
        c.line_to(78, h - 18)
        c.line_to(8, h - 12)
        c.close_path()
    d.shape(c, body, d.vertical(8, h, d.WHITE, d.hex_rgb("#E5F8F0")))
    d.rounded_rect(c, 20, 20, 44, 10, 5)
    d.set_colour(c, d.MINT)
    c.fill()
    d.rounded_rect(c, 76, 16, 26, h - 36, 6)            # the cap
    d.fill_outline(c, d.CORAL, d.INK, 3.5)


@picture(M + "glass.png", 70, 96)
def glass(c, w, h):
    d.shape(c, lambda: d.trapezoid(c, w, 8, 14, 8, h - 16), d.hex_rgb("#EAF7FF"))
    d.trapezoid(c, w, 12, 15, 36, h - 19)              # the water
    d.set_colour(c, d.SKY, 0.65)
    c.fill()
    d.rounded_rect(c, 16, 14, 8, 50, 4)
    d.set_colour(c, d.WHITE, 0.8)
    c.fill()


GERMS = (80, 38)


@picture(M + "germs.png", *GERMS)
def germs(c, w, h):
    """Three grumpy germs on the lips and at the corners of the mouth, each its own colour and shape,
    with room between them so they read as little creatures, not as a beard: brushing fades them."""
    for x, y, r, col, nubs in ((12, 21, 8, d.hex_rgb("#B5D84F"), 7), (40, 22, 9, d.LILAC, 0),
                               (68, 21, 8, d.hex_rgb("#4FD1C5"), 5)):
        if nubs:                                        # a bumpy germ: round nubs on its edge
            d.union(c, lambda x=x, y=y, r=r, nubs=nubs: [
                d.circle(c, x + math.cos(k * 2 * math.pi / nubs) * r, y + math.sin(k * 2 * math.pi / nubs) * r, 3)
                for k in range(nubs)] + [d.circle(c, x, y, r)], col, d.INK, 2.5)
        else:                                           # a germ with two feelers
            for sx in (-1, 1):
                c.move_to(x + sx * 4, y - r + 1)
                c.line_to(x + sx * 8, y - r - 5)
            d.set_colour(c, d.INK)
            c.set_line_width(2.5)
            c.set_line_cap(1)
            c.stroke()
            for sx in (-1, 1):
                d.circle(c, x + sx * 8, y - r - 5, 2.5)
                d.fill_outline(c, col, d.INK, 1.5)
            d.circle(c, x, y, r)
            d.fill_outline(c, col, d.INK, 2.5)
        for ex in (-3.5, 3.5):                          # eyes under a frown
            d.circle(c, x + ex, y - 1, 2.6)
            d.fill_outline(c, d.WHITE, None)
            d.circle(c, x + ex, y - 0.5, 1.4)
            d.fill_outline(c, d.INK, None)
            sx = 1 if ex > 0 else -1
            c.move_to(x + ex + sx * 3, y - 6.5)
            c.line_to(x + ex - sx * 2, y - 4.5)
        c.new_sub_path()
        c.arc(x, y + 6, 3, 1.15 * math.pi, 1.85 * math.pi)
        d.set_colour(c, d.INK)
        c.set_line_width(1.8)
        c.set_line_cap(1)
        c.stroke()


# ---- the girl: the older sister on bones, with pyjama and cap skins ---------------------------------

PICS = ch.register_parts("backhome", "Girl1")
GOWN = (150, 268)
CAP = (120, 96)
picture(M + "Girl1/top.png", *ch.BODICE, lambda c, w, h: ch.bodice(c, w, h, d.SUNSHINE, "dots"))
picture(M + "Girl1/jeans.png", *ch.SKIRT, lambda c, w, h: ch.shorts(c, w, h, ch.DENIM))
picture(M + "Girl1/shoes.png", *ch.SHOE, lambda c, w, h: ch.shoe(c, w, h, d.CORAL, "plain"))
picture(M + "Girl1/shoesL.png", *ch.SHOE, lambda c, w, h: ch.shoe(c, w, h, d.CORAL, "plain", True))
picture(M + "Girl1/none.png", 8, 8, lambda c, w, h: None)

PYJAMA_COLOURS = (d.LILAC, d.SKY, d.PINK, d.MINT, d.SUNSHINE, d.CORAL)
PYJAMA_PATTERNS = ("stars", "dots", "hearts", "stripes", "flowers", "zigzag")


def gown(c, w, h, colour, kind):
    """A nightgown from the shoulders (top edge) to below the knees, with a collar."""
    def path():
        c.new_sub_path()
        c.move_to(w / 2 - 46, 12)
        c.curve_to(w / 2 - 20, 6, w / 2 - 16, 30, w / 2, 32)
        c.curve_to(w / 2 + 16, 30, w / 2 + 20, 6, w / 2 + 46, 12)
        c.curve_to(w / 2 + 56, 40, w / 2 + 50, 70, w / 2 + 44, 90)
        c.curve_to(w / 2 + 60, 160, w / 2 + 70, 220, w / 2 + 70, h - 10)
        c.line_to(w / 2 - 70, h - 10)
        c.curve_to(w / 2 - 70, 220, w / 2 - 60, 160, w / 2 - 44, 90)
        c.curve_to(w / 2 - 50, 70, w / 2 - 56, 40, w / 2 - 46, 12)
        c.close_path()
    ch._patterned(c, path, colour, kind, (0, 0, w, h))
    c.new_sub_path()                                    # a round white collar
    c.arc(w / 2, 22, 18, 0.1 * math.pi, 0.9 * math.pi)
    d.set_colour(c, d.WHITE)
    c.set_line_width(7)
    c.stroke()
    for y in (60, 88, 116):                             # buttons
        d.circle(c, w / 2, y, 4.5)
        d.fill_outline(c, d.WHITE, d.INK, 2)


def nightcap(c, w, h, colour, kind):
    """A floppy nightcap with a pompom; the brim at the bottom."""
    def path():
        c.new_sub_path()
        c.move_to(12, h - 22)
        c.curve_to(16, 30, 60, 8, w - 22, 22)
        c.curve_to(w - 40, 34, w - 30, 60, w - 14, h - 22)
        c.close_path()
    ch._patterned(c, path, colour, kind, (0, 0, w, h))
    d.rounded_rect(c, 6, h - 30, w - 12, 20, 10)         # the brim
    d.fill_outline(c, d.WHITE, d.INK, 3.5)
    d.circle(c, w - 20, 20, 12)                           # the pompom
    d.fill_outline(c, d.WHITE, d.INK, 3)


for n in range(6):
    col, kind = PYJAMA_COLOURS[n], PYJAMA_PATTERNS[n]
    make = (lambda co, k: lambda c, w, h: gown(c, w, h, co, k))(col, kind)
    picture(f"misc/dresses/item0/{n}.png", *GOWN, make)
    picture(f"misc/dresses/item0/small/{n}.png", 100, 100, ch.icon_card(make, GOWN))
    sleeve = (lambda co, k: lambda c, w, h: ch.sleeve(c, w, h, co, k))(col, kind)
    picture(f"misc/dresses/item0/left/{n}.png", *ch.SLEEVE, sleeve)
    picture(f"misc/dresses/item0/right/{n}.png", *ch.SLEEVE, sleeve)
    cap_col, cap_kind = PYJAMA_COLOURS[(n + 3) % 6], PYJAMA_PATTERNS[(n + 2) % 6]
    make_cap = (lambda co, k: lambda c, w, h: nightcap(c, w, h, co, k))(cap_col, cap_kind)
    picture(f"misc/dresses/item1/{n}.png", *CAP, make_cap)
    picture(f"misc/dresses/item1/small/{n}.png", 100, 100, ch.icon_card(make_cap, CAP))


def _find(tree, path):
    for name in path.split("/"):
        tree = next(k for k in tree.get("children", []) if k.get("name") == name)
    return tree


def girl_tree():
    skins = {"upper": B + "Girl1/top.png", "lower": B + "Girl1/jeans.png", "rightShoe": B + "Girl1/shoes.png",
             "leftShoe": B + "Girl1/shoesL.png", "glasses": B + "Girl1/none.png", "hairPin": B + "Girl1/none.png",
             "sleeve": B + "Girl1/none.png"}
    tree = ch.standing("Girl1", PICS, skins, {"hairPin": "hairPin"})
    body = _find(tree, "MainBone/BodyBone")
    # The nightgown hangs from the shoulders over the legs; hidden until one is chosen.
    _find(body, "DressUpperBone")["children"].append(
        sprite("dress", "dresses/item0/0.png", anchor=[0.5, 1], position=[0, 112], visible=False, z=1))
    _find(body, "LeftArmBone1")["children"].append(
        sprite("dressLeftArm", "dresses/item0/left/0.png", anchor=[0.5, 0.9], visible=False, z=2))
    _find(body, "RightArmBone1")["children"].append(
        sprite("dressRightArm", "dresses/item0/right/0.png", anchor=[0.5, 0.9], visible=False, z=2))
    hair = _find(body, "FaceBone/hairBone")
    hair["children"] = [sprite("cap", "dresses/item1/0.png", position=[-36, 14], visible=False)]
    return tree


FACE = "MainBone/BodyBone/FaceBone"
scene("Armatures/lastSceneGirl1.csb", girl_tree(),
      # Breath; toothBrush: the mouth open and the head bobbing while she brushes; splash: she
      # rinses, cheeks full, shaking her head, then smiles.
      timeline(fps=30, clips={"Breath": (0, 60), "toothBrush": (70, 100), "splash": (110, 175)}, tracks=[
          # Breath moves the head and swings the arms a little; the body stays still (drawn unscaled).
          track("MainBone/BodyBone/LeftArmBone1", "rotation", [(0, 8, "inOut"), (30, 11, "inOut"), (60, 8)]),
          track("MainBone/BodyBone/RightArmBone1", "rotation", [(0, -8, "inOut"), (30, -11, "inOut"), (60, -8)]),
          track(FACE, "position", [(0, [0, 112], "inOut"), (30, [0, 114], "inOut"), (60, [0, 112]),
                                   (70, [0, 112], "inOut"), (78, [0, 115], "inOut"), (86, [0, 112], "inOut"),
                                   (94, [0, 115], "inOut"), (100, [0, 112])]),
          track(FACE + "/eyes", "picture", [(0, PICS + "eyes_open.png"), (52, PICS + "eyes_closed.png"),
                                            (56, PICS + "eyes_open.png"), (120, PICS + "eyes_closed.png"),
                                            (160, PICS + "eyes_open.png")]),
          track(FACE + "/mouth", "picture", [(0, PICS + "mouth_smile.png"), (70, PICS + "mouth_open.png"),
                                             (110, PICS + "mouth_chew.png"), (160, PICS + "mouth_smile.png")]),
          track(FACE, "rotation", [(110, 0, "inOut"), (122, -10, "inOut"), (134, 10, "inOut"), (146, -10, "inOut"),
                                   (158, 0)]),
      ]))

# ---- the grid and its buttons -------------------------------------------------------------------------

BTN = 90


@picture(M + "dressButton.png", BTN, BTN)
def dress_button(c, w, h):
    d.round_button(c, w / 2, h / 2 - 3, w / 2 - 7, d.LILAC)
    c.save()
    c.translate(w / 2 - 22, h / 2 - 36)
    c.scale(0.29, 0.25)
    gown(c, *GOWN, d.WHITE, None)
    c.restore()


@picture(M + "capButton.png", BTN, BTN)
def cap_button(c, w, h):
    d.round_button(c, w / 2, h / 2 - 3, w / 2 - 7, d.SKY)
    c.save()
    c.translate(w / 2 - 30, h / 2 - 28)
    c.scale(0.5, 0.5)
    nightcap(c, *CAP, d.WHITE, None)
    c.restore()


def _bed_icon(c, cx, cy, s, colour=d.WHITE):
    c.save()
    c.translate(cx, cy)
    c.scale(s / 60, s / 60)

    def path():
        d.rounded_rect(c, -30, -4, 60, 20, 5)
        d.rounded_rect(c, -30, -22, 10, 44, 4)
        d.rounded_rect(c, 20, 10, 10, 14, 3)
    d.union(c, path, colour, lw=4)
    d.rounded_rect(c, -18, -12, 18, 9, 4)              # the pillow
    d.fill_outline(c, d.PINK, d.INK, 2.5)
    c.restore()


@picture(M + "bedroomButton.png", BTN, BTN)
def bedroom_button(c, w, h):
    d.round_button(c, w / 2, h / 2 - 3, w / 2 - 7, d.OCEAN)
    _bed_icon(c, w / 2, h / 2, 56)
    d.star(c, w / 2 + 22, h / 2 - 24, 8)
    d.fill_outline(c, d.SUNSHINE, d.INK, 2)


picture(M + "gridPanel.png", 300, 400, sc.grid_panel(d.LILAC))
picture(M + "arrowUp.png", 76, 76, lambda c, w, h: d.arrow_button(c, w, h, "up"))
picture(M + "arrowDown.png", 76, 76, lambda c, w, h: d.arrow_button(c, w, h, "down"))


@picture(M + "done.png", 76, 76)
def done(c, w, h):
    d.round_button(c, w / 2, h / 2 - 3, w / 2 - 6, d.LEAF)
    c.move_to(w / 2 - 16, h / 2 - 2)
    c.line_to(w / 2 - 4, h / 2 + 10)
    c.line_to(w / 2 + 18, h / 2 - 14)
    d.set_colour(c, d.INK)
    c.set_line_width(12)
    c.set_line_cap(1)
    c.set_line_join(1)
    c.stroke_preserve()
    d.set_colour(c, d.WHITE)
    c.set_line_width(6)
    c.stroke()


# ---- the bedroom ----------------------------------------------------------------------------------------

@picture(M + "bedroom.png", 960, 640, opaque=True)
def bedroom(c, w, h):
    sc.room_backdrop(c, w, h, (d.hex_rgb("#8E7CC3"), d.hex_rgb("#B7A6E6")), (d.hex_rgb("#A9794F"), d.hex_rgb("#8C6040")),
                     horizon=0.74)
    for y in range(30, int(h * 0.7), 70):               # a wallpaper of little stars
        for x in range(30 + (y // 70 % 2) * 35, w, 70):
            d.star(c, x, y, 6)
            d.set_colour(c, d.WHITE, 0.3)
            c.fill()
    # the night window: moon and stars
    d.rounded_rect(c, 380, 60, 200, 170, 22)
    c.set_source(d.vertical(60, 230, d.hex_rgb("#1F2A5A"), d.hex_rgb("#3B4C8C")))
    c.fill_preserve()
    d.set_colour(c, d.INK)
    c.set_line_width(5)
    c.stroke()
    d.circle(c, 520, 110, 26)
    d.fill_outline(c, d.CREAM, d.INK, 3)
    d.circle(c, 532, 102, 22)
    c.set_source_rgb(*d.hex_rgb("#1F2A5A"))
    c.fill()
    for x, y in ((410, 90), (450, 180), (560, 190), (470, 120)):
        d.star(c, x, y, 7)
        d.fill_outline(c, d.SUNSHINE, None)
    # the shelf of the music box and the bedside table of the lamp
    d.shape(c, lambda: d.rounded_rect(c, 60, 440, 190, 24, 8), WOOD)
    d.shape(c, lambda: d.rounded_rect(c, 240, 410, 120, 150, 14), WOOD)
    d.rounded_rect(c, 256, 450, 88, 40, 8)
    d.set_colour(c, WOOD_DARK)
    c.set_line_width(3)
    c.stroke()
    # the bed: headboard, mattress, pillow
    d.shape(c, lambda: d.rounded_rect(c, 420, 240, 60, 250, 26), d.PINK, lw=5)
    d.shape(c, lambda: d.rounded_rect(c, 440, 380, 450, 130, 30), d.WHITE, lw=5)
    d.rounded_rect(c, 860, 420, 30, 150, 12)
    d.fill_outline(c, d.PINK, d.INK, 5)
    d.shape(c, lambda: d.rounded_rect(c, 480, 350, 150, 70, 30), d.CREAM, lw=4)


@picture(M + "blanket.png", 420, 150)
def blanket(c, w, h):
    def path():
        c.new_sub_path()
        c.move_to(10, 20)
        c.curve_to(120, 2, 300, 2, w - 10, 16)
        c.line_to(w - 6, h - 10)
        c.line_to(6, h - 10)
        c.close_path()
    ch._patterned(c, path, d.LILAC, "stars", (0, 0, w, h))
    d.rounded_rect(c, 6, 10, w - 12, 26, 13)             # the folded edge
    d.fill_outline(c, d.WHITE, d.INK, 3.5)


EDGE = (408, 26)             # the blanket's folded edge; in the pyjamas' pattern once they are chosen


def blanket_edge(colour, kind):
    def draw_it(c, w, h):
        ch._patterned(c, lambda: d.rounded_rect(c, 2, 2, w - 4, h - 4, 11), colour, kind, (0, 0, w, h))
    return draw_it


for n in range(6):
    picture(f"{M}blanketEdge/{n}.png", *EDGE, blanket_edge(PYJAMA_COLOURS[n], PYJAMA_PATTERNS[n]))


picture(M + "sleeper.png", *ch.HEAD, lambda c, w, h: ch.head(c, w, h, ch.SISTERS["Girl1"][0], "long", d.SKIN))


@picture(M + "eyeClose.png", 30, 22)
def eye_close(c, w, h):
    d.circle(c, w / 2, h / 2, 11)
    d.set_colour(c, d.SKIN)
    c.fill()
    c.new_sub_path()
    c.arc(w / 2, h / 2 - 3, 7, 0.1 * math.pi, 0.9 * math.pi)
    d.set_colour(c, d.INK)
    c.set_line_width(3.5)
    c.set_line_cap(1)
    c.stroke()


@picture(M + "musicBox.png", 130, 110)
def music_box(c, w, h):
    d.shape(c, lambda: d.rounded_rect(c, 8, 40, w - 16, h - 52, 14), d.vertical(40, h, d.lighter(d.BERRY, 0.3),
                                                                               d.BERRY))
    d.rounded_rect(c, 4, 30, w - 8, 22, 10)              # the lid
    d.fill_outline(c, d.PINK, d.INK, 4)
    d.heart(c, w / 2, 78, 26)
    d.fill_outline(c, d.SUNSHINE, d.INK, 3)
    d.circle(c, w / 2, 22, 10)                           # the knob
    d.fill_outline(c, d.SUNSHINE, d.INK, 3)
    d.gloss(c, w / 2, 56, 40, 6)


@picture(M + "note.png", 40, 48)
def note(c, w, h):
    c.new_sub_path()
    c.save()
    c.translate(14, h - 12)
    c.scale(11, 8)
    d.circle(c, 0, 0, 1)
    c.restore()
    d.fill_outline(c, d.SUNSHINE, d.INK, 3)
    d.rounded_rect(c, 21, 6, 6, h - 18, 3)
    d.fill_outline(c, d.INK, None)
    c.move_to(24, 8)
    c.curve_to(36, 12, 38, 22, 32, 30)
    d.set_colour(c, d.INK)
    c.set_line_width(5)
    c.stroke()


def _lamp(on):
    def draw_it(c, w, h):
        if on:
            c.set_source(d.radial(w / 2, 56, 88, (0.0, d.SUNSHINE, 0.65), (1.0, d.SUNSHINE, 0.0)))
            c.rectangle(0, 0, w, h)
            c.fill()

        def shade():
            c.new_sub_path()
            c.move_to(w / 2 - 26, 24)
            c.line_to(w / 2 + 26, 24)
            c.line_to(w / 2 + 46, 86)
            c.line_to(w / 2 - 46, 86)
            c.close_path()
        d.shape(c, shade, d.SUNSHINE if on else d.hex_rgb("#9C90B8"))
        d.rounded_rect(c, w / 2 - 6, 86, 12, 50, 5)
        d.fill_outline(c, WOOD_DARK, d.INK, 3)
        d.rounded_rect(c, w / 2 - 34, 132, 68, 18, 9)
        d.fill_outline(c, WOOD, d.INK, 3.5)
    return draw_it


picture(M + "lampOn.png", 180, 160, _lamp(True))
picture(M + "lampOff.png", 180, 160, _lamp(False))


NIGHT_SCALE = 10.2


@picture(M + "night.png", 96, 64)
def night(c, w, h):
    """The room in the dark, drawn scaled over the whole screen: a blue veil, thinner in a pool of
    moonlight round the sleeping girl so the bedroom photo still shows her."""
    fx = w / 2 + (BED_FACE[0] - 480) / NIGHT_SCALE
    fy = h / 2 + (320 - BED_FACE[1]) / NIGHT_SCALE
    veil = d.hex_rgb("#1E2452")
    c.rectangle(0, 0, w, h)
    c.set_source(d.radial(fx, fy, 34, (0, veil, 0.06), (0.45, veil, 0.16), (1, veil, 0.34)))
    c.fill()


NOTES = dict(picture="backhome/note.png", duration=-1, rate=3, maxParticles=8, life=2.4, lifeVar=0.4,
             speed=50, speedVar=10, angle=90, angleVar=25, gravity=[0, 0], startSize=34, startSizeVar=6,
             endSize=26, endSizeVar=4, startColor=[255, 255, 255, 255], endColor=[255, 255, 255, 0],
             positionVar=[6, 4])

scene("scenes/lastSceneBedroom.csb",
      node("bg2", size=[960, 640], children=[
          sprite("room", B + "bedroom.png", anchor=[0, 0]),
          sprite("music", B + "musicBox.png", position=list(MUSIC), z=2, children=[
              emitter(f"Particle{i}", emitter=dict(NOTES, angle=70 + 20 * i), position=[30 + 35 * i, 100],
                      visible=False) for i in range(3)]),
          sprite("lampOn", B + "lampOn.png", position=list(LAMP), z=2),
          sprite("lampOff", B + "lampOff.png", position=list(LAMP), z=2, visible=False),
          sprite("sleeper", B + "sleeper.png", position=list(SLEEPER), scale=0.8, z=3, children=[
              sprite("eyes", PICS + "eyes_open.png", position=[85, 67]),
              # the chosen nightcap, its brim over the fringe
              sprite("cap", "dresses/item1/0.png", position=[88, 150], rotation=-8, z=1, visible=False)]),
          sprite("blanket", B + "blanket.png", position=[668, 160], z=4, children=[
              sprite("edge", B + "blanketEdge/0.png", position=[210, 127], visible=False)]),
      ]))

# ---- the scene -------------------------------------------------------------------------------------------


def hand(name, at, rotation=0, visible=False, z=20):
    return sprite(name, HAND, anchor=HAND_ANCHOR, position=list(at), rotation=rotation, visible=visible, z=z)


def pulse(path, start, frames, big=1.12):
    mid = start + frames // 2
    return track(path, "scale", [(start, 1.0, "inOut"), (mid, big, "inOut"), (start + frames, 1.0)])


OFF = 960 + 480          # bg2 waits to the right of the screen
CLIPS = {"dataCome": (0, 30), "btn0Anim": (40, 70), "keyGridCome": (80, 100), "keyAnim": (110, 140),
         "keyWorking": (150, 250), "keyOut": (260, 290), "clothIndi": (300, 360), "pasteOnBrush": (370, 450),
         "brushAnim": (460, 490), "glassWorking": (500, 600), "glassAnim": (610, 640), "tableBack": (650, 680),
         "btn1Anim": (690, 720), "btn2Anim": (730, 760), "btn3Anim": (770, 800), "btn4Anim": (810, 840),
         "bg2Come": (850, 880), "handOnGirls": (890, 920)}
KEY_IN_CARD = [150, 100]
KEY_AT_LOCK = [KEYHOLE[0] - (SPLASH[0] - 150), KEYHOLE[1] - (SPLASH[1] - 105)]
COUNTER = (700, 85)


def table_out(at):
    """Keys of the counter sliding down out of the picture with what stands on it (tableBack)."""
    return [(650, list(at), "in"), (680, [at[0], at[1] - 300])]


tracks = [
    # the key button pops in, then pulses; the key card zooms in and the button goes
    track("btn0", "scale", [(0, 0.0, "out"), (18, 1.2, "inOut"), (30, 1.0), (40, 1.0, "inOut"), (55, 1.12, "inOut"),
                            (70, 1.0)]),
    track("btn0", "visible", [(0, True), (84, False)]),
    track("splash", "scale", [(0, 0.0, "step"), (80, 0.0, "out"), (96, 1.1, "inOut"), (100, 1.0)]),
    pulse("splash/key0", 110, 30, 1.15),
    # the key flies to the lock, turns, the doors swing open; then the card goes
    track("splash/card", "opacity", [(150, 255), (165, 0)]),
    track("splash/key0", "position", [(0, KEY_IN_CARD, "step"), (150, KEY_IN_CARD, "inOut"), (185, KEY_AT_LOCK)]),
    track("splash/key0", "rotation", [(150, 0, "inOut"), (185, -45, "inOut"), (200, 45, "inOut"), (215, 45)]),
    track("splash/key0", "scale", [(150, 1.0, "inOut"), (185, 0.5)]),
    track("door0", "scale", [(0, [1, 1], "step"), (215, [1, 1], "inOut"), (240, [0.2, 1])]),
    track("door1", "scale", [(0, [1, 1], "step"), (215, [1, 1], "inOut"), (240, [0.2, 1])]),
    track("splash/key0", "opacity", [(0, 255, "step"), (215, 255), (240, 0)]),
    track("splash", "visible", [(0, True), (290, False)]),
    # the hint: a hand slides from the bags to the wardrobe
    track("handP", "visible", [(0, False), (300, True)]),
    track("handP", "position", [(300, [BAG0[0] - 20, BAG0[1] - 10], "inOut"), (340, [WARDROBE[0] + 10, 300]),
                                (360, [WARDROBE[0] + 10, 300])]),
    # the tube squeezes paste onto the brush and goes back
    track("btn1", "position", [(0, list(PASTE), "step"), (370, list(PASTE), "inOut"), (395, [BRUSH[0] + 80, 200]),
                               (425, [BRUSH[0] + 80, 200], "inOut"), (450, list(PASTE)), *table_out(PASTE)]),
    track("btn1", "rotation", [(370, 0, "inOut"), (395, 150, "inOut"), (425, 150, "inOut"), (450, 0)]),
    track("btn1", "scale", [(370, 1.0, "inOut"), (400, [1.0, 0.8], "inOut"), (420, [1.0, 0.7]), (450, 1.0),
                            (690, 1.0, "inOut"), (705, 1.12, "inOut"), (720, 1.0)]),
    track("brush/paste", "visible", [(0, False), (410, True)]),
    pulse("brush", 460, 30, 1.18),
    # the glass goes to her mouth, tips and comes back
    track("glass", "position", [(0, list(GLASS), "step"), (500, list(GLASS), "inOut"), (535, [MOUTH[0] + 60, MOUTH[1] - 30]),
                                (570, [MOUTH[0] + 60, MOUTH[1] - 30], "inOut"), (600, list(GLASS)), *table_out(GLASS)]),
    track("glass", "rotation", [(500, 0, "inOut"), (535, -40, "inOut"), (560, -60, "inOut"), (575, -40, "inOut"),
                                (600, 0)]),
    pulse("glass", 610, 30, 1.15),
    # the counter slides away with everything on it
    *[track(n, "position", table_out(p)) for n, p in (("counter", COUNTER), ("brush", BRUSH))],
    pulse("button0", 730, 30),
    pulse("button1", 770, 30),
    pulse("btn4", 810, 30),
    track("btn4", "visible", [(0, False), (810, True), (850, False)]),
    track("button0", "visible", [(0, False), (730, True), (850, False)]),
    track("button1", "visible", [(0, False), (730, True), (850, False)]),
    # the bedroom slides in
    track("bg2", "position", [(0, [OFF, 320], "step"), (850, [OFF, 320], "out"), (880, [480, 320])]),
    track("handPGirl", "visible", [(0, False), (890, True)]),
    track("handPGirl", "position", [(890, [BED_FACE[0] + 40, BED_FACE[1] - 110], "inOut"),
                                    (905, [BED_FACE[0] + 40, BED_FACE[1] - 86], "inOut"),
                                    (920, [BED_FACE[0] + 40, BED_FACE[1] - 110])]),
]

scene("scenes/lastScene.csb",
      node("lastScene", size=[960, 640], children=[
          sprite("bg", B + "room.png", anchor=[0, 0]),
          sprite("wardrobe", B + "wardrobe.png", position=list(WARDROBE), z=1),
          # the bags on the shelf: unseen until the carried bags arrive (the code makes them opaque)
          sprite("cabinetBag0", B + "bag0.png", position=list(CAB0), scale=0.8, opacity=0, z=2, visible=False),
          sprite("cabinetBag1", B + "bag1.png", position=list(CAB1), scale=0.8, opacity=0, z=2, visible=False),
          sprite("door0", B + "doorLeft.png", anchor=[0, 0.5], position=[WARDROBE[0] - 120, WARDROBE[1] + 5], z=3),
          sprite("door1", B + "doorRight.png", anchor=[1, 0.5], position=[WARDROBE[0] + 120, WARDROBE[1] + 5], z=3),
          sprite("bgRect2", B + "rect.png", position=list(WARDROBE), scale=[32, 53], opacity=0, z=4),
          node("girl", position=list(GIRL), scale=GIRL_SCALE, z=5, instance="lastSceneGirl1.csb"),
          sprite("brushRect", B + "germs.png", position=[MOUTH[0], MOUTH[1] - 4], z=6),
          sprite("bag1", B + "bag1.png", position=list(BAG1), z=6),
          sprite("bag0", B + "bag0.png", position=list(BAG0), z=7),
          sprite("counter", B + "counter.png", position=list(COUNTER), z=7),
          sprite("btn1", B + "pasteTube.png", position=list(PASTE), z=8),
          sprite("glass", B + "glass.png", position=list(GLASS), z=8),
          sprite("brush", B + "brush.png", position=list(BRUSH), z=9, children=[
              sprite("paste", B + "paste.png", position=[122, 34], visible=False)]),
          sprite("btn0", B + "keyButton.png", position=list(BTN0), z=10, scale=0.0),
          node("splash", position=list(SPLASH), anchor=[0.5, 0.5], size=[300, 210], scale=0.0, z=11,
               children=[sprite("card", B + "keyCard.png", position=[150, 105]),
                         sprite("key0", B + "key.png", position=KEY_IN_CARD, z=1)]),
          sprite("button0", B + "dressButton.png", position=list(CAT_BUTTONS[0]), z=10, visible=False),
          sprite("button1", B + "capButton.png", position=list(CAT_BUTTONS[1]), z=10, visible=False),
          sprite("btn4", B + "bedroomButton.png", position=list(BEDROOM_BUTTON), z=10, visible=False),
          sprite("grid", B + "gridPanel.png", position=list(GRID), z=12, visible=False, children=[
              sprite("up", B + "arrowUp.png", position=[70, 300], z=3),
              sprite("done", B + "done.png", position=[70, 200], z=3),
              sprite("down", B + "arrowDown.png", position=[70, 100], z=3),
          ]),
          node("bg2", position=[OFF, 320], anchor=[0.5, 0.5], z=13, instance="lastSceneBedroom.csb"),
          sprite("sleeprect", B + "rect.png", position=[665, 215], scale=[56, 30], opacity=0, z=14),
          sprite("eyeClose1", B + "eyeClose.png", position=[BED_FACE[0] - 17.6, BED_FACE[1]], scale=0.8, z=14,
                 visible=False),
          sprite("eyeClose2", B + "eyeClose.png", position=[BED_FACE[0] + 17.6, BED_FACE[1]], scale=0.8, z=14,
                 visible=False),
          sprite("night", B + "night.png", position=[480, 320], scale=[NIGHT_SCALE, NIGHT_SCALE], opacity=0, z=15),
          hand("handP", (BAG0[0] - 20, BAG0[1] - 10)),
          hand("handPMouth", (MOUTH[0] + 10, MOUTH[1] - 14), rotation=-20),
          hand("handPMusic", (MUSIC[0] + 10, MUSIC[1] - 40)),
          hand("handPLamp", (LAMP[0] + 10, LAMP[1] - 60)),
          hand("handPGirl", (BED_FACE[0] + 40, BED_FACE[1] - 110)),
      ]),
      timeline(fps=30, frames=920, clips=CLIPS, tracks=tracks))


# ---- sounds ------------------------------------------------------------------------------------------

S = "sounds/back-to-home/"
voice(S + "speaking/start.mp3", "We are back home! Time to get ready for bed.", slot=3.0)
voice(S + "speaking/0.mp3", "Tap the key to open the wardrobe.")
voice(S + "speaking/1.mp3", "Click! The wardrobe is open.")
voice(S + "speaking/2.mp3", "Well done! The bags are put away.")
voice(S + "speaking/when-do-brush.mp3", "Brush your teeth, up and down!")
voice(S + "select-pajama.mp3", "Put the shopping bags in the wardrobe.")
effect(S + "paste-apply.mp3",                        # a soft squeeze, looped while the paste comes out
       ["synth", "0.5", "pinknoise", "lowpass", "900", "tremolo", "6", "50", "fade", "q", "0.05", "0.5", "0.1",
        "gain", "-6"])
effect(S + "teeth-brush.mp3",                        # scrub, scrub
       ["synth", "0.16", "whitenoise", "bandpass", "3000", "1q", "fade", "q", "0.02", "0.16", "0.06"],
       ["synth", "0.06", "sine", "0", "vol", "0"],
       ["synth", "0.16", "whitenoise", "bandpass", "3400", "1q", "fade", "q", "0.02", "0.16", "0.06"])
effect(S + "pouring-liquid.mp3",                     # water into a glass
       ["synth", "1.2", "brownnoise", "bandpass", "2000", "2q", "tremolo", "12", "50", "fade", "q", "0.1",
        "1.2", "0.3"])
effect(S + "water-guggling.mp3",                     # a gargle
       ["synth", "1.4", "brownnoise", "lowpass", "700", "tremolo", "18", "90", "fade", "q", "0.1", "1.4", "0.3"])
effect(S + "show-gift.mp3",                          # a bright ta-da chime
       ["synth", "0.5", "sine", "1046.5", "sine", "1568", "remix", "-", "fade", "q", "0.005", "0.5", "0.4"],
       ["synth", "0.6", "sine", "1318.5", "sine", "2093", "remix", "-", "fade", "q", "0.005", "0.6", "0.5",
        "pad", "0.12"],
       mix=True, post=["reverb", "40"])
effect(S + "button-turn-off.mp3",                    # the lamp's switch: click
       ["synth", "0.03", "whitenoise", "highpass", "3000", "fade", "q", "0.001", "0.03", "0.02"],
       ["synth", "0.05", "sine", "0", "vol", "0"],
       ["synth", "0.04", "square", "220", "fade", "q", "0.001", "0.04", "0.03", "gain", "-10"])
# The music box's lullaby: a slow loop of 4 bars at 72 bpm.
tune(S + "sleeping-music-turn-on.mp3", bpm=72, tracks=[
    {"wave": "pluck", "gain": -2, "release": 0.2, "notes":
        "E5:1 G5:1 E5:1 D5:1 C5:2 r:1 G4:1  G4:1 D5:1 C5:1 B4:1 C5:3 r:1"},
    {"wave": "triangle", "gain": -8, "release": 0.3, "notes": "C4+G4:4 F3+C4:4 G3+D4:4 C4+E4:4"},
])
effect("sounds/applyItem.mp3",                       # a soft whoosh that lands
       ["synth", "0.35", "pinknoise", "sinc", "600-4000", "fade", "q", "0.2", "0.35", "0.1", "gain", "-6"],
       ["synth", "0.15", "sine", "1200", "fade", "q", "0.005", "0.15", "0.12", "pad", "0.3"],
       mix=True)
voice("sounds/nice.mp3", "Nice!")
for i, hz in enumerate((880, 988, 1175, 1319, 1568)):   # picking from the grid: a little ting each
    effect(f"sounds/nail-art/{i}.mp3",
           ["synth", "0.4", "sine", f"{hz}", "sine", f"{hz * 2}", "remix", "-", "fade", "q", "0.004", "0.4", "0.34"])
for i, line in enumerate(("Pretty!", "Lovely!", "So cosy!", "Good choice!", "Sweet dreams!")):
    voice(f"sounds/nail-art/speaking/{i}.mp3", line)


# ---- the names the level's code binds to ------------------------------------------------------------

manifest("scenes/levels/BackHome.json",
         ["lastScene.csb", "lastSceneGirl1.csb", "lastSceneBedroom.csb"],
         pictures=[f"dresses/item{c}/{s}{n}.png" for c in (0, 1) for s in ("", "small/") for n in range(6)]
         + [f"dresses/item0/{side}/{n}.png" for side in ("left", "right") for n in range(6)]
         + [f"{B}blanketEdge/{n}.png" for n in range(6)])
