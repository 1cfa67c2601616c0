"""Assets every screen uses: head-up buttons, the photo frame, the loading overlay, particle
pictures and particle files, the shared sounds and the solid-colour shader pair."""

import math
import random

from assetgen import draw as d
from assetgen import effect, emitter, node, particles, picture, scene, sprite, text_file, timeline, track, tune, voice

BUTTON = 90         # head-up buttons are 90 x 90 pictures


# ---- head-up buttons -----------------------------------------------------------------------

def icon_button(path, fill, icon):
    """A round button with a white icon: icon(c, cx, cy, size)."""
    def draw_it(c, w, h):
        cx, cy, r = w / 2, h / 2 - 3, w / 2 - 7
        d.round_button(c, cx, cy, r, fill)
        icon(c, cx, cy + 1, r * 1.2)
    draw_it.__qualname__ = "icon_button:" + path
    picture(path, BUTTON, BUTTON, draw_it)


MUTED = d.hex_rgb("#B8B4C8")     # a soft grey: sound is off

icon_button("misc/home.png", d.CORAL, d.icon_house)
icon_button("misc/next.png", d.LEAF, lambda c, x, y, s: d.icon_arrow(c, x + s * 0.04, y, s, "right"))
icon_button("misc/camera.png", d.SKY, d.icon_camera)
icon_button("misc/soundOn.png", d.MARIGOLD, lambda c, x, y, s: d.icon_speaker(c, x, y, s, on=True))
icon_button("misc/soundOff.png", MUTED, lambda c, x, y, s: d.icon_speaker(c, x, y, s, on=False))
icon_button("misc/replay.png", d.LILAC, d.icon_replay)
icon_button("misc/save.png", d.MINT, d.icon_save)


@picture("misc/hintHand.png", 80, 110)
def hint_hand(c, w, h):
    """The shared hint hand; its fingertip is at (38, 8) from the top-left."""
    d.hand(c, 38, 8, 94)


# ---- photo frame and cover -----------------------------------------------------------------

@picture("misc/frame.png", 960, 640)
def frame(c, w, h):
    band = 34
    inner = (band, band, w - 2 * band, h - 2 * band)

    def ring():
        d.rounded_rect(c, 0, 0, w, h, 10)
        d.rounded_rect(c, *inner, 26)
    c.set_fill_rule(1)  # even-odd: the middle stays transparent
    ring()
    c.set_source(d.vertical(0, h, d.PINK, d.LILAC))
    c.fill()
    # inner shadow line and outline so the photo edge reads clearly
    d.rounded_rect(c, *inner, 26)
    d.set_colour(c, d.INK)
    c.set_line_width(5)
    c.stroke()
    d.rounded_rect(c, 2, 2, w - 4, h - 4, 10)
    c.set_line_width(4)
    c.stroke()
    # white stitching along the middle of the band
    d.rounded_rect(c, band / 2, band / 2, w - band, h - band, 18)
    d.dotted_stroke(c, d.WHITE, width=4)
    # hearts and stars along the long sides, flowers in the corners
    for i in range(1, 12):
        x = i * w / 12
        for y in (band / 2, h - band / 2):
            if i % 2:
                d.heart(c, x, y, 20)
                d.fill_outline(c, d.CORAL, d.INK, 2.5)
            else:
                d.star(c, x, y, 12, 0.48)
                d.fill_outline(c, d.SUNSHINE, d.INK, 2.5)
    for i in range(1, 8):
        y = i * h / 8
        for x in (band / 2, w - band / 2):
            d.sparkle(c, x, y, 11)
            d.fill_outline(c, d.WHITE, d.INK, 2)
    for x, y in ((band, band), (w - band, band), (band, h - band), (w - band, h - band)):
        d.flower(c, x, y, 38)


@picture("misc/black.png", 100, 64, opaque=True)
def black(c, w, h):
    d.set_colour(c, d.BLACK)
    c.paint()


# ---- loading overlay -----------------------------------------------------------------------

BAR_Y = 640 - 102.4          # centre of the bar, from the top
TRACK = (506, 44)            # the empty groove under the bar; the strip's hole has this size


def sun(c, cx, cy, r):
    for i in range(12):
        a = i * math.pi / 6
        c.new_sub_path()
        c.move_to(cx + (r + 8) * math.cos(a - 0.16), cy + (r + 8) * math.sin(a - 0.16))
        c.line_to(cx + (r + 34) * math.cos(a), cy + (r + 34) * math.sin(a))
        c.line_to(cx + (r + 8) * math.cos(a + 0.16), cy + (r + 8) * math.sin(a + 0.16))
        c.close_path()
    d.fill_outline(c, d.SUNSHINE, d.INK, 3)
    d.circle(c, cx, cy, r)
    d.fill_outline(c, d.radial(cx - r * 0.3, cy - r * 0.3, r * 1.4, d.lighter(d.SUNSHINE, 0.5), d.MARIGOLD), d.INK, 4)
    # a smile
    for ex in (-0.3, 0.3):
        d.circle(c, cx + ex * r, cy - 0.1 * r, r * 0.09)
        d.fill_outline(c, d.INK, None)
    c.new_sub_path()
    c.arc(cx, cy + 0.05 * r, r * 0.42, 0.2 * math.pi, 0.8 * math.pi)
    d.set_colour(c, d.INK)
    c.set_line_width(4)
    c.set_line_cap(1)
    c.stroke()
    for ex in (-0.5, 0.5):
        d.circle(c, cx + ex * r, cy + 0.2 * r, r * 0.12)
        d.fill_outline(c, d.CORAL, None, alpha=0.55)


def hill(c, w, h, base, amp, phase, colour):
    c.new_path()
    c.move_to(0, h)
    for x in range(0, w + 1, 8):
        c.line_to(x, base - amp * math.sin(x / w * 2.4 * math.pi + phase))
    c.line_to(w, h)
    c.close_path()
    d.fill_outline(c, d.vertical(base - amp, h, d.lighter(colour, 0.2), d.darker(colour, 0.1)), d.INK, 4)


@picture("misc/Adloading/bg.png", 960, 640, opaque=True, texts=["Loading..."])
def loading_bg(c, w, h):
    rnd = random.Random(7)
    c.set_source(d.vertical(0, h, d.lighter(d.SKY, 0.15), d.lighter(d.SKY, 0.75)))
    c.paint()
    # soft rays from the top
    for i in range(10):
        c.move_to(w / 2, -200)
        a0, a1 = math.radians(35 + i * 11), math.radians(40 + i * 11)
        c.line_to(w / 2 + 1600 * math.cos(a0), -200 + 1600 * math.sin(a0))
        c.line_to(w / 2 + 1600 * math.cos(a1), -200 + 1600 * math.sin(a1))
        c.close_path()
        d.set_colour(c, d.WHITE, 0.12)
        c.fill()
    sun(c, 118, 112, 58)
    d.cloud(c, 760, 96, 190)
    d.cloud(c, 450, 70, 120)
    d.cloud(c, 300, 190, 90, alpha=0.9)
    d.cloud(c, 880, 230, 80, alpha=0.9)
    hill(c, w, h, 430, 34, 0.6, d.MINT)
    hill(c, w, h, 480, 26, 2.4, d.LEAF)
    for _ in range(14):
        x = rnd.uniform(30, w - 30)
        y = rnd.uniform(500, 620)
        if abs(y - BAR_Y) < 70 and abs(x - w / 2) < 330:
            continue        # keep the bar's panel clear
        col = rnd.choice((d.MARIGOLD, d.PINK, d.SUNSHINE, d.CORAL))
        d.set_colour(c, d.darker(d.LEAF, 0.3))
        c.set_line_width(3)
        c.move_to(x, y)
        c.line_to(x, y + 30)
        c.stroke()
        d.flower(c, x, y, rnd.uniform(14, 20), petal=col, centre=d.SUNSHINE if col != d.SUNSHINE else d.CORAL,
                 lw=2.5)
    # floating hearts and stars
    for x, y, kind, col in ((230, 300, "heart", d.PINK), (740, 300, "star", d.SUNSHINE), (150, 380, "star", d.LILAC),
                            (830, 390, "heart", d.CORAL), (600, 190, "star", d.MARIGOLD)):
        (d.heart if kind == "heart" else lambda c_, x_, y_, s_: d.star(c_, x_, y_, s_ / 2, 0.5))(c, x, y, 36)
        d.fill_outline(c, col, d.INK, 3)
    d.text(c, "Marigold Parade", w / 2 + 2, 262, 74, fill=d.vertical(225, 300, d.SUNSHINE, d.MARIGOLD),
           outline=d.INK, lw=12)
    # the panel that carries the bar
    pw, ph = 600, 130
    d.shape(c, lambda: d.rounded_rect(c, w / 2 - pw / 2, BAR_Y - 82, pw, ph, 34), d.CREAM, lw=5)
    d.text(c, "Loading...", w / 2, BAR_Y - 50, 30, fill=d.BERRY, outline=d.WHITE, lw=6)
    tw, th = TRACK
    d.rounded_rect(c, w / 2 - tw / 2, BAR_Y - th / 2, tw, th, th / 2)
    d.set_colour(c, d.INK, 0.22)
    c.fill()


@picture("misc/Adloading/strip.png", 520, 56)
def loading_strip(c, w, h):
    tw, th = TRACK
    c.set_fill_rule(1)
    d.rounded_rect(c, 2, 2, w - 4, h - 4, (h - 4) / 2)
    d.rounded_rect(c, (w - tw) / 2, (h - th) / 2, tw, th, th / 2)
    c.set_source(d.vertical(0, h, d.WHITE, d.lighter(d.LILAC, 0.5)))
    c.fill_preserve()
    d.set_colour(c, d.INK)
    c.set_line_width(3)
    c.stroke()


@picture("misc/Adloading/bar.png", 500, 40)
def loading_bar(c, w, h):
    d.rounded_rect(c, 0, 0, w, h, h / 2)
    c.clip()
    c.set_source(d.vertical(0, h, d.lighter(d.MARIGOLD, 0.3), d.MARIGOLD, d.CORAL))
    c.paint()
    # candy stripes
    for x in range(-40, w + 40, 36):
        c.move_to(x, h)
        c.line_to(x + 16, h)
        c.line_to(x + 16 + h * 0.8, 0)
        c.line_to(x + h * 0.8, 0)
        c.close_path()
    d.set_colour(c, d.WHITE, 0.22)
    c.fill()
    d.gloss(c, w / 2, h * 0.28, w * 0.48, h * 0.2, 0.55)


# ---- particle pictures (white, so the particle colours tint them) ---------------------------

EDGE = (0.78, 0.78, 0.82)


@picture("starsPop/particles/star.png", 64, 64)
def p_star(c, w, h):
    d.circle(c, 32, 32, 31)
    c.set_source(d.radial(32, 32, 31, (0, d.WHITE, 0.5), (1, d.WHITE, 0.0)))
    c.fill()
    d.star(c, 32, 34, 26, 0.5)
    d.fill_outline(c, d.WHITE, EDGE, 3)


@picture("starsPop/particles/sparkle.png", 64, 64)
def p_sparkle(c, w, h):
    d.circle(c, 32, 32, 31)
    c.set_source(d.radial(32, 32, 31, (0, d.WHITE, 0.8), (0.35, d.WHITE, 0.25), (1, d.WHITE, 0.0)))
    c.fill()
    d.sparkle(c, 32, 32, 30, 0.14)
    d.fill_outline(c, d.WHITE, None)


@picture("starsPop/particles/heart.png", 64, 64)
def p_heart(c, w, h):
    d.heart(c, 32, 33, 54)
    d.fill_outline(c, d.WHITE, EDGE, 3)


@picture("starsPop/particles/dot.png", 32, 32)
def p_dot(c, w, h):
    d.circle(c, 16, 16, 16)
    c.set_source(d.radial(16, 16, 16, (0, d.WHITE, 1.0), (0.45, d.WHITE, 0.8), (1, d.WHITE, 0.0)))
    c.fill()


@picture("starsPop/particles/confetti.png", 32, 20)
def p_confetti(c, w, h):
    d.rounded_rect(c, 2, 2, w - 4, h - 4, 4)
    d.fill_outline(c, d.WHITE, EDGE, 2)


# ---- particle files ------------------------------------------------------------------------

particles("starsPop/particles/explosion.plist",     # a burst of stars
          picture="particles/star.png", duration=0.15, rate=300, maxParticles=60,
          life=0.9, lifeVar=0.3, speed=260, speedVar=90, angle=90, angleVar=180, gravity=[0, -320],
          startSize=40, startSizeVar=12, endSize=10, endSizeVar=4,
          startColor=[255, 225, 90, 255], endColor=[255, 120, 200, 0], positionVar=[10, 10], blend="normal")

particles("starsPop/particles/tinyExp.plist",       # the sparkle that follows a finger
          picture="particles/sparkle.png", duration=-1, rate=40, maxParticles=40,
          life=0.5, lifeVar=0.2, speed=40, speedVar=20, angle=90, angleVar=180, gravity=[0, -40],
          startSize=22, startSizeVar=6, endSize=2, endSizeVar=0,
          startColor=[255, 255, 255, 255], endColor=[255, 150, 210, 0], positionVar=[6, 6], blend="additive")

particles("starsPop/particles/tinyExp2.plist",      # a softer finger trail of little hearts
          picture="particles/heart.png", duration=-1, rate=24, maxParticles=30,
          life=0.7, lifeVar=0.2, speed=30, speedVar=15, angle=90, angleVar=60, gravity=[0, 30],
          startSize=16, startSizeVar=4, endSize=4, endSizeVar=0,
          startColor=[255, 143, 199, 255], endColor=[179, 136, 235, 0], positionVar=[8, 8], blend="normal")

particles("starsPop/particles/moveParticle.plist",  # the trail behind a flying item
          picture="particles/star.png", duration=-1, rate=80, maxParticles=80,
          life=0.6, lifeVar=0.2, speed=20, speedVar=15, angle=90, angleVar=180, gravity=[0, 0],
          startSize=26, startSizeVar=6, endSize=4, endSizeVar=2,
          startColor=[255, 217, 61, 255], endColor=[255, 143, 199, 0], positionVar=[8, 8], blend="normal")

particles("starsPop/particles/endScene.plist",      # a celebration fountain
          picture="particles/star.png", duration=0.5, rate=240, maxParticles=140,
          life=1.6, lifeVar=0.4, speed=420, speedVar=120, angle=90, angleVar=55, gravity=[0, -520],
          startSize=36, startSizeVar=12, endSize=18, endSizeVar=6,
          startColor=[255, 182, 39, 255], endColor=[255, 107, 107, 0], positionVar=[160, 10], blend="normal")

particles("starsPop/particles/dressExp.plist",      # a sparkle burst on a dressed item
          picture="particles/sparkle.png", duration=0.2, rate=200, maxParticles=50,
          life=0.7, lifeVar=0.2, speed=150, speedVar=60, angle=90, angleVar=180, gravity=[0, -80],
          startSize=30, startSizeVar=10, endSize=0, endSizeVar=0,
          startColor=[255, 255, 255, 255], endColor=[255, 217, 61, 0], positionVar=[40, 40], blend="additive")

# Confetti for the logo: it showers out and down from under the logo card, never over its name.
particles("starsPop/particles/onPodium.plist",
          picture="particles/confetti.png", duration=0.3, rate=300, maxParticles=100,
          life=1.6, lifeVar=0.4, speed=300, speedVar=80, angle=270, angleVar=80, gravity=[0, -300],
          startSize=18, startSizeVar=6, endSize=14, endSizeVar=4,
          startColor=[255, 110, 180, 255], endColor=[255, 205, 60, 0], positionVar=[150, 0], blend="normal")


# ---- sounds --------------------------------------------------------------------------------

effect("sounds/selection.mp3",                       # a bubbly button pop
       ["synth", "0.13", "sine", "320-980", "fade", "q", "0.004", "0.13", "0.09"],
       ["synth", "0.09", "sine", "1250", "fade", "q", "0.002", "0.09", "0.08", "gain", "-12", "pad", "0.03"],
       mix=True)

effect("sounds/camera.mp3",                          # a shutter: click, short gap, clack
       ["synth", "0.035", "whitenoise", "highpass", "2500", "fade", "q", "0.001", "0.035", "0.03"],
       ["synth", "0.05", "sine", "0", "vol", "0"],
       ["synth", "0.07", "whitenoise", "bandpass", "1800", "1.2q", "fade", "q", "0.001", "0.07", "0.06"],
       ["synth", "0.08", "sine", "0", "vol", "0"],
       post=["reverb", "20", "50", "30"])

effect("sounds/PopUpComeSound.mp3",                  # a whoosh up, then a pop
       ["synth", "0.42", "pinknoise", "sinc", "400-3500", "fade", "q", "0.3", "0.42", "0.12", "gain", "-4"],
       ["synth", "0.14", "sine", "500-1400", "fade", "q", "0.004", "0.14", "0.1", "pad", "0.34"],
       mix=True)


def chime(note_hz, at, length=0.7, level=0):
    return ["synth", f"{length}", "sine", f"{note_hz}", "sine", f"{note_hz * 2.01:.2f}",
            "remix", "-", "fade", "q", "0.003", f"{length}", f"{length - 0.01:.2f}", "gain", f"{level}",
            "pad", f"{at}"]


effect("sounds/star-particles-2.mp3",                # a rising sparkle of chimes
       *[chime(f, i * 0.07, 0.6, -i) for i, f in enumerate((1318.5, 1568.0, 2093.0, 2637.0, 3136.0))],
       mix=True, post=["reverb", "40"])

effect("sounds/star-particles-3.mp3",                # a twinkling fall of chimes
       *[chime(f, i * 0.09, 0.7, -i * 0.8) for i, f in enumerate((3136.0, 2637.0, 2349.3, 1975.5, 2637.0, 3520.0))],
       mix=True, post=["reverb", "50"])


def brass(note_hz, at, length):
    return ["synth", f"{length}", "square", f"{note_hz}", "sawtooth", f"{note_hz * 1.005:.2f}", "remix", "-",
            "lowpass", "2600", "fade", "q", "0.01", f"{length}", f"{min(0.25, length / 2):.2f}", "pad", f"{at}"]


effect("sounds/completion.mp3",                      # a little fanfare: ta-ta-ta-taaa
       brass(523.25, 0.0, 0.14), brass(659.25, 0.15, 0.14), brass(783.99, 0.30, 0.14),
       brass(1046.5, 0.45, 0.75), brass(659.25, 0.45, 0.75), brass(783.99, 0.45, 0.75),
       mix=True, post=["reverb", "30"])

# The menu tune: 4 bars of 4/4 at 120 bpm (8 s), C - G - Am - F, ending on the way back to C.
tune("sounds/bg.mp3", bpm=120, tracks=[
    {"wave": "pluck", "gain": 0, "release": 0.04, "notes":
        "E5:1 G5:0.5 E5:0.5 C5:1 G4:1  "
        "D5:1 B4:0.5 D5:0.5 G5:1.5 r:0.5  "
        "C5:1 E5:0.5 A5:0.5 G5:1 E5:1  "
        "F5:0.5 E5:0.5 D5:0.5 C5:0.5 D5:1.5 r:0.5"},
    {"wave": "pluck", "gain": -7, "release": 0.06, "notes":
        "C4+E4+G4:1 C4+E4+G4:1 C4+E4+G4:1 C4+E4+G4:1  "
        "B3+D4+G4:1 B3+D4+G4:1 B3+D4+G4:1 B3+D4+G4:1  "
        "A3+C4+E4:1 A3+C4+E4:1 A3+C4+E4:1 A3+C4+E4:1  "
        "A3+C4+F4:1 A3+C4+F4:1 A3+C4+F4:1 B3+D4+G4:1"},
    {"wave": "triangle", "gain": -4, "release": 0.08, "notes":
        "C3:2 G3:2  G2:2 D3:2  A2:2 E3:2  F2:2 G2:2"},
])

voice("sounds/welcome.mp3", "Welcome!")
voice("sounds/congradulation.mp3", "Congratulations!")


# ---- solid-colour shader pair (used for pixel-exact overlap tests) --------------------------

text_file("shader/SolidColorShader.vsh", """\
// Passes the sprite's quad through; attributes: position 0, colour 1, texture coordinate 2.
attribute vec4 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;

uniform mat4 u_mvp;

varying vec2 v_texCoord;

void main()
{
    gl_Position = u_mvp * a_position;
    v_texCoord = a_texCoord;
}
""")

text_file("shader/SolidColorShader.fsh", """\
// Paints every drawn pixel solid red (u_color_red != 0) or blue (u_color_blue != 0) with the
// texture's alpha, premultiplied, so transparent pixels add nothing under additive blending.
#ifdef GL_ES
precision mediump float;
#endif

varying vec2 v_texCoord;

uniform sampler2D u_texture;
uniform int u_color_red;
uniform int u_color_blue;

void main()
{
    float a = texture2D(u_texture, v_texCoord).a;
    vec3 c = vec3(0.0);
    if (u_color_red != 0) {
        c.r = 1.0;
    }
    if (u_color_blue != 0) {
        c.b = 1.0;
    }
    gl_FragColor = vec4(c * a, a);
}
""")


# ---- the hint hand and the completion effect of the levels that name them ------------------------

# A node whose centre is where the finger points, so code can place it at the spot to touch and its
# box (140 × 140) is the area it points at; the hand hangs down onto the spot and taps it, so it stays
# on screen over targets low on the screen too.
HINT_HAND_ANCHOR = [38 / 80, 1 - 8 / 110]      # the fingertip of "hintHand.png"

scene("scenes/HandAni2.csb",
      node("HandAni2", size=[140, 140], anchor=[0.5, 0.5], children=[
          sprite("hand", "hintHand.png", anchor=HINT_HAND_ANCHOR, rotation=195, position=[70, 70]),
      ]),
      timeline(fps=30, clips={"HandAni": (0, 30)}, tracks=[
          track("hand", "position", [(0, [78, 92], "inOut"), (15, [70, 64], "inOut"), (30, [78, 92])]),
          track("hand", "scale", [(0, 1.0, "inOut"), (15, 0.88, "inOut"), (30, 1.0)]),
      ]))

# Five stopped star emitters over the scene, and a clip for levels that play one.
scene("scenes/CompletionEffect.csb",
      node("CompletionEffect", children=[
          emitter(f"Star{k + 1}", "particles/endScene.plist", position=[x, y], autoStart=False)
          for k, (x, y) in enumerate(((-320, -200), (-160, -240), (0, -260), (160, -240), (320, -200)))
      ]),
      timeline(fps=30, clips={"CompletionAni": (0, 30)}, tracks=[
          track("Star3", "position", [(0, [0, -260]), (30, [0, -260])]),
      ]))

# The rub of the levels' rubbing tools (mask, cream, sponge …): scrub, scrub.
effect("sounds/rubbingsound.mp3",
       ["synth", "0.18", "whitenoise", "bandpass", "3000", "1q", "fade", "q", "0.02", "0.18", "0.06"],
       ["synth", "0.18", "whitenoise", "bandpass", "2600", "1q", "fade", "q", "0.02", "0.18", "0.06"])
