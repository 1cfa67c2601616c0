"""The level hub: the town with its road, ten level buttons whose pictures say what each level is,
the hint hand, the indicator, birds and two dolphins in the bay."""

import math
import random

from assetgen import draw as d
from assetgen import picture, scene, node, sprite, button, timeline, track

# Button centres in design points (y up), level 1 to 10; the indicator stands on them.
SPOTS = [(103.78, 137.73), (191.76, 311.97), (148.63, 491.37), (464.32, 520.7), (679.21, 543.12),
         (857.63, 453.41), (569.53, 318.84), (867.98, 272.27), (483.26, 175.65), (852.42, 111.82)]
BUTTON = 128
BAY = (690, 120)       # centre of the bay the dolphins jump in (design points)


# ---- level icons: each draws in a box of size s centred on (cx, cy) ------------------------

def i_breakfast(c, cx, cy, s):
    d.circle(c, cx, cy + s * 0.08, s * 0.42)                    # plate
    d.fill_outline(c, d.WHITE, d.INK, 3.5)
    d.circle(c, cx, cy + s * 0.08, s * 0.3)
    d.fill_outline(c, d.lighter(d.SKY, 0.7), d.INK, 2.5)
    d.union(c, lambda: [d.circle(c, cx + dx * s, cy + dy * s, s * 0.13)
                        for dx, dy in ((-0.1, 0.02), (0.08, 0.0), (0.02, 0.16), (-0.12, 0.16), (0.12, 0.14))],
            d.WHITE, d.INK, 2.5)                                 # fried egg
    d.circle(c, cx - 0.01 * s, cy + 0.09 * s, s * 0.085)
    d.fill_outline(c, d.SUNSHINE, d.INK, 2.5)


def i_dress(c, cx, cy, s):
    """A party dress on a hanger: puffed sleeves, a bodice, a bow at the waist and a wide skirt with a
    scalloped hem, so it cannot be taken for a bottle."""
    c.new_sub_path()                                              # the hanger's hook and bar
    c.arc(cx, cy - s * 0.4, s * 0.06, math.pi, 2.2 * math.pi)
    c.move_to(cx, cy - s * 0.34)
    c.line_to(cx - s * 0.24, cy - s * 0.24)
    c.move_to(cx, cy - s * 0.34)
    c.line_to(cx + s * 0.24, cy - s * 0.24)
    d.set_colour(c, d.INK)
    c.set_line_width(3)
    c.set_line_cap(1)
    c.stroke()
    for sx in (-1, 1):                                            # puffed sleeves
        d.circle(c, cx + sx * s * 0.2, cy - s * 0.2, s * 0.09)
        d.fill_outline(c, d.lighter(d.PINK, 0.35), d.INK, 2.5)
    scallops = 5
    left, right, hem = cx - s * 0.42, cx + s * 0.42, cy + s * 0.36
    c.new_sub_path()                                              # bodice and skirt in one outline
    c.move_to(cx - s * 0.16, cy - s * 0.27)
    c.curve_to(cx - s * 0.08, cy - s * 0.2, cx + s * 0.08, cy - s * 0.2, cx + s * 0.16, cy - s * 0.27)
    c.line_to(cx + s * 0.12, cy - s * 0.04)
    c.curve_to(cx + s * 0.26, cy + s * 0.08, cx + s * 0.38, cy + s * 0.22, right, hem)
    step = (right - left) / scallops
    for k in range(scallops):                                     # the hem, right to left
        x0 = right - k * step
        c.curve_to(x0 - step * 0.15, hem + s * 0.09, x0 - step * 0.85, hem + s * 0.09, x0 - step, hem)
    c.curve_to(cx - s * 0.38, cy + s * 0.22, cx - s * 0.26, cy + s * 0.08, cx - s * 0.12, cy - s * 0.04)
    c.close_path()
    d.fill_outline(c, d.PINK, d.INK, 3)
    for x, y in ((-0.18, 0.2), (0.0, 0.26), (0.18, 0.2), (-0.08, 0.1), (0.1, 0.1)):   # polka dots
        d.circle(c, cx + x * s, cy + y * s, s * 0.035)
        d.fill_outline(c, d.WHITE, None)
    by = cy - s * 0.05                                            # a little bow at the waist
    for sx in (-1, 1):
        c.new_sub_path()
        c.move_to(cx, by)
        c.line_to(cx + sx * s * 0.15, by - s * 0.07)
        c.line_to(cx + sx * s * 0.15, by + s * 0.07)
        c.close_path()
        d.fill_outline(c, d.SUNSHINE, d.INK, 2.5)
    d.circle(c, cx, by, s * 0.045)
    d.fill_outline(c, d.lighter(d.SUNSHINE, 0.3), d.INK, 2.5)


def i_makeup(c, cx, cy, s):
    d.rounded_rect(c, cx - s * 0.17, cy + s * 0.02, s * 0.34, s * 0.4, s * 0.05)       # lipstick case
    d.fill_outline(c, d.LILAC, d.INK, 3.5)
    d.rounded_rect(c, cx - s * 0.12, cy - s * 0.14, s * 0.24, s * 0.18, s * 0.03)
    d.fill_outline(c, d.SUNSHINE, d.INK, 3)
    c.new_sub_path()
    c.move_to(cx - s * 0.1, cy - s * 0.14)
    c.line_to(cx - s * 0.1, cy - s * 0.32)
    c.line_to(cx + s * 0.1, cy - s * 0.44)
    c.line_to(cx + s * 0.1, cy - s * 0.14)
    c.close_path()
    d.fill_outline(c, d.CORAL, d.INK, 3)


def i_scissors(c, cx, cy, s):
    for sx in (-1, 1):
        c.save()
        c.translate(cx, cy - s * 0.02)
        c.rotate(sx * math.radians(24))
        c.new_sub_path()
        c.move_to(-s * 0.05, 0)
        c.line_to(0, -s * 0.46)
        c.line_to(s * 0.05, 0)
        c.close_path()
        d.fill_outline(c, d.WHITE, d.INK, 3)
        c.restore()
    for sx in (-1, 1):
        c.new_sub_path()
        c.arc(cx + sx * s * 0.17, cy + s * 0.27, s * 0.13, 0, 2 * math.pi)
        c.new_sub_path()
        c.arc_negative(cx + sx * s * 0.17, cy + s * 0.27, s * 0.07, 2 * math.pi, 0)
        d.fill_outline(c, d.CORAL, d.INK, 3)
    d.circle(c, cx, cy + s * 0.02, s * 0.04)
    d.fill_outline(c, d.INK, None)


def i_necklace(c, cx, cy, s):
    for i in range(11):
        a = math.pi * (0.1 + 0.8 * i / 10)
        d.circle(c, cx + s * 0.36 * math.cos(a), cy - s * 0.14 + s * 0.36 * math.sin(a), s * 0.06)
        d.fill_outline(c, d.WHITE if i % 2 else d.PINK, d.INK, 2.5)
    d.heart(c, cx, cy + s * 0.3, s * 0.3)
    d.fill_outline(c, d.CORAL, d.INK, 3)


def i_shoe(c, cx, cy, s):
    c.new_sub_path()
    c.move_to(cx - s * 0.38, cy - s * 0.3)
    c.curve_to(cx - s * 0.3, cy + s * 0.05, cx - s * 0.05, cy + s * 0.1, cx + s * 0.3, cy + s * 0.12)
    c.curve_to(cx + s * 0.44, cy + s * 0.14, cx + s * 0.44, cy + s * 0.3, cx + s * 0.3, cy + s * 0.3)
    c.line_to(cx - s * 0.2, cy + s * 0.3)
    c.curve_to(cx - s * 0.24, cy + s * 0.1, cx - s * 0.3, cy + s * 0.0, cx - s * 0.3, cy + s * 0.0)
    c.line_to(cx - s * 0.34, cy + s * 0.4)
    c.line_to(cx - s * 0.42, cy + s * 0.4)
    c.close_path()
    d.fill_outline(c, d.BERRY, d.INK, 3.5)
    d.star(c, cx + s * 0.12, cy + s * 0.16, s * 0.08, 0.5)
    d.fill_outline(c, d.SUNSHINE, d.INK, 2)


def i_bath(c, cx, cy, s):
    d.union(c, lambda: [d.circle(c, cx + dx * s, cy + dy * s, r * s)
                        for dx, dy, r in ((-0.2, -0.12, 0.12), (0.0, -0.2, 0.14), (0.2, -0.12, 0.12))],
            d.WHITE, d.INK, 2.5)                                      # bubbles
    c.new_sub_path()
    c.move_to(cx - s * 0.44, cy - s * 0.04)
    c.line_to(cx + s * 0.44, cy - s * 0.04)
    c.curve_to(cx + s * 0.42, cy + s * 0.3, cx + s * 0.2, cy + s * 0.34, cx, cy + s * 0.34)
    c.curve_to(cx - s * 0.2, cy + s * 0.34, cx - s * 0.42, cy + s * 0.3, cx - s * 0.44, cy - s * 0.04)
    c.close_path()
    d.fill_outline(c, d.SKY, d.INK, 3.5)
    for sx in (-1, 1):
        d.rounded_rect(c, cx + sx * s * 0.26 - s * 0.04, cy + s * 0.3, s * 0.08, s * 0.12, s * 0.03)
        d.fill_outline(c, d.WHITE, d.INK, 2.5)


def i_polish(c, cx, cy, s):
    d.rounded_rect(c, cx - s * 0.08, cy - s * 0.44, s * 0.16, s * 0.32, s * 0.04)    # brush cap
    d.fill_outline(c, d.INK, d.INK, 2)
    d.rounded_rect(c, cx - s * 0.24, cy - s * 0.14, s * 0.48, s * 0.56, s * 0.14)    # bottle
    d.fill_outline(c, d.CORAL, d.INK, 3.5)
    d.rounded_rect(c, cx - s * 0.14, cy - s * 0.06, s * 0.07, s * 0.3, s * 0.035)
    d.fill_outline(c, d.WHITE, None, alpha=0.7)


def i_plate(c, cx, cy, s):
    d.circle(c, cx, cy, s * 0.3)
    d.fill_outline(c, d.WHITE, d.INK, 3.5)
    d.circle(c, cx, cy, s * 0.2)
    d.fill_outline(c, d.lighter(d.MINT, 0.6), d.INK, 2.5)
    d.rounded_rect(c, cx - s * 0.46, cy - s * 0.34, s * 0.07, s * 0.68, s * 0.035)   # fork
    d.fill_outline(c, d.LILAC, d.INK, 2.5)
    d.rounded_rect(c, cx + s * 0.38, cy - s * 0.34, s * 0.08, s * 0.68, s * 0.04)    # knife
    d.fill_outline(c, d.LILAC, d.INK, 2.5)


def i_bed(c, cx, cy, s):
    d.rounded_rect(c, cx - s * 0.44, cy - s * 0.3, s * 0.12, s * 0.7, s * 0.05)     # headboard
    d.fill_outline(c, d.MARIGOLD, d.INK, 3)
    d.rounded_rect(c, cx - s * 0.36, cy + s * 0.02, s * 0.8, s * 0.22, s * 0.06)    # mattress
    d.fill_outline(c, d.LILAC, d.INK, 3)
    d.rounded_rect(c, cx - s * 0.32, cy - s * 0.1, s * 0.22, s * 0.14, s * 0.07)    # pillow
    d.fill_outline(c, d.WHITE, d.INK, 2.5)
    for sx in (-0.38, 0.38):
        d.rounded_rect(c, cx + sx * s - s * 0.02, cy + s * 0.24, s * 0.06, s * 0.16, s * 0.02)
        d.fill_outline(c, d.MARIGOLD, d.INK, 2.5)
    c.new_sub_path()                                                                # moon
    c.arc(cx + s * 0.22, cy - s * 0.24, s * 0.14, 0, 2 * math.pi)
    c.new_sub_path()
    c.arc_negative(cx + s * 0.28, cy - s * 0.28, s * 0.11, 2 * math.pi, 0)
    d.fill_outline(c, d.SUNSHINE, d.INK, 2.5)


LEVELS = [  # icon, badge colour
    (i_breakfast, d.MARIGOLD), (i_dress, d.LILAC), (i_makeup, d.PINK), (i_scissors, d.SKY), (i_necklace, d.MINT),
    (i_shoe, d.SUNSHINE), (i_bath, d.OCEAN), (i_polish, d.LILAC), (i_plate, d.CORAL), (i_bed, d.OCEAN),
]


def level_button(c, w, h, number, icon, fill, pressed):
    cx, cy, r = w / 2, h / 2 - 2, w / 2 - 8
    if pressed:
        fill = d.darker(fill, 0.15)
    d.round_button(c, cx, cy, r, fill, lw=5)
    d.circle(c, cx, cy + 2, r * 0.74)
    d.fill_outline(c, d.CREAM, d.INK, 3.5)
    icon(c, cx, cy + 2, r * 1.2)
    # the level number on a little sun in the corner
    nx, ny = cx + r * 0.7, cy + r * 0.7
    d.circle(c, nx, ny, 21)
    d.fill_outline(c, d.WHITE, d.INK, 3.5)
    d.text(c, str(number), nx, ny + 1, 24 if number < 10 else 19, fill=d.BERRY, outline=None)


for n, (icon, fill) in enumerate(LEVELS, start=1):
    for pressed in (False, True):
        picture(f"misc/selection/level{n}{'_on' if pressed else ''}.png", BUTTON, BUTTON,
                lambda c, w, h, n=n, i=icon, f=fill, p=pressed: level_button(c, w, h, n, i, f, p))


# ---- backdrop, indicator, birds, dolphin ---------------------------------------------------

def to_img(p):
    return p[0], 640 - p[1]


@picture("misc/selection/town.png", 960, 640, opaque=True)
def town(c, w, h):
    rnd = random.Random(5)
    c.set_source(d.vertical(0, h, d.lighter(d.LEAF, 0.35), d.LEAF))
    c.paint()
    # sky strip and far hills at the very top
    c.rectangle(0, 0, w, 40)
    c.set_source(d.vertical(0, 40, d.lighter(d.SKY, 0.2), d.lighter(d.SKY, 0.6)))
    c.fill()
    c.new_path()
    c.move_to(0, 60)
    for x in range(0, w + 1, 8):
        c.line_to(x, 44 - 14 * math.sin(x / w * 5 * math.pi))
    c.line_to(w, 70)
    c.line_to(0, 70)
    c.close_path()
    d.fill_outline(c, d.MINT, d.INK, 3)
    # the bay
    bx, by = to_img(BAY)
    c.save()
    c.translate(bx, by)
    c.scale(1.0, 0.62)
    c.arc(0, 0, 150, 0, 2 * math.pi)
    c.restore()
    d.fill_outline(c, d.vertical(by - 90, by + 90, d.lighter(d.SKY, 0.2), d.OCEAN), d.INK, 5)
    for i in range(6):
        x = bx - 100 + i * 38
        c.move_to(x, by - 20 + (i % 2) * 30)
        c.rel_curve_to(8, -6, 16, -6, 24, 0)
        d.set_colour(c, d.WHITE, 0.8)
        c.set_line_width(3)
        c.stroke()
    # the road from level to level
    pts = [to_img(p) for p in SPOTS]
    for lw, col in ((58, d.INK), (50, d.CREAM)):
        c.move_to(*pts[0])
        for a, b in zip(pts, pts[1:]):
            mx, my = (a[0] + b[0]) / 2, (a[1] + b[1]) / 2
            c.curve_to(a[0], my, b[0], my, b[0], b[1]) if abs(a[0] - b[0]) < abs(a[1] - b[1]) else \
                c.curve_to(mx, a[1], mx, b[1], b[0], b[1])
        d.set_colour(c, col)
        c.set_line_width(lw)
        c.set_line_join(1)
        c.set_line_cap(1)
        c.stroke()
    c.move_to(*pts[0])
    for a, b in zip(pts, pts[1:]):
        mx, my = (a[0] + b[0]) / 2, (a[1] + b[1]) / 2
        c.curve_to(a[0], my, b[0], my, b[0], b[1]) if abs(a[0] - b[0]) < abs(a[1] - b[1]) else \
            c.curve_to(mx, a[1], mx, b[1], b[0], b[1])
    d.set_colour(c, d.MARIGOLD)
    c.set_line_width(5)
    c.set_dash([4, 16])
    c.stroke()
    c.set_dash([])

    # trees and flowers where nothing else stands
    def free(x, y, room):
        if any(math.hypot(x - px, y - py) < room for px, py in pts):
            return False
        if math.hypot((x - bx) / 1.0, (y - by) / 0.62) < 175:
            return False
        return y > 70 and not (360 < x < 560 and y > 540)      # keep the home and sound buttons clear
    for _ in range(220):
        x, y = rnd.uniform(20, w - 20), rnd.uniform(80, h - 20)
        if not free(x, y, 100):
            continue
        if rnd.random() < 0.3:
            d.rounded_rect(c, x - 5, y, 10, 26, 4)
            d.fill_outline(c, d.hex_rgb("#A0674B"), d.INK, 3)
            d.circle(c, x, y - 8, 22)
            d.fill_outline(c, d.darker(d.LEAF, 0.15), d.INK, 3)
        else:
            d.flower(c, x, y, rnd.uniform(9, 13), petal=rnd.choice((d.MARIGOLD, d.PINK, d.SUNSHINE, d.WHITE)),
                     lw=2)


@picture("misc/selection/indicator.png", 190, 190)
def indicator(c, w, h):
    cx, cy = w / 2, h / 2
    d.circle(c, cx, cy, 92)
    c.set_source(d.radial(cx, cy, 92, (0, d.SUNSHINE, 0.0), (0.6, d.SUNSHINE, 0.85), (1, d.SUNSHINE, 0.0)))
    c.fill()
    for i in range(8):
        a = i * math.pi / 4
        d.sparkle(c, cx + 80 * math.cos(a), cy + 80 * math.sin(a), 11)
        d.fill_outline(c, d.WHITE, d.INK, 2)


def bird(c, w, h, up):
    cx, cy = w / 2, h / 2 + 4
    for sx in (-1, 1):
        c.new_sub_path()
        c.move_to(cx, cy)
        tip_y = cy - 20 if up else cy + 12
        c.curve_to(cx + sx * 8, cy - 10, cx + sx * 16, tip_y, cx + sx * 24, tip_y)
        c.curve_to(cx + sx * 16, tip_y + 6, cx + sx * 8, cy + 2, cx, cy + 6)
        c.close_path()
        d.fill_outline(c, d.WHITE, d.INK, 3)
    d.circle(c, cx, cy + 2, 6)
    d.fill_outline(c, d.WHITE, d.INK, 3)


picture("misc/selection/bird_up.png", 60, 44, lambda c, w, h: bird(c, w, h, True))
picture("misc/selection/bird_down.png", 60, 44, lambda c, w, h: bird(c, w, h, False))


@picture("misc/selection/dolphin.png", 120, 70)
def dolphin(c, w, h):
    c.new_sub_path()
    c.move_to(10, 44)
    c.curve_to(30, 16, 70, 8, 100, 26)          # back
    c.line_to(116, 30)                          # nose
    c.curve_to(104, 40, 80, 50, 50, 50)         # belly
    c.line_to(22, 60)
    c.line_to(6, 62)
    c.line_to(14, 48)
    c.close_path()
    d.fill_outline(c, d.vertical(10, 55, d.lighter(d.OCEAN, 0.35), d.OCEAN), d.INK, 3.5)
    c.new_sub_path()
    c.move_to(54, 14)
    c.line_to(64, 0)
    c.line_to(72, 14)
    c.close_path()
    d.fill_outline(c, d.OCEAN, d.INK, 3)
    d.circle(c, 94, 28, 3.5)
    d.fill_outline(c, d.INK, None)


# ---- scene files ---------------------------------------------------------------------------

scene("scenes/HandAni1.csb",
      node("HandPointer", children=[
          # fingertip (38, 8) of the 80 x 110 hand is its anchor; it points down-right at the button
          sprite("Hand", "hintHand.png", anchor=[38 / 80, 1 - 8 / 110], rotation=160, position=[40, -80]),
      ]),
      timeline(fps=30, clips={"HandAni": (0, 30)}, tracks=[
          track("Hand", "position", [(0, [40, -80], "inOut"), (15, [48, -98], "inOut"), (30, [40, -80])]),
          track("Hand", "scale", [(0, 1.0, "inOut"), (15, 0.92, "inOut"), (30, 1.0)]),
      ]))


def dolphin_scene(n, frames, rise, run, flip):
    sx = -1 if flip else 1
    scene(f"scenes/SelectionAni{n}.csb",
          node(f"Dolphin{n}", children=[sprite("Body", "selection/dolphin.png", opacity=0,
                                               scale=[sx * 1.0, 1.0] if flip else 1.0)]),
          timeline(fps=30, clips={"Ani": (0, frames)}, tracks=[
              track("Body", "position", [(0, [-sx * run, -10], "out"), (20, [0, rise], "in"), (40, [sx * run, -10]),
                                         (frames, [sx * run, -10])]),
              track("Body", "rotation", [(0, -sx * 35), (40, sx * 45), (frames, sx * 45)]),
              track("Body", "opacity", [(0, 0), (5, 255), (35, 255), (40, 0), (frames, 0)]),
          ]))


dolphin_scene(1, 90, 60, 55, False)
dolphin_scene(2, 120, 45, 45, True)

BIRDS = [("Bird1", 600, 0), ("Bird2", 585, 25), ("Bird3", 612, 45)]

scene("scenes/SelectionScene.csb",
      node("SelectionScene", size=[960, 640], children=[
          sprite("BackBg", "selection/town.png", anchor=[0, 0], children=[
              node("Dolphin1", instance="SelectionAni1.csb", position=[BAY[0] - 50, BAY[1]], z=1),
              node("Dolphin2", instance="SelectionAni2.csb", position=[BAY[0] + 60, BAY[1] - 10], z=1),
          ]),
          node("Birds", z=1, children=[sprite(name, "selection/bird_up.png", position=[-80, y])
                                       for name, y, _ in BIRDS]),
          sprite("IndiPart", "selection/indicator.png", position=list(SPOTS[0]), z=2),
      ] + [
          button(f"button{i}", f"selection/level{i + 1}.png", pressed=f"selection/level{i + 1}_on.png",
                 position=list(p), z=3)
          for i, p in enumerate(SPOTS)
      ] + [
          node("HandPointer", instance="HandAni1.csb", position=[65.83, 303.33], z=10),
      ]),
      timeline(fps=30, clips={"BirdFlyAni": (0, 360)}, tracks=[
          t for name, y, delay in BIRDS for t in (
              track(f"Birds/{name}", "position", ([(0, [-80, y])] if delay else []) +
                    [(delay, [-80, y]), (delay + 300, [1040, y + 10]), (360, [1040, y + 10])]),
              track(f"Birds/{name}", "picture", [(f, "selection/bird_up.png" if (f // 6) % 2 == 0 else
                                                  "selection/bird_down.png") for f in range(0, 361, 6)]),
          )
      ] + [
          # the indicator breathes nine times a round
          track("IndiPart", "scale", [k for i in range(9) for k in ((i * 40, 1.0, "inOut"), (i * 40 + 20, 1.12, "inOut"))]
                + [(360, 1.0)]),
      ]))
