"""The game's icon for desktops and app stores: the two sisters of the title screen on a marigold
badge, one drawing made at every size a desktop asks for ("icons/marigold-parade-<size>.png")."""

import math

import _girls as g
from assetgen import draw as d
from assetgen import icon

SIZES = (48, 64, 128, 256, 512)

# The sisters' hair, bow and hair style, as on the title screen.
SISTERS = (
    (d.hex_rgb("#F2B84B"), d.CORAL, "bunches"),
    (d.hex_rgb("#8B4A2B"), d.SUNSHINE, "long"),
)


def badge(c, w, h):
    inset, radius = 22, 112

    def outline():
        d.rounded_rect(c, inset, inset, w - 2 * inset, h - 2 * inset, radius)
    d.shape(c, outline, d.radial(w / 2, h * 0.42, w * 0.62, (0, d.lighter(d.SUNSHINE, 0.6)), (0.55, d.MARIGOLD),
                                 (1, d.darker(d.CORAL, 0.05))), lw=12, shadow=False)
    # soft rays, as behind the maker's logo
    c.save()
    outline()
    c.clip()
    for i in range(16):
        a0 = i * math.pi / 8
        c.move_to(w / 2, h * 0.42)
        c.arc(w / 2, h * 0.42, w, a0, a0 + math.pi / 16)
        c.close_path()
        d.set_colour(c, d.WHITE, 0.16)
        c.fill()
    c.restore()
    outline()     # the rim again, over the rays' ends
    d.set_colour(c, d.INK)
    c.set_line_width(12)
    c.stroke()


def sister(c, cx, bottom, scale, hair, bow, style):
    """One head of the title screen, its chin at `bottom`."""
    hw, hh = g.HEAD
    c.save()
    c.translate(cx - hw * scale / 2, bottom - hh * scale)
    c.scale(scale, scale)
    g.head(c, hw, hh, hair, bow, style)
    c.restore()


def draw_icon(c, w, h):
    badge(c, w, h)
    # the younger sister behind, the elder in front, both looking out of the badge
    (hair2, bow2, style2), (hair1, bow1, style1) = SISTERS
    sister(c, w * 0.66, h * 0.70, 1.55, hair2, bow2, style2)
    sister(c, w * 0.37, h * 0.80, 1.75, hair1, bow1, style1)
    # a marigold and a twinkle of the parade
    d.flower(c, w * 0.77, h * 0.77, 62, petal=d.MARIGOLD, centre=d.CORAL, lw=6)
    d.star(c, w * 0.20, h * 0.20, 34, 0.5)
    d.fill_outline(c, d.WHITE, d.INK, 6)


for size in SIZES:
    icon(f"icons/marigold-parade-{size}.png", size, draw_icon)
