"""The start-up scenes' data: the maker's logo splash (scene file, pictures) and its jingle."""

import math

from assetgen import draw as d
from assetgen import picture, scene, node, sprite, timeline, track, voice


@picture("misc/splash/bg.png", 960, 640, opaque=True)
def splash_bg(c, w, h):
    c.set_source(d.radial(w / 2, h * 0.42, w * 0.75, (0, d.lighter(d.SUNSHINE, 0.6)), (0.55, d.MARIGOLD),
                          (1, d.darker(d.CORAL, 0.05))))
    c.paint()
    # soft rays round the logo
    for i in range(16):
        a0 = i * math.pi / 8
        c.move_to(w / 2, h * 0.42)
        c.arc(w / 2, h * 0.42, 900, a0, a0 + math.pi / 16)
        c.close_path()
        d.set_colour(c, d.WHITE, 0.13)
        c.fill()


@picture("misc/splash/podium.png", 420, 120)
def podium(c, w, h):
    d.shape(c, lambda: d.rounded_rect(c, 10, 40, w - 20, 70, 22), d.vertical(40, 110, d.LILAC, d.darker(d.LILAC, 0.2)))
    d.shape(c, lambda: d.rounded_rect(c, 40, 8, w - 80, 50, 20), d.vertical(8, 58, d.lighter(d.PINK, 0.3), d.PINK))
    for i in range(7):
        d.star(c, 70 + i * 47, 82, 10, 0.5)
        d.fill_outline(c, d.SUNSHINE, d.INK, 2.5)


@picture("misc/splash/logo.png", 520, 240, texts=["games for little ones"])
def logo(c, w, h):
    # a fox-orange badge with a marigold and the maker's name
    d.shape(c, lambda: d.rounded_rect(c, 10, 20, w - 20, h - 40, 60),
            d.vertical(20, h - 20, d.lighter(d.CREAM, 0.2), d.CREAM), lw=6)
    d.flower(c, 88, h / 2, 48, petal=d.MARIGOLD, centre=d.CORAL, lw=3.5)
    d.text(c, "Brindlewox", 318, h / 2 - 16, 54, fill=d.vertical(70, 140, d.CORAL, d.BERRY), outline=d.WHITE, lw=10)
    d.text(c, "games for little ones", 318, h / 2 + 46, 24, fill=d.OCEAN, outline=d.WHITE, lw=6)


scene("scenes/splashLandBrindlewox.csb",
      node("splashLandBrindlewox", size=[960, 640], children=[
          sprite("bg", "splash/bg.png", anchor=[0, 0]),
          sprite("Podium", "splash/podium.png", position=[480, 210], z=1),
          sprite("Logo", "splash/logo.png", position=[480, 360], z=2, scale=0),
      ]),
      timeline(fps=30, clips={"timeLineSN": (0, 80)}, tracks=[
          track("Logo", "scale", [(0, 0.0, "out"), (14, 1.15, "inOut"), (22, 0.95, "inOut"), (30, 1.0)]),
          track("Logo", "rotation", [(0, -12, "out"), (18, 3, "inOut"), (30, 0)]),
          track("Podium", "position", [(0, [480, -80], "out"), (16, [480, 210])]),
          track("Logo", "position", [(30, [480, 360], "inOut"), (55, [480, 372], "inOut"), (80, [480, 360])]),
      ]))

# The maker's name, spoken as the confetti bursts.
voice("sounds/allPubSounds/brindlewox.mp3", "Brindle wox!", speed=140, translate=False)  # the maker's name
