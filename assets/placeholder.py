"""Stand-in pictures for screens not built yet: "placeholder/level<N>.png" for each of the ten levels
("Level 3 · Make-up — coming soon") and "placeholder/screen.png" for any other screen. The
framework's PlaceholderScene shows them full screen with the shared home button in the top-left
corner, so that corner stays clear."""

import math

from assetgen import draw as d
from assetgen import picture

LEVELS = (
    (1, "Breakfast", d.SUNSHINE),
    (2, "Dress-up", d.PINK),
    (3, "Make-up", d.CORAL),
    (4, "Tailor shop", d.LILAC),
    (5, "Jewellery making", d.SKY),
    (6, "Shoe making", d.MARIGOLD),
    (7, "Spa", d.MINT),
    (8, "Nail polish", d.BERRY),
    (9, "Restaurant", d.LEAF),
    (10, "Back home", d.OCEAN),
)


# ---- one friendly icon per level, drawn in a box of s x s centred on (cx, cy) --------------------

def icon_cup(c, cx, cy, s):
    lw = 6
    for i in (-1, 0, 1):                      # steam
        c.move_to(cx + i * s * 0.16, cy - s * 0.18)
        c.curve_to(cx + i * s * 0.16 + s * 0.08, cy - s * 0.3, cx + i * s * 0.16 - s * 0.08, cy - s * 0.38,
                   cx + i * s * 0.16, cy - s * 0.48)
        d.set_colour(c, d.WHITE, 0.9)
        c.set_line_width(lw * 1.6)
        c.set_line_cap(1)
        c.stroke()
    c.new_sub_path()
    c.arc(cx + s * 0.32, cy + s * 0.08, s * 0.12, -math.pi / 2, math.pi / 2)
    d.set_colour(c, d.INK)
    c.set_line_width(s * 0.07 + lw)
    c.stroke()
    d.shape(c, lambda: d.rounded_rect(c, cx - s * 0.32, cy - s * 0.12, s * 0.6, s * 0.46, s * 0.14), d.WHITE, lw=lw)
    c.save()
    c.translate(cx - s * 0.02, cy - s * 0.1)
    c.scale(s * 0.28, s * 0.06)
    d.circle(c, 0, 0, 1)
    c.restore()
    d.fill_outline(c, d.hex_rgb("#9C6B45"), d.INK, lw * 0.7)
    d.heart(c, cx - s * 0.02, cy + s * 0.12, s * 0.18)
    d.fill_outline(c, d.PINK, d.INK, 3)


def icon_dress(c, cx, cy, s):
    def path():
        c.new_sub_path()
        c.move_to(cx - s * 0.12, cy - s * 0.44)
        c.line_to(cx + s * 0.12, cy - s * 0.44)
        c.line_to(cx + s * 0.16, cy - s * 0.1)
        c.curve_to(cx + s * 0.3, cy + s * 0.1, cx + s * 0.4, cy + s * 0.3, cx + s * 0.42, cy + s * 0.44)
        c.line_to(cx - s * 0.42, cy + s * 0.44)
        c.curve_to(cx - s * 0.4, cy + s * 0.3, cx - s * 0.3, cy + s * 0.1, cx - s * 0.16, cy - s * 0.1)
        c.close_path()
    d.shape(c, path, d.vertical(cy - s * 0.44, cy + s * 0.44, d.lighter(d.PINK, 0.3), d.PINK), lw=6)
    d.rounded_rect(c, cx - s * 0.19, cy - s * 0.14, s * 0.38, s * 0.08, s * 0.04)
    d.fill_outline(c, d.BERRY, d.INK, 4)
    for x, y in ((-0.2, 0.25), (0.0, 0.15), (0.2, 0.28), (0.05, 0.34)):
        d.star(c, cx + x * s, cy + y * s, s * 0.04, 0.5)
        d.fill_outline(c, d.WHITE, None)


def icon_lipstick(c, cx, cy, s):
    d.shape(c, lambda: d.rounded_rect(c, cx - s * 0.17, cy, s * 0.34, s * 0.44, s * 0.06), d.MARIGOLD, lw=6)
    d.rounded_rect(c, cx - s * 0.13, cy - s * 0.12, s * 0.26, s * 0.14, s * 0.03)
    d.fill_outline(c, d.lighter(d.MARIGOLD, 0.4), d.INK, 5)
    c.new_sub_path()
    c.move_to(cx - s * 0.1, cy - s * 0.12)
    c.line_to(cx - s * 0.1, cy - s * 0.34)
    c.line_to(cx + s * 0.1, cy - s * 0.46)
    c.line_to(cx + s * 0.1, cy - s * 0.12)
    c.close_path()
    d.fill_outline(c, d.CORAL, d.INK, 5)
    d.heart(c, cx, cy + s * 0.22, s * 0.16)
    d.fill_outline(c, d.WHITE, d.INK, 3)


def icon_scissors(c, cx, cy, s):
    lw = 6
    for sx in (-1, 1):
        c.move_to(cx + sx * s * 0.16, cy + s * 0.16)
        c.line_to(cx - sx * s * 0.14, cy - s * 0.44)
        d.set_colour(c, d.INK)
        c.set_line_width(s * 0.1 + lw)
        c.set_line_cap(1)
        c.stroke()
        c.move_to(cx + sx * s * 0.16, cy + s * 0.16)
        c.line_to(cx - sx * s * 0.14, cy - s * 0.44)
        d.set_colour(c, d.lighter(d.LILAC, 0.7))
        c.set_line_width(s * 0.1)
        c.stroke()
    for sx in (-1, 1):
        d.circle(c, cx + sx * s * 0.2, cy + s * 0.3, s * 0.14)
        d.circle(c, cx + sx * s * 0.2, cy + s * 0.3, s * 0.07)
        c.set_fill_rule(1)
        d.fill_outline(c, d.LILAC, d.INK, lw)
        c.set_fill_rule(0)
    d.circle(c, cx, cy - s * 0.04, s * 0.04)
    d.fill_outline(c, d.INK, None)


def icon_necklace(c, cx, cy, s):
    c.new_sub_path()
    c.arc(cx, cy - s * 0.2, s * 0.34, 0.15 * math.pi, 0.85 * math.pi)
    for i in range(9):
        a = (0.18 + i * 0.08) * math.pi
        d.circle(c, cx + s * 0.34 * math.cos(a), cy - s * 0.2 + s * 0.34 * math.sin(a), s * 0.04)
        d.fill_outline(c, d.WHITE, d.INK, 3)
    c.new_sub_path()
    c.move_to(cx, cy + s * 0.08)
    c.line_to(cx + s * 0.14, cy + s * 0.22)
    c.line_to(cx, cy + s * 0.42)
    c.line_to(cx - s * 0.14, cy + s * 0.22)
    c.close_path()
    d.fill_outline(c, d.vertical(cy, cy + s * 0.42, d.lighter(d.SKY, 0.5), d.SKY, d.OCEAN), d.INK, 5)


def icon_shoe(c, cx, cy, s):
    def path():
        c.new_sub_path()
        c.move_to(cx - s * 0.42, cy - s * 0.2)
        c.line_to(cx - s * 0.18, cy - s * 0.2)
        c.curve_to(cx - s * 0.1, cy, cx + s * 0.1, cy + s * 0.02, cx + s * 0.3, cy + s * 0.04)
        c.curve_to(cx + s * 0.44, cy + s * 0.06, cx + s * 0.46, cy + s * 0.24, cx + s * 0.4, cy + s * 0.26)
        c.line_to(cx - s * 0.42, cy + s * 0.26)
        c.close_path()
    d.shape(c, path, d.vertical(cy - s * 0.2, cy + s * 0.26, d.lighter(d.MARIGOLD, 0.3), d.MARIGOLD), lw=6)
    d.rounded_rect(c, cx - s * 0.44, cy + s * 0.2, s * 0.88, s * 0.1, s * 0.05)
    d.fill_outline(c, d.WHITE, d.INK, 5)
    for i in range(3):
        c.move_to(cx - s * 0.2 + i * s * 0.08, cy - s * 0.06 + i * s * 0.02)
        c.line_to(cx - s * 0.12 + i * s * 0.08, cy - s * 0.12 + i * s * 0.02)
    d.set_colour(c, d.WHITE)
    c.set_line_width(5)
    c.set_line_cap(1)
    c.stroke()


def icon_spa(c, cx, cy, s):
    for x, y, r in ((-0.18, 0.1, 0.2), (0.16, -0.06, 0.16), (0.1, 0.28, 0.12), (-0.1, -0.3, 0.1), (0.3, -0.34, 0.07)):
        d.circle(c, cx + x * s, cy + y * s, r * s)
        d.fill_outline(c, d.radial(cx + (x - r * 0.3) * s, cy + (y - r * 0.3) * s, r * s * 1.6,
                                   d.WHITE, d.lighter(d.SKY, 0.6)), d.INK, 5)
        d.gloss(c, cx + (x - r * 0.3) * s, cy + (y - r * 0.45) * s, r * s * 0.4, r * s * 0.2, 0.8)
    d.flower(c, cx + s * 0.3, cy + s * 0.24, s * 0.14, petal=d.PINK, centre=d.SUNSHINE)


def icon_polish(c, cx, cy, s):
    d.shape(c, lambda: d.rounded_rect(c, cx - s * 0.1, cy - s * 0.46, s * 0.2, s * 0.3, s * 0.05), d.INK, lw=5)
    d.shape(c, lambda: d.rounded_rect(c, cx - s * 0.26, cy - s * 0.18, s * 0.52, s * 0.6, s * 0.16),
            d.vertical(cy - s * 0.18, cy + s * 0.42, d.lighter(d.BERRY, 0.3), d.BERRY), lw=6)
    d.gloss(c, cx - s * 0.1, cy - s * 0.02, s * 0.06, s * 0.14, 0.7)
    d.star(c, cx + s * 0.06, cy + s * 0.16, s * 0.1, 0.5)
    d.fill_outline(c, d.WHITE, d.INK, 3)


def icon_plate(c, cx, cy, s):
    lw = 6
    for x in (-0.42, 0.42):
        d.shape(c, lambda x=x: d.rounded_rect(c, cx + x * s - s * 0.04, cy - s * 0.36, s * 0.08, s * 0.72, s * 0.04),
                d.lighter(d.LILAC, 0.6), lw=5)
    d.shape(c, lambda: d.circle(c, cx, cy, s * 0.32), d.WHITE, lw=lw)
    d.circle(c, cx, cy, s * 0.22)
    d.fill_outline(c, d.lighter(d.LEAF, 0.6), d.INK, 4)
    d.heart(c, cx, cy, s * 0.2)
    d.fill_outline(c, d.CORAL, d.INK, 3)


def icon_home(c, cx, cy, s):
    def path():
        c.new_sub_path()
        c.move_to(cx, cy - s * 0.44)
        c.line_to(cx + s * 0.42, cy - s * 0.06)
        c.line_to(cx + s * 0.32, cy - s * 0.06)
        c.line_to(cx + s * 0.32, cy + s * 0.4)
        c.line_to(cx - s * 0.32, cy + s * 0.4)
        c.line_to(cx - s * 0.32, cy - s * 0.06)
        c.line_to(cx - s * 0.42, cy - s * 0.06)
        c.close_path()
    d.shape(c, path, d.vertical(cy - s * 0.44, cy + s * 0.4, d.lighter(d.CORAL, 0.3), d.CORAL), lw=6)
    d.rounded_rect(c, cx - s * 0.09, cy + s * 0.1, s * 0.18, s * 0.3, s * 0.05)
    d.fill_outline(c, d.CREAM, d.INK, 4)
    d.rounded_rect(c, cx + s * 0.12, cy - s * 0.02, s * 0.14, s * 0.14, s * 0.03)
    d.fill_outline(c, d.SUNSHINE, d.INK, 4)
    # the moon over the roof: it is bedtime
    c.new_sub_path()
    c.arc(cx - s * 0.34, cy - s * 0.4, s * 0.1, 0.35 * math.pi, 1.65 * math.pi)
    c.arc_negative(cx - s * 0.29, cy - s * 0.43, s * 0.085, 1.55 * math.pi, 0.45 * math.pi)
    c.close_path()
    d.fill_outline(c, d.SUNSHINE, d.INK, 3)


def icon_star(c, cx, cy, s):
    d.shape(c, lambda: d.star(c, cx, cy, s * 0.44, 0.5), d.SUNSHINE, lw=6)


ICONS = {1: icon_cup, 2: icon_dress, 3: icon_lipstick, 4: icon_scissors, 5: icon_necklace, 6: icon_shoe,
         7: icon_spa, 8: icon_polish, 9: icon_plate, 10: icon_home}


# ---- the sign ------------------------------------------------------------------------------------

def sign(c, w, h, colour, title, icon):
    c.set_source(d.vertical(0, h, d.lighter(colour, 0.55), d.lighter(colour, 0.15)))
    c.paint()
    # soft polka dots
    for row in range(7):
        for col in range(11):
            x, y = col * 96 + (48 if row % 2 else 0), row * 100 + 20
            d.circle(c, x, y, 14)
            d.set_colour(c, d.WHITE, 0.22)
            c.fill()
    d.cloud(c, 820, 110, 170)
    d.cloud(c, 230, 560, 150, alpha=0.95)
    # the card
    cw, ch = 720, 380
    cx0, cy0 = (w - cw) / 2, 150
    d.shape(c, lambda: d.rounded_rect(c, cx0, cy0, cw, ch, 48), d.CREAM, lw=6)
    d.rounded_rect(c, cx0 + 18, cy0 + 18, cw - 36, ch - 36, 34)
    d.set_colour(c, colour, 0.9)
    c.set_line_width(5)
    c.set_dash([0.1, 15])
    c.set_line_cap(1)
    c.stroke()
    c.set_dash([])
    # the level's icon in a round badge
    bx, by = w / 2, cy0 + 118
    d.shape(c, lambda: d.circle(c, bx, by, 78), d.vertical(by - 78, by + 78, d.lighter(colour, 0.4), colour), lw=5)
    icon(c, bx, by, 120)
    d.text(c, title, w / 2, cy0 + 248, 46 if len(title) < 24 else 40, fill=d.BERRY, outline=d.WHITE, lw=10)
    # "coming soon" on a ribbon
    rw, rh = 330, 64
    rx, ry = (w - rw) / 2, cy0 + 290
    d.shape(c, lambda: d.rounded_rect(c, rx, ry, rw, rh, rh / 2),
            d.vertical(ry, ry + rh, d.lighter(d.MARIGOLD, 0.3), d.MARIGOLD), lw=5)
    d.text(c, "coming soon", w / 2, ry + rh / 2, 34, fill=d.WHITE, outline=d.INK, lw=7)
    for x in (rx - 34, rx + rw + 34):
        d.sparkle(c, x, ry + rh / 2, 20)
        d.fill_outline(c, d.WHITE, d.INK, 3)


def level_sign(number, name, colour):
    def draw_it(c, w, h):
        sign(c, w, h, colour, f"Level {number} \u00b7 {name}", ICONS[number])
    draw_it.__qualname__ = f"level_sign:{number}"
    return draw_it


for number, name, colour in LEVELS:
    picture(f"misc/placeholder/level{number}.png", 960, 640, level_sign(number, name, colour), opaque=True)


@picture("misc/placeholder/screen.png", 960, 640, opaque=True)
def screen(c, w, h):
    sign(c, w, h, d.LILAC, "A new screen", icon_star)
