"""The spa: two rooms, the sisters as busts on bones with the face parts the tools change (clay
mask, wet sheen, sparkle cream, stray brow hairs, pimples, hair gel), the ten tools on their
trays, the ear close-up, the hint hand and completion effect, and the sounds."""

import math

from assetgen import draw as d
from assetgen import bone, effect, emitter, manifest, node, picture, scene, sprite, timeline, track, voice

import _characters as ch

P = "spa/"                  # data names of this level's pictures
M = "misc/spa/"             # where they are written

# ---- where things are (scene space, 960 x 640, y up) -------------------------------------------

K = 1.5                     # the sisters are close-ups: their parts are drawn K times their canvas size
FACE_BONE = (0, 130)        # the face bone on the body bone, in canvas units (times K in the sister's space)
GIRL1 = (330, 70)           # the sister nodes: face centres at (330, 358) and (305, 415)
GIRL2_IN, GIRL2_OUT = (305, 127), (1250, 127)
TOOLS1 = [(720, 470), (860, 470), (720, 330), (860, 330), (720, 190), (860, 190)]   # btn0-5
TOOLS2 = [(720, 470), (860, 470), (720, 330), (860, 330)]                           # spabtn0-3
EAR = (337, 320)            # the ear close-up's centre; the hint hand points here
HAIR = (305, 478)           # the hair gel's drop place on sister 2's hair

# Rest frames: the timelines pause there while a tool is carried or works.
REST1 = {"mask": 70, "shower": 130, "towel": 350, "cream": 420, "steam": 470, "plucker": 670}
REST2 = {"pimple": 290, "ear": 290, "gel": 380, "dryer": 440}


def kk(v):
    return int(round(v * K))


def kp(x, y):
    """A point in canvas units as a whole-pixel position in the sister's space."""
    return [kk(x), kk(y)]


def part(path, size, fn=None, origin=(0, 0)):
    """A sister's part drawn K times its canvas size, with an even size so that it lands on whole
    pixels and is drawn unscaled (far cheaper than a scaled sprite). `origin` crops a drawing made
    on a larger canvas (the head's) to the part's own box."""
    if fn is None:
        return lambda f: part(path, size, f, origin)
    w, h = size

    def draw_it(c, pw, ph):
        c.scale(K, K)
        c.translate(-origin[0], -origin[1])
        fn(c, w, h)
    draw_it.__qualname__ = "part:" + path
    picture(M + path, 2 * math.ceil(w * K / 2), 2 * math.ceil(h * K / 2), draw_it)
    return fn


def face_point(girl, x, y):
    """A point of a face bone (x, y, canvas units) in scene space, for the sister node at `girl`."""
    return [girl[0] + K * (FACE_BONE[0] + x), girl[1] + K * (FACE_BONE[1] + y)]


def line(c, colour, lw, alpha=1.0):
    """Strokes the current path in `colour`, with round caps."""
    d.set_colour(c, colour, alpha)
    c.set_line_width(lw)
    c.set_line_cap(1)
    c.stroke()


def ellipse(c, cx, cy, rx, ry):
    c.save()
    c.translate(cx, cy)
    c.scale(rx, ry)
    d.circle(c, 0, 0, 1)
    c.restore()


def canvas(x, y):
    """A face-bone point on the 170 x 170 head canvas (y down) that is centred at (0, 72)."""
    return 85 + x, 157 - y


# ---- the sisters' faces ---------------------------------------------------------------------------

FACE_C, FACE_R = (85, 95), 58          # the face circle on the head canvas
EYES_AT, MOUTH_AT, BROWS_AT = (0, 54), (0, 33), (0, 68)
STRAY = [(-6, 4), (6, 4)]              # the stray hairs, on the brow bone
CHEEKS = [(-31, 36), (31, 36)]         # sparkle cream
PIMPLES = [(-33, 40), (30, 34), (-14, 15)]   # two cheeks and the chin, clear of the mouth


def head_picture(name, blush=True):
    """The sister's head; long hair ends at the cheeks, tucked under the turban."""
    hair, style, skin, _ = ch.SISTERS[name]
    cut = FACE_C[1] + 22

    def draw_it(c, w, h):
        if style != "long":
            ch.head(c, w, h, hair, style, skin, blush)
            return
        c.save()
        c.rectangle(0, 0, w, cut)
        d.circle(c, *FACE_C, FACE_R + 3)
        c.clip()
        ch.head(c, w, h, hair, style, skin, blush)
        c.restore()
        inner = math.sqrt(FACE_R ** 2 - 22 ** 2)
        for sx in (-1, 1):
            c.move_to(FACE_C[0] + sx * (inner + 2), cut - 1)
            c.line_to(FACE_C[0] + sx * (FACE_R + 8), cut - 1)
        line(c, d.INK, 4)
    part(f"{name}/head.png", ch.HEAD, draw_it)


head_picture("Girl1")
head_picture("Girl2", blush=False)      # her cheeks carry the pimples; a blush under them reads as face paint
for _state in ("open", "closed"):
    part(f"eyes_{_state}.png", ch.EYES, lambda c, w, h, s=_state: ch.eyes(c, w, h, s))
part("mouth_smile.png", ch.MOUTH, lambda c, w, h: ch.mouth(c, w, h, "smile"))


@part("mouth_open.png", ch.MOUTH)
def mouth_open(c, w, h):
    """A happy open grin: flat on top, round below, dark inside with a little tongue."""
    cx, cy = w / 2, h / 2 - 2

    def grin():
        c.new_sub_path()
        c.move_to(cx - 12, cy - 2)
        c.curve_to(cx - 4, cy, cx + 4, cy, cx + 12, cy - 2)
        c.curve_to(cx + 11, cy + 10, cx - 11, cy + 10, cx - 12, cy - 2)
        c.close_path()
    grin()
    d.fill_outline(c, d.hex_rgb("#7A3B5C"), d.INK, 3)
    c.save()
    grin()
    c.clip()
    d.circle(c, cx, cy + 9, 5)
    d.fill_outline(c, d.PINK, None)
    c.restore()


def face_path(c):
    d.circle(c, *FACE_C, FACE_R + 1)


def hole(c, x, y, rx, ry):
    c.save()
    c.translate(x, y)
    c.scale(rx, ry)
    c.new_sub_path()
    c.arc_negative(0, 0, 1, 0, -2 * math.pi)
    c.restore()


@part("mask0.png", (124, 124), origin=(23, 33))     # the face circle of the head canvas
def clay_mask(c, w, h):
    """The green clay mask over the face, with holes for the eyes and the mouth."""
    ex, ey = canvas(*EYES_AT)
    mx, my = canvas(*MOUTH_AT)
    c.set_fill_rule(1)

    def path():
        face_path(c)
        for sx in (-22, 22):
            hole(c, ex + sx, ey, 15, 12)
        hole(c, mx, my, 15, 10)
    path()
    d.fill_outline(c, d.vertical(30, 160, d.lighter(d.MINT, 0.35), d.MINT), d.darker(d.MINT, 0.45), 3)
    for x, y in ((60, 70), (110, 68), (48, 120), (122, 124), (85, 140), (96, 80), (70, 132)):
        d.circle(c, x, y, 3)
        d.fill_outline(c, d.darker(d.MINT, 0.2), None)


@part("mask1.png", (124, 124), origin=(23, 33))
def wet_face(c, w, h):
    """The face still wet from the shower: a sheen and drops."""
    face_path(c)
    d.set_colour(c, d.WHITE, 0.4)
    c.fill()
    for x, y in ((58, 72), (104, 66), (120, 116), (50, 124), (86, 148), (72, 96), (112, 94), (96, 132)):
        c.new_sub_path()
        c.move_to(x, y - 9)
        c.curve_to(x + 7, y - 1, x + 6, y + 6, x, y + 6)
        c.curve_to(x - 6, y + 6, x - 7, y - 1, x, y - 9)
        c.close_path()
        d.fill_outline(c, d.lighter(d.SKY, 0.55), d.OCEAN, 2)


def _cream(c, w, h):
    """A cheek of sparkle cream: a pink shimmer with twinkles."""
    ellipse(c, w / 2, h / 2, w / 2 - 3, h / 2 - 3)
    c.set_source(d.radial(w / 2, h / 2, w / 2, (0, d.PINK, 0.85), (1, d.PINK, 0.35)))
    c.fill()
    for x, y, r in ((w * 0.3, h * 0.35, 7), (w * 0.68, h * 0.55, 9), (w * 0.45, h * 0.75, 5)):
        d.sparkle(c, x, y, r)
        d.fill_outline(c, d.WHITE, None)
    d.star(c, w * 0.72, h * 0.25, 5, 0.5)
    d.fill_outline(c, d.SUNSHINE, None)


part("cream.png", (56, 44), _cream)


@part("brows.png", (90, 20))
def brows(c, w, h):
    for sx in (-22, 22):
        c.new_sub_path()
        c.arc(w / 2 + sx, h / 2 + 8, 12, 1.2 * math.pi, 1.8 * math.pi)
        line(c, d.INK, 4)


@part("strayHair.png", (20, 28))
def stray_hair(c, w, h):
    """Two stray hairs between the brows, to be plucked."""
    for x0, bend in ((6, -4), (14, 4)):
        c.move_to(x0, h - 3)
        c.curve_to(x0 + bend, h - 11, x0 - bend, h - 18, x0 + bend, 3)
    line(c, d.INK, 3)


@part("pimple.png", (24, 24))
def pimple(c, w, h):
    """A small pink spot with a pale top."""
    d.circle(c, w / 2, h / 2, 8)
    d.fill_outline(c, d.hex_rgb("#FFB3A7"), None, alpha=0.7)        # the skin reddened round it
    d.circle(c, w / 2, h / 2, 4.5)
    d.fill_outline(c, d.hex_rgb("#F07C7C"), d.hex_rgb("#C25A5A"), 1.5)
    d.circle(c, w / 2 - 1, h / 2 - 1.5, 1.8)
    d.fill_outline(c, d.CREAM, None)


@part("hairjel.png", (136, 72), origin=(17, 26))    # the top of the head canvas
def hair_gel(c, w, h):
    """Wet gel over the top of the hair, with shine streaks."""
    cx, cy = FACE_C
    r = FACE_R + 7

    def path():
        c.new_sub_path()
        c.arc(cx, cy, r, math.pi * 1.0, math.pi * 2.0)
        c.curve_to(cx + r * 0.6, cy - r * 0.25, cx + r * 0.2, cy - r * 0.55, cx - r * 0.2, cy - r * 0.4)
        c.curve_to(cx - r * 0.5, cy - r * 0.25, cx - r * 0.8, cy - r * 0.1, cx - r, cy)
        c.close_path()
    path()
    c.set_source(d.vertical(cy - r, cy, (0, d.WHITE, 0.75), (1, d.lighter(d.SKY, 0.5), 0.6)))
    c.fill_preserve()
    d.set_colour(c, d.OCEAN, 0.8)
    c.set_line_width(2.5)
    c.stroke()
    for x0, y0 in ((cx - 34, cy - 40), (cx - 6, cy - 54), (cx + 24, cy - 44)):
        c.move_to(x0, y0 + 14)
        c.curve_to(x0 + 2, y0 + 6, x0 + 6, y0 + 2, x0 + 12, y0)
        line(c, d.WHITE, 5, 0.9)


@part("turban.png", (190, 100))
def turban(c, w, h):
    """Sister 1's towel turban (head canvas point (x, y) is (x + 10, y + 5) here)."""
    def path():
        c.new_sub_path()
        c.move_to(14, 80)
        c.curve_to(6, 40, 40, 6, 95, 6)
        c.curve_to(150, 6, 184, 40, 176, 80)
        c.curve_to(150, 70, 130, 74, 95, 82)
        c.curve_to(60, 74, 40, 70, 14, 80)
        c.close_path()
    d.shape(c, path, d.vertical(6, 82, d.WHITE, d.lighter(d.PINK, 0.55)), lw=4, shadow=False)
    for x0 in (50, 95, 140):
        c.move_to(x0 - 20, 18 if x0 == 95 else 30)
        c.curve_to(x0 - 6, 40, x0 + 4, 56, x0 + 12, 74)
    line(c, d.PINK, 4)
    d.circle(c, 150, 24, 16)            # the twist of the towel
    d.fill_outline(c, d.lighter(d.PINK, 0.5), d.INK, 3.5)


def robe(colour):
    def draw_it(c, w, h):
        """A bathrobe from the shoulders down; the neck at the top middle."""
        def chest():
            d.rounded_rect(c, w / 2 - 18, 0, 36, 40, 12)
            c.new_sub_path()
            c.move_to(w / 2 - 40, 14)
            c.line_to(w / 2 + 40, 14)
            c.line_to(w / 2, 104)
            c.close_path()
        d.union(c, chest, d.SKIN, lw=1.75)

        def body():
            c.new_sub_path()
            c.move_to(w / 2 - 40, 14)
            c.curve_to(w / 2 - 110, 20, 12, 50, 10, 110)
            c.line_to(8, h + 10)
            c.line_to(w - 8, h + 10)
            c.line_to(w - 10, 110)
            c.curve_to(w - 12, 50, w / 2 + 110, 20, w / 2 + 40, 14)
            c.line_to(w / 2, 100)
            c.close_path()
        d.shape(c, body, d.vertical(30, h, d.lighter(colour, 0.3), colour), lw=4, shadow=False)
        for sx in (-1, 1):            # the collar
            c.move_to(w / 2 + sx * 40, 14)
            c.line_to(w / 2 + sx * 4, 104)
        line(c, d.WHITE, 12)
        for sx in (-1, 1):
            c.move_to(w / 2 + sx * 40, 14)
            c.line_to(w / 2 + sx * 4, 104)
        d.set_colour(c, d.INK)
        c.set_line_width(3)
        c.stroke()
    return draw_it


part("robe1.png", (260, 250), robe(d.PINK))
part("robe2.png", (260, 250), robe(d.MINT))


def sister(name, robe_picture, face_extra):
    """A sister as a bust: the body bone carries the robe, the face bone the face and its parts."""
    return node(name, children=[
        bone("MainBone", children=[
            bone("BodyBone", children=[
                sprite("robe", robe_picture, anchor=[0.5, 0], position=kp(0, -100)),
                bone("FaceBone", position=kp(*FACE_BONE), z=2, children=[
                    sprite("head", f"{P}{name}/head.png", position=kp(0, 72)),
                    sprite("eyes", P + "eyes_open.png", position=kp(*EYES_AT), z=1),
                    sprite("mouth", P + "mouth_smile.png", position=kp(*MOUTH_AT), z=1),
                    bone("EyeBrowBone", position=kp(*BROWS_AT), z=2, children=[
                        sprite("brows", P + "brows.png"),
                        *face_extra.get("brow", []),
                    ]),
                    *face_extra.get("face", []),
                ]),
            ]),
        ]),
    ])


def girl_timeline(name):
    """Breath, and the four idle expressions: a happy blink, a hop, eyes closed in bliss and a nod
    with a blink."""
    face = "MainBone/BodyBone/FaceBone"
    return timeline(fps=30, clips={"Breath": (0, 60), "DressUpAni0": (70, 110), "DressUpAni1": (120, 160),
                                   "DressUpAni2": (170, 210), "DressUpAni3": (220, 260)}, tracks=[
        # whole-pixel steps: the bust stays unscaled and on whole pixels
        track(face, "position", [(f, [0, kk(FACE_BONE[1]) + dy], "step") for f, dy in
                                 ((0, 0), (8, 1), (16, 2), (24, 3), (36, 2), (44, 1), (52, 0), (60, 0))]),
        track("MainBone/BodyBone/robe", "position", [(f, [0, kk(-100) + dy], "step") for f, dy in
                                                     ((0, 0), (16, 1), (44, 0), (60, 0))]),
        track(face + "/eyes", "picture", [
            (70, P + "eyes_open.png"), (80, P + "eyes_closed.png"), (84, P + "eyes_open.png"),
            (96, P + "eyes_closed.png"), (100, P + "eyes_open.png"), (172, P + "eyes_closed.png"),
            (206, P + "eyes_open.png"), (232, P + "eyes_closed.png"), (236, P + "eyes_open.png")]),
        track(face + "/mouth", "picture", [(70, P + "mouth_smile.png"), (86, P + "mouth_open.png"),
                                           (104, P + "mouth_smile.png"), (260, P + "mouth_smile.png")]),
        # a little hop, then a double nod, in whole pixels like the breath
        track("MainBone", "position", [(f, [0, dy], "step") for f, dy in
                                       ((120, 0), (124, 3), (128, 6), (132, 8), (138, 6), (142, 3), (146, 0),
                                        (160, 0))]),
        track("MainBone/BodyBone", "position", [(f, [0, dy], "step") for f, dy in
                                                ((220, 0), (226, -2), (232, -4), (238, -2), (244, 0), (248, -2),
                                                 (252, -4), (256, -2), (260, 0))]),
    ])


GIRL1_PARTS = {
    "brow": [sprite(f"extrahairs{k + 1}", P + "strayHair.png", position=kp(*STRAY[k]), z=1) for k in range(2)],
    "face": [
        sprite("mask0", P + "mask0.png", position=kp(0, 62), opacity=0, z=3),
        sprite("mask1", P + "mask1.png", position=kp(0, 62), opacity=0, z=4),
        *[sprite(f"star{k + 1}", P + "cream.png", position=kp(*CHEEKS[k]), opacity=0, z=5) for k in range(2)],
        sprite("turban", P + "turban.png", position=kp(0, 112), z=6),
    ],
}
GIRL2_PARTS = {
    "face": [
        *[sprite(f"pimple{k + 1}", P + "pimple.png", position=kp(*PIMPLES[k]), z=2) for k in range(3)],
        bone("hairBone", position=kp(0, 95), z=3, children=[
            sprite("hairjel", P + "hairjel.png", opacity=0),
        ]),
    ],
}
scene("Armatures/SpaGirl1.csb", sister("Girl1", P + "robe1.png", GIRL1_PARTS), girl_timeline("Girl1"))
scene("Armatures/SpaGirl2.csb", sister("Girl2", P + "robe2.png", GIRL2_PARTS), girl_timeline("Girl2"))


# ---- the rooms ------------------------------------------------------------------------------------

@picture(M + "room.png", 960, 640, opaque=True)
def room(c, w, h):
    c.set_source(d.vertical(0, h, d.lighter(d.MINT, 0.7), d.lighter(d.MINT, 0.45)))
    c.paint()
    for y in range(int(h * 0.62), h, 40):                 # tiles
        for x in range(0 if (y // 40) % 2 else 20, w, 40):
            d.rounded_rect(c, x + 2, y + 2, 36, 36, 6)
            d.set_colour(c, d.WHITE, 0.4)
            c.fill()
    c.move_to(0, h * 0.62)
    c.line_to(w, h * 0.62)
    d.set_colour(c, d.INK)
    c.set_line_width(5)
    c.stroke()
    # an arched window behind the chair
    c.new_sub_path()
    c.arc(330, 200, 150, math.pi, 2 * math.pi)
    c.line_to(480, 390)
    c.line_to(180, 390)
    c.close_path()
    d.fill_outline(c, d.vertical(50, 390, d.SKY, d.lighter(d.SKY, 0.6)), d.INK, 5)
    d.cloud(c, 270, 150, 90)
    d.cloud(c, 410, 230, 70)
    # candles and rolled towels on a shelf at the left
    d.rounded_rect(c, 20, 430, 130, 16, 6)
    d.fill_outline(c, d.hex_rgb("#C98B52"), d.INK, 3)
    for i, col in enumerate((d.CORAL, d.SUNSHINE, d.LILAC)):
        d.circle(c, 44 + i * 40, 410, 20)
        d.fill_outline(c, col, d.INK, 3)
        d.circle(c, 44 + i * 40, 410, 7)
        d.fill_outline(c, d.lighter(col, 0.4), d.INK, 2)
    # a leafy plant in a pot at the bottom right of the window
    for a in (-50, -20, 10, 40):
        c.save()
        c.translate(560, 470)
        c.rotate(math.radians(a))
        c.scale(14, 44)
        d.circle(c, 0, -1, 1)
        c.restore()
        d.fill_outline(c, d.LEAF, d.INK, 3)
    d.rounded_rect(c, 530, 470, 60, 56, 12)
    d.fill_outline(c, d.CORAL, d.INK, 4)


def curtain(c, w, h, mirror=False):
    """A drape hanging from its top edge, with folds; tied back to the left (or, mirrored, the right)."""
    if mirror:
        c.translate(w, 0)
        c.scale(-1, 1)

    def path():
        c.new_sub_path()
        c.move_to(6, 4)
        c.line_to(w - 6, 4)
        c.curve_to(w - 10, h * 0.5, w - 30, h * 0.8, w - 20, h - 6)
        c.curve_to(w * 0.5, h - 18, 30, h - 10, 8, h - 6)
        c.close_path()
    d.shape(c, path, d.vertical(0, h, d.lighter(d.PINK, 0.3), d.PINK), lw=4, shadow=False)
    for x in (30, 56, 80):
        c.move_to(x, 10)
        c.curve_to(x + 4, h * 0.4, x - 6, h * 0.7, x - 4, h - 20)
    d.set_colour(c, d.darker(d.PINK, 0.15), 0.8)
    c.set_line_width(3)
    c.stroke()
    d.rounded_rect(c, 4, h * 0.55, w - 18, 14, 7)        # the tie-back
    d.fill_outline(c, d.SUNSHINE, d.INK, 3)


# Two pictures rather than one mirrored by a negative scale: an unscaled sprite is far cheaper to draw.
picture(M + "curtainL.png", 110, 360, curtain)
picture(M + "curtainR.png", 110, 360, lambda c, w, h: curtain(c, w, h, mirror=True))


MIRROR = (305, 430)


@picture(M + "mirror.png", 320, 380)
def mirror(c, w, h):
    """Stage two's corner of the room: a mirror framed in lights, with soap bubbles."""
    d.rounded_rect(c, 22, 24, w - 44, h - 48, 120)
    d.fill_outline(c, d.hex_rgb("#D4F0FC"), d.MARIGOLD, 12)
    for x0 in (90, 130):                                  # a glint across the glass
        c.move_to(x0, 90)
        c.line_to(x0 + 60, 40)
    line(c, d.WHITE, 10, 0.8)
    d.rounded_rect(c, 14, 16, w - 28, h - 32, 128)
    d.set_colour(c, d.INK)
    c.set_line_width(3)
    c.stroke()
    for i in range(10):
        a = math.pi * (0.05 + 0.9 * i / 9)
        d.circle(c, w / 2 - 136 * math.cos(a), 150 - 136 * math.sin(a), 9)
        d.fill_outline(c, d.SUNSHINE, d.INK, 2.5)
    for x, y, r in ((40, 300, 12), (286, 250, 14), (270, 330, 8)):
        d.circle(c, x, y, r)
        d.fill_outline(c, d.WHITE, d.SKY, 2.5, alpha=0.7)


# ---- trays, tools and their effects ---------------------------------------------------------------

@picture(M + "tray.png", 300, 470)
def tray(c, w, h):
    """A tool cart: three shelves, one pair of tools on each."""
    d.shape(c, lambda: d.rounded_rect(c, 8, 6, w - 16, h - 22, 30), d.CREAM, lw=5)
    for y in (150, 290, 430):
        d.rounded_rect(c, 20, y, w - 40, 14, 7)
        d.fill_outline(c, d.hex_rgb("#E9B98A"), d.INK, 3)


@picture(M + "halo.png", 130, 130)
def halo(c, w, h):
    """The glow under the tool to use next."""
    d.circle(c, w / 2, h / 2, w / 2 - 4)
    c.set_source(d.radial(w / 2, h / 2, w / 2, (0, d.SUNSHINE, 0.7), (0.7, d.SUNSHINE, 0.35), (1, d.SUNSHINE, 0)))
    c.fill()
    d.circle(c, w / 2, h / 2, w / 2 - 10)
    d.set_colour(c, d.WHITE, 0.95)
    c.set_line_width(4)
    c.set_dash([0.4, 11])
    c.set_line_cap(1)
    c.stroke()
    c.set_dash([])


TOOL = 110


def tool(path, draw_it):
    picture(M + path, TOOL, TOOL, draw_it)


def _mask_bowl(c, w, h):
    """A bowl of green clay with a brush."""
    c.save()
    c.translate(72, 18)
    c.rotate(math.radians(25))
    d.shape(c, lambda: d.rounded_rect(c, -6, 0, 12, 58, 6), d.hex_rgb("#C98B52"), lw=3)
    d.shape(c, lambda: d.rounded_rect(c, -10, 52, 20, 20, 8), d.MINT, lw=3, shadow=False)
    c.restore()

    def bowl():
        c.new_sub_path()
        c.move_to(12, 56)
        c.line_to(w - 12, 56)
        c.curve_to(w - 14, 96, 20, 96, 12, 56)
        c.close_path()
    d.shape(c, bowl, d.vertical(56, 96, d.WHITE, d.lighter(d.PINK, 0.4)), lw=4)
    ellipse(c, w / 2, 56, 43, 9)
    d.fill_outline(c, d.MINT, d.INK, 3)


def _shower(c, w, h):
    """A hand shower: the head points down to the left."""
    d.shape(c, lambda: d.rounded_rect(c, 60, 40, 18, 62, 9), d.WHITE, lw=4)
    c.save()
    c.translate(46, 40)
    c.scale(1.0, 0.8)
    d.shape(c, lambda: d.circle(c, 0, 0, 34), d.vertical(-34, 34, d.lighter(d.SKY, 0.4), d.SKY), lw=4)
    c.restore()
    for dx, dy in ((-14, 4), (0, 10), (14, 4), (-7, -8), (7, -8), (0, -2)):
        d.circle(c, 46 + dx, 40 + dy, 3.5)
        d.fill_outline(c, d.OCEAN, None)


def _towel(c, w, h):
    """Two folded towels."""
    for y, col in ((52, d.SKY), (20, d.CORAL)):
        d.shape(c, lambda y=y: d.rounded_rect(c, 10, y, w - 20, 36, 14), col, lw=4)
        for x in (34, 56):
            c.move_to(x, y + 4)
            c.line_to(x, y + 32)
        d.set_colour(c, d.WHITE, 0.9)
        c.set_line_width(5)
        c.stroke()


def _cream_jar(c, w, h):
    """A jar of sparkle cream, open."""
    d.shape(c, lambda: d.rounded_rect(c, 18, 44, w - 36, 54, 14), d.LILAC, lw=4)
    d.star(c, w / 2, 72, 14, 0.5)
    d.fill_outline(c, d.SUNSHINE, d.INK, 2.5)
    ellipse(c, w / 2, 44, 37, 10)
    d.fill_outline(c, d.PINK, d.INK, 3)
    for x, y, r in ((38, 24, 9), (70, 16, 12), (86, 32, 7)):
        d.sparkle(c, x, y, r)
        d.fill_outline(c, d.SUNSHINE, d.INK, 1.5)


def _steamer(c, w, h):
    """A face steamer: a round pot with a nozzle to the left."""
    c.save()
    c.translate(34, 50)
    c.rotate(math.radians(-20))
    d.shape(c, lambda: d.rounded_rect(c, -30, -9, 40, 18, 9), d.WHITE, lw=3.5)
    c.restore()
    d.shape(c, lambda: d.circle(c, 66, 64, 34), d.vertical(30, 98, d.lighter(d.MINT, 0.4), d.MINT), lw=4)
    d.rounded_rect(c, 40, 92, 52, 12, 6)
    d.fill_outline(c, d.darker(d.MINT, 0.3), d.INK, 3)
    for x in (10, 24):
        c.move_to(x, 30)
        c.curve_to(x - 8, 22, x + 8, 14, x, 6)
    line(c, d.OCEAN, 3)


def _tweezers(c, w, h):
    """Tweezers, tips down."""
    for sx in (-1, 1):
        def arm(sx=sx):
            c.new_sub_path()
            c.move_to(w / 2 + sx * 4, 8)
            c.line_to(w / 2 + sx * 16, 14)
            c.line_to(w / 2 + sx * 6, h - 8)
            c.line_to(w / 2 + sx * 1, h - 8)
            c.close_path()
        d.shape(c, arm, d.hex_rgb("#C9D3E6"), lw=3)
        c.save()
        c.translate(w / 2 + sx * 11, 40)
        c.rotate(math.radians(-sx * 6))
        d.rounded_rect(c, -5, 0, 10, 30, 5)
        c.restore()
        d.fill_outline(c, d.PINK, d.INK, 2.5)


def _pimple_tool(c, w, h):
    """A pimple stick with a loop at its tip (tip down)."""
    d.shape(c, lambda: d.rounded_rect(c, w / 2 - 9, 8, 18, 70, 9), d.SKY, lw=3.5)
    c.move_to(w / 2, 78)
    c.line_to(w / 2, 92)
    d.set_colour(c, d.INK)
    c.set_line_width(4)
    c.stroke()
    d.circle(c, w / 2, 98, 7)
    d.set_colour(c, d.INK)
    c.set_line_width(4)
    c.stroke()
    d.heart(c, w / 2, 34, 16)
    d.fill_outline(c, d.WHITE, None)


def _swab(c, w, h):
    """A cotton swab, slanting."""
    c.save()
    c.translate(w / 2, h / 2)
    c.rotate(math.radians(40))
    d.shape(c, lambda: d.rounded_rect(c, -4, -40, 8, 80, 4), d.SKY, lw=3)
    for y in (-44, 44):
        ellipse(c, 0, y, 9, 14)
        d.fill_outline(c, d.WHITE, d.INK, 3)
    c.restore()


def _gel(c, w, h):
    """A jar of blue hair gel with a dollop on top."""
    d.shape(c, lambda: d.rounded_rect(c, 20, 46, w - 40, 52, 16), d.OCEAN, lw=4)
    d.rounded_rect(c, 30, 62, w - 60, 20, 8)
    d.fill_outline(c, d.WHITE, d.INK, 2.5)
    c.new_sub_path()
    c.move_to(24, 48)
    c.curve_to(24, 20, 50, 10, 56, 26)
    c.curve_to(66, 8, 90, 22, 86, 48)
    c.close_path()
    d.fill_outline(c, d.lighter(d.SKY, 0.3), d.INK, 3)
    d.circle(c, 46, 32, 5)
    d.fill_outline(c, d.WHITE, None)


def _dryer(c, w, h):
    """A hair dryer blowing to the left."""
    d.shape(c, lambda: d.rounded_rect(c, 58, 50, 24, 50, 10), d.darker(d.CORAL, 0.1), lw=4)
    d.shape(c, lambda: d.rounded_rect(c, 14, 22, 84, 40, 20), d.vertical(22, 62, d.lighter(d.CORAL, 0.3), d.CORAL),
            lw=4)
    d.rounded_rect(c, 6, 28, 16, 28, 6)
    d.fill_outline(c, d.darker(d.CORAL, 0.35), d.INK, 3)
    d.circle(c, 78, 42, 8)
    d.fill_outline(c, d.WHITE, d.INK, 2.5)


for _path, _fn in (("mask.png", _mask_bowl), ("shower.png", _shower), ("towel.png", _towel),
                   ("creamJar.png", _cream_jar), ("steamer.png", _steamer), ("tweezers.png", _tweezers),
                   ("pimpleTool.png", _pimple_tool), ("swab.png", _swab), ("gel.png", _gel),
                   ("dryer.png", _dryer)):
    tool(_path, _fn)


@picture(M + "water.png", 110, 130)
def water(c, w, h):
    """Drops falling from the shower."""
    for x, y in ((20, 20), (50, 36), (78, 16), (34, 70), (66, 84), (92, 60), (18, 108), (50, 118), (86, 110)):
        c.new_sub_path()
        c.move_to(x, y - 10)
        c.curve_to(x + 7, y, x + 6, y + 7, x, y + 7)
        c.curve_to(x - 6, y + 7, x - 7, y, x, y - 10)
        c.close_path()
        d.fill_outline(c, d.lighter(d.SKY, 0.3), d.OCEAN, 2)


def _puffs(c, w, h, colour):
    for x, y, r in ((w * 0.25, h * 0.55, h * 0.3), (w * 0.5, h * 0.4, h * 0.34), (w * 0.75, h * 0.58, h * 0.26)):
        d.circle(c, x, y, r)
    d.fill_outline(c, colour, d.lighter(d.INK, 0.5), 2.5, alpha=0.85)


picture(M + "steam.png", 140, 90, lambda c, w, h: _puffs(c, w, h, d.WHITE))


@picture(M + "air.png", 120, 80)
def air(c, w, h):
    """Warm air from the dryer, blowing to the left."""
    for y, bend in ((18, 8), (40, -6), (62, 8)):
        c.move_to(w - 6, y)
        c.curve_to(w * 0.6, y + bend, w * 0.4, y - bend, 8, y)
    line(c, d.INK, 8)
    for y, bend in ((18, 8), (40, -6), (62, 8)):
        c.move_to(w - 6, y)
        c.curve_to(w * 0.6, y + bend, w * 0.4, y - bend, 8, y)
    d.set_colour(c, d.lighter(d.SUNSHINE, 0.5))
    c.set_line_width(4)
    c.stroke()


# ---- the ear close-up ---------------------------------------------------------------------------

LENS = 400


@picture(M + "ear.png", LENS, LENS)
def ear(c, w, h):
    """Sister 2's ear seen close up in a round frame."""
    hair = ch.SISTERS["Girl2"][0]
    skin = ch.SISTERS["Girl2"][2]
    cx, cy, r = w / 2, h / 2, w / 2 - 12
    c.save()
    d.circle(c, cx, cy, r)
    c.clip()
    d.set_colour(c, d.lighter(skin, 0.1))
    c.paint()
    for i in range(7):                                    # hair at the top
        c.new_sub_path()
        c.arc(30 + i * 58, 14, 54, 0, math.pi)
        d.fill_outline(c, hair, d.INK, 4)

    def outer():
        c.new_sub_path()
        c.move_to(cx - 36, cy + 130)
        c.curve_to(cx - 122, cy + 104, cx - 130, cy - 130, cx + 8, cy - 140)
        c.curve_to(cx + 112, cy - 140, cx + 130, cy - 26, cx + 70, cy + 36)
        c.curve_to(cx + 36, cy + 70, cx + 36, cy + 130, cx - 36, cy + 130)
        c.close_path()
    d.shape(c, outer, d.darker(skin, 0.06), lw=6, shadow=False)
    c.new_sub_path()                                      # the inner fold
    c.move_to(cx - 52, cy + 88)
    c.curve_to(cx - 96, cy + 34, cx - 78, cy - 96, cx + 8, cy - 96)
    c.curve_to(cx + 78, cy - 96, cx + 88, cy - 26, cx + 44, cy + 8)
    line(c, d.darker(skin, 0.3), 8)
    c.save()                                              # the canal
    c.translate(cx, cy)
    c.scale(34, 44)
    d.circle(c, 0, 0, 1)
    c.restore()
    d.fill_outline(c, d.darker(skin, 0.45), d.INK, 4)
    c.restore()
    d.circle(c, cx, cy, r)                                 # the round frame
    d.set_colour(c, d.WHITE)
    c.set_line_width(16)
    c.stroke()
    d.circle(c, cx, cy, r + 8)
    d.set_colour(c, d.INK)
    c.set_line_width(4)
    c.stroke()


@picture(M + "dust.png", 130, 120)
def dust(c, w, h):
    """Ear dirt: yellow-brown smudges around the canal."""
    rnd = [(30, 40, 22), (70, 30, 18), (98, 56, 20), (60, 70, 28), (32, 90, 16), (90, 94, 14)]
    for x, y, r in rnd:
        d.circle(c, x, y, r)
    d.fill_outline(c, d.hex_rgb("#C9A14A"), d.hex_rgb("#7A5A2B"), 3)
    for x, y in ((40, 50), (76, 44), (66, 84), (92, 70)):
        d.circle(c, x, y, 4)
        d.fill_outline(c, d.hex_rgb("#7A5A2B"), None)


# ---- the timelines ---------------------------------------------------------------------------------

class Tracks:
    """Keys gathered per (path, property) from the clips that drive them."""

    def __init__(self):
        self.keys = {}

    def add(self, path, prop, *keys):
        self.keys.setdefault((path, prop), []).extend(keys)

    def hint(self, halo, tool_path, at, start, end):
        """A hint clip: the glow under the tool and the tool pulsing."""
        self.add(halo, "visible", (start, True), (end + 1, False))
        self.add(halo, "position", (start, list(at), "step"))
        self.add(halo, "scale", (start, 0.9, "inOut"), ((start + end) // 2, 1.1, "inOut"), (end, 0.9, "step"))
        mid = (start + end) // 2
        self.add(tool_path, "scale", (start, 1.0, "inOut"), (mid, 1.15, "inOut"), (end, 1.0, "step"))

    def tracks(self):
        out = []
        for (path, prop), keys in self.keys.items():
            keys = sorted(keys, key=lambda k: k[0])
            out.append(track(path, prop, keys))
        return out


def trip(home, stops, start, back_at):
    """A tool's position keys: from home through (frame, point) stops, home again at back_at."""
    keys = [(0, list(home), "step"), (start, list(home), "inOut")]
    keys += [(f, list(p), "inOut") for f, p in stops]
    keys.append((back_at, list(home), "step"))
    return keys


# Stage one, on the scene timeline.
FACE1 = face_point(GIRL1, 0, 62)
SPOTS1 = {"btnAni0": (1, 60), "btnAni1": (80, 120), "btnAni2": (280, 340), "btnAni3": (360, 410),
          "btnAni4": (430, 460), "btnAni5": (600, 660)}
WORK1 = {"ShowerWorking": (131, 241), "SteamGiven": (471, 590), "PulkerWorking": (671, 760),
         "RemoveItem": (770, 830)}
t1 = Tracks()
for i, (name, (s, e)) in enumerate(SPOTS1.items()):
    t1.hint("halo", f"btn{i}", TOOLS1[i], s, e)
t1.add("halo", "visible", (0, False))
# The shower over the face, its water falling for 3 s.
t1.add("btn1", "position", *trip(TOOLS1[1], [(141, [FACE1[0] + 70, FACE1[1] + 150]),
                                             (186, [FACE1[0] + 20, FACE1[1] + 150]),
                                             (231, [FACE1[0] + 70, FACE1[1] + 150])], 131, 241))
t1.add("btn1/water", "visible", (0, False), (141, True), (231, False))
t1.add("btn1/water", "opacity", (141, 120, "inOut"), (150, 255, "step"), (222, 255, "inOut"), (231, 0))
# The steamer beside the face, puffing for 3 s.
t1.add("btn4", "position", *trip(TOOLS1[4], [(481, [FACE1[0] + 230, FACE1[1] - 10]),
                                             (571, [FACE1[0] + 230, FACE1[1] - 10])], 471, 590))
t1.add("btn4/steam", "visible", (0, False), (481, True), (571, False))
t1.add("btn4/steam", "scale", *[(481 + k * 15, 0.7 if k % 2 == 0 else 1.1, "inOut") for k in range(7)])
# The tweezers pluck the two stray hairs (at 0.5 s and 1.5 s).
HAIRS = [face_point(GIRL1, BROWS_AT[0] + x, BROWS_AT[1] + y) for x, y in STRAY]
pluck = [(h[0] + 4, h[1] + 38) for h in HAIRS]
t1.add("btn5", "position", *trip(TOOLS1[5], [(683, pluck[0]), (686, [pluck[0][0], pluck[0][1] + 4]),
                                             (692, [pluck[0][0] + 6, pluck[0][1] + 30]),
                                             (710, pluck[1]), (716, [pluck[1][0], pluck[1][1] + 4]),
                                             (722, [pluck[1][0] + 6, pluck[1][1] + 30])], 671, 745))
# Stage one leaves: sister 1 to the left, her cart to the right.
t1.add("Girl1", "position", (0, list(GIRL1), "step"), (770, list(GIRL1), "in"), (790, [GIRL1[0] - 640, GIRL1[1]]))
for name, (x, y) in (("tray", (790, 330)), *[(f"btn{i}", TOOLS1[i]) for i in range(6)]):
    t1.add(name, "position", (770, [x, y], "in"), (790, [x + 340, y]))
# Stage two comes: the mirror drops in, sister 2 and her cart slide in.
t1.add("bg2", "position", (0, [MIRROR[0], 1000], "step"), (785, [MIRROR[0], 1000], "out"), (805, list(MIRROR)))
t1.add("Girl2", "position", (0, list(GIRL2_OUT), "step"), (795, list(GIRL2_OUT), "out"), (825, list(GIRL2_IN)))
t1.add("SpaBg2", "position", (0, [700, 0], "step"), (800, [700, 0], "out"), (830, [0, 0]))
t1.add("SpaBg2", "visible", (0, False), (800, True))
for hidden in ("Girl1", "tray", *[f"btn{i}" for i in range(6)]):   # gone: no need to draw them
    t1.add(hidden, "visible", (0, True), (796, False))

HAND1 = [round(v) for v in face_point(GIRL1, -14, 52)]      # rub here: sister 1's cheek
BTN1_PICS = ["mask", "shower", "towel", "creamJar", "steamer", "tweezers"]
tool_children = {1: [sprite("water", P + "water.png", position=[20, -40], visible=False)],
                 4: [sprite("steam", P + "steam.png", position=[-50, 70], visible=False)]}

scene("scenes/Spa.csb",
      node("Spa", size=[960, 640], children=[
          node("BackBg", instance="SpaBackBg.csb", z=0),
          node("Girl1", instance="SpaGirl1.csb", position=list(GIRL1), z=1),
          node("dummy", size=[180, 180], anchor=[0.5, 0.5], position=FACE1, z=2),
          sprite("tray", P + "tray.png", position=[790, 330], z=3),
          sprite("halo", P + "halo.png", position=list(TOOLS1[0]), visible=False, z=4),
          *[sprite(f"btn{i}", f"{P}{BTN1_PICS[i]}.png", tool_children.get(i, []), position=list(TOOLS1[i]), z=5)
            for i in range(6)],
          sprite("bg2", P + "mirror.png", position=[MIRROR[0], 1000], z=6),
          node("Girl2", instance="SpaGirl2.csb", position=list(GIRL2_OUT), z=7),
          node("dummy1", size=[200, 70], anchor=[0.5, 0.5], position=list(HAIR), z=8),
          node("SpaBg2", instance="SpaGirl2Bg.csb", position=[700, 0], visible=False, z=9),
          node("HandPointer", instance="HandAni2.csb", position=HAND1, z=10),
      ]),
      timeline(fps=30, frames=840, clips={**SPOTS1, **WORK1}, tracks=t1.tracks()))


# Stage two, on the panel timeline (the panel at (0, 0) shares the scene's space).
SPOTS2 = {"itemAni0": (1, 40), "itemAni1": (200, 280), "itemAni2": (340, 370), "itemAni3": (390, 430)}
WORK2 = {"PimpleRemove": (50, 130), "EarCleaningBgCome": (150, 180), "EarCleaningBgRemove": (300, 330),
         "DryerWorking": (441, 560)}
t2 = Tracks()
for i, (name, (s, e)) in enumerate(SPOTS2.items()):
    t2.hint("halo", f"spabtn{i}", TOOLS2[i], s, e)
t2.add("halo", "visible", (0, False))
PIMPLE_AT = [face_point(GIRL2_IN, x, y) for x, y in PIMPLES]
press = [(p[0], p[1] + 44) for p in PIMPLE_AT]   # the tool's centre when its loop is on the pimple
t2.add("spabtn0", "position", *trip(TOOLS2[0], [(70, press[0]), (76, [press[0][0], press[0][1] + 10]),
                                                (85, press[1]), (91, [press[1][0], press[1][1] + 10]),
                                                (100, press[2]), (106, [press[2][0], press[2][1] + 10])], 50, 125))
t2.add("blackBg", "visible", (0, False), (150, True), (330, False))
t2.add("blackBg", "scale", (0, 0.0, "step"), (150, 0.0, "out"), (180, 1.0, "step"), (300, 1.0, "in"), (330, 0.0))
DRY_AT = [HAIR[0] + 190, HAIR[1] + 10]
t2.add("spabtn3", "position", *trip(TOOLS2[3], [(456, DRY_AT), (500, [DRY_AT[0] + 10, DRY_AT[1] - 20]),
                                                (545, DRY_AT)], 441, 560))
t2.add("spabtn3/air", "visible", (0, False), (456, True), (546, False))
t2.add("spabtn3/air", "position", *[(456 + k * 6, [-50 - (k % 2) * 8, 68], "inOut") for k in range(16)])

BTN2_PICS = ["pimpleTool", "swab", "gel", "dryer"]
scene("scenes/SpaGirl2Bg.csb",
      node("SpaBg2", children=[
          sprite("tray", P + "tray.png", position=[790, 330], z=0),
          sprite("halo", P + "halo.png", position=list(TOOLS2[0]), visible=False, z=1),
          sprite("blackBg", P + "ear.png", position=list(EAR), scale=0.0, visible=False, z=3, children=[
              sprite("dust1", P + "dust.png", position=[LENS / 2 + 4, LENS / 2 + 6]),
          ]),
          *[sprite(f"spabtn{i}", f"{P}{BTN2_PICS[i]}.png",
                   [sprite("air", P + "air.png", position=[-50, 68], visible=False)] if i == 3 else [],
                   position=list(TOOLS2[i]), z=5) for i in range(4)],
          node("Dummy", size=[130, 150], anchor=[0.5, 0.5], position=list(EAR), z=6),
      ]),
      timeline(fps=30, frames=570, clips={**SPOTS2, **WORK2}, tracks=t2.tracks()))


def sway():
    """(frame, x offset) keys of one 3 s stir."""
    return [(0, 0), (10, 1), (20, 2), (30, 3), (40, 2), (50, 1), (60, 0), (75, -1), (90, 0)]


scene("scenes/SpaBackBg.csb",
      node("BackBg", children=[
          sprite("room", P + "room.png", anchor=[0, 0]),
          sprite("curtainL", P + "curtainL.png", anchor=[0, 1], position=[161, 600], z=1),
          sprite("curtainR", P + "curtainR.png", anchor=[1, 1], position=[499, 600], z=1),
      ]),
      # The drapes stir in a breeze, a pixel at a time (whole pixels keep them cheap to draw).
      timeline(fps=30, clips={"CurtinAni": (0, 90)}, tracks=[
          track("curtainL", "position", [(f, [161 + dx, 600], "step") for f, dx in sway()]),
          track("curtainR", "position", [(f, [499 - dx, 600], "step") for f, dx in sway()]),
      ]))


# ---- sounds ------------------------------------------------------------------------------------

voice("sounds/maskrubbingstr.mp3", "Let's rub it in, gently!")
voice("sounds/pimpleremovestr.mp3", "Now let's take care of those pimples!")
voice("sounds/girlearsstr.mp3", "Let's clean her ears!")
effect("sounds/towelrub.mp3",                       # a fluffy rub
       ["synth", "0.4", "brownnoise", "lowpass", "1200", "tremolo", "12", "70", "fade", "q", "0.05", "0.4", "0.15"])
effect("sounds/showerrun.mp3",                      # running water, looped while the shower works
       ["synth", "1.0", "whitenoise", "bandpass", "3000", "0.8q", "tremolo", "7", "25", "gain", "-6"])
effect("sounds/showerEnd.mp3",                      # the last drops, then a ting
       ["synth", "0.08", "sine", "1400-700", "fade", "q", "0.005", "0.08", "0.05"],
       ["synth", "0.12", "sine", "0", "vol", "0"],
       ["synth", "0.08", "sine", "1300-650", "fade", "q", "0.005", "0.08", "0.05"],
       ["synth", "0.4", "sine", "2093", "fade", "q", "0.003", "0.4", "0.35"])
effect("sounds/Nailscutter.mp3",                    # a quick snip
       ["synth", "0.04", "whitenoise", "highpass", "3000", "fade", "q", "0.001", "0.04", "0.03"],
       ["synth", "0.06", "sine", "0", "vol", "0"],
       ["synth", "0.05", "whitenoise", "bandpass", "4000", "2q", "fade", "q", "0.001", "0.05", "0.04"])
effect("sounds/dryer.mp3",                          # the dryer's hum, looped
       ["synth", "1.0", "brownnoise", "sawtooth", "120", "remix", "-", "lowpass", "1800", "gain", "-4"])


# ---- the names the level's code binds to ------------------------------------------------------------

manifest("scenes/levels/Spa.json",
         ["Spa.csb", "SpaBackBg.csb", "SpaGirl1.csb", "SpaGirl2.csb", "SpaGirl2Bg.csb", "HandAni2.csb",
          "CompletionEffect.csb"],
         rest={"Spa.csb": REST1, "SpaGirl2Bg.csb": REST2})
