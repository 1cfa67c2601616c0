"""Drawing helpers for child-friendly pictures: the palette, outlined shapes with drop shadows,
round buttons, the head-up icons, stars, hearts, sparkles, flowers, clouds, a hint hand and
rounded text. Coordinates are cairo's: pixels, origin top-left, y down.

Most shape helpers only build a path; fill_outline() then paints it flat with a thick ink outline.
"""

import functools
import glob
import math
import os
import subprocess

import cairo

# ---- palette (see docs/art.md) -------------------------------------------------------------


def hex_rgb(h):
    h = h.lstrip("#")
    return tuple(int(h[i:i + 2], 16) / 255.0 for i in (0, 2, 4))


INK = hex_rgb("#3D2C5C")        # outlines and dark details: deep plum, never pure black
MARIGOLD = hex_rgb("#FFB627")
SUNSHINE = hex_rgb("#FFD93D")
CORAL = hex_rgb("#FF6B6B")
PINK = hex_rgb("#FF8FC7")
BERRY = hex_rgb("#D63384")
LILAC = hex_rgb("#B388EB")
SKY = hex_rgb("#4FC3F7")
OCEAN = hex_rgb("#2E86DE")
MINT = hex_rgb("#3DDC97")
LEAF = hex_rgb("#6BCB77")
CREAM = hex_rgb("#FFF6E0")
SKIN = hex_rgb("#FFD6B8")
WHITE = (1.0, 1.0, 1.0)
BLACK = (0.0, 0.0, 0.0)

LINE = 4.0                      # outline width of a ~90 px button or item
SHADOW_OFFSET = 5.0             # drop shadow, straight down
SHADOW_ALPHA = 0.28


def mix(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def lighter(col, t=0.35):
    return mix(col, WHITE, t)


def darker(col, t=0.25):
    return mix(col, INK, t)


def set_colour(c, col, alpha=1.0):
    c.set_source_rgba(col[0], col[1], col[2], alpha)


# ---- paths ---------------------------------------------------------------------------------

def rounded_rect(c, x, y, w, h, r):
    r = max(0.0, min(r, w / 2, h / 2))
    c.new_sub_path()
    c.arc(x + w - r, y + r, r, -math.pi / 2, 0)
    c.arc(x + w - r, y + h - r, r, 0, math.pi / 2)
    c.arc(x + r, y + h - r, r, math.pi / 2, math.pi)
    c.arc(x + r, y + r, r, math.pi, 3 * math.pi / 2)
    c.close_path()


def trapezoid(c, w, top_inset, bottom_inset, top, bottom):
    """The path of a shape between two level edges (a glass, a cake case, a basket), inset from a box
    `w` wide: `top_inset` at y = top, `bottom_inset` at y = bottom."""
    c.new_sub_path()
    c.move_to(top_inset, top)
    c.line_to(w - top_inset, top)
    c.line_to(w - bottom_inset, bottom)
    c.line_to(bottom_inset, bottom)
    c.close_path()


def circle(c, cx, cy, r):
    c.new_sub_path()
    c.arc(cx, cy, r, 0, 2 * math.pi)
    c.close_path()


def ellipse(c, cx, cy, rx, ry):
    """An ellipse path centred on (cx, cy); the line width is not stretched with it."""
    c.save()
    c.translate(cx, cy)
    c.scale(rx, ry)
    c.new_sub_path()
    c.arc(0, 0, 1, 0, 2 * math.pi)
    c.restore()


def star(c, cx, cy, r, inner=0.5, points=5, rotation=0.0):
    """A star with its first point straight up (rotation in degrees, clockwise)."""
    c.new_sub_path()
    for i in range(points * 2):
        a = math.radians(rotation) - math.pi / 2 + i * math.pi / points
        rr = r if i % 2 == 0 else r * inner
        c.line_to(cx + rr * math.cos(a), cy + rr * math.sin(a))
    c.close_path()


def heart(c, cx, cy, size):
    """A heart about size wide, centred on (cx, cy)."""
    s = size / 2.0
    c.new_sub_path()
    c.move_to(cx, cy + s * 0.95)
    c.curve_to(cx - s * 0.25, cy + s * 0.70, cx - s * 1.05, cy + s * 0.25, cx - s * 1.0, cy - s * 0.30)
    c.curve_to(cx - s * 0.95, cy - s * 0.95, cx - s * 0.15, cy - s * 1.05, cx, cy - s * 0.45)
    c.curve_to(cx + s * 0.15, cy - s * 1.05, cx + s * 0.95, cy - s * 0.95, cx + s * 1.0, cy - s * 0.30)
    c.curve_to(cx + s * 1.05, cy + s * 0.25, cx + s * 0.25, cy + s * 0.70, cx, cy + s * 0.95)
    c.close_path()


def sparkle(c, cx, cy, r, waist=0.18):
    """A four-pointed twinkle with curved sides."""
    w = r * waist
    c.new_sub_path()
    c.move_to(cx, cy - r)
    c.curve_to(cx + w, cy - w, cx + w, cy - w, cx + r, cy)
    c.curve_to(cx + w, cy + w, cx + w, cy + w, cx, cy + r)
    c.curve_to(cx - w, cy + w, cx - w, cy + w, cx - r, cy)
    c.curve_to(cx - w, cy - w, cx - w, cy - w, cx, cy - r)
    c.close_path()


# ---- painting ------------------------------------------------------------------------------

def fill_outline(c, fill, outline=INK, lw=LINE, alpha=1.0):
    """Fills the current path (a colour or a cairo pattern) and strokes it with round joins."""
    if isinstance(fill, cairo.Pattern):
        c.set_source(fill)
    else:
        set_colour(c, fill, alpha)
    if outline is None or lw <= 0:
        c.fill()
        return
    c.fill_preserve()
    set_colour(c, outline, alpha)
    c.set_line_width(lw)
    c.set_line_join(cairo.LINE_JOIN_ROUND)
    c.set_line_cap(cairo.LINE_CAP_ROUND)
    c.stroke()


def with_shadow(c, path_fn, dy=SHADOW_OFFSET, alpha=SHADOW_ALPHA, grow=0.0):
    """Paints path_fn()'s shape in the shadow colour, dy pixels lower."""
    c.save()
    c.translate(0, dy)
    path_fn()
    set_colour(c, INK, alpha)
    if grow > 0:
        c.set_line_width(grow)
        c.set_line_join(cairo.LINE_JOIN_ROUND)
        c.fill_preserve()
        c.stroke()
    else:
        c.fill()
    c.restore()


def shape(c, path_fn, fill, outline=INK, lw=LINE, shadow=True):
    """Shadow, flat fill and outline of one shape."""
    if shadow:
        with_shadow(c, path_fn, grow=lw)
    path_fn()
    fill_outline(c, fill, outline, lw)


def vertical(y0, y1, *stops):
    """A vertical gradient: vertical(0, h, top_colour, bottom_colour) or (t, colour) stops."""
    g = cairo.LinearGradient(0, y0, 0, y1)
    _stops(g, stops)
    return g


def radial(cx, cy, r, *stops):
    g = cairo.RadialGradient(cx, cy, 0, cx, cy, r)
    _stops(g, stops)
    return g


def _stops(g, stops):
    n = len(stops)
    for i, s in enumerate(stops):
        if isinstance(s, tuple) and len(s) == 2 and isinstance(s[1], tuple):
            t, col = s
            alpha = 1.0
        elif isinstance(s, tuple) and len(s) == 3 and isinstance(s[1], tuple):
            t, col, alpha = s
        else:
            t, col, alpha = (i / (n - 1) if n > 1 else 0), s, 1.0
        g.add_color_stop_rgba(t, col[0], col[1], col[2], alpha)


def gloss(c, cx, cy, rx, ry, alpha=0.45):
    """A soft white highlight ellipse, for the top of buttons and bubbles."""
    c.save()
    c.translate(cx, cy)
    c.scale(rx, ry)
    c.arc(0, 0, 1, 0, 2 * math.pi)
    c.restore()
    g = cairo.LinearGradient(0, cy - ry, 0, cy + ry)
    g.add_color_stop_rgba(0, 1, 1, 1, alpha)
    g.add_color_stop_rgba(1, 1, 1, 1, 0)
    c.set_source(g)
    c.fill()


# ---- buttons -------------------------------------------------------------------------------

def round_button(c, cx, cy, r, fill, lw=LINE):
    """A round tap target: drop shadow, body with a lighter top, thick ink outline, gloss."""
    shape(c, lambda: circle(c, cx, cy, r), vertical(cy - r, cy + r, lighter(fill, 0.3), fill, darker(fill, 0.1)),
          lw=lw)
    gloss(c, cx, cy - r * 0.52, r * 0.62, r * 0.3)


def long_hair(c, cx, cy, r, bottom, fill):
    """Long hair behind a face of radius r centred at (cx, cy), falling past the chin to `bottom` and
    ending in soft rounded tips: the outline goes all the way round, also at the canvas's edge."""
    x0, x1, top, tip = cx - r - 10, cx + r + 10, cy - r - 6, 26
    c.new_sub_path()
    c.arc(cx, top + r + 10, r + 10, math.pi, 2 * math.pi)
    c.line_to(x1, bottom - tip)
    c.arc(x1 - tip, bottom - tip, tip, 0, math.pi / 2)
    c.curve_to(x1 - tip - 20, bottom + 2, cx + 30, bottom - 10, cx, bottom - 12)
    c.curve_to(cx - 30, bottom - 10, x0 + tip + 20, bottom + 2, x0 + tip, bottom)
    c.arc(x0 + tip, bottom - tip, tip, math.pi / 2, math.pi)
    c.close_path()
    fill_outline(c, fill, INK, 4)


def pill_button(c, x, y, w, h, fill, lw=LINE, radius=None):
    """A rounded-rectangle tap target in the same style as round_button."""
    r = h / 2 if radius is None else radius
    shape(c, lambda: rounded_rect(c, x, y, w, h, r),
          vertical(y, y + h, lighter(fill, 0.3), fill, darker(fill, 0.1)), lw=lw)
    gloss(c, x + w / 2, y + h * 0.28, w * 0.42, h * 0.18)


def arrow_button(c, w, h, direction, fill=MARIGOLD):
    """A round page arrow filling a w x h picture: a round_button with a white arrow."""
    round_button(c, w / 2, h / 2 - 3, w / 2 - 6, fill)
    icon_arrow(c, w / 2, h / 2 - 2, w * 0.5, direction)


def drop_target(c, x, y, w, h, radius=None, colour=WHITE):
    """Where a dragged item goes: a soft glow with a dashed outline, flat (no shadow, no gloss)."""
    r = min(w, h) / 4 if radius is None else radius
    rounded_rect(c, x, y, w, h, r)
    set_colour(c, colour, 0.35)
    c.fill_preserve()
    set_colour(c, colour, 0.95)
    c.set_line_width(LINE)
    c.set_dash([LINE * 0.1, LINE * 2.6])
    c.set_line_cap(cairo.LINE_CAP_ROUND)
    c.stroke()
    c.set_dash([])


# ---- icons (white with an ink outline; s is the icon's size in pixels) ----------------------

def _icon(c, path_fn, colour=WHITE, lw=None, s=40):
    path_fn()
    fill_outline(c, colour, INK, lw if lw is not None else max(2.5, s / 14))


def icon_house(c, cx, cy, s, colour=WHITE):
    def path():
        w, h = s * 0.78, s * 0.5
        top = cy - s * 0.5
        c.new_sub_path()
        c.move_to(cx, top)
        c.line_to(cx + s * 0.52, cy - s * 0.05)
        c.line_to(cx + w / 2, cy - s * 0.05)
        c.line_to(cx + w / 2, cy + h * 0.9)
        c.line_to(cx + s * 0.12, cy + h * 0.9)
        c.line_to(cx + s * 0.12, cy + s * 0.12)
        c.line_to(cx - s * 0.12, cy + s * 0.12)
        c.line_to(cx - s * 0.12, cy + h * 0.9)
        c.line_to(cx - w / 2, cy + h * 0.9)
        c.line_to(cx - w / 2, cy - s * 0.05)
        c.line_to(cx - s * 0.52, cy - s * 0.05)
        c.close_path()
    _icon(c, path, colour, s=s)


def icon_arrow(c, cx, cy, s, direction="right", colour=WHITE):
    """A chunky arrow; direction is right, left, up or down."""
    angle = {"right": 0, "down": 90, "left": 180, "up": 270}[direction]
    c.save()
    c.translate(cx, cy)
    c.rotate(math.radians(angle))

    def path():
        c.new_sub_path()
        c.move_to(-s * 0.45, -s * 0.16)
        c.line_to(s * 0.02, -s * 0.16)
        c.line_to(s * 0.02, -s * 0.42)
        c.line_to(s * 0.5, 0)
        c.line_to(s * 0.02, s * 0.42)
        c.line_to(s * 0.02, s * 0.16)
        c.line_to(-s * 0.45, s * 0.16)
        c.close_path()
    _icon(c, path, colour, s=s)
    c.restore()


def icon_camera(c, cx, cy, s, colour=WHITE):
    lw = max(2.5, s / 14)
    w, h = s * 0.95, s * 0.62
    x, y = cx - w / 2, cy - h / 2 + s * 0.06

    def body():
        rounded_rect(c, cx - s * 0.2, y - s * 0.14, s * 0.4, s * 0.2, s * 0.05)
        rounded_rect(c, x, y, w, h, s * 0.12)
    _icon(c, body, colour, lw, s)
    circle(c, cx, y + h / 2, s * 0.2)
    fill_outline(c, SKY, INK, lw)
    circle(c, cx - s * 0.05, y + h / 2 - s * 0.06, s * 0.06)
    fill_outline(c, WHITE, None)
    circle(c, x + w - s * 0.14, y + s * 0.13, s * 0.05)
    fill_outline(c, CORAL, None)


def icon_speaker(c, cx, cy, s, on=True, colour=WHITE):
    lw = max(2.5, s / 14)
    x = cx - s * 0.42

    def path():
        c.new_sub_path()
        c.move_to(x, cy - s * 0.14)
        c.line_to(x + s * 0.18, cy - s * 0.14)
        c.line_to(x + s * 0.42, cy - s * 0.38)
        c.line_to(x + s * 0.42, cy + s * 0.38)
        c.line_to(x + s * 0.18, cy + s * 0.14)
        c.line_to(x, cy + s * 0.14)
        c.close_path()
    _icon(c, path, colour, lw, s)
    c.set_line_cap(cairo.LINE_CAP_ROUND)
    if on:
        for rr in (0.2, 0.36):
            c.new_sub_path()
            c.arc(x + s * 0.46, cy, s * rr, -math.pi / 3.2, math.pi / 3.2)
            set_colour(c, INK)
            c.set_line_width(lw * 2.6)
            c.stroke_preserve()
            set_colour(c, colour)
            c.set_line_width(lw * 1.1)
            c.stroke()
    else:
        for a, b in (((0.56, -0.2), (0.92, 0.2)), ((0.56, 0.2), (0.92, -0.2))):
            c.move_to(x + s * a[0], cy + s * a[1])
            c.line_to(x + s * b[0], cy + s * b[1])
        set_colour(c, INK)
        c.set_line_width(lw * 3.2)
        c.stroke_preserve()
        set_colour(c, CORAL)
        c.set_line_width(lw * 1.5)
        c.stroke()


def icon_replay(c, cx, cy, s, colour=WHITE):
    """A round arrow going clockwise, its head at the top."""
    lw = max(2.5, s / 14)
    r = s * 0.32
    a0, a1 = math.radians(-20), math.radians(240)
    ex, ey = cx + r * math.cos(a1), cy + r * math.sin(a1)
    tx, ty = -math.sin(a1), math.cos(a1)         # direction of travel at the end
    nx, ny = math.cos(a1), math.sin(a1)
    h = s * 0.24

    def head():
        c.new_sub_path()
        c.move_to(ex + tx * h * 1.3, ey + ty * h * 1.3)
        c.line_to(ex + nx * h, ey + ny * h)
        c.line_to(ex - nx * h, ey - ny * h)
        c.close_path()

    c.set_line_cap(cairo.LINE_CAP_ROUND)
    c.set_line_join(cairo.LINE_JOIN_ROUND)
    for col, extra in ((INK, lw * 2), (colour, 0)):
        c.new_sub_path()
        c.arc(cx, cy, r, a0, a1)
        set_colour(c, col)
        c.set_line_width(s * 0.17 + extra)
        c.stroke()
        head()
        set_colour(c, col)
        if extra:
            c.set_line_width(extra)
            c.fill_preserve()
            c.stroke()
        else:
            c.fill()


def icon_save(c, cx, cy, s, colour=WHITE):
    """A download arrow over a tray."""
    lw = max(2.5, s / 14)

    def tray():
        c.new_sub_path()
        c.move_to(cx - s * 0.45, cy + s * 0.08)
        c.line_to(cx - s * 0.45, cy + s * 0.42)
        c.line_to(cx + s * 0.45, cy + s * 0.42)
        c.line_to(cx + s * 0.45, cy + s * 0.08)
        c.line_to(cx + s * 0.3, cy + s * 0.08)
        c.line_to(cx + s * 0.3, cy + s * 0.27)
        c.line_to(cx - s * 0.3, cy + s * 0.27)
        c.line_to(cx - s * 0.3, cy + s * 0.08)
        c.close_path()
    _icon(c, tray, colour, lw, s)
    icon_arrow(c, cx, cy - s * 0.12, s * 0.62, "down", colour)


def flower(c, cx, cy, r, petal=MARIGOLD, centre=CORAL, petals=8, lw=3.0):
    """A round marigold flower: two rings of petals and a centre."""
    for ring, rr, col in ((0, 1.0, petal), (1, 0.62, lighter(petal, 0.35))):
        def ring_path():
            for i in range(petals):
                a = 2 * math.pi * (i + 0.5 * ring) / petals
                circle(c, cx + r * 0.55 * rr * math.cos(a), cy + r * 0.55 * rr * math.sin(a), r * 0.42 * rr)
        union(c, ring_path, col, INK, lw)
    circle(c, cx, cy, r * 0.32)
    fill_outline(c, centre, INK, lw)


def union(c, path_fn, fill, outline=INK, lw=LINE, alpha=1.0):
    """Fills overlapping shapes as one, outlined only around the outside."""
    if alpha < 1.0:
        c.push_group()
    path_fn()
    set_colour(c, outline)
    c.set_line_width(lw * 2)
    c.set_line_join(cairo.LINE_JOIN_ROUND)
    c.stroke()
    path_fn()
    if isinstance(fill, cairo.Pattern):
        c.set_source(fill)
    else:
        set_colour(c, fill)
    c.fill()
    if alpha < 1.0:
        c.pop_group_to_source()
        c.paint_with_alpha(alpha)


def cloud(c, cx, cy, w, colour=WHITE, lw=3.0, alpha=1.0):
    """A fluffy cloud about w wide, flat at the bottom."""
    def path():
        for dx, dy, rr in ((-0.3, 0.05, 0.2), (-0.08, -0.12, 0.27), (0.2, -0.02, 0.22), (0.36, 0.1, 0.14)):
            circle(c, cx + dx * w, cy + dy * w, rr * w)
        rounded_rect(c, cx - 0.48 * w, cy, 0.96 * w, 0.24 * w, 0.12 * w)
    union(c, path, colour, INK, lw, alpha)


def bow(c, cx, cy, colour, span=26, rise=15, wing_lw=3.0, knot_lw=3.0):
    """A ribbon bow: two triangular wings either side of a round knot at (cx, cy)."""
    for sx in (-1, 1):
        c.new_sub_path()
        c.move_to(cx, cy)
        c.line_to(cx + sx * span, cy - rise)
        c.line_to(cx + sx * span, cy + rise)
        c.close_path()
        fill_outline(c, colour, INK, wing_lw)
    circle(c, cx, cy, 8)
    fill_outline(c, lighter(colour, 0.3), INK, knot_lw)


def bird(c, body):
    """A little round bird looking right, in a 60 × 44 box."""
    shape(c, lambda: circle(c, 26, 24, 16), body, lw=3, shadow=False)
    c.move_to(40, 22)
    c.line_to(54, 26)
    c.line_to(40, 30)
    c.close_path()
    fill_outline(c, MARIGOLD, INK, 2.5)
    circle(c, 32, 20, 3)
    fill_outline(c, INK, None)


def hand(c, tip_x, tip_y, s, angle=0.0, skin=SKIN, cuff=WHITE, lw=LINE):
    """The hint hand: a pointing hand about s tall whose index fingertip is at (tip_x, tip_y).
    angle turns it (degrees, clockwise) around the fingertip; 0 points straight up."""
    c.save()
    c.translate(tip_x, tip_y)
    c.rotate(math.radians(angle))
    c.scale(s / 100.0, s / 100.0)
    lw = lw * 100.0 / s

    def parts():
        rounded_rect(c, -9, 0, 18, 52, 9)                       # index finger
        rounded_rect(c, -13, 36, 42, 44, 14)                    # palm
        for i, y in enumerate((38, 49, 60)):                    # folded fingers
            rounded_rect(c, 6, y, 26 - i * 2, 13, 6.5)
        c.save()                                                # thumb, slanting out to the left
        c.translate(-8, 66)
        c.rotate(math.radians(-40))
        rounded_rect(c, -7, -30, 14, 34, 7)
        c.restore()
    parts()
    set_colour(c, INK)
    c.set_line_width(lw * 2)
    c.set_line_join(cairo.LINE_JOIN_ROUND)
    c.stroke()
    parts()
    set_colour(c, skin)
    c.fill()
    c.set_line_width(lw * 0.6)
    set_colour(c, INK)
    for y in (49, 60):
        c.move_to(12, y + 0.5)
        c.line_to(27, y + 0.5)
    c.stroke()
    rounded_rect(c, -15, 78, 46, 18, 6)                         # cuff
    fill_outline(c, cuff, INK, lw)
    c.restore()


# ---- text ----------------------------------------------------------------------------------

FONT = "Comfortaa"


@functools.lru_cache(maxsize=None)
def check_font():
    """The rounded font must be installed, or text would silently fall back to another face."""
    try:
        found = FONT in subprocess.run(["fc-match", "-f", "%{family}", FONT + ":bold"], stdout=subprocess.PIPE,
                                       stderr=subprocess.DEVNULL, text=True).stdout
    except OSError:     # no fc-match: look in the standard font folders
        found = any(glob.glob(os.path.join(d, "**", FONT + "*.ttf"), recursive=True)
                    for d in ("/usr/share/fonts", "/usr/local/share/fonts", os.path.expanduser("~/.fonts")))
    if not found:
        raise RuntimeError(f"the font {FONT} is not installed (Debian package fonts-comfortaa)")


# The words of the language a picture is being drawn in: English text -> its translation. Empty for
# the base (English) set; set by the generator in the worker that draws a language's pictures.
TRANSLATION = {}


def _room(c, cx, max_w):
    """Width a translated text may take: max_w, and never past the picture's edges."""
    x0, _, x1, _ = c.clip_extents()
    edge = 2 * min(cx - x0, x1 - cx) - 8
    return min(edge, max_w) if max_w else edge


def text(c, s, cx, cy, size, fill=WHITE, outline=INK, lw=None, bold=True, max_w=None):
    """Draws s centred on (cx, cy) in the rounded font with a thick outline behind it. A translated
    text that would be wider than max_w points (or than the picture) is drawn smaller to fit."""
    check_font()
    c.save()
    c.select_font_face(FONT, cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_BOLD if bold else cairo.FONT_WEIGHT_NORMAL)
    if s in TRANSLATION:
        s = TRANSLATION[s]
        c.set_font_size(size)
        room = _room(c, cx, max_w)
        width = c.text_extents(s).width + (lw if lw is not None else max(2.0, size / 7))
        if width > room > 0:
            scale = room / width
            size *= scale
            lw = (lw if lw is not None else max(2.0, size / scale / 7)) * scale
    c.set_font_size(size)
    e = c.text_extents(s)
    c.move_to(cx - e.width / 2 - e.x_bearing, cy - e.height / 2 - e.y_bearing)
    c.text_path(s)
    if outline is not None:
        set_colour(c, outline)
        c.set_line_width(lw if lw is not None else max(2.0, size / 7))
        c.set_line_join(cairo.LINE_JOIN_ROUND)
        c.stroke_preserve()
    if isinstance(fill, cairo.Pattern):
        c.set_source(fill)
    else:
        set_colour(c, fill)
    c.fill()
    c.restore()


def dotted_stroke(c, colour, width=5):
    """Strokes the current path as a row of round dots (the dialogs' and pages' inner edges)."""
    set_colour(c, colour, 0.9)
    c.set_line_width(width)
    c.set_dash([0.1, 14])
    c.set_line_cap(1)
    c.stroke()
    c.set_dash([])


def dialog_panel(c, w, h, colour=LILAC):
    """The exit dialog's cream panel with a dotted edge (lilac unless told)."""
    body = lambda: rounded_rect(c, 8, 8, w - 16, h - 22, 44)  # noqa: E731
    with_shadow(c, body, grow=6)
    body()
    fill_outline(c, vertical(8, h, lighter(CREAM, 0.4), CREAM, lighter(colour, 0.6)), INK, 6)
    rounded_rect(c, 26, 26, w - 52, h - 58, 30)
    dotted_stroke(c, colour)
