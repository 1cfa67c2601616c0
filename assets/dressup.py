"""The dress-up room: backdrop, the mother's and the girl's pop-ups, the two sisters as skeletons,
the category and selection buttons, the item grid, 8 x 6 wearables with their icons, and the sounds."""

import math

from assetgen import draw as d
from assetgen import (bone, effect, emitter, manifest, node, picture, scene, sprite, timeline, track, voice)

import _characters as ch
import _scenery as sc

# ---- the wearables: 8 categories x 6 items ------------------------------------------------------

# category folder number -> (canvas, drawing of item i, extra folders drawn with the same item)
def _outfit_upper(i):
    return lambda c, w, h: ch.bodice(c, w, h, ch.COLOURS[i], ch.PATTERNS[i])


def _outfit_lower(i):
    return lambda c, w, h: ch.skirt(c, w, h, ch.COLOURS[i], ch.PATTERNS[i])


def _sleeve(i):
    return lambda c, w, h: ch.sleeve(c, w, h, ch.COLOURS[(i + 2) % 6], ch.PATTERNS[(i + 3) % 6])


def _upper2(i):
    return lambda c, w, h: ch.bodice(c, w, h, ch.COLOURS[(i + 2) % 6], ch.PATTERNS[(i + 3) % 6])


def _shoe(i, shift, mirror):
    return lambda c, w, h: ch.shoe(c, w, h, ch.COLOURS[(i + shift) % 6], ch.SHOE_STYLES[i], mirror)


def _glasses(i, shift):
    return lambda c, w, h: ch.glasses(c, w, h, ch.COLOURS[(i + shift) % 6], ch.LENS_SHAPES[i])


def _pin(i, shift):
    return lambda c, w, h: ch.hairpin(c, w, h, ch.COLOURS[(i + shift) % 6], ch.PIN_SHAPES[i])


CATEGORIES = {
    1: (ch.BODICE, _outfit_upper, {"Girl1DressDown": (ch.SKIRT, _outfit_lower)}),
    2: (ch.HAIRPIN, lambda i: _pin(i, 0), {}),
    3: (ch.GLASSES, lambda i: _glasses(i, 0), {}),
    4: (ch.SHOE, lambda i: _shoe(i, 0, False), {"leftShoes": (ch.SHOE, lambda i: _shoe(i, 0, True))}),
    5: (ch.BODICE, _upper2, {"leftArmClothUpper": (ch.SLEEVE, _sleeve)}),
    6: (ch.HAIRPIN, lambda i: _pin(i, 3), {}),
    7: (ch.GLASSES, lambda i: _glasses(i, 3), {}),
    8: (ch.SHOE, lambda i: _shoe(i, 2, False), {"leftShoes": (ch.SHOE, lambda i: _shoe(i, 2, True))}),
}

ICON = (100, 100)

for n, (size, make, extras) in CATEGORIES.items():
    folder = f"misc/DressUp/Appleditem{n}/"
    for i in range(6):
        picture(f"{folder}{i + 1}.png", *size, make(i))
        picture(f"{folder}Small/{i + 1}.png", *ICON, ch.icon_card(make(i), size))
        for sub, (esize, emake) in extras.items():
            picture(f"{folder}{sub}/{i + 1}.png", *esize, emake(i))


# ---- the sisters: parts, plain skins and skeletons ---------------------------------------------

def _empty(c, w, h):
    pass


PLAIN = {}
for name, top, lower in (("Girl1", d.CREAM, ch.DENIM), ("Girl2", d.WHITE, d.LILAC)):
    pics = ch.register_parts("DressUp", name)
    base = f"misc/DressUp/{name}/"
    picture(base + "Dress1_0.png", *ch.BODICE, lambda c, w, h, t=top: ch.bodice(c, w, h, t))
    picture(base + "Dress2_0.png", *ch.SKIRT, lambda c, w, h, lo=lower, nm=name:
            ch.shorts(c, w, h, lo) if nm == "Girl1" else ch.skirt(c, w, h, lo))
    picture(base + "shoes_0.png", *ch.SHOE, lambda c, w, h: ch.shoe(c, w, h, d.CORAL, "plain"))
    picture(base + "shoesL_0.png", *ch.SHOE, lambda c, w, h: ch.shoe(c, w, h, d.CORAL, "plain", True))
    picture(base + "glasses_0.png", *ch.GLASSES, _empty)
    picture(base + "hairPin_0.png", *ch.HAIRPIN, _empty)
    picture(base + "sleeve_0.png", *ch.SLEEVE, _empty)
    PLAIN[name] = pics


def _skins(name):
    p = f"DressUp/{name}/"
    return {"upper": p + "Dress1_0.png", "lower": p + "Dress2_0.png", "rightShoe": p + "shoes_0.png",
            "leftShoe": p + "shoesL_0.png", "glasses": p + "glasses_0.png", "hairPin": p + "hairPin_0.png",
            "sleeve": p + "sleeve_0.png"}


BONES = {"Girl1": {"hairPin": "hairPin"}, "Girl2": {"hairPin": "hairpin", "sleeves": True}}
FACE = "MainBone/BodyBone/FaceBone"
BODY = "MainBone/BodyBone"


def girl_timeline(name):
    """Breath, then the four reactions: a twirl-hop (outfit), a head tilt (pin), a nod with a wink
    (glasses) and a toe tap (shoes)."""
    pics = PLAIN[name]
    return timeline(fps=30, clips={
        "Breath": (0, 60), "DressUpAni0": (70, 110), "DressUpAni1": (120, 160),
        "DressUpAni2": (170, 210), "DressUpAni3": (220, 260)}, tracks=[
        track(BODY, "scale", [(0, [1, 1], "inOut"), (30, [1.0, 1.02], "inOut"), (60, [1, 1])]),
        track(FACE, "position", [(0, [0, 112], "inOut"), (30, [0, 114], "inOut"), (60, [0, 112])]),
        track(FACE + "/eyes", "picture", [(0, pics + "eyes_open.png"), (52, pics + "eyes_closed.png"),
                                          (56, pics + "eyes_open.png"), (186, pics + "eyes_closed.png"),
                                          (194, pics + "eyes_open.png")]),
        track(FACE + "/mouth", "picture", [(0, pics + "mouth_smile.png"), (70, pics + "mouth_open.png"),
                                           (110, pics + "mouth_smile.png")]),
        # outfit: a little hop with both arms up
        track("MainBone", "position", [(70, [0, 150], "out"), (80, [0, 178], "in"), (90, [0, 150], "out"),
                                       (98, [0, 166], "in"), (106, [0, 150])]),
        track(BODY + "/LeftArmBone1", "rotation", [(70, 8, "inOut"), (84, 140, "inOut"), (100, 140, "inOut"),
                                                   (110, 8)]),
        track(BODY + "/RightArmBone1", "rotation", [(70, -8, "inOut"), (84, -140, "inOut"), (100, -140, "inOut"),
                                                    (110, -8)]),
        # hair pin: tilt the head this way and that
        track(FACE, "rotation", [(120, 0, "inOut"), (132, -14, "inOut"), (146, 14, "inOut"), (160, 0, "inOut"),
                                 (170, 0, "inOut"), (180, 8, "inOut"), (190, -4, "inOut"), (200, 6, "inOut"),
                                 (210, 0)]),
        # shoes: a toe tap on the right foot
        track("MainBone/RightLegBone1", "rotation", [(220, 0, "inOut"), (230, -28, "inOut"), (240, 0, "inOut"),
                                                     (250, -28, "inOut"), (260, 0)]),
    ])


for name in ("Girl1", "Girl2"):
    scene(f"Armatures/DressUpGirl{name[-1]}.csb",
          ch.standing(name, PLAIN[name], _skins(name), BONES[name]),
          girl_timeline(name))

# Where the sister in front stands and where the other waits.
FRONT, BACK = [330, 40], [130, 120]
S1, S2 = ch.SISTERS["Girl1"][3], ch.SISTERS["Girl2"][3]
scene("scenes/DressUpGirl.csb",
      node("GirlBg", children=[
          sprite("spot", "DressUp/spot.png", position=[330, 44]),
          node("Girl1", position=BACK, scale=0.72 * S1, color=[214, 210, 226], z=1,
               instance="DressUpGirl1.csb"),
          node("Girl2", position=FRONT, scale=S2, z=2, instance="DressUpGirl2.csb"),
      ]),
      # GirlCome: the younger sister (Girl2) steps forward; BoyCome: the older one (Girl1).
      timeline(fps=30, clips={"GirlCome": (10, 40), "BoyCome": (50, 80)}, tracks=[
          track("Girl2", "position", [(0, FRONT, "step"), (10, BACK, "inOut"), (40, FRONT, "inOut"),
                                      (50, FRONT, "inOut"), (80, BACK)]),
          track("Girl2", "scale", [(0, S2, "step"), (10, 0.72 * S2, "inOut"), (40, S2, "inOut"),
                                   (50, S2, "inOut"), (80, 0.72 * S2)]),
          track("Girl2", "color", [(0, [255, 255, 255], "step"), (10, [214, 210, 226]), (40, [255, 255, 255]),
                                   (50, [255, 255, 255]), (80, [214, 210, 226])]),
          track("Girl1", "position", [(0, BACK, "step"), (10, FRONT, "inOut"), (40, BACK, "inOut"),
                                      (50, BACK, "inOut"), (80, FRONT)]),
          track("Girl1", "scale", [(0, 0.72 * S1, "step"), (10, S1, "inOut"), (40, 0.72 * S1, "inOut"),
                                   (50, 0.72 * S1, "inOut"), (80, S1)]),
          track("Girl1", "color", [(0, [214, 210, 226], "step"), (10, [255, 255, 255]), (40, [214, 210, 226]),
                                   (50, [214, 210, 226]), (80, [255, 255, 255])]),
      ]))


@picture("misc/DressUp/spot.png", 300, 60)
def spot(c, w, h):
    c.save()
    c.translate(w / 2, h / 2)
    c.scale(w / 2 - 4, h / 2 - 4)
    d.circle(c, 0, 0, 1)
    c.restore()
    d.set_colour(c, d.WHITE, 0.55)
    c.fill()


# ---- backdrop ---------------------------------------------------------------------------------

@picture("misc/DressUp/room.png", 960, 640, opaque=True)
def room(c, w, h):
    sc.room_backdrop(c, w, h, (d.hex_rgb("#FFE3F1"), d.hex_rgb("#FDD0E6")), (d.hex_rgb("#F7C98B"), d.hex_rgb("#E9AE6B")),
                     stripes=(60, 28, 0.35))
    # a window with sky
    sc.sky_window(c, 40, 150, 200, 170, 20, (110, 220))
    # a mirror behind the sisters
    c.save()
    c.translate(430, 250)
    c.scale(1, 1.35)
    d.circle(c, 0, 0, 95)
    c.restore()
    d.fill_outline(c, d.hex_rgb("#D8F3FF"), d.LILAC, 12)


@picture("misc/DressUp/bird.png", 60, 44)
def bird(c, w, h):
    d.bird(c, d.SUNSHINE)


scene("scenes/DressUpBack.csb",
      node("BackBg", children=[
          sprite("room", "DressUp/room.png", anchor=[0, 0]),
          sprite("bird", "DressUp/bird.png", position=[70, 280], z=1),
      ]),
      timeline(fps=30, clips={"BirdAni": (0, 120)}, tracks=[
          track("bird", "position", [(0, [70, 280], "inOut"), (60, [200, 300], "inOut"), (120, [70, 280])]),
          track("bird", "rotation", [(0, 0), (15, -10), (30, 0), (45, -10), (60, 0), (75, 10), (90, 0),
                                     (105, 10), (120, 0)]),
      ]))


# ---- the mother's pop-up ----------------------------------------------------------------------

MOTHER = "DressUp/Mother/"
MOM_HAIR, MOM_SKIN = d.hex_rgb("#6B3A24"), d.SKIN


@picture("misc/DressUp/Mother/card.png", 420, 300)
def mother_card(c, w, h):
    d.shape(c, lambda: d.rounded_rect(c, 8, 6, w - 16, h - 20, 36), d.CREAM, lw=5)
    d.rounded_rect(c, 24, 20, w - 48, h - 48, 26)
    d.set_colour(c, d.PINK, 0.35)
    c.fill()


@picture("misc/DressUp/Mother/body.png", 180, 110)
def mother_body(c, w, h):
    def path():
        d.rounded_rect(c, 20, 20, w - 40, h + 30, 40)
    d.shape(c, path, d.BERRY, lw=4, shadow=False)
    d.rounded_rect(c, w / 2 - 14, 0, 28, 30, 10)
    d.fill_outline(c, MOM_SKIN, d.INK, 3.5)


picture("misc/DressUp/Mother/head.png", *ch.HEAD, lambda c, w, h: ch.head(c, w, h, MOM_HAIR, "long", MOM_SKIN))
for state in ("open", "closed"):
    picture(f"misc/DressUp/Mother/eyes_{state}.png", *ch.EYES, lambda c, w, h, s=state: ch.eyes(c, w, h, s))
for state in ("smile", "open"):
    picture(f"misc/DressUp/Mother/mouth_{state}.png", *ch.MOUTH, lambda c, w, h, s=state: ch.mouth(c, w, h, s))


@picture("misc/DressUp/Mother/bubble.png", 150, 120)
def mother_bubble(c, w, h):
    """A speech bubble with a dress in it: "let's get dressed"."""
    def path():
        d.rounded_rect(c, 6, 6, w - 12, h - 34, 30)
        c.move_to(30, h - 30)
        c.line_to(16, h - 6)
        c.line_to(56, h - 30)
        c.close_path()
    d.union(c, path, d.WHITE, lw=3.5)
    c.save()
    c.translate(w / 2 - 31, 16)
    c.scale(0.5, 0.5)
    ch.bodice(c, *ch.BODICE, d.PINK, "hearts")
    c.restore()


scene("scenes/DressUpMother.csb",
      node("Mother", children=[
          sprite("card", MOTHER + "card.png"),
          node("figure", position=[-70, -120], z=1, children=[
              sprite("body", MOTHER + "body.png", anchor=[0.5, 0], position=[0, 0]),
              bone("head", position=[0, 96], children=[
                  sprite("face", MOTHER + "head.png", position=[0, 72]),
                  sprite("eyes", MOTHER + "eyes_closed.png", position=[0, 54], z=1),
                  sprite("mouth", MOTHER + "mouth_smile.png", position=[0, 38], z=1),
              ]),
          ]),
          sprite("bubble", MOTHER + "bubble.png", position=[100, 40], z=2),
      ]),
      timeline(fps=30, clips={"Breath": (0, 60), "PopUpEye": (70, 90), "lips": (100, 112),
                              "PopUpRemove": (240, 256)}, tracks=[
          track("figure/body", "scale", [(0, [1, 1], "inOut"), (30, [1.02, 1.03], "inOut"), (60, [1, 1])]),
          track("figure/head", "position", [(0, [0, 96], "inOut"), (30, [0, 99], "inOut"), (60, [0, 96])]),
          track("figure/head/eyes", "picture", [(0, MOTHER + "eyes_closed.png"), (70, MOTHER + "eyes_open.png"),
                                                (78, MOTHER + "eyes_closed.png"), (82, MOTHER + "eyes_open.png")]),
          track("figure/head/mouth", "picture", [(0, MOTHER + "mouth_smile.png"), (100, MOTHER + "mouth_open.png"),
                                                 (106, MOTHER + "mouth_smile.png"), (240, MOTHER + "mouth_smile.png")]),
          track("bubble", "scale", [(0, 0.0, "step"), (70, 0.0, "out"), (84, 1.0), (240, 1.0, "in"), (256, 0.0)]),
      ]))


# ---- buttons, grid and the root --------------------------------------------------------------

BTN = 90


def _category_icon(kind, colour):
    def draw_it(c, w, h):
        cx, cy, r = w / 2, h / 2 - 3, w / 2 - 7
        d.round_button(c, cx, cy, r, colour)
        c.save()
        if kind == "dress":
            c.translate(cx - 26, cy - 26)
            c.scale(0.42, 0.46)
            ch.bodice(c, *ch.BODICE, d.WHITE)
        elif kind == "pin":
            c.translate(cx - 26, cy - 26)
            c.scale(0.82, 0.82)
            ch.hairpin(c, *ch.HAIRPIN, d.WHITE, "bow")
        elif kind == "glasses":
            c.translate(cx - 36, cy - 15)
            c.scale(0.6, 0.6)
            ch.glasses(c, *ch.GLASSES, d.WHITE, "round")
        else:
            c.translate(cx - 30, cy - 16)
            c.scale(1.0, 1.0)
            ch.shoe(c, *ch.SHOE, d.WHITE, "bow")
        c.restore()
    return draw_it


KINDS = ("dress", "pin", "glasses", "shoe")
for n in range(1, 9):
    colour = (d.PINK, d.LILAC, d.SKY, d.CORAL)[(n - 1) % 4] if n <= 4 else (d.BERRY, d.MINT, d.OCEAN, d.MARIGOLD)[n - 5]
    picture(f"misc/DressUp/btns{n}.png", BTN, BTN, _category_icon(KINDS[(n - 1) % 4], colour))


def _selection(name):
    hair, style, skin, _ = ch.SISTERS[name]

    def draw_it(c, w, h):
        d.round_button(c, w / 2, h / 2 - 3, w / 2 - 7, d.SUNSHINE)
        c.save()
        c.translate(w / 2 - 34, h / 2 - 44)
        c.scale(0.4, 0.4)
        ch.head(c, *ch.HEAD, hair, style, skin)
        c.translate(ch.HEAD[0] / 2 - ch.EYES[0] / 2, 95 - 8 - ch.EYES[1] / 2)
        ch.eyes(c, *ch.EYES, "open")
        c.restore()
    return draw_it


# Selection button 1 brings Girl2 forward, button 2 Girl1: each shows the face it calls.
picture("misc/DressUp/girlSelectiobtn1.png", BTN, BTN, _selection("Girl2"))
picture("misc/DressUp/girlSelectiobtn2.png", BTN, BTN, _selection("Girl1"))


# The glow behind the selection button of the sister being dressed.
@picture("misc/DressUp/selectedRing.png", BTN + 24, BTN + 24)
def selected_ring(c, w, h):
    for r, alpha in ((w / 2 - 1, 0.25), (w / 2 - 5, 0.45)):
        d.circle(c, w / 2, h / 2, r)
        d.set_colour(c, d.WHITE, alpha)
        c.fill()
    d.circle(c, w / 2, h / 2, w / 2 - 8)
    c.set_line_width(6)
    d.set_colour(c, d.SUNSHINE)
    c.stroke_preserve()
    c.set_line_width(2.5)
    d.set_colour(c, d.INK)
    c.stroke()


SELECTED_RING = sprite("selected", "DressUp/selectedRing.png", position=[BTN / 2, BTN / 2 - 3], z=-1,
                       visible=False)


picture("misc/DressUp/gridPanel.png", 300, 400, sc.grid_panel(d.PINK))
picture("misc/DressUp/arrowDown.png", 80, 80, lambda c, w, h: d.arrow_button(c, w, h, "down"))
picture("misc/DressUp/arrowUp.png", 80, 80, lambda c, w, h: d.arrow_button(c, w, h, "up"))


@picture("misc/DressUp/girlPopUp.png", 300, 200)
def girl_popup(c, w, h):
    """The younger sister in a bubble, with hearts: "I love it!"."""
    hair, style, skin, _ = ch.SISTERS["Girl2"]

    def path():
        d.rounded_rect(c, 6, 6, w - 12, h - 36, 40)
        c.move_to(w - 70, h - 32)
        c.line_to(w - 40, h - 6)
        c.line_to(w - 100, h - 32)
        c.close_path()
    d.union(c, path, d.WHITE, lw=4)
    c.save()
    c.translate(16, 4)
    c.scale(0.85, 0.85)
    ch.head(c, *ch.HEAD, hair, style, skin)
    c.translate(ch.HEAD[0] / 2 - ch.EYES[0] / 2, 95 - 8 - ch.EYES[1] / 2)
    ch.eyes(c, *ch.EYES, "open")
    c.restore()
    for x, y, s in ((200, 70, 44), (250, 110, 30), (210, 128, 24)):
        d.heart(c, x, y, s)
        d.fill_outline(c, d.CORAL, d.INK, 3)


CAT_Y = (450, 345, 240, 135)
buttons = [sprite(f"btns{n}", f"DressUp/btns{n}.png", position=[900, CAT_Y[(n - 1) % 4]], z=3)
           for n in range(1, 9)]

scene("scenes/DressUp.csb",
      node("DressUp", size=[960, 640], children=[
          node("BackBg", instance="DressUpBack.csb", z=0),
          node("GirlBg", instance="DressUpGirl.csb", z=1),
          sprite("girlSelectiobtn1", "DressUp/girlSelectiobtn1.png", position=[250, 575], z=3,
                 children=[SELECTED_RING]),
          sprite("girlSelectiobtn2", "DressUp/girlSelectiobtn2.png", position=[360, 575], z=3,
                 children=[SELECTED_RING]),
          *buttons,
          sprite("grid", "DressUp/gridPanel.png", position=[680, 290], visible=False, z=4, children=[
              sprite("girdbtn1", "DressUp/arrowDown.png", position=[70, 110], z=3),
              sprite("girdbtn2", "DressUp/arrowUp.png", position=[70, 290], z=3),
          ]),
          emitter("Star1", "particles/dressExp.plist", position=[330, 230], autoStart=False, z=6),
          emitter("Star2", "particles/dressExp.plist", position=[366, 420], autoStart=False, z=6),
          emitter("Star3", "particles/dressExp.plist", position=[330, 356], autoStart=False, z=6),
          node("Mother", position=[480, 330], scale=0.0, z=8, instance="DressUpMother.csb"),
          sprite("GirlPopUp", "DressUp/girlPopUp.png", position=[520, 400], scale=0.0, z=8),
      ]),
      timeline(fps=30, clips={"MommyPopUpCome": (10, 25), "MommyPopUpOut": (30, 42),
                              "GirlPopUpCome": (50, 65), "GirlPopUpOut": (70, 82), "ButtonAni": (90, 150)}, tracks=[
          track("Mother", "scale", [(0, 0.0, "step"), (10, 0.0, "out"), (25, 1.0), (30, 1.0, "in"), (42, 0.0)]),
          track("GirlPopUp", "scale", [(0, 0.0, "step"), (50, 0.0, "out"), (65, 1.0), (70, 1.0, "in"), (82, 0.0)]),
          *[track(f"btns{n}", "scale", [(90 + k * 6, 1.0, "inOut"), (105 + k * 6, 1.12, "inOut"),
                                        (120 + k * 6, 1.0)])
            for n in range(1, 9) for k in [(n - 1) % 4]],
          track("girlSelectiobtn1", "rotation", [(90, 0, "inOut"), (120, -8, "inOut"), (150, 0)]),
          track("girlSelectiobtn2", "rotation", [(90, 0, "inOut"), (120, 8, "inOut"), (150, 0)]),
      ]))


# ---- sounds -------------------------------------------------------------------------------------

voice("sounds/DressUpstart.mp3", "Let's get dressed!", slot=3.0)
voice("sounds/scene2popUps/1.mp3", "Girls, pick your prettiest clothes for today!", slot=4.0)
voice("sounds/scene2popUps/2.mp3", "Yay! Let's dress up!", slot=3.0)
effect("sounds/DressUpselection.mp3",                 # a soft swish and a ting
       ["synth", "0.18", "pinknoise", "sinc", "1500-6000", "fade", "q", "0.02", "0.18", "0.12", "gain", "-8"],
       ["synth", "0.3", "sine", "1760", "fade", "q", "0.005", "0.3", "0.25", "pad", "0.06"],
       mix=True)
for i, line in enumerate(("Fabulous!", "Cool!", "So pretty!", "I love it!", "Wow!", "Beautiful!")):
    voice(f"sounds/DressUp/{i}.mp3", line)


# ---- the names the level's code binds to ------------------------------------------------------------

manifest("scenes/levels/DressUp.json",
         ["DressUp.csb", "DressUpBack.csb", "DressUpMother.csb", "DressUpGirl.csb", "DressUpGirl1.csb",
          "DressUpGirl2.csb"],
         rest={"DressUpMother.csb": {"popUpLips": 240}},
         pictures=[f"DressUp/Appleditem{c}/{s}{n}.png" for c in range(1, 9) for s in ("", "Small/")
                   for n in range(1, 7)])
