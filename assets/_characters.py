"""The two sisters drawn as parts on bones: the part pictures, the wearables a level swaps onto
their skins, and the skeleton node trees (standing for dressing, seated for the table)."""

import math

from assetgen import draw as d
from assetgen import bone, node, picture, scene, sprite

SISTERS = {
    # name: hair colour, hair style, skin tone, node scale (the younger one is smaller)
    "Girl1": (d.hex_rgb("#8B4A2B"), "long", d.SKIN, 1.0),
    "Girl2": (d.hex_rgb("#F2B84B"), "bunches", d.hex_rgb("#F3C29B"), 0.86),
}

# Skin canvases: every variant of a skin shares its canvas and joint.
HEAD = (170, 170)
EYES = (110, 34)
MOUTH = (48, 30)
TORSO = (90, 124)
ARM = (30, 120)
THIGH = (28, 84)
CALF = (26, 74)
BODICE = (124, 112)
SKIRT = (172, 120)
SLEEVE = (50, 52)
SHOE = (60, 38)
GLASSES = (120, 50)
HAIRPIN = (64, 64)

COLOURS = (d.CORAL, d.SKY, d.MINT, d.LILAC, d.SUNSHINE, d.PINK)
PATTERNS = ("dots", "stars", "hearts", "stripes", "flowers", "zigzag")
DENIM = d.hex_rgb("#5B7DB1")


# ---- body parts ------------------------------------------------------------------------------

def head(c, w, h, hair, style, skin, blush=True):
    """Hair, face and fringe; eyes and mouth are their own skins. The face centre is (w/2, 95)."""
    cx, cy, r = w / 2, 95, 58
    if style == "long":
        d.long_hair(c, cx, cy, r, h - 5, hair)
    else:
        for sx in (-1, 1):
            d.circle(c, cx + sx * (r + 8), cy + 6, 24)
            d.fill_outline(c, hair, d.INK, 4)
    d.circle(c, cx, cy, r)
    d.fill_outline(c, skin, d.INK, 4)
    c.new_sub_path()
    c.arc(cx, cy, r + 4, math.pi * 1.02, math.pi * 1.98)
    c.curve_to(cx + r * 0.6, cy - r * 0.2, cx + r * 0.1, cy - r * 0.55, cx - r * 0.2, cy - r * 0.35)
    c.curve_to(cx - r * 0.5, cy - r * 0.2, cx - r * 0.8, cy - r * 0.15, cx - r - 3, cy - 2)
    c.close_path()
    d.fill_outline(c, hair, d.INK, 4)
    for ex in (-0.45, 0.45) if blush else ():
        d.circle(c, cx + ex * r * 1.2, cy + 26, 9)
        d.fill_outline(c, d.CORAL, None, alpha=0.45)


def eyes(c, w, h, state):
    for ex in (-22, 22):
        x, y = w / 2 + ex, h / 2
        if state == "open":
            d.circle(c, x, y, 8.5)
            d.fill_outline(c, d.INK, None)
            d.circle(c, x + 3, y - 3, 3)
            d.fill_outline(c, d.WHITE, None)
        else:
            c.new_sub_path()
            c.arc(x, y - 2, 8, 0.1 * math.pi, 0.9 * math.pi)
            d.set_colour(c, d.INK)
            c.set_line_width(4)
            c.set_line_cap(1)
            c.stroke()


def mouth(c, w, h, state):
    cx, cy = w / 2, h / 2
    d.set_colour(c, d.INK)
    c.set_line_width(4)
    c.set_line_cap(1)
    if state == "smile":
        c.new_sub_path()
        c.arc(cx, cy - 8, 15, 0.15 * math.pi, 0.85 * math.pi)
        c.stroke()
    elif state == "flat":
        c.move_to(cx - 10, cy)
        c.line_to(cx + 10, cy)
        c.stroke()
    elif state == "open":
        c.save()
        c.translate(cx, cy)
        c.scale(13, 11)
        d.circle(c, 0, 0, 1)
        c.restore()
        d.fill_outline(c, d.hex_rgb("#B8405E"), d.INK, 3.5)
        d.circle(c, cx, cy + 5, 5)
        d.fill_outline(c, d.CORAL, None)
    else:   # chewing: puffed, closed
        c.save()
        c.translate(cx, cy)
        c.scale(11, 6)
        d.circle(c, 0, 0, 1)
        c.restore()
        d.fill_outline(c, d.hex_rgb("#B8405E"), d.INK, 3.5)


def torso(c, w, h, skin):
    d.rounded_rect(c, w / 2 - 12, 0, 24, 22, 8)          # neck
    d.fill_outline(c, skin, d.INK, 3.5)
    d.rounded_rect(c, w / 2 - 38, 14, 76, h - 18, 22)
    d.fill_outline(c, skin, d.INK, 3.5)


def limb(c, w, h, skin, end=None):
    """An arm (end "hand") or a leg part; the joint is at the top."""
    d.rounded_rect(c, w / 2 - 10, 2, 20, h - (26 if end == "hand" else 4), 10)
    d.fill_outline(c, skin, d.INK, 3.5)
    if end == "hand":
        d.circle(c, w / 2, h - 15, 12)
        d.fill_outline(c, skin, d.INK, 3.5)


# ---- wearables -------------------------------------------------------------------------------

def _pattern(c, kind, box, colour):
    """Paints a pattern over box (x, y, w, h) in the current clip."""
    x0, y0, bw, bh = box
    ink = d.WHITE if kind != "zigzag" else d.lighter(colour, 0.55)
    step = 22
    if kind == "stripes":
        d.set_colour(c, d.WHITE, 0.55)
        for x in range(int(x0) - int(bh), int(x0 + bw), step):
            c.move_to(x, y0 + bh)
            c.line_to(x + bh, y0)
        c.set_line_width(7)
        c.stroke()
        return
    if kind == "zigzag":
        d.set_colour(c, ink)
        for y in range(int(y0) + 12, int(y0 + bh), step):
            c.move_to(x0, y)
            for i, x in enumerate(range(int(x0), int(x0 + bw) + 10, 10)):
                c.line_to(x, y + (6 if i % 2 else -6))
            c.set_line_width(4)
            c.stroke()
        return
    for j, y in enumerate(range(int(y0) + 10, int(y0 + bh), step)):
        for x in range(int(x0) + 10 + (j % 2) * (step // 2), int(x0 + bw), step):
            if kind == "dots":
                d.circle(c, x, y, 4.5)
            elif kind == "stars":
                d.star(c, x, y, 7)
            elif kind == "hearts":
                d.heart(c, x, y, 11)
            else:
                d.flower(c, x, y, 6, petal=d.WHITE, centre=d.SUNSHINE, petals=5, lw=1.5)
                continue
            d.fill_outline(c, ink, None)


def _patterned(c, path_fn, colour, kind, box, shadow=False):
    if shadow:
        d.with_shadow(c, path_fn, grow=3.5)
    path_fn()
    d.set_colour(c, colour)
    c.fill_preserve()
    c.save()
    c.clip()
    if kind:
        _pattern(c, kind, box, colour)
    c.restore()
    path_fn()
    d.set_colour(c, d.INK)
    c.set_line_width(3.5)
    c.set_line_join(1)
    c.stroke()


def bodice(c, w, h, colour, kind=None):
    """The upper outfit: shoulders at the top, waist at the bottom edge."""
    def path():
        c.new_sub_path()
        c.move_to(w / 2 - 52, 14)
        c.curve_to(w / 2 - 24, 8, w / 2 - 20, 36, w / 2, 38)
        c.curve_to(w / 2 + 20, 36, w / 2 + 24, 8, w / 2 + 52, 14)
        c.curve_to(w / 2 + 60, 30, w / 2 + 56, 50, w / 2 + 44, 58)
        c.line_to(w / 2 + 40, h - 4)
        c.line_to(w / 2 - 40, h - 4)
        c.line_to(w / 2 - 44, 58)
        c.curve_to(w / 2 - 56, 50, w / 2 - 60, 30, w / 2 - 52, 14)
        c.close_path()
    _patterned(c, path, colour, kind, (0, 0, w, h))
    if kind:    # a bow at the waist marks a party outfit
        bx, by = w / 2, h - 14
        for sx in (-1, 1):
            c.new_sub_path()
            c.move_to(bx, by)
            c.line_to(bx + sx * 14, by - 8)
            c.line_to(bx + sx * 14, by + 8)
            c.close_path()
            d.fill_outline(c, d.darker(colour, 0.2), d.INK, 2.5)


def skirt(c, w, h, colour, kind=None):
    """The lower outfit: the waist at the top edge, a scalloped hem."""
    def path():
        c.new_sub_path()
        c.move_to(w / 2 - 42, 4)
        c.line_to(w / 2 + 42, 4)
        c.line_to(w / 2 + 80, h - 18)
        for i in range(8):
            x1 = w / 2 + 80 - (i + 1) * 20
            c.curve_to(x1 + 14, h - 2, x1 + 6, h - 2, x1, h - 18)
        c.close_path()
    _patterned(c, path, colour, kind, (0, 0, w, h))


def shorts(c, w, h, colour):
    def path():
        c.new_sub_path()
        c.move_to(w / 2 - 42, 4)
        c.line_to(w / 2 + 42, 4)
        c.line_to(w / 2 + 50, 66)
        c.line_to(w / 2 + 4, 66)
        c.line_to(w / 2, 40)
        c.line_to(w / 2 - 4, 66)
        c.line_to(w / 2 - 50, 66)
        c.close_path()
    _patterned(c, path, colour, None, (0, 0, w, h))


def sleeve(c, w, h, colour, kind=None):
    """A puff sleeve; the shoulder joint at the top middle."""
    def path():
        d.rounded_rect(c, w / 2 - 21, 4, 42, h - 10, 18)
    _patterned(c, path, colour, kind, (0, 0, w, h))


def shoe(c, w, h, colour, style, mirror=False):
    c.save()
    if mirror:
        c.translate(w, 0)
        c.scale(-1, 1)
    def path():
        c.new_sub_path()
        c.move_to(8, 10)
        c.curve_to(20, 4, 30, 12, 40, 14)
        c.curve_to(54, 16, 58, 24, 56, 30)
        c.line_to(6, 32)
        c.close_path()
    if style == "boot":
        d.rounded_rect(c, 8, 0, 24, 28, 6)
        d.fill_outline(c, colour, d.INK, 3)
    d.shape(c, path, colour, lw=3, shadow=False)
    d.rounded_rect(c, 4, 29, 54, 7, 3)
    d.fill_outline(c, d.darker(colour, 0.35), d.INK, 2.5)
    if style == "bow":
        d.heart(c, 30, 16, 12)
        d.fill_outline(c, d.WHITE, d.INK, 2)
    elif style == "star":
        d.star(c, 30, 18, 8)
        d.fill_outline(c, d.SUNSHINE, d.INK, 2)
    elif style == "strap":
        c.rectangle(20, 12, 8, 18)
        d.fill_outline(c, d.WHITE, d.INK, 2)
    elif style == "flower":
        d.flower(c, 32, 18, 7, petal=d.WHITE, centre=d.CORAL, petals=5, lw=1.5)
    elif style == "dots":
        for x in (20, 32, 44):
            d.circle(c, x, 22, 3)
            d.fill_outline(c, d.WHITE, None)
    c.restore()


SHOE_STYLES = ("bow", "star", "strap", "flower", "dots", "boot")
LENS_SHAPES = ("round", "star", "heart", "square", "flower", "cat")
PIN_SHAPES = ("bow", "star", "flower", "heart", "butterfly", "crown")


def lens_shape(c, shape, x, y, r):
    """The path of one lens: round, star, heart, square, flower or cat."""
    if shape == "round":
        d.circle(c, x, y, r)
    elif shape == "star":
        d.star(c, x, y, r * 1.25, inner=0.55)
    elif shape == "heart":
        d.heart(c, x, y + 2, r * 2.1)
    elif shape == "square":
        d.rounded_rect(c, x - r, y - r * 0.85, 2 * r, 1.7 * r, 6)
    elif shape == "flower":
        c.new_sub_path()
        for i in range(12):
            a = i * math.pi / 6
            rr = r * (1.15 if i % 2 == 0 else 0.85)
            c.line_to(x + rr * math.cos(a), y + rr * math.sin(a))
        c.close_path()
    else:
        c.new_sub_path()
        c.move_to(x - r * 1.1, y - r * 0.8)
        c.curve_to(x, y - r * 0.5, x + r * 0.6, y - r, x + r * 1.1, y - r * 0.9)
        c.curve_to(x + r, y + r * 0.6, x - r * 0.6, y + r, x - r * 1.1, y - r * 0.8)
        c.close_path()


def glasses(c, w, h, colour, shape):
    r = 17
    for sx in (-1, 1):
        lens_shape(c, shape, w / 2 + sx * 24, h / 2, r)
        d.fill_outline(c, d.lighter(colour, 0.55), colour, 5, alpha=0.85)
        lens_shape(c, shape, w / 2 + sx * 24, h / 2, r)
        d.set_colour(c, d.INK)
        c.set_line_width(2)
        c.stroke()
    c.move_to(w / 2 - 8, h / 2 - 4)
    c.curve_to(w / 2 - 3, h / 2 - 10, w / 2 + 3, h / 2 - 10, w / 2 + 8, h / 2 - 4)
    d.set_colour(c, d.INK)
    c.set_line_width(4)
    c.stroke()


def hairpin(c, w, h, colour, shape):
    cx, cy = w / 2, h / 2
    if shape == "bow":
        d.bow(c, cx, cy, colour)
    elif shape == "star":
        d.star(c, cx, cy, 26)
        d.fill_outline(c, colour, d.INK, 3)
    elif shape == "flower":
        d.flower(c, cx, cy, 24, petal=colour, centre=d.SUNSHINE, petals=6, lw=3)
    elif shape == "heart":
        d.heart(c, cx, cy, 46)
        d.fill_outline(c, colour, d.INK, 3)
    elif shape == "butterfly":
        for sx in (-1, 1):
            c.save()
            c.translate(cx + sx * 13, cy - 6)
            c.scale(1.0, 1.3)
            d.circle(c, 0, 0, 13)
            c.restore()
            d.fill_outline(c, colour, d.INK, 3)
            d.circle(c, cx + sx * 11, cy + 14, 9)
            d.fill_outline(c, d.lighter(colour, 0.3), d.INK, 3)
        d.rounded_rect(c, cx - 4, cy - 20, 8, 42, 4)
        d.fill_outline(c, d.INK, None)
    else:   # crown
        c.new_sub_path()
        c.move_to(cx - 26, cy + 16)
        for x, y in ((-26, -12), (-13, 2), (0, -20), (13, 2), (26, -12), (26, 16)):
            c.line_to(cx + x, cy + y)
        c.close_path()
        d.fill_outline(c, colour, d.INK, 3)
        for x in (-13, 0, 13):
            d.circle(c, cx + x, cy + 8, 4)
            d.fill_outline(c, d.WHITE, None)


def icon_card(draw_item, size):
    """A grid icon: a cream card with the item drawn to fit; size is the item's canvas."""
    def draw_it(c, w, h):
        d.shape(c, lambda: d.rounded_rect(c, 5, 4, w - 10, h - 12, 18), d.CREAM, lw=3.5)
        iw, ih = size
        s = min((w - 26) / iw, (h - 34) / ih)
        c.save()
        c.translate(w / 2 - iw * s / 2, (h - 8) / 2 - ih * s / 2)
        c.scale(s, s)
        draw_item(c, iw, ih)
        c.restore()
    return draw_it


# ---- pictures and skeletons ------------------------------------------------------------------

def register_parts(prefix, name):
    """The body parts of one sister under misc/<prefix>/<name>/ (named <prefix>/<name>/x.png)."""
    hair, style, skin, _ = SISTERS[name]
    base = f"misc/{prefix}/{name}/"
    picture(base + "head.png", *HEAD, lambda c, w, h: head(c, w, h, hair, style, skin))
    for state in ("open", "closed"):
        picture(base + f"eyes_{state}.png", *EYES, lambda c, w, h, s=state: eyes(c, w, h, s))
    for state in ("smile", "flat", "open", "chew"):
        picture(base + f"mouth_{state}.png", *MOUTH, lambda c, w, h, s=state: mouth(c, w, h, s))
    picture(base + "torso.png", *TORSO, lambda c, w, h: torso(c, w, h, skin))
    picture(base + "arm.png", *ARM, lambda c, w, h: limb(c, w, h, skin, "hand"))
    picture(base + "thigh.png", *THIGH, lambda c, w, h: limb(c, w, h, skin))
    picture(base + "calf.png", *CALF, lambda c, w, h: limb(c, w, h, skin))
    return f"{prefix}/{name}/"


def table_sisters(prefix, scene_stem, tops, pattern, face_timeline):
    """Both sisters seated at a level's table: their parts, a top each (colour by name, one pattern)
    and a scene file each, "<scene_stem>Girl1.csb", with the timeline face_timeline(pics) makes."""
    for name, top in tops.items():
        pics = register_parts(prefix, name)
        picture(f"misc/{pics}top.png", *BODICE, lambda c, w, h, t=top: bodice(c, w, h, t, pattern))
        scene(f"{scene_stem}{name}.csb", seated(name, pics, f"{pics}top.png"), face_timeline(pics))


def face_parts(pics, z=0):
    """The children of a face bone: head, eyes, mouth (the face centre 62 above the bone)."""
    return [
        sprite("head", pics + "head.png", position=[0, 72], z=z),
        sprite("eyes", pics + "eyes_open.png", position=[0, 54], z=z + 1),
        sprite("mouth", pics + "mouth_smile.png", position=[0, 38], z=z + 1),
    ]


def standing(name, pics, skins, bones):
    """A standing sister, feet at the node's origin. skins: skin name -> picture; bones: the names
    the code addresses ({"hairPin": "hairPin"} for the hair-pin skin's name, sleeves on or off)."""
    scale = SISTERS[name][3]
    arm_children = {"left": [], "right": []}
    if bones.get("sleeves"):
        arm_children["left"] = [sprite("leftHandDress", skins["sleeve"], anchor=[0.5, 0.9], z=2)]
        arm_children["right"] = [sprite("HandDress", skins["sleeve"], anchor=[0.5, 0.9], z=2)]
    return node(name, scale=scale, children=[
        bone("MainBone", position=[0, 150], children=[
            bone("LeftLegBone1", position=[-17, 4], z=1, children=[
                sprite("thigh", pics + "thigh.png", anchor=[0.5, 1]),
                bone("LeftLegBone2", position=[0, -78], children=[
                    sprite("calf", pics + "calf.png", anchor=[0.5, 1]),
                    sprite("leftlegShoes", skins["leftShoe"], position=[-6, -70], z=1),
                ]),
            ]),
            bone("RightLegBone1", position=[17, 4], z=1, children=[
                sprite("thigh", pics + "thigh.png", anchor=[0.5, 1]),
                bone("RightLegBone2", position=[0, -78], children=[
                    sprite("calf", pics + "calf.png", anchor=[0.5, 1]),
                    sprite("RightlegShoes", skins["rightShoe"], position=[6, -70], z=1),
                ]),
            ]),
            bone("BodyBone", z=2, children=[
                sprite("torso", pics + "torso.png", anchor=[0.5, 0], position=[0, 0]),
                bone("DressBoneDown", position=[0, 24], z=1, children=[
                    sprite("Dress2", skins["lower"], anchor=[0.5, 1]),
                ]),
                bone("DressUpperBone", position=[0, 18], z=2, children=[
                    sprite("Dress1", skins["upper"], anchor=[0.5, 0]),
                ]),
                bone("LeftArmBone1", position=[-46, 114], rotation=8, z=3, children=[
                    sprite("arm", pics + "arm.png", anchor=[0.5, 0.95], z=1), *arm_children["left"],
                ]),
                bone("RightArmBone1", position=[46, 114], rotation=-8, z=3, children=[
                    sprite("arm", pics + "arm.png", anchor=[0.5, 0.95], z=1), *arm_children["right"],
                ]),
                bone("FaceBone", position=[0, 112], z=4, children=[
                    *face_parts(pics),
                    bone("hairBone", position=[36, 112], z=3, children=[
                        sprite(bones["hairPin"], skins["hairPin"], visible=False),
                    ]),
                    bone("GlassesBone", position=[0, 54], z=3, children=[
                        sprite("glasses", skins["glasses"], visible=False),
                    ]),
                ]),
            ]),
        ]),
    ])


def seated(name, pics, top):
    """A sister at the table from the waist up; the waist at the node's origin."""
    scale = SISTERS[name][3]
    return node(name, scale=scale, children=[
        bone("Body", children=[
            sprite("torso", pics + "torso.png", anchor=[0.5, 0]),
            sprite("top", top, anchor=[0.5, 0], position=[0, -6], z=1),
            sprite("armL", pics + "arm.png", anchor=[0.5, 0.95], position=[-46, 108], rotation=20, z=2),
            sprite("armR", pics + "arm.png", anchor=[0.5, 0.95], position=[46, 108], rotation=-20, z=2),
            bone("Head", position=[0, 106], z=3, children=face_parts(pics)),
        ]),
    ])
