"""The two sisters of the title screen, drawn as parts (body, head, arms) for their scene files."""

import math

from assetgen import draw as d

BODY = (150, 230)      # torso, dress and legs; the feet at the bottom edge
HEAD = (170, 180)      # hair and face; the chin near the bottom edge
ARM = (40, 120)        # sleeve at the top, hand at the bottom


def body(c, w, h, dress, shoes):
    # legs and shoes
    for x in (w / 2 - 26, w / 2 + 8):
        d.rounded_rect(c, x, 140, 18, 74, 9)
        d.fill_outline(c, d.SKIN, d.INK, 3.5)
        d.rounded_rect(c, x - 6, 204, 30, 20, 10)
        d.fill_outline(c, shoes, d.INK, 3.5)
    # neck
    d.rounded_rect(c, w / 2 - 12, 0, 24, 30, 8)
    d.fill_outline(c, d.SKIN, d.INK, 3.5)

    def dress_path():
        c.new_sub_path()
        c.move_to(w / 2 - 34, 18)
        c.line_to(w / 2 + 34, 18)
        c.curve_to(w / 2 + 44, 60, w / 2 + 66, 120, w / 2 + 70, 150)
        c.curve_to(w / 2 + 30, 166, w / 2 - 30, 166, w / 2 - 70, 150)
        c.curve_to(w / 2 - 66, 120, w / 2 - 44, 60, w / 2 - 34, 18)
        c.close_path()
    dress_path()
    d.fill_outline(c, d.vertical(18, 160, d.lighter(dress, 0.25), dress), d.INK, 4)
    # belt with a heart buckle and polka dots
    d.rounded_rect(c, w / 2 - 40, 62, 80, 12, 6)
    d.fill_outline(c, d.WHITE, d.INK, 3)
    d.heart(c, w / 2, 68, 18)
    d.fill_outline(c, d.CORAL, d.INK, 2.5)
    for x, y in ((w / 2 - 30, 110), (w / 2 + 22, 100), (w / 2 - 4, 135), (w / 2 + 40, 138), (w / 2 - 44, 140)):
        d.circle(c, x, y, 5)
        d.fill_outline(c, d.WHITE, None, alpha=0.8)


def head(c, w, h, hair, bow, style):
    cx, cy, r = w / 2, h - 78, 58
    # hair behind the face
    if style == "long":
        d.long_hair(c, cx, cy, r, h - 5, hair)
    else:   # two bunches
        for sx in (-1, 1):
            d.circle(c, cx + sx * (r + 8), cy + 8, 26)
            d.fill_outline(c, hair, d.INK, 4)
    d.circle(c, cx, cy, r)
    d.fill_outline(c, d.SKIN, d.INK, 4)
    # fringe
    c.new_sub_path()
    c.arc(cx, cy, r + 4, math.pi * 1.02, math.pi * 1.98)
    c.curve_to(cx + r * 0.6, cy - r * 0.2, cx + r * 0.1, cy - r * 0.55, cx - r * 0.2, cy - r * 0.35)
    c.curve_to(cx - r * 0.5, cy - r * 0.2, cx - r * 0.8, cy - r * 0.15, cx - r - 3, cy - 2)
    c.close_path()
    d.fill_outline(c, hair, d.INK, 4)
    # eyes, cheeks, smile
    for ex in (-0.38, 0.38):
        d.circle(c, cx + ex * r, cy + 8, 8.5)
        d.fill_outline(c, d.INK, None)
        d.circle(c, cx + ex * r + 3, cy + 5, 3)
        d.fill_outline(c, d.WHITE, None)
        d.circle(c, cx + ex * r * 1.35, cy + 26, 9)
        d.fill_outline(c, d.CORAL, None, alpha=0.45)
    c.new_sub_path()
    c.arc(cx, cy + 22, 16, 0.15 * math.pi, 0.85 * math.pi)
    d.set_colour(c, d.INK)
    c.set_line_width(4)
    c.set_line_cap(1)
    c.stroke()
    # a bow on top
    d.bow(c, cx + r * 0.55, cy - r * 0.8, bow, rise=14, wing_lw=3.5)


def arm(c, w, h, sleeve):
    d.rounded_rect(c, w / 2 - 9, 10, 18, h - 34, 9)
    d.fill_outline(c, d.SKIN, d.INK, 3.5)
    d.circle(c, w / 2, h - 20, 13)
    d.fill_outline(c, d.SKIN, d.INK, 3.5)
    d.rounded_rect(c, w / 2 - 15, 2, 30, 36, 13)
    d.fill_outline(c, sleeve, d.INK, 3.5)
