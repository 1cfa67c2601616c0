"""The title screen: backdrop, title, play and more-games buttons, the grown-ups' padlock, the two sisters and their clips."""

import math
import random

import _girls as g
from assetgen import draw as d
from assetgen import picture, scene, node, sprite, emitter, timeline, track


# ---- pictures ------------------------------------------------------------------------------

@picture("misc/mainmenu/bg.png", 960, 640, opaque=True)
def menu_bg(c, w, h):
    rnd = random.Random(11)
    c.set_source(d.vertical(0, h, d.lighter(d.SKY, 0.1), d.lighter(d.SKY, 0.7)))
    c.paint()
    d.cloud(c, 140, 130, 170)
    d.cloud(c, 820, 110, 200)
    d.cloud(c, 560, 70, 110, alpha=0.9)
    # hills and a garden path
    for base, amp, phase, col in ((420, 30, 0.3, d.MINT), (470, 22, 2.0, d.LEAF)):
        c.new_path()
        c.move_to(0, h)
        for x in range(0, w + 1, 8):
            c.line_to(x, base - amp * math.sin(x / w * 2.2 * math.pi + phase))
        c.line_to(w, h)
        c.close_path()
        d.fill_outline(c, d.vertical(base - amp, h, d.lighter(col, 0.2), d.darker(col, 0.1)), d.INK, 4)
    c.new_path()
    c.move_to(w / 2 - 60, 470)
    c.curve_to(w / 2 - 140, 560, w / 2 - 260, 600, w / 2 - 300, h + 4)
    c.line_to(w / 2 + 300, h + 4)
    c.curve_to(w / 2 + 260, 600, w / 2 + 140, 560, w / 2 + 60, 470)
    c.close_path()
    d.fill_outline(c, d.vertical(470, h, d.CREAM, d.lighter(d.MARIGOLD, 0.55)), d.INK, 4)
    # bunting across the top: the parade
    c.move_to(-10, 30)
    c.curve_to(300, 110, 660, 110, w + 10, 30)
    d.set_colour(c, d.INK)
    c.set_line_width(3)
    c.stroke()
    cols = (d.CORAL, d.SUNSHINE, d.MINT, d.LILAC, d.PINK, d.SKY)
    for i in range(15):
        t = (i + 0.5) / 15
        x = -10 + t * (w + 20)
        y = 30 + 80 * 4 * t * (1 - t) * 0.75
        c.new_sub_path()
        c.move_to(x - 18, y)
        c.line_to(x + 18, y)
        c.line_to(x, y + 36)
        c.close_path()
        d.fill_outline(c, cols[i % len(cols)], d.INK, 3)
    # marigolds along the bottom
    for _ in range(26):
        x = rnd.uniform(10, w - 10)
        y = rnd.uniform(520, 630)
        if abs(x - w / 2) < 250 + (y - 470) * 0.3:
            continue
        d.flower(c, x, y, rnd.uniform(16, 24), petal=rnd.choice((d.MARIGOLD, d.CORAL, d.SUNSHINE, d.PINK)), lw=2.5)


@picture("misc/mainmenu/title.png", 640, 200)
def title(c, w, h):
    # a ribbon banner with the game's name
    def ribbon():
        c.new_sub_path()
        c.move_to(30, 60)
        c.curve_to(w / 2 - 100, 30, w / 2 + 100, 30, w - 30, 60)
        c.line_to(w - 30, 160)
        c.curve_to(w / 2 + 100, 130, w / 2 - 100, 130, 30, 160)
        c.close_path()
    for sx in (0, 1):     # the ribbon's tails
        x0 = 4 if sx == 0 else w - 4
        x1 = 56 if sx == 0 else w - 56
        c.new_sub_path()
        c.move_to(x0, 80)
        c.line_to(x1, 80)
        c.line_to(x1, 178)
        c.line_to(x0, 178)
        c.line_to((x0 + x1) / 2 + (10 if sx == 0 else -10), 129)
        c.close_path()
        d.fill_outline(c, d.darker(d.PINK, 0.15), d.INK, 4)
    d.shape(c, ribbon, d.vertical(40, 160, d.lighter(d.PINK, 0.3), d.PINK), lw=5)
    d.text(c, "Marigold Parade", w / 2, 98, 62, fill=d.vertical(70, 130, d.SUNSHINE, d.MARIGOLD), outline=d.INK, lw=11)
    for x, y in ((70, 30), (w - 70, 30), (w / 2, 180)):
        d.star(c, x, y, 18, 0.5)
        d.fill_outline(c, d.SUNSHINE, d.INK, 3)


@picture("misc/mainmenu/play.png", 200, 200)
def play(c, w, h):
    cx, cy, r = w / 2, h / 2 - 3, 88
    d.round_button(c, cx, cy, r, d.LEAF, lw=6)

    def triangle():
        c.new_sub_path()
        c.move_to(cx - 26, cy - 42)
        c.line_to(cx + 46, cy)
        c.line_to(cx - 26, cy + 42)
        c.close_path()
    triangle()
    d.fill_outline(c, d.WHITE, d.INK, 6)


@picture("misc/mainmenu/moreFun.png", 210, 110, texts=["More", "games"])
def more_fun(c, w, h):
    d.pill_button(c, 8, 8, w - 16, h - 22, d.SKY, lw=5)
    # an app grid: four little rounded squares of different shapes' colours
    for i, col in enumerate((d.CORAL, d.SUNSHINE, d.MINT, d.LILAC)):
        x = 34 + (i % 2) * 26
        y = 24 + (i // 2) * 26
        d.rounded_rect(c, x, y, 22, 22, 6)
        d.fill_outline(c, col, d.INK, 3)
    d.text(c, "More", 138, 38, 30, fill=d.WHITE, outline=d.INK, lw=6, max_w=104)
    d.text(c, "games", 138, 68, 24, fill=d.WHITE, outline=d.INK, lw=5, max_w=104)


@picture("misc/mainmenu/grownups.png", 84, 84)
def padlock(c, w, h):
    """The main menu's way in: a small lilac button with a padlock."""
    d.round_button(c, w / 2, h / 2 - 3, w / 2 - 6, d.LILAC)
    cx, cy = w / 2, h / 2
    c.new_sub_path()
    c.arc(cx, cy - 6, 11, 3.14159, 0)
    d.set_colour(c, d.INK)
    c.set_line_width(10)
    c.stroke()
    c.arc(cx, cy - 6, 11, 3.14159, 0)
    d.set_colour(c, d.WHITE)
    c.set_line_width(5)
    c.stroke()
    d.rounded_rect(c, cx - 17, cy - 6, 34, 26, 6)
    d.fill_outline(c, d.WHITE, d.INK, 3)
    d.circle(c, cx, cy + 6, 4)
    d.fill_outline(c, d.INK, None)


GIRLS = {
    # name: hair, dress, shoes, bow, hair style, node scale
    "Girl1": (d.hex_rgb("#8B4A2B"), d.PINK, d.BERRY, d.SUNSHINE, "long", 1.0),
    "Girl2": (d.hex_rgb("#F2B84B"), d.SKY, d.OCEAN, d.CORAL, "bunches", 0.86),
}

for name, (hair, dress, shoes, bow, style, _) in GIRLS.items():
    picture(f"misc/mainmenu/{name}/body.png", *g.BODY,
            lambda c, w, h, dr=dress, sh=shoes: g.body(c, w, h, dr, sh))
    picture(f"misc/mainmenu/{name}/head.png", *g.HEAD,
            lambda c, w, h, ha=hair, bo=bow, st=style: g.head(c, w, h, ha, bo, st))
    picture(f"misc/mainmenu/{name}/arm.png", *g.ARM, lambda c, w, h, sl=dress: g.arm(c, w, h, sl))


# ---- scene files ---------------------------------------------------------------------------

scene("scenes/MainPlay.csb",
      sprite("Play", "mainmenu/play.png", children=[
          emitter("star", "particles/explosion.plist", position=[100, 100], autoStart=False, z=-1),
      ]),
      timeline(fps=30, clips={"playAni": (0, 40)}, tracks=[
          track("", "scale", [(0, 1.0, "inOut"), (20, 1.1, "inOut"), (40, 1.0)]),
      ]))

scene("scenes/MoreFun.csb",
      sprite("moreFun", "mainmenu/moreFun.png"),
      timeline(fps=30, clips={"moreAni": (0, 90)}, tracks=[
          track("", "rotation", [(0, 0), (60, 0, "inOut"), (66, -6, "inOut"), (72, 6, "inOut"), (78, -4, "inOut"),
                                 (84, 3, "inOut"), (90, 0)]),
      ]))

scene("scenes/MainTitle.csb",
      sprite("Title", "mainmenu/title.png"),
      timeline(fps=30, clips={"TitleAni": (0, 120)}, tracks=[
          track("", "scale", [(0, 1.0, "inOut"), (60, 1.05, "inOut"), (120, 1.0)]),
          track("", "rotation", [(0, -1.5, "inOut"), (60, 1.5, "inOut"), (120, -1.5)]),
      ]))

BW, BH = g.BODY
BREATH = (0, 60)
WAVE = (61, 211)     # "MainAni0": 5 s, inside the cycle's first 5.67 s
HOP = (212, 352)     # "MainAni1": 4.7 s, inside the cycle's last 5.33 s


def girl_scene(name, flip):
    """A sister: body with head and arms; `flip` mirrors which arm waves (the one away from the play button)."""
    wave_arm, rest_arm = ("Body/ArmL", "Body/ArmR") if flip else ("Body/ArmR", "Body/ArmL")
    up = 1 if flip else -1      # the waving arm swings outward
    w0, w1 = WAVE
    h0, h1 = HOP
    b0, b1 = BREATH
    rest = up * 12              # the waving arm's rest angle
    wave_keys = [(w0, rest, "inOut"), (w0 + 15, up * 150, "inOut")]
    for i in range(4):
        wave_keys += [(w0 + 25 + i * 20, up * 120, "inOut"), (w0 + 35 + i * 20, up * 160, "inOut")]
    wave_keys += [(w1 - 20, up * 150, "inOut"), (w1, rest)]
    scene(f"scenes/Main{name}.csb",
          node(name, children=[
              sprite("Body", f"mainmenu/{name}/body.png", anchor=[0.5, 0], children=[
                  sprite("ArmL", f"mainmenu/{name}/arm.png", position=[BW / 2 - 44, BH - 30], anchor=[0.5, 0.92],
                         rotation=12, z=1),
                  sprite("ArmR", f"mainmenu/{name}/arm.png", position=[BW / 2 + 44, BH - 30], anchor=[0.5, 0.92],
                         rotation=-12, z=1),
                  sprite("Head", f"mainmenu/{name}/head.png", position=[BW / 2, BH - 12], anchor=[0.5, 0.06], z=2),
              ]),
          ]),
          timeline(fps=30, clips={"Breath": BREATH, "MainAni0": WAVE, "MainAni1": HOP}, tracks=[
              track("Body", "scale", [(b0, [1, 1], "inOut"), (b0 + 30, [1.0, 1.025], "inOut"), (b1, [1, 1])]),
              track(wave_arm, "rotation", wave_keys),
              track("Body/Head", "rotation", [(w0, 0, "inOut"), (w0 + 30, -up * 8, "inOut"), (w1 - 30, -up * 8, "inOut"),
                                              (w1, 0), (h0 + 20, 0, "inOut"), (h0 + 45, up * 10, "inOut"),
                                              (h0 + 70, -up * 10, "inOut"), (h1 - 20, 0)]),
              track("Body", "position", [(h0, [0, 0], "out"), (h0 + 10, [0, 46], "in"), (h0 + 20, [0, 0], "out"),
                                         (h0 + 30, [0, 30], "in"), (h0 + 40, [0, 0]), (h1, [0, 0])]),
              track(rest_arm, "rotation", [(h0, -rest, "inOut"), (h0 + 10, -up * 60, "inOut"),
                                           (h0 + 40, -up * 60, "inOut"), (h0 + 55, -rest)]),
          ]))


girl_scene("Girl1", flip=False)
girl_scene("Girl2", flip=True)

scene("scenes/MainMenu.csb",
      node("MainMenu", size=[960, 640], children=[
          sprite("bg", "mainmenu/bg.png", anchor=[0, 0]),
          sprite("Title", instance="MainTitle.csb", position=[480, 520], z=3),
          sprite("Play", instance="MainPlay.csb", position=[480, 270], z=4),
          sprite("moreFun", instance="MoreFun.csb", position=[850, 575], z=4),
          sprite("grownups", "mainmenu/grownups.png", position=[58, 584], z=4),
          sprite("Album", "album/menuButton.png", position=[670, 50], z=4),   # the photo album
          node("Girl1", instance="MainGirl1.csb", position=[190, 40], z=2, scale=GIRLS["Girl1"][5]),
          node("Girl2", instance="MainGirl2.csb", position=[770, 40], z=2, scale=GIRLS["Girl2"][5]),
      ]),
      timeline(fps=30, clips={"Idle": (0, 60)}, tracks=[
          track("Play", "scale", [(0, 1.0), (60, 1.0)]),
      ]))
