"""The make-up room: backdrop and dressing table, the two sisters seated side by side as skeletons
with make-up skins (eye shadow, lipstick with its gloss and line, coloured lenses, cheek art), the
category and selection buttons, the item grid with 8 x 6 make-up pictures and icons, and the sounds."""

import math

from assetgen import draw as d
from assetgen import bone, effect, manifest, node, picture, scene, sprite, timeline, track, voice

import _characters as ch
import _scenery as sc

# The sisters' sizes on screen. Their parts and make-up are drawn at that size, so that at rest every
# picture lands on whole pixels and is copied, not resampled, each frame.
SIZE = {"Girl1": 1.6, "Girl2": round(1.6 * ch.SISTERS["Girl2"][3], 3)}


def _even(x):
    return max(2, int(round(x / 2.0)) * 2)


def at_scale(path, size, k, draw):
    """A picture of a 1x drawing on a canvas `size`, drawn k times as large (even sides, so a
    centred anchor stays on a whole pixel)."""
    w, h = size

    def draw_it(c, cw, ch_):
        c.scale(cw / w, ch_ / h)
        draw(c, w, h)
    picture(path, _even(w * k), _even(h * k), draw_it)


# ---- the make-up: canvases and drawings of item i (0..5) -------------------------------------------

SHADOW = (112, 30)     # eye shadow over both lids; its centre sits just above the eyes
LENS = ch.EYES         # coloured lenses on the eyes' own canvas
LIPS = (56, 34)        # lipstick and its two extra layers share the mouth's joint
CHEEKS = (132, 42)     # cheek art on both cheeks

SHADOW_STYLES = ("plain", "sparkle", "two-tone", "dots", "wing", "stars")
LENS_STYLES = ("round", "heart", "star", "flower", "ring", "sparkle")
LIP_STYLES = ("dot", "heart", "stripe", "stars", "wide", "sparkle")
CHEEK_STYLES = ("blush", "hearts", "stars", "flowers", "freckles", "rainbow")
LIPSTICKS = (d.hex_rgb("#E0245E"), d.CORAL, d.PINK, d.BERRY, d.hex_rgb("#C2185B"), d.LILAC)

EYE_X = 22             # the eyes' centres from the middle (ch.eyes)
LIP_HALF = 17          # half the width of the lips


def _lids(c, w, h, grow=0.0):
    """Both lid shapes (a crescent over each eye) as one path."""
    for sx in (-1, 1):
        x, y = w / 2 + sx * EYE_X, h - 4
        c.new_sub_path()
        c.move_to(x - 15 - grow, y)
        c.curve_to(x - 14 - grow, y - 18 - grow, x + 14 + grow, y - 18 - grow, x + 15 + grow, y)
        c.curve_to(x + 8, y - 6, x - 8, y - 6, x - 15 - grow, y)
        c.close_path()


def eye_shadow(i, colour):
    style = SHADOW_STYLES[i]

    def draw_it(c, w, h):
        if style == "wing":     # a flick out at the outer corners
            for sx in (-1, 1):
                x, y = w / 2 + sx * EYE_X, h - 4
                c.new_sub_path()
                c.move_to(x + sx * 12, y - 2)
                c.line_to(x + sx * 27, y - 14)
                c.line_to(x + sx * 16, y - 9)
                c.close_path()
            d.fill_outline(c, d.darker(colour, 0.3), d.INK, 1.5)
        _lids(c, w, h, grow=2 if style == "wing" else 0)
        if style == "two-tone":
            fill = d.vertical(6, h - 4, d.lighter(colour, 0.6), colour)
        else:
            fill = colour
        d.fill_outline(c, fill, d.INK, 2, alpha=0.9)
        c.save()
        _lids(c, w, h)
        c.clip()
        for sx in (-1, 1):
            x = w / 2 + sx * EYE_X
            if style == "sparkle":
                d.sparkle(c, x + 6, h - 13, 5)
                d.fill_outline(c, d.WHITE, None)
            elif style == "dots":
                for dx in (-7, 0, 7):
                    d.circle(c, x + dx, h - 11, 2)
                    d.fill_outline(c, d.WHITE, None, alpha=0.9)
            elif style == "stars":
                d.star(c, x, h - 11, 5)
                d.fill_outline(c, d.SUNSHINE, None)
        c.restore()
    return draw_it


def _iris(c, style, x, y, r):
    """An iris in the shape of the lens style (ring and sparkle lenses are round)."""
    ch.lens_shape(c, style if style in ("heart", "star", "flower") else "round", x, y, r)


def _almond(c, cx, cy, half):
    """An open eye's outline, `half` wide each way."""
    c.new_sub_path()
    c.move_to(cx - half, cy)
    c.curve_to(cx - half * 0.47, cy - half * 0.72, cx + half * 0.47, cy - half * 0.72, cx + half, cy)
    c.curve_to(cx + half * 0.47, cy + half * 0.72, cx - half * 0.47, cy + half * 0.72, cx - half, cy)
    c.close_path()
    d.fill_outline(c, d.WHITE, d.INK, 3)


def lens(i, colour):
    style = LENS_STYLES[i]

    def draw_it(c, w, h):
        for sx in (-1, 1):
            x, y = w / 2 + sx * EYE_X, h / 2
            _iris(c, style, x, y, 9.5)
            d.fill_outline(c, colour, d.INK, 2.5)
            if style == "ring":
                d.circle(c, x, y, 7)
                d.fill_outline(c, d.lighter(colour, 0.5), None)
            d.circle(c, x, y, 4.5)
            d.fill_outline(c, d.INK, None)
            if style == "sparkle":
                d.sparkle(c, x + 4, y - 4, 5)
            else:
                d.circle(c, x + 3.5, y - 3.5, 2.6)
            d.fill_outline(c, d.WHITE, None)
    return draw_it


def _lip_path(c, w, h, wide=False):
    """Smiling lips: the upper lip with its bow, the fuller lower lip."""
    cx, cy = w / 2, h / 2
    half = LIP_HALF + (3 if wide else 0)
    c.new_sub_path()
    c.move_to(cx - half, cy)
    c.curve_to(cx - half * 0.6, cy - 9, cx - 7, cy - 10, cx, cy - 5)
    c.curve_to(cx + 7, cy - 10, cx + half * 0.6, cy - 9, cx + half, cy)
    c.curve_to(cx + half * 0.6, cy + 12, cx - half * 0.6, cy + 12, cx - half, cy)
    c.close_path()


def lipstick(i, colour):
    def draw_it(c, w, h):
        _lip_path(c, w, h, wide=LIP_STYLES[i] == "wide")
        d.fill_outline(c, colour, d.INK, 2.5)
    return draw_it


def lip_gloss(i, colour):
    """The second lip layer: the shine on the lower lip, in the style of the lipstick."""
    style = LIP_STYLES[i]

    def draw_it(c, w, h):
        cx, cy = w / 2, h / 2 + 5
        shine = d.lighter(colour, 0.75)
        if style == "heart":
            d.heart(c, cx + 6, cy, 9)
        elif style == "stripe":
            d.rounded_rect(c, cx - 9, cy - 2, 18, 4, 2)
        elif style == "stars":
            d.star(c, cx + 5, cy, 4.5)
        elif style == "sparkle":
            d.sparkle(c, cx + 5, cy, 5)
        else:
            c.save()
            c.translate(cx + 5, cy)
            c.scale(6, 2.6)
            d.circle(c, 0, 0, 1)
            c.restore()
        d.fill_outline(c, shine, None, alpha=0.95)
    return draw_it


def lip_line(i, colour):
    """The third lip layer: the line where the lips meet, and a glint at one corner."""
    def draw_it(c, w, h):
        cx, cy = w / 2, h / 2
        half = LIP_HALF + (3 if LIP_STYLES[i] == "wide" else 0)
        c.move_to(cx - half + 3, cy)
        c.curve_to(cx - 8, cy + 4, cx + 8, cy + 4, cx + half - 3, cy)
        d.set_colour(c, d.darker(colour, 0.45))
        c.set_line_width(2.5)
        c.set_line_cap(1)
        c.stroke()
        d.sparkle(c, cx - half + 4, cy - 8, 4)
        d.fill_outline(c, d.WHITE, None)
    return draw_it


def cheek_art(i, colour):
    style = CHEEK_STYLES[i]

    def draw_it(c, w, h):
        for sx in (-1, 1):
            x, y = w / 2 + sx * 33, h / 2
            d.circle(c, x, y, 15)
            d.fill_outline(c, colour, None, alpha=0.45)
            if style == "hearts":
                d.heart(c, x, y, 18)
                d.fill_outline(c, colour, d.INK, 2)
            elif style == "stars":
                d.star(c, x, y, 10)
                d.fill_outline(c, d.SUNSHINE, d.INK, 2)
            elif style == "flowers":
                d.flower(c, x, y, 8, petal=d.WHITE, centre=colour, petals=5, lw=2)
            elif style == "freckles":
                for dx, dy in ((-6, -3), (2, -6), (6, 3), (-2, 5)):
                    d.circle(c, x + dx, y + dy, 2)
                    d.fill_outline(c, d.darker(colour, 0.4), None)
            elif style == "rainbow":
                for k, col in enumerate((d.CORAL, d.SUNSHINE, d.MINT)):
                    c.new_sub_path()
                    c.arc(x, y + 6, 12 - k * 4, math.pi, 2 * math.pi)
                    d.set_colour(c, col)
                    c.set_line_width(3.5)
                    c.stroke()
    return draw_it


# ---- the grid icons: the make-up as a child sees it on a shop shelf ----------------------------------

def _card(c, w, h):
    d.shape(c, lambda: d.rounded_rect(c, 5, 4, w - 10, h - 12, 18), d.CREAM, lw=3.5)


def _fit(c, w, h, draw_item, size, scale=1.0):
    iw, ih = size
    s = min((w - 26) / iw, (h - 34) / ih) * scale
    c.save()
    c.translate(w / 2 - iw * s / 2, (h - 8) / 2 - ih * s / 2)
    c.scale(s, s)
    draw_item(c, iw, ih)
    c.restore()


def shadow_icon(i, colour):
    """A round pan of eye shadow in a silver case."""
    def draw_it(c, w, h):
        _card(c, w, h)
        cx, cy = w / 2, h / 2 - 4
        d.circle(c, cx, cy, 33)
        d.fill_outline(c, d.hex_rgb("#D9D4E6"), d.INK, 3.5)
        d.circle(c, cx, cy, 25)
        fill = d.vertical(cy - 25, cy + 25, d.lighter(colour, 0.6), colour) if SHADOW_STYLES[i] == "two-tone" \
            else colour
        d.fill_outline(c, fill, d.INK, 2.5)
        style = SHADOW_STYLES[i]
        if style == "sparkle":
            d.sparkle(c, cx + 8, cy - 6, 9)
            d.fill_outline(c, d.WHITE, None)
        elif style == "dots":
            for dx, dy in ((-9, -6), (7, -9), (0, 6), (10, 8), (-10, 9)):
                d.circle(c, cx + dx, cy + dy, 3)
                d.fill_outline(c, d.WHITE, None)
        elif style == "stars":
            d.star(c, cx, cy, 12)
            d.fill_outline(c, d.SUNSHINE, d.INK, 2)
        elif style == "wing":
            c.move_to(cx - 14, cy + 6)
            c.curve_to(cx - 4, cy - 4, cx + 6, cy - 4, cx + 16, cy - 12)
            d.set_colour(c, d.darker(colour, 0.35))
            c.set_line_width(5)
            c.set_line_cap(1)
            c.stroke()
        d.gloss(c, cx - 6, cy - 14, 12, 5, alpha=0.5)
    return draw_it


def lips_icon(i, colour):
    """The whole lip look: lipstick, gloss and line together."""
    def draw_it(c, w, h):
        _card(c, w, h)
        for layer in (lipstick(i, colour), lip_gloss(i, colour), lip_line(i, colour)):
            _fit(c, w, h, layer, LIPS, scale=1.15)
    return draw_it


def lens_icon(i, colour):
    """One big eye wearing the lens."""
    def draw_it(c, w, h):
        _card(c, w, h)
        cx, cy = w / 2, h / 2 - 4
        _almond(c, cx, cy, 34)
        _iris(c, LENS_STYLES[i], cx, cy, 15)
        d.fill_outline(c, colour, d.INK, 2.5)
        if LENS_STYLES[i] == "ring":
            d.circle(c, cx, cy, 10)
            d.fill_outline(c, d.lighter(colour, 0.5), None)
        d.circle(c, cx, cy, 6)
        d.fill_outline(c, d.INK, None)
        if LENS_STYLES[i] == "sparkle":
            d.sparkle(c, cx + 6, cy - 6, 7)
        else:
            d.circle(c, cx + 5, cy - 5, 3.5)
        d.fill_outline(c, d.WHITE, None)
        for k in (-1, 0, 1):   # lashes
            x = cx + k * 14
            c.move_to(x, cy - 17 + abs(k) * 3)
            c.line_to(x + k * 5, cy - 27 + abs(k) * 3)
        d.set_colour(c, d.INK)
        c.set_line_width(3)
        c.set_line_cap(1)
        c.stroke()
    return draw_it


def cheeks_icon(i, colour):
    """A smiling face filling the card, wearing the look large on both cheeks, so each style can be
    told from the others at a glance."""
    def draw_it(c, w, h):
        _card(c, w, h)
        cx, cy, r = w / 2, h / 2 - 4, 35
        d.circle(c, cx, cy, r)
        d.fill_outline(c, d.SKIN, d.INK, 3)
        for sx in (-1, 1):                      # closed, happy eyes
            c.new_sub_path()
            c.arc(cx + sx * 13, cy - 10, 5, 1.1 * math.pi, 1.9 * math.pi)
        c.new_sub_path()
        c.arc(cx, cy + 2, 6, 0.2 * math.pi, 0.8 * math.pi)
        d.set_colour(c, d.INK)
        c.set_line_width(2.5)
        c.set_line_cap(1)
        c.stroke()
        # each cheek of the look, moved in closer to the mouth than on the girl's wider face
        art = cheek_art(i, colour)
        for sx in (-1, 1):
            c.save()
            c.rectangle(cx if sx > 0 else 0, 0, w / 2, h)
            c.clip()
            c.translate(cx + sx * 19, cy + 9)
            c.scale(0.9, 0.9)
            c.translate(-(CHEEKS[0] / 2 + sx * 33), -CHEEKS[1] / 2)
            art(c, *CHEEKS)
            c.restore()
    return draw_it


# category folder number -> (canvas, skin drawing of item i, icon drawing, colours, lip layers)
PALETTE_A = (d.LILAC, d.SKY, d.PINK, d.MINT, d.OCEAN, d.MARIGOLD)
PALETTE_B = (d.PINK, d.MINT, d.SKY, d.SUNSHINE, d.LILAC, d.CORAL)
CATEGORIES = {
    1: (SHADOW, eye_shadow, shadow_icon, PALETTE_A),
    2: (LIPS, lipstick, lips_icon, LIPSTICKS),
    3: (LENS, lens, lens_icon, (d.SKY, d.MINT, d.LILAC, d.OCEAN, d.LEAF, d.MARIGOLD)),
    4: (CHEEKS, cheek_art, cheeks_icon, (d.CORAL, d.PINK, d.CORAL, d.PINK, d.MARIGOLD, d.PINK)),
    5: (SHADOW, eye_shadow, shadow_icon, PALETTE_B),
    6: (LIPS, lipstick, lips_icon, tuple(LIPSTICKS[(k + 2) % 6] for k in range(6))),
    7: (LENS, lens, lens_icon, (d.LILAC, d.SKY, d.PINK, d.MINT, d.CORAL, d.OCEAN)),
    8: (CHEEKS, cheek_art, cheeks_icon, (d.PINK, d.CORAL, d.PINK, d.CORAL, d.PINK, d.MARIGOLD)),
}
ICON = (90, 90)
APPLIED = [f"MakeUP/Appleditem{n}/{s}{k}.png" for n in CATEGORIES for s in ("", "Small/") for k in range(1, 7)]

for n, (size, make, icon, colours) in CATEGORIES.items():
    folder = f"misc/MakeUP/Appleditem{n}/"
    k = SIZE["Girl1" if n <= 4 else "Girl2"]     # categories 1-4 are the first girl's
    for i in range(6):
        at_scale(f"{folder}{i + 1}.png", size, k, make(i, colours[i]))
        picture(f"{folder}Small/{i + 1}.png", *ICON, icon(i, colours[i]))
        if make is lipstick:
            at_scale(f"{folder}lip{i + 1}/1.png", LIPS, k, lip_gloss(i, colours[i]))
            at_scale(f"{folder}lip{i + 1}/2.png", LIPS, k, lip_line(i, colours[i]))


# ---- the sisters, seated: parts, empty skins, skeletons and their clips -------------------------------

def _empty(c, w, h):
    pass


TOPS = {"Girl1": (d.CORAL, "dots"), "Girl2": (d.SKY, "hearts")}


def register_parts(name):
    """One sister's parts, drawn at the size she sits on screen, under MakeUP/<name>/."""
    hair, style, skin, _ = ch.SISTERS[name]
    k = SIZE[name]
    base = f"misc/MakeUP/{name}/"
    top, pattern = TOPS[name]
    at_scale(base + "head.png", ch.HEAD, k, lambda c, w, h: ch.head(c, w, h, hair, style, skin))
    for state in ("open", "closed"):
        at_scale(base + f"eyes_{state}.png", ch.EYES, k, lambda c, w, h, s=state: ch.eyes(c, w, h, s))
    at_scale(base + "mouth_smile.png", ch.MOUTH, k, lambda c, w, h: ch.mouth(c, w, h, "smile"))
    at_scale(base + "torso.png", ch.TORSO, k, lambda c, w, h: ch.torso(c, w, h, skin))
    at_scale(base + "arm.png", ch.ARM, k, lambda c, w, h: ch.limb(c, w, h, skin, "hand"))
    at_scale(base + "top.png", ch.BODICE, k, lambda c, w, h: ch.bodice(c, w, h, top, pattern))
    for part, size in (("item0", SHADOW), ("lip", LIPS), ("len", LENS), ("item1", CHEEKS)):
        at_scale(base + f"{part}_0.png", size, k, _empty)
    return f"MakeUP/{name}/"


PARTS = {name: register_parts(name) for name in ("Girl1", "Girl2")}


@picture("misc/MakeUP/shine.png", 40, 40)
def shine(c, w, h):
    d.sparkle(c, w / 2, h / 2, 18)
    d.fill_outline(c, d.WHITE, d.SUNSHINE, 2.5)


FACE = "MainBone/BodyBone/FaceBone"
BODY = "MainBone/BodyBone"
# Where each reaction's shine twinkles, from the face bone: the eyes, the lips, the eyes, a cheek.
SHINE_AT = {"eyes": (30, 66), "lips": (26, 44), "cheek": (-34, 40)}


def seated_girl(name):
    """A sister at the dressing table, the waist at the node's origin; her make-up skins sit on the
    face bone (hidden until something is put on). Positions are those of the 1x drawings, times
    her size, on whole points."""
    pics = PARTS[name]
    k = SIZE[name]

    def at(x, y):
        return [round(x * k), round(y * k)]

    return node(f"MakeUpGirl{name[-1]}", children=[
        bone("MainBone", children=[
            bone("BodyBone", children=[
                sprite("torso", pics + "torso.png", anchor=[0.5, 0]),
                sprite("top", pics + "top.png", anchor=[0.5, 0], position=at(0, -6), z=1),
                bone("LeftArmBone", position=at(-46, 108), rotation=20, z=2, children=[
                    sprite("arm", pics + "arm.png", anchor=[0.5, 0.95])]),
                bone("RightArmBone", position=at(46, 108), rotation=-20, z=2, children=[
                    sprite("arm", pics + "arm.png", anchor=[0.5, 0.95])]),
                bone("FaceBone", position=at(0, 106), z=3, children=[
                    sprite("head", pics + "head.png", position=at(0, 72)),
                    sprite("eyes", pics + "eyes_open.png", position=at(0, 54), z=1),
                    sprite("mouth", pics + "mouth_smile.png", position=at(0, 38), z=1),
                    sprite("item0", pics + "item0_0.png", position=at(0, 67), z=1, visible=False),
                    sprite("item1", pics + "item1_0.png", position=at(0, 36), z=2, visible=False),
                    bone("lenBone", position=at(0, 54), z=3, children=[
                        sprite("len", pics + "len_0.png", visible=False)]),
                    bone("lipBone", position=at(0, 35), z=3, children=[
                        sprite("lip1", pics + "lip_0.png", visible=False),
                        sprite("lip2", pics + "lip_0.png", z=1, visible=False),
                        sprite("lip3", pics + "lip_0.png", z=2, visible=False),
                    ]),
                    sprite("shine", "MakeUP/shine.png", position=at(*SHINE_AT["eyes"]), scale=0.0, z=5),
                ]),
            ]),
        ]),
    ])


def girl_timeline(name):
    """Breath (the head bobs a point at a time, so she stays on whole pixels; a blink, and the
    lenses hide while the eyes are shut), then the four reactions: a head tilt to show the lids, a
    kiss, a lean in with wide shining eyes, a happy bounce."""
    pics = PARTS[name]
    k = SIZE[name]
    fx, fy = 0, round(106 * k)

    def at(x, y):
        return [round(x * k), round(y * k)]

    def twinkle(start, where):
        """The shine pops at a feature and fades."""
        spot_at = at(*SHINE_AT[where])
        return [track(FACE + "/shine", "position", [(start, spot_at, "step"), (start + 30, spot_at)]),
                track(FACE + "/shine", "scale", [(start, 0.0, "out"), (start + 8, 1.2, "inOut"),
                                                 (start + 16, 0.8, "inOut"), (start + 24, 1.1, "in"),
                                                 (start + 32, 0.0)])]

    return timeline(fps=30, clips={
        "Breath": (0, 60), "DressUpAni0": (70, 110), "DressUpAni1": (120, 160),
        "DressUpAni2": (170, 210), "DressUpAni3": (220, 260)}, tracks=[
        track(FACE, "position", [(0, [fx, fy], "step"), (12, [fx, fy + 1], "step"), (24, [fx, fy + 2], "step"),
                                 (36, [fx, fy + 1], "step"), (48, [fx, fy], "step"), (60, [fx, fy])]),
        track(FACE + "/eyes", "picture", [(0, pics + "eyes_open.png"), (52, pics + "eyes_closed.png"),
                                          (56, pics + "eyes_open.png")]),
        track(FACE + "/lenBone", "visible", [(0, True), (52, False), (56, True), (60, True)]),
        # eye shadow: tilt one way and the other, the lids twinkle
        track(FACE, "rotation", [(70, 0, "inOut"), (80, -10, "inOut"), (95, 10, "inOut"), (110, 0)]),
        *twinkle(74, "eyes"),
        # lipstick: a kiss, the lips pout twice
        track(FACE + "/lipBone", "scale", [(120, [1, 1], "inOut"), (128, [0.75, 1.25], "inOut"),
                                           (136, [1, 1], "inOut"), (144, [0.75, 1.25], "inOut"), (152, [1, 1])]),
        *twinkle(124, "lips"),
        # lenses: she leans in, a point at a time, and the eyes open wide
        track("MainBone", "position", [(170, [0, 0], "step"), (174, at(0, 4), "step"), (178, at(0, 8), "step"),
                                       (200, at(0, 4), "step"), (205, [0, 0], "step"), (210, [0, 0])]),
        track(FACE + "/lenBone", "scale", [(170, [1, 1], "out"), (178, [1.2, 1.2], "inOut"), (200, [1.2, 1.2], "in"),
                                           (210, [1, 1])]),
        *twinkle(176, "eyes"),
        # cheek art: a happy bounce with both arms up
        track("MainBone", "position", [(220, [0, 0], "out"), (228, at(0, 22), "in"), (236, [0, 0], "out"),
                                       (244, at(0, 14), "in"), (252, [0, 0])]),
        track(BODY + "/LeftArmBone", "rotation", [(220, 20, "inOut"), (230, 150, "inOut"), (248, 150, "inOut"),
                                                  (260, 20)]),
        track(BODY + "/RightArmBone", "rotation", [(220, -20, "inOut"), (230, -150, "inOut"), (248, -150, "inOut"),
                                                   (260, -20)]),
        *twinkle(226, "cheek"),
    ])


for name in ("Girl1", "Girl2"):
    scene(f"Armatures/MakeUpGirl{name[-1]}.csb", seated_girl(name), girl_timeline(name))

# Side by side at the table; the one being made up sits up in the light, the other sits back.
G1, G2 = (165, 40), (425, 40)
SIT_BACK = 56           # points lower while she waits


def _turn(path, home, chosen_in_girl_come):
    """Position keys of one girl: frame 0 has the second girl chosen; GirlCome (10–40) chooses the
    second girl, BoyCome (50–80) the first."""
    up, back = list(home), [home[0], home[1] - SIT_BACK]
    a, b = (back, up) if chosen_in_girl_come else (up, back)
    return track(path, "position", [(0, b, "step"), (10, a, "inOut"), (40, b, "inOut"), (50, b, "inOut"), (80, a)])


SPOT_Y = 290
scene("scenes/MakeUpGirl.csb",
      node("GirlBg", children=[
          sprite("spot", "MakeUP/spot.png", position=[G2[0], SPOT_Y]),
          node("MakeUpGirl1", position=[G1[0], G1[1] - SIT_BACK], z=1, instance="MakeUpGirl1.csb"),
          node("MakeUpGirl2", position=list(G2), z=2, instance="MakeUpGirl2.csb"),
      ]),
      timeline(fps=30, clips={"GirlCome": (10, 40), "BoyCome": (50, 80)}, tracks=[
          _turn("MakeUpGirl2", G2, True),
          _turn("MakeUpGirl1", G1, False),
          track("spot", "position", [(0, [G2[0], SPOT_Y], "step"), (10, [G1[0], SPOT_Y], "inOut"),
                                     (40, [G2[0], SPOT_Y], "inOut"), (50, [G2[0], SPOT_Y], "inOut"),
                                     (80, [G1[0], SPOT_Y])]),
      ]))


@picture("misc/MakeUP/spot.png", 260, 300)
def spot(c, w, h):
    """A soft light behind the sister being made up."""
    c.save()
    c.translate(w / 2, h / 2)
    c.scale(w / 2, h / 2)
    c.arc(0, 0, 1, 0, 2 * math.pi)
    c.restore()
    c.set_source(d.radial(w / 2, h / 2, h / 2, (0, d.WHITE, 0.95), (0.65, d.WHITE, 0.6), (1, d.WHITE, 0.0)))
    c.fill()


# ---- backdrop and table ---------------------------------------------------------------------------

@picture("misc/MakeUP/room.png", 960, 640, opaque=True)
def room(c, w, h):
    c.rectangle(0, 0, w, h)
    c.set_source(d.vertical(0, h, d.hex_rgb("#F3E6FF"), d.hex_rgb("#E6D2FA")))
    c.fill()
    for j, y in enumerate(range(30, h, 60)):            # wallpaper: little flowers
        for x in range(30 + (j % 2) * 40, w, 80):
            d.flower(c, x, y, 7, petal=d.WHITE, centre=d.lighter(d.PINK, 0.4), petals=5, lw=0)
    # a window with sky, top right of the middle
    sc.sky_window(c, 585, 120, 210, 190, 24, (650, 200))
    # the big mirror behind the sisters, with bulbs round it
    d.rounded_rect(c, 40, 90, 500, 430, 200)
    d.fill_outline(c, d.hex_rgb("#DDF4FF"), d.PINK, 14)
    for k in range(13):
        a = math.pi * (0.08 + 0.84 * k / 12)
        x, y = 290 - 262 * math.cos(a), 300 - 225 * math.sin(a)
        d.circle(c, x, y, 10)
        d.fill_outline(c, d.SUNSHINE, d.INK, 3)


@picture("misc/MakeUP/bird.png", 60, 44)
def bird(c, w, h):
    d.bird(c, d.CORAL)


@picture("misc/MakeUP/table.png", 960, 92, opaque=True)
def table(c, w, h):
    """The dressing-table top in front of the sisters."""
    c.rectangle(0, 0, w, h)
    c.set_source(d.vertical(0, h, d.hex_rgb("#FFD1E6"), d.hex_rgb("#F5A9CB")))
    c.fill()
    c.rectangle(0, 2, w, 16)
    d.set_colour(c, d.WHITE, 0.6)
    c.fill()
    c.rectangle(0, 0, w, 3)
    d.set_colour(c, d.INK)
    c.fill()


@picture("misc/MakeUP/tableThings.png", 150, 70)
def table_things(c, w, h):
    """A bottle of perfume and a comb on the table (not to touch: no shadow)."""
    d.rounded_rect(c, 10, 12, 46, 56, 14)
    d.fill_outline(c, d.lighter(d.LILAC, 0.4), d.INK, 3.5)
    d.rounded_rect(c, 24, 2, 18, 14, 5)
    d.fill_outline(c, d.SUNSHINE, d.INK, 3)
    d.rounded_rect(c, 74, 46, 70, 18, 8)
    d.fill_outline(c, d.PINK, d.INK, 3)


scene("scenes/MakeUpBack.csb",
      node("BackBg", children=[
          sprite("room", "MakeUP/room.png", anchor=[0, 0]),
          sprite("bird", "MakeUP/bird.png", position=[640, 470], z=1),
      ]),
      timeline(fps=30, clips={"BirdAni": (0, 120)}, tracks=[
          # the bird hops along the window sill and back, bobbing its head
          track("bird", "position", [(0, [625, 462], "out"), (10, [655, 480], "in"), (20, [685, 462], "out"),
                                     (30, [715, 480], "in"), (40, [745, 462], "step"), (60, [745, 462], "out"),
                                     (75, [700, 484], "in"), (90, [655, 462], "out"), (105, [640, 470], "in"),
                                     (120, [625, 462])]),
          track("bird", "scale", [(0, [1, 1], "step"), (40, [-1, 1], "step"), (110, [1, 1], "step"), (120, [1, 1])]),
      ]))


# ---- buttons, grid and the scene -------------------------------------------------------------------

BTN = 90


def _category_icon(kind, colour):
    def draw_it(c, w, h):
        cx, cy, r = w / 2, h / 2 - 3, w / 2 - 7
        d.round_button(c, cx, cy, r, colour)
        c.save()
        if kind == "shadow":        # a palette: four round pans in a compact
            d.rounded_rect(c, cx - 26, cy - 24, 52, 48, 12)
            d.fill_outline(c, d.WHITE, d.INK, 3)
            for px, py in ((-12, -11), (12, -11), (-12, 11), (12, 11)):
                d.circle(c, cx + px, cy + py, 8)
                d.fill_outline(c, d.lighter(colour, 0.45), d.INK, 2.5)
        elif kind == "lips":
            c.translate(cx - 28 * 1.3, cy - 17 * 1.3)
            c.scale(1.3, 1.3)
            _lip_path(c, *LIPS)
            d.fill_outline(c, d.WHITE, d.INK, 2.5)
            lip_line(0, d.INK)(c, *LIPS)
        elif kind == "lens":         # an open eye
            _almond(c, cx, cy, 26)
            d.circle(c, cx, cy, 10)
            d.fill_outline(c, d.INK, None)
            d.circle(c, cx + 3, cy - 3, 3.5)
            d.fill_outline(c, d.WHITE, None)
        else:                         # cheeks: a heart with a blush
            d.heart(c, cx, cy, 40)
            d.fill_outline(c, d.WHITE, d.INK, 3)
            d.circle(c, cx, cy - 1, 7)
            d.fill_outline(c, colour, None, alpha=0.7)
        c.restore()
    return draw_it


KINDS = ("shadow", "lips", "lens", "cheeks")
for i in range(8):
    colour = (d.PINK, d.LILAC, d.SKY, d.CORAL)[i] if i < 4 else (d.BERRY, d.MINT, d.OCEAN, d.MARIGOLD)[i - 4]
    picture(f"misc/MakeUP/btn{i}.png", BTN, BTN, _category_icon(KINDS[i % 4], colour))


# The selection buttons (each with the face of the sister it chooses), the glow of the chosen one and
# the page arrows are dress-up's, so the two rooms work alike.
SELECTION_PICTURES = {1: "DressUp/girlSelectiobtn1.png", 2: "DressUp/girlSelectiobtn2.png"}


PANEL = (260, 400)


@picture("misc/MakeUP/gridPanel.png", *PANEL)
def grid_panel(c, w, h):
    d.shape(c, lambda: d.rounded_rect(c, 6, 6, w - 12, h - 20, 34), d.WHITE, lw=5)
    d.rounded_rect(c, 22, 24, 126, h - 56, 24)
    d.set_colour(c, d.LILAC, 0.25)
    c.fill()


CAT_Y = (450, 345, 240, 135)
SLOTS = ([84.4, 319.83], [84.4, 200], [84.4, 88])
buttons = [sprite(f"btn{i}", f"MakeUP/btn{i}.png", position=[900, CAT_Y[i % 4]], z=3) for i in range(8)]


def _selection_button(n, x):
    """Selection button 1 chooses the second girl, button 2 the first; each sits above her girl."""
    return sprite(f"girlSelectiobtn{n}", SELECTION_PICTURES[n], position=[x, 575], z=3, children=[
        sprite("selected", "DressUp/selectedRing.png", position=[BTN / 2, BTN / 2 - 3], z=-1, visible=False)])


scene("scenes/MakeUp.csb",
      node("MakeUp", size=[960, 640], children=[
          node("BackBg", instance="MakeUpBack.csb", z=0),
          node("GirlBg", instance="MakeUpGirl.csb", z=1),
          sprite("table", "MakeUP/table.png", anchor=[0, 0], position=[0, 0], z=2),
          sprite("tableThings", "MakeUP/tableThings.png", anchor=[0, 0], position=[790, 86], z=2),
          _selection_button(2, G1[0] + 60),
          _selection_button(1, G2[0] + 10),
          *buttons,
          sprite("grid", "MakeUP/gridPanel.png", position=[690, 300], visible=False, z=4, children=[
              sprite("girdbtn1", "DressUp/arrowDown.png", position=[200, 110], z=3),
              sprite("girdbtn2", "DressUp/arrowUp.png", position=[200, 290], z=3),
          ]),
      ]),
      # ButtonAni: the shown category buttons pulse one after another, saying "pick me".
      timeline(fps=30, clips={"ButtonAni": (0, 60)}, tracks=[
          track(f"btn{i}", "scale", [(k * 6, 1.0, "inOut"), (15 + k * 6, 1.12, "inOut"), (30 + k * 6, 1.0)])
          for i in range(8) for k in [i % 4]]))


# ---- sounds -------------------------------------------------------------------------------------------

voice("sounds/MakeUpstart.mp3", "Make-up time! Who goes first?", slot=3.0)
for i, line in enumerate(("So pretty!", "I look like a princess!", "Wow, sparkly!", "I love it!",
                          "Gorgeous!", "Look at me!", "Beautiful!")):
    voice(f"sounds/MakeUp/{i}.mp3", line)


# ---- the names the level's code binds to ---------------------------------------------------------------

manifest("scenes/levels/MakeUp.json",
         ["MakeUp.csb", "MakeUpBack.csb", "MakeUpGirl.csb", "MakeUpGirl1.csb", "MakeUpGirl2.csb"],
         pictures=APPLIED + [f"MakeUP/Appleditem{n}/lip{k}/{layer}.png" for n in (2, 6) for k in range(1, 7)
                             for layer in (1, 2)])
