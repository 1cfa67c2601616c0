"""The level-up popup: its scene file "levelUpMenu.csb" with the hearts and stars
emitters and the clip "ToyRewardGiven", the panel and captions, and the eight reward toys drawn
small ("LevelUpReward/Smallitems/N.png") and large ("LevelUpReward/zoominrewards/N.png").

The popup's sounds (selection, star-particles-2, congradulation, bg) are shared ones (shared.py);
its buttons are the shared head-up buttons (home, replay, next, camera)."""

import math

from assetgen import draw as d
from assetgen import emitter, node, picture, scene, sprite, timeline, track

SMALL = 64          # reward items on the shelf
LARGE = 220         # the reward toy that zooms in
PANEL = (620, 430)  # the popup panel
SHELF = (580, 104)  # the shelf under the eight small items


# ---- the eight toys: each draws itself in a box of s x s centred on (cx, cy) ----------------
# Shapes differ as much as colours (round bear, striped ball, duck, diamond kite, rocket, balloon,
# lettered block, star wand), so a child tells them apart without the colours.

def lw_for(s):
    return max(2.5, s / 22)


def toy_bear(c, cx, cy, s):
    lw = lw_for(s)
    fur, snout = d.hex_rgb("#C98B5A"), d.hex_rgb("#F2D2B0")

    def body():
        d.circle(c, cx - s * 0.27, cy - s * 0.3, s * 0.13)   # ears
        d.circle(c, cx + s * 0.27, cy - s * 0.3, s * 0.13)
        d.circle(c, cx, cy - s * 0.08, s * 0.3)             # head
    d.with_shadow(c, body, dy=s * 0.04, grow=lw)
    d.union(c, body, d.vertical(cy - s * 0.45, cy + s * 0.25, d.lighter(fur, 0.2), fur), d.INK, lw)
    for ex in (-0.27, 0.27):
        d.circle(c, cx + ex * s, cy - s * 0.3, s * 0.06)
        d.fill_outline(c, snout, None)
    c.save()
    c.translate(cx, cy + s * 0.03)
    c.scale(s * 0.15, s * 0.11)
    d.circle(c, 0, 0, 1)
    c.restore()
    d.fill_outline(c, snout, d.INK, lw * 0.8)
    for ex in (-0.11, 0.11):
        d.circle(c, cx + ex * s, cy - s * 0.12, s * 0.035)
        d.fill_outline(c, d.INK, None)
    d.circle(c, cx, cy - s * 0.01, s * 0.04)
    d.fill_outline(c, d.INK, None)
    # a bow under the chin
    for sx in (-1, 1):
        c.new_sub_path()
        c.move_to(cx, cy + s * 0.24)
        c.line_to(cx + sx * s * 0.16, cy + s * 0.16)
        c.line_to(cx + sx * s * 0.16, cy + s * 0.32)
        c.close_path()
        d.fill_outline(c, d.PINK, d.INK, lw * 0.8)
    d.circle(c, cx, cy + s * 0.24, s * 0.05)
    d.fill_outline(c, d.CORAL, d.INK, lw * 0.8)


def toy_ball(c, cx, cy, s):
    lw = lw_for(s)
    r = s * 0.4
    d.with_shadow(c, lambda: d.circle(c, cx, cy, r), dy=s * 0.04, grow=lw)
    c.save()
    d.circle(c, cx, cy, r)
    c.clip()
    d.set_colour(c, d.WHITE)
    c.paint()
    for i, col in enumerate((d.CORAL, d.SUNSHINE, d.SKY)):
        a = i * 2 * math.pi / 3 - math.pi / 2
        c.move_to(cx, cy)
        c.arc(cx, cy, r * 1.2, a - 0.45, a + 0.45)
        c.close_path()
        d.set_colour(c, col)
        c.fill()
    c.restore()
    d.circle(c, cx, cy, r * 0.14)
    d.fill_outline(c, d.WHITE, d.INK, lw * 0.7)
    d.set_colour(c, d.INK)
    c.set_line_width(lw)
    d.circle(c, cx, cy, r)
    c.stroke()
    d.gloss(c, cx - r * 0.25, cy - r * 0.55, r * 0.35, r * 0.16, 0.6)


def toy_duck(c, cx, cy, s):
    lw = lw_for(s)
    yellow = d.SUNSHINE

    def body():
        c.save()
        c.translate(cx + s * 0.04, cy + s * 0.14)
        c.scale(s * 0.36, s * 0.22)
        d.circle(c, 0, 0, 1)
        c.restore()
        d.circle(c, cx - s * 0.12, cy - s * 0.16, s * 0.19)
    d.with_shadow(c, body, dy=s * 0.04, grow=lw)
    d.union(c, body, d.vertical(cy - s * 0.35, cy + s * 0.36, d.lighter(yellow, 0.3), yellow, d.MARIGOLD), d.INK, lw)
    # beak
    c.new_sub_path()
    c.move_to(cx - s * 0.28, cy - s * 0.2)
    c.curve_to(cx - s * 0.44, cy - s * 0.2, cx - s * 0.46, cy - s * 0.1, cx - s * 0.4, cy - s * 0.08)
    c.line_to(cx - s * 0.27, cy - s * 0.1)
    c.close_path()
    d.fill_outline(c, d.CORAL, d.INK, lw * 0.8)
    d.circle(c, cx - s * 0.14, cy - s * 0.21, s * 0.035)
    d.fill_outline(c, d.INK, None)
    # wing
    c.new_sub_path()
    c.move_to(cx + s * 0.02, cy + s * 0.06)
    c.curve_to(cx + s * 0.14, cy - s * 0.02, cx + s * 0.3, cy + s * 0.04, cx + s * 0.24, cy + s * 0.16)
    c.curve_to(cx + s * 0.16, cy + s * 0.22, cx + s * 0.04, cy + s * 0.18, cx + s * 0.02, cy + s * 0.06)
    c.close_path()
    d.fill_outline(c, d.lighter(yellow, 0.45), d.INK, lw * 0.7)


def toy_kite(c, cx, cy, s):
    lw = lw_for(s)
    top, right, bottom, left = (cx, cy - s * 0.44), (cx + s * 0.3, cy - s * 0.08), (cx, cy + s * 0.3), (cx - s * 0.3, cy - s * 0.08)

    def diamond():
        c.new_sub_path()
        c.move_to(*top)
        c.line_to(*right)
        c.line_to(*bottom)
        c.line_to(*left)
        c.close_path()
    # tail with bows
    c.move_to(*bottom)
    c.curve_to(cx + s * 0.12, cy + s * 0.38, cx - s * 0.1, cy + s * 0.42, cx + s * 0.06, cy + s * 0.5)
    d.set_colour(c, d.INK)
    c.set_line_width(lw * 0.8)
    c.stroke()
    for bx, by, col in ((cx + s * 0.06, cy + s * 0.37, d.PINK), (cx - s * 0.02, cy + s * 0.45, d.LEAF)):
        d.sparkle(c, bx, by, s * 0.05, 0.35)
        d.fill_outline(c, col, d.INK, lw * 0.6)
    d.with_shadow(c, diamond, dy=s * 0.04, grow=lw)
    c.save()
    diamond()
    c.clip()
    for pts, col in (((top, right, (cx, cy - s * 0.08)), d.CORAL), (((cx, cy - s * 0.08), right, bottom), d.SKY),
                     (((cx, cy - s * 0.08), bottom, left), d.CORAL), ((top, (cx, cy - s * 0.08), left), d.SKY)):
        c.new_sub_path()
        c.move_to(*pts[0])
        for p in pts[1:]:
            c.line_to(*p)
        c.close_path()
        d.set_colour(c, col)
        c.fill()
    c.restore()
    diamond()
    d.set_colour(c, d.INK)
    c.set_line_width(lw)
    c.set_line_join(1)
    c.stroke()
    c.move_to(*top)
    c.line_to(*bottom)
    c.move_to(*left)
    c.line_to(*right)
    c.set_line_width(lw * 0.6)
    c.stroke()


def toy_rocket(c, cx, cy, s):
    lw = lw_for(s)

    def body():
        c.new_sub_path()
        c.move_to(cx, cy - s * 0.46)
        c.curve_to(cx + s * 0.2, cy - s * 0.3, cx + s * 0.17, cy + s * 0.1, cx + s * 0.13, cy + s * 0.26)
        c.line_to(cx - s * 0.13, cy + s * 0.26)
        c.curve_to(cx - s * 0.17, cy + s * 0.1, cx - s * 0.2, cy - s * 0.3, cx, cy - s * 0.46)
        c.close_path()
    # flame
    c.new_sub_path()
    c.move_to(cx - s * 0.1, cy + s * 0.26)
    c.curve_to(cx - s * 0.08, cy + s * 0.4, cx, cy + s * 0.5, cx, cy + s * 0.5)
    c.curve_to(cx, cy + s * 0.5, cx + s * 0.08, cy + s * 0.4, cx + s * 0.1, cy + s * 0.26)
    c.close_path()
    d.fill_outline(c, d.MARIGOLD, d.INK, lw * 0.8)
    for sx in (-1, 1):                                     # fins
        c.new_sub_path()
        c.move_to(cx + sx * s * 0.14, cy + s * 0.02)
        c.line_to(cx + sx * s * 0.3, cy + s * 0.24)
        c.line_to(cx + sx * s * 0.12, cy + s * 0.24)
        c.close_path()
        d.fill_outline(c, d.CORAL, d.INK, lw)
    d.with_shadow(c, body, dy=s * 0.03, grow=lw)
    body()
    d.fill_outline(c, d.vertical(cy - s * 0.46, cy + s * 0.26, d.WHITE, d.lighter(d.LILAC, 0.6)), d.INK, lw)
    d.circle(c, cx, cy - s * 0.12, s * 0.08)
    d.fill_outline(c, d.SKY, d.INK, lw * 0.8)


def toy_balloon(c, cx, cy, s):
    lw = lw_for(s)
    c.move_to(cx, cy + s * 0.22)
    c.curve_to(cx + s * 0.1, cy + s * 0.32, cx - s * 0.1, cy + s * 0.4, cx + s * 0.03, cy + s * 0.5)
    d.set_colour(c, d.INK)
    c.set_line_width(lw * 0.7)
    c.stroke()

    def shape_():
        c.save()
        c.translate(cx, cy - s * 0.1)
        c.scale(s * 0.3, s * 0.34)
        d.circle(c, 0, 0, 1)
        c.restore()
    d.with_shadow(c, shape_, dy=s * 0.04, grow=lw)
    shape_()
    d.fill_outline(c, d.radial(cx - s * 0.1, cy - s * 0.22, s * 0.45, d.lighter(d.PINK, 0.4), d.PINK, d.BERRY),
                   d.INK, lw)
    c.new_sub_path()
    c.move_to(cx - s * 0.05, cy + s * 0.28)
    c.line_to(cx + s * 0.05, cy + s * 0.28)
    c.line_to(cx, cy + s * 0.22)
    c.close_path()
    d.fill_outline(c, d.PINK, d.INK, lw * 0.7)
    d.gloss(c, cx - s * 0.1, cy - s * 0.26, s * 0.08, s * 0.12, 0.7)


def toy_block(c, cx, cy, s):
    lw = lw_for(s)
    a = s * 0.6
    x, y = cx - a / 2, cy - a / 2

    def box():
        d.rounded_rect(c, x, y, a, a, a * 0.14)
    d.shape(c, box, d.vertical(y, y + a, d.lighter(d.LEAF, 0.25), d.LEAF), lw=lw)
    d.rounded_rect(c, x + a * 0.14, y + a * 0.14, a * 0.72, a * 0.72, a * 0.1)
    d.fill_outline(c, d.CREAM, d.INK, lw * 0.7)
    d.text(c, "A", cx, cy + a * 0.02, a * 0.55, fill=d.CORAL, outline=d.INK, lw=lw * 0.9)


def toy_wand(c, cx, cy, s):
    lw = lw_for(s)
    c.move_to(cx - s * 0.3, cy + s * 0.42)
    c.line_to(cx + s * 0.02, cy - s * 0.02)
    d.set_colour(c, d.INK)
    c.set_line_width(s * 0.09 + lw * 2)
    c.set_line_cap(1)
    c.stroke()
    c.move_to(cx - s * 0.3, cy + s * 0.42)
    c.line_to(cx + s * 0.02, cy - s * 0.02)
    d.set_colour(c, d.LILAC)
    c.set_line_width(s * 0.09)
    c.stroke()
    d.shape(c, lambda: d.star(c, cx + s * 0.1, cy - s * 0.14, s * 0.3, 0.5, rotation=12),
            d.radial(cx + s * 0.05, cy - s * 0.2, s * 0.35, d.lighter(d.SUNSHINE, 0.5), d.SUNSHINE, d.MARIGOLD), lw=lw)
    for sx, sy, r in ((0.36, -0.4, 0.06), (0.4, 0.1, 0.045), (-0.2, -0.3, 0.05)):
        d.sparkle(c, cx + sx * s, cy + sy * s, r * s)
        d.fill_outline(c, d.WHITE, d.INK, lw * 0.5)


TOYS = (toy_bear, toy_ball, toy_duck, toy_kite, toy_rocket, toy_balloon, toy_block, toy_wand)
TOY_NAMES = ("teddy bear", "beach ball", "rubber duck", "kite", "rocket", "balloon", "letter block", "star wand")


def small_item(fn):
    def draw_it(c, w, h):
        # a round cream token so every small item reads as one of a set
        d.circle(c, w / 2, h / 2, w / 2 - 2)
        d.fill_outline(c, d.lighter(d.CREAM, 0.3), d.lighter(d.LILAC, 0.2), 2.5)
        fn(c, w / 2, h / 2, w * 0.78)
    draw_it.__qualname__ = "small_item:" + fn.__name__
    return draw_it


def large_item(fn):
    def draw_it(c, w, h):
        # a soft glow behind the toy
        d.circle(c, w / 2, h / 2, w / 2)
        c.set_source(d.radial(w / 2, h / 2, w / 2, (0, d.WHITE, 0.9), (0.6, d.SUNSHINE, 0.35), (1, d.SUNSHINE, 0.0)))
        c.fill()
        fn(c, w / 2, h / 2, w * 0.8)
    draw_it.__qualname__ = "large_item:" + fn.__name__
    return draw_it


for i, fn in enumerate(TOYS, start=1):
    picture(f"misc/LevelUpReward/Smallitems/{i}.png", SMALL, SMALL, small_item(fn))
    picture(f"misc/LevelUpReward/zoominrewards/{i}.png", LARGE, LARGE, large_item(fn))


# ---- panel, shelf, captions, shade --------------------------------------------------------------

@picture("misc/LevelUpReward/shade.png", 96, 64)
def shade(c, w, h):
    """Dims the scene under the popup; scaled to the whole screen."""
    d.set_colour(c, d.INK, 0.55)
    c.paint()


@picture("misc/LevelUpReward/popup.png", *PANEL)
def panel(c, w, h):
    top = 46       # room for the ribbon that carries the caption
    body = lambda: d.rounded_rect(c, 8, top, w - 16, h - top - 12, 46)  # noqa: E731
    d.with_shadow(c, body, grow=6)
    body()
    d.fill_outline(c, d.vertical(top, h, d.lighter(d.CREAM, 0.4), d.CREAM, d.lighter(d.PINK, 0.55)), d.INK, 6)
    # a dotted inner border
    d.rounded_rect(c, 26, top + 18, w - 52, h - top - 48, 32)
    d.dotted_stroke(c, d.PINK)
    # the ribbon across the top
    rw, rh, ry = w * 0.78, 78, 10
    rx = (w - rw) / 2
    for sx in (-1, 1):        # ribbon tails
        x0 = rx if sx < 0 else rx + rw
        c.new_sub_path()
        c.move_to(x0, ry + 22)
        c.line_to(x0 + sx * 46, ry + 22)
        c.line_to(x0 + sx * 30, ry + 50)
        c.line_to(x0 + sx * 46, ry + 80)
        c.line_to(x0, ry + 80)
        c.close_path()
        d.fill_outline(c, d.darker(d.CORAL, 0.1), d.INK, 4)
    d.shape(c, lambda: d.rounded_rect(c, rx, ry, rw, rh, 26),
            d.vertical(ry, ry + rh, d.lighter(d.CORAL, 0.3), d.CORAL), lw=5)
    d.gloss(c, w / 2, ry + 18, rw * 0.42, 10, 0.4)
    # little stars under the ribbon's ends (the shelf covers the lower corners)
    for x, y in ((54, top + 56), (w - 54, top + 56)):
        d.star(c, x, y, 16, 0.5)
        d.fill_outline(c, d.SUNSHINE, d.INK, 3)


@picture("misc/LevelUpReward/text.png", 420, 70, texts=["Well done!"])
def caption(c, w, h):
    d.text(c, "Well done!", w / 2, h / 2, 48, fill=d.vertical(10, 60, d.WHITE, d.lighter(d.SUNSHINE, 0.4)),
           outline=d.INK, lw=9)


@picture("misc/LevelUpReward/text2.png", 420, 70, texts=["Take a photo!"])
def caption_photo(c, w, h):
    d.text(c, "Take a photo!", w / 2, h / 2, 44, fill=d.vertical(10, 60, d.WHITE, d.lighter(d.SKY, 0.4)),
           outline=d.INK, lw=9)


@picture("misc/LevelUpReward/shelf.png", *SHELF)
def shelf(c, w, h):
    d.shape(c, lambda: d.rounded_rect(c, 6, 8, w - 12, h - 22, 36),
            d.vertical(8, h - 14, d.lighter(d.LILAC, 0.5), d.lighter(d.LILAC, 0.2)), lw=4)
    d.rounded_rect(c, 20, 18, w - 40, h - 42, 28)
    d.set_colour(c, d.WHITE, 0.35)
    c.fill()


# ---- the scene file ----------------------------------------------------------------------------

PANEL_AT = (480, 345)
SHELF_Y = 214
TOY_AT = (480, 372)
BUTTON_Y = 112
ITEM_STEP = 68


def heart_burst():
    return dict(picture="particles/heart.png", duration=0.4, rate=120, maxParticles=50,
                life=1.3, lifeVar=0.3, speed=230, speedVar=70, angle=90, angleVar=60, gravity=[0, -260],
                startSize=34, startSizeVar=10, endSize=14, endSizeVar=4,
                startColor=[255, 120, 170, 255], endColor=[255, 182, 215, 0], positionVar=[30, 10])


STAR_BURST = dict(picture="particles/star.png", duration=0.5, rate=180, maxParticles=90,
                  life=1.4, lifeVar=0.4, speed=300, speedVar=110, angle=90, angleVar=180, gravity=[0, -200],
                  startSize=40, startSizeVar=14, endSize=12, endSizeVar=4,
                  startColor=[255, 217, 61, 255], endColor=[255, 143, 199, 0], positionVar=[40, 20])

small_items = [sprite(f"Smallitem{i}", f"LevelUpReward/Smallitems/{i + 1}.png",
                      position=[SHELF[0] / 2 + (i - 3.5) * ITEM_STEP, SHELF[1] / 2 + 6])
               for i in range(8)]

scene("scenes/levelUpMenu.csb",
      node("levelUpMenu", size=[960, 640], children=[
          sprite("shade", "LevelUpReward/shade.png", position=[480, 320], scale=[10.2, 10.2], z=-1),
          sprite("popup", "LevelUpReward/popup.png", position=list(PANEL_AT), z=0, children=[
              sprite("Text", "LevelUpReward/text.png", position=[PANEL[0] / 2, PANEL[1] - 50]),
          ]),
          sprite("RewardBack", "LevelUpReward/shelf.png", position=[480, SHELF_Y], z=2, children=[
              node("back", children=small_items),
          ]),
          sprite("RewardToy", "LevelUpReward/zoominrewards/1.png", position=list(TOY_AT), z=3, scale=0),
          sprite("replay", "replay.png", position=[330, BUTTON_Y], z=4),
          sprite("home", "home.png", position=[480, BUTTON_Y - 8], z=4),
          sprite("next_btn", "next.png", position=[630, BUTTON_Y], z=4),
          sprite("capture", "camera.png", position=[630, BUTTON_Y], z=4, visible=False),
          emitter("heart0", emitter=heart_burst(), position=[250, 300], z=5, autoStart=False),
          emitter("heart1", emitter=heart_burst(), position=[710, 300], z=5, autoStart=False),
          emitter("star", emitter=STAR_BURST, position=list(TOY_AT), z=5, autoStart=False),
      ]),
      # "ToyRewardGiven" presents the toy: it zooms out of nothing, overshoots, settles and wiggles,
      # while the eight small items hop one after another and the caption gives a little bounce.
      timeline(fps=30, frames=60, clips={"ToyRewardGiven": (0, 60)}, tracks=[
          track("RewardToy", "scale", [(0, 0.0, "out"), (14, 1.25, "inOut"), (22, 0.92, "inOut"), (28, 1.0)]),
          track("RewardToy", "rotation", [(0, -30, "out"), (14, 6, "inOut"), (28, 0, "inOut"), (36, -6, "inOut"),
                                          (44, 6, "inOut"), (52, 0)]),
          track("popup/Text", "scale", [(24, 1.0, "out"), (30, 1.15, "inOut"), (38, 1.0)]),
          *[track(f"RewardBack/back/Smallitem{i}", "scale",
                  [(0, 1.0), (18 + 4 * i, 1.0, "out"), (22 + 4 * i, 1.35, "inOut"), (27 + 4 * i, 1.0)])
            for i in range(8)],
      ]))
