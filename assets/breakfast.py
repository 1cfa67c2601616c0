"""The breakfast table: kitchen, the seated sisters, the food and drink the child hands them, the
sandwich board, the phone call with its speech pop-ups, the hint hands and the sounds."""

import math

from assetgen import draw as d
from assetgen import effect, emitter, manifest, node, picture, scene, sprite, timeline, track, voice

import _characters as ch

B = "breakfast/"            # data names of this level's pictures
M = "misc/breakfast/"       # where they are written

# ---- where things are (scene space, 960 x 640) --------------------------------------------------

SISTER1, SISTER2 = (300, 250), (640, 250)       # waists, behind the table
MOUTH1, MOUTH2 = (300, 394), (640, 374)
DUMMY = {0: (640, 356), 1: (300, 378)}          # drop places at the sisters' chins: 0 sister 2, 1 sister 1
HOME = {0: (110, 190), 1: (215, 112), 2: (716, 72), 3: (420, 118), 4: (545, 118), 5: (880, 400)}
TARGET = {1: 0, 2: 1, 3: 0, 4: 1}               # dragged button -> drop place
FORK, JUG = (480, 84), (850, 180)
EGG1, EGG2 = (300, 200), (640, 200)
PANEL_IN, PANEL_LOW, PANEL_HIGH = (480, 330), (480, -260), (480, 920)

# Rest frames of the scene timeline: the code pauses there while a step waits.
REST = {"sandwich": 70, "cake": 210, "sandwichDrag": 320, "egg0": 410, "egg1": 550, "juice": 690,
        "glass1": 920, "glass2": 1070, "phone": 1220}


# ---- pictures -----------------------------------------------------------------------------------

@picture(M + "kitchen.png", 960, 640, opaque=True)
def kitchen(c, w, h):
    c.rectangle(0, 0, w, h)
    c.set_source(d.vertical(0, h, d.hex_rgb("#FFF1C9"), d.hex_rgb("#FFE2A8")))
    c.fill()
    for y in range(0, int(h * 0.6), 48):               # tiles
        for x in range(0 if (y // 48) % 2 else 24, w, 48):
            d.rounded_rect(c, x + 3, y + 3, 42, 42, 8)
            d.set_colour(c, d.WHITE, 0.35)
            c.fill()
    d.rounded_rect(c, 380, 40, 200, 170, 20)            # window
    d.fill_outline(c, d.SKY, d.INK, 5)
    d.circle(c, 530, 90, 26)
    d.fill_outline(c, d.SUNSHINE, d.INK, 3)
    d.cloud(c, 440, 130, 70)
    c.move_to(480, 40)
    c.line_to(480, 210)
    d.set_colour(c, d.WHITE)
    c.set_line_width(8)
    c.stroke()
    for x in (846, 914):                                # the phone's wall shelf, on two brackets
        c.move_to(x - 8, 288)
        c.line_to(x + 8, 288)
        c.line_to(x, 316)
        c.close_path()
        d.fill_outline(c, d.hex_rgb("#B47742"), d.INK, 3)
    d.rounded_rect(c, 816, 274, 128, 18, 8)
    d.fill_outline(c, d.hex_rgb("#C98B52"), d.INK, 4)


@picture(M + "bird.png", 60, 44)
def bird(c, w, h):
    d.bird(c, d.CORAL)


@picture(M + "table.png", 960, 250)
def table(c, w, h):
    d.rounded_rect(c, -10, 18, w + 20, h, 24)
    c.set_source(d.vertical(18, h, d.hex_rgb("#E9A867"), d.hex_rgb("#C98445")))
    c.fill_preserve()
    d.set_colour(c, d.INK)
    c.set_line_width(5)
    c.stroke()
    for x in range(40, w, 120):                          # a checked cloth edge
        c.rectangle(x, 18, 60, 26)
        d.set_colour(c, d.CORAL, 0.8)
        c.fill()


@picture(M + "plate.png", 150, 60)
def plate(c, w, h):
    c.save()
    c.translate(w / 2, h / 2)
    c.scale(w / 2 - 4, h / 2 - 6)
    d.circle(c, 0, 0, 1)
    c.restore()
    d.fill_outline(c, d.WHITE, d.INK, 3.5)


@picture(M + "egg.png", 70, 56)
def egg(c, w, h):
    c.new_sub_path()
    for i in range(16):
        a = i * math.pi / 8
        r = 30 + (4 if i % 2 else 0)
        c.line_to(w / 2 + r * math.cos(a), h / 2 + r * 0.75 * math.sin(a))
    c.close_path()
    d.fill_outline(c, d.WHITE, d.INK, 3)
    d.circle(c, w / 2, h / 2, 12)
    d.fill_outline(c, d.SUNSHINE, d.INK, 3)


@picture(M + "bite.png", 26, 22)
def bite(c, w, h):
    d.rounded_rect(c, 3, 3, w - 6, h - 6, 8)
    d.fill_outline(c, d.WHITE, d.INK, 2.5)
    d.circle(c, w / 2, h / 2, 4)
    d.fill_outline(c, d.SUNSHINE, None)


@picture(M + "fork.png", 40, 130)
def fork(c, w, h):
    d.shape(c, lambda: d.rounded_rect(c, w / 2 - 6, 44, 12, h - 50, 6), d.hex_rgb("#C9D3E6"), lw=3)
    for x in (-12, -4, 4, 12):
        d.rounded_rect(c, w / 2 + x - 2.5, 6, 5, 38, 2.5)
        d.fill_outline(c, d.hex_rgb("#C9D3E6"), d.INK, 2.5)


@picture(M + "basket.png", 120, 100)
def basket(c, w, h):
    """The bread basket: tap it to start the sandwich."""
    for i, x in enumerate((34, 60, 86)):
        d.shape(c, lambda x=x: d.rounded_rect(c, x - 20, 14 + (i % 2) * 6, 40, 44, 16),
                d.hex_rgb("#F2C27A"), lw=3, shadow=False)
    def body():
        c.new_sub_path()
        c.move_to(8, 44)
        c.line_to(w - 8, 44)
        c.line_to(w - 20, h - 10)
        c.line_to(20, h - 10)
        c.close_path()
    d.shape(c, body, d.hex_rgb("#C98B52"), lw=4)
    for y in (58, 72):
        c.move_to(16, y)
        c.line_to(w - 16, y)
    d.set_colour(c, d.INK, 0.5)
    c.set_line_width(2.5)
    c.stroke()


@picture(M + "cake.png", 110, 96)
def cake(c, w, h):
    d.shape(c, lambda: d.rounded_rect(c, 10, 40, w - 20, h - 50, 12), d.PINK, lw=4)
    c.new_sub_path()                                  # icing drips
    c.move_to(10, 52)
    for i in range(5):
        x = 10 + (i + 1) * (w - 20) / 5
        c.curve_to(x - 14, 70, x - 8, 70, x, 52)
    c.line_to(w - 10, 40)
    c.line_to(10, 40)
    c.close_path()
    d.fill_outline(c, d.WHITE, d.INK, 3)
    d.circle(c, w / 2, 30, 13)                        # a cherry
    d.fill_outline(c, d.CORAL, d.INK, 3)


@picture(M + "sandwich.png", 130, 90)
def sandwich(c, w, h):
    d.shape(c, lambda: d.rounded_rect(c, 8, 46, w - 16, 30, 12), d.hex_rgb("#F2C27A"), lw=3.5)
    d.rounded_rect(c, 4, 38, w - 8, 12, 6)
    d.fill_outline(c, d.LEAF, d.INK, 3)
    d.rounded_rect(c, 12, 30, w - 24, 10, 5)
    d.fill_outline(c, d.CORAL, d.INK, 3)
    d.rounded_rect(c, 10, 24, w - 20, 9, 4)
    d.fill_outline(c, d.SUNSHINE, d.INK, 3)
    d.shape(c, lambda: d.rounded_rect(c, 8, 4, w - 16, 24, 12), d.hex_rgb("#F2C27A"), lw=3.5, shadow=False)


@picture(M + "glass.png", 70, 100)
def glass(c, w, h):
    d.trapezoid(c, w, 8, 14, 6, h - 8)
    d.set_colour(c, d.WHITE, 0.3)
    c.fill_preserve()
    d.set_colour(c, d.INK)
    c.set_line_width(4)
    c.stroke()


@picture(M + "juice.png", 52, 80)
def juice(c, w, h):
    """The juice in a glass, drawn over it; its bottom edge is the glass's floor (scaled up as it fills)."""
    d.trapezoid(c, w, 2, 7, 4, h - 2)
    c.set_source(d.vertical(4, h - 2, d.hex_rgb("#FFC640"), d.hex_rgb("#FF9F1C")))
    c.fill()
    c.save()                                            # the bright surface, so a full glass reads as full
    c.translate(w / 2, 8)
    c.scale(w / 2 - 3, 4)
    d.circle(c, 0, 0, 1)
    c.restore()
    d.set_colour(c, d.hex_rgb("#FFE08A"))
    c.fill()


@picture(M + "jug.png", 120, 130)
def jug(c, w, h):
    c.new_sub_path()
    c.arc(w - 28, 64, 22, -math.pi / 2, math.pi / 2)
    d.set_colour(c, d.INK)
    c.set_line_width(12)
    c.stroke()
    c.arc(w - 28, 64, 22, -math.pi / 2, math.pi / 2)
    d.set_colour(c, d.WHITE)
    c.set_line_width(5)
    c.stroke()

    def body():
        c.new_sub_path()
        c.move_to(8, 16)
        c.line_to(24, 10)
        c.line_to(w - 36, 10)
        c.line_to(w - 30, h - 8)
        c.line_to(18, h - 8)
        c.close_path()
    d.shape(c, body, d.WHITE, lw=4)
    d.rounded_rect(c, 20, 40, w - 54, h - 52, 10)
    d.set_colour(c, d.MARIGOLD)
    c.fill()


@picture(M + "phone.png", 90, 90)
def phone(c, w, h):
    """The ringing phone, a tap target: a smartphone with ring waves on both sides."""
    cx, cy = w / 2, h / 2 - 3
    d.round_button(c, cx, cy, w / 2 - 7, d.LEAF)
    d.rounded_rect(c, cx - 14, cy - 24, 28, 48, 7)      # the phone
    d.fill_outline(c, d.WHITE, d.INK, 3)
    d.rounded_rect(c, cx - 9, cy - 16, 18, 28, 3)       # its screen
    d.fill_outline(c, d.SKY, None)
    d.circle(c, cx, cy + 18, 2.5)                       # home button
    d.fill_outline(c, d.INK, None)
    c.set_line_cap(1)                                   # round ends
    for sx in (-1, 1):                                  # ring waves
        for r in (22, 29):
            c.new_sub_path()
            start = -0.45 if sx > 0 else math.pi - 0.45
            c.arc(cx, cy, r, start, start + 0.9)
            d.set_colour(c, d.WHITE)
            c.set_line_width(3.5)
            c.stroke()


@picture(M + "dropPlace.png", 110, 84)
def drop_place(c, w, h):
    d.drop_target(c, 6, 6, w - 12, h - 12, radius=30)


@picture(M + "board.png", 520, 340)
def board(c, w, h):
    d.shape(c, lambda: d.rounded_rect(c, 10, 8, w - 20, h - 24, 40), d.hex_rgb("#F7D9A8"), lw=5)
    d.rounded_rect(c, 30, 26, w - 60, 170, 30)
    d.set_colour(c, d.WHITE, 0.5)
    c.fill()


LAYERS = (("cheese", d.SUNSHINE), ("tomato", d.CORAL), ("lettuce", d.LEAF))


def _layer(colour, kind):
    def draw_it(c, w, h):
        if kind == "lettuce":
            c.new_sub_path()
            c.move_to(4, h / 2)
            for i in range(9):
                x = 4 + (i + 1) * (w - 8) / 9
                c.curve_to(x - 8, 2, x - 4, 2, x, h / 2)
            c.curve_to(w, h, 0, h, 4, h / 2)
            c.close_path()
            d.fill_outline(c, colour, d.INK, 3)
        else:
            d.rounded_rect(c, 6, 4, w - 12, h - 8, 8)
            d.fill_outline(c, colour, d.INK, 3)
            if kind == "tomato":
                for x in (40, 90, 140):
                    d.circle(c, x, h / 2, 5)
                    d.fill_outline(c, d.lighter(colour, 0.4), None)
    return draw_it


def _ingredient(colour, kind):
    """A tappable ingredient on the board: shadowed, with its slice on a little dish."""
    def draw_it(c, w, h):
        d.shape(c, lambda: d.rounded_rect(c, 6, 8, w - 12, h - 20, 24), d.WHITE, lw=4)
        c.save()
        c.translate(12, h / 2 - 16)
        c.scale((w - 24) / 180, 1)
        _layer(colour, kind)(c, 180, 28)
        c.restore()
    return draw_it


for name, colour in LAYERS:
    picture(f"{M}{name}Layer.png", 180, 28, _layer(colour, name))
    picture(f"{M}{name}.png", 110, 80, _ingredient(colour, name))


@picture(M + "breadSlice.png", 200, 40)
def bread_slice(c, w, h):
    d.shape(c, lambda: d.rounded_rect(c, 4, 4, w - 8, h - 10, 14), d.hex_rgb("#F2C27A"), lw=4, shadow=False)
    d.rounded_rect(c, 14, 12, w - 28, h - 26, 8)
    d.set_colour(c, d.WHITE, 0.45)
    c.fill()


# The phone call: a dim backdrop, the phone and four speech pop-ups.
@picture(M + "shade.png", 96, 64, opaque=True)
def shade(c, w, h):
    d.set_colour(c, d.INK)
    c.paint()


def _bubble(faces, hearts=True):
    """A speech bubble with faces: faces = (hair, style, skin) for each face."""
    def draw_it(c, w, h):
        def path():
            d.rounded_rect(c, 6, 6, w - 12, h - 40, 44)
            c.move_to(60, h - 36)
            c.line_to(40, h - 6)
            c.line_to(100, h - 36)
            c.close_path()
        d.union(c, path, d.WHITE, lw=4)
        n = len(faces)
        for i, (hair, style, skin) in enumerate(faces):
            c.save()
            c.translate(20 + i * 120, 6)
            c.scale(0.8, 0.8)
            ch.head(c, *ch.HEAD, hair, style, skin)
            c.translate(ch.HEAD[0] / 2 - ch.EYES[0] / 2, 95 - 8 - ch.EYES[1] / 2)
            ch.eyes(c, *ch.EYES, "open")
            c.restore()
        if hearts:
            for x, y, s in ((w - 70, 70, 40), (w - 40, 120, 26)):
                d.heart(c, x, y, s)
                d.fill_outline(c, d.CORAL, d.INK, 3)
    return draw_it


G1 = ch.SISTERS["Girl1"]
GRANNY = (d.hex_rgb("#D8D4E6"), "bunches", d.SKIN)
MOM, DAD = (d.hex_rgb("#6B3A24"), "long", d.SKIN), (d.hex_rgb("#3D2C5C"), "bunches", d.hex_rgb("#E9B48C"))
picture(M + "girlPopUp.png", 320, 200, _bubble([G1[:3]], hearts=False))
picture(M + "otherPopUp.png", 320, 200, _bubble([GRANNY]))
picture(M + "parentsPopUp.png", 360, 200, _bubble([MOM, DAD], hearts=False))
for state in ("smile", "open"):
    picture(f"{M}lips_{state}.png", *ch.MOUTH, lambda c, w, h, s=state: ch.mouth(c, w, h, s))


@picture(M + "bigPhone.png", 160, 260)
def big_phone(c, w, h):
    d.shape(c, lambda: d.rounded_rect(c, 10, 8, w - 20, h - 22, 26), d.OCEAN, lw=5)
    d.rounded_rect(c, 24, 30, w - 48, h - 90, 12)
    d.fill_outline(c, d.SKY, d.INK, 3)
    d.circle(c, w / 2, h - 36, 12)
    d.fill_outline(c, d.WHITE, d.INK, 3)


# ---- the sisters at the table --------------------------------------------------------------------

def _face_timeline(pics):
    """Breath runs all along (both timelines of a sister share these tracks); the face clips swap
    the eyes and mouth."""
    breath = [(f, [1.0, 1.0 if (f // 30) % 2 == 0 else 1.02], "inOut") for f in range(0, 181, 30)]
    return timeline(fps=30, clips={"Breath": (0, 60), "MainAni": (61, 120), "Empty": (121, 124),
                                   "lipOpen": (125, 135), "EatingAni": (136, 175)}, tracks=[
        track("Body", "scale", breath),
        track("Body/Head/eyes", "picture", [(0, pics + "eyes_open.png"), (104, pics + "eyes_closed.png"),
                                            (108, pics + "eyes_open.png")]),
        track("Body/Head/mouth", "picture", [
            (0, pics + "mouth_smile.png"), (121, pics + "mouth_flat.png"), (125, pics + "mouth_open.png"),
            (136, pics + "mouth_chew.png"), (144, pics + "mouth_open.png"), (150, pics + "mouth_chew.png"),
            (158, pics + "mouth_open.png"), (164, pics + "mouth_chew.png"), (172, pics + "mouth_smile.png")]),
        track("Body/Head", "rotation", [(136, 0, "inOut"), (146, 4, "inOut"), (156, -4, "inOut"), (175, 0)]),
    ])


ch.table_sisters("breakfast", "scenes/BreakFast", {"Girl1": d.PINK, "Girl2": d.SKY}, "dots", _face_timeline)


# ---- the background, the sandwich board, the phone and the hint hand ------------------------------

scene("scenes/BreakfastBack.csb",
      node("BackBg", children=[
          sprite("kitchen", B + "kitchen.png", anchor=[0, 0]),
          sprite("bird", B + "bird.png", position=[420, 180], z=1),
      ]),
      timeline(fps=30, clips={"BirdAni": (0, 120)}, tracks=[
          track("bird", "position", [(0, [420, 180], "inOut"), (60, [540, 200], "inOut"), (120, [420, 180])]),
          track("bird", "rotation", [(0, 0), (15, -10), (30, 0), (45, -10), (60, 0), (75, 10), (90, 0),
                                     (105, 10), (120, 0)]),
      ]))

STACK = 96                  # the bread's top on the board
scene("scenes/BreakFastSandwichMaking.csb",
      sprite("SandWichMakingBg", B + "board.png", children=[
          sprite("breadBottom", B + "breadSlice.png", position=[260, STACK], z=1),
          *[sprite(f"layer{k}", f"{B}{LAYERS[k][0]}Layer.png", position=[260, 300], visible=False, z=2 + k)
            for k in range(3)],
          sprite("breadTop", B + "breadSlice.png", position=[260, 300], visible=False, z=5),
          *[sprite(f"item{k}", f"{B}{LAYERS[k][0]}.png", position=[110 + k * 150, 250], z=6) for k in range(3)],
      ]),
      timeline(fps=30, clips={"itemAni0": (0, 20), "itemFall0": (21, 40), "itemAni1": (41, 60),
                              "itemFall1": (61, 80), "itemAni2": (81, 100), "itemFall2": (101, 120),
                              "BreadFallLast": (121, 140)}, tracks=[
          *[track(f"item{k}", "scale", [(s, 1.0, "inOut"), (s + 10, 1.15, "inOut"), (s + 20, 1.0)])
            for k, s in enumerate((0, 41, 81))],
          *[track(f"layer{k}", "visible", [(0, False), (s, True)]) for k, s in enumerate((21, 61, 101))],
          *[track(f"layer{k}", "position", [(0, [260, 300], "step"), (s, [260, 300], "in"),
                                             (s + 14, [260, STACK + 18 + 12 * k])])
            for k, s in enumerate((21, 61, 101))],
          track("breadTop", "visible", [(0, False), (121, True)]),
          track("breadTop", "position", [(0, [260, 300], "step"), (121, [260, 300], "in"),
                                         (135, [260, STACK + 60])]),
      ]))

CALL = [("GirlPopUp", "girlPopUp.png", [-200, 120]), ("OtherPopUp", "otherPopUp.png", [210, 130]),
        ("MommyDeddyPopUp", "parentsPopUp.png", [200, 130])]
scene("scenes/BreakFastCalling.csb",
      node("CallingBg", children=[
          sprite("shade", B + "shade.png", scale=[10, 10], opacity=0),
          sprite("phone", B + "bigPhone.png", position=[0, -40], scale=0.0, z=1),
          *[sprite(n, B + pic, position=pos, scale=0.0, z=2) for n, pic, pos in CALL],
      ]),
      timeline(fps=30, clips={"ShowPhoneBg": (0, 20), "ShowPopUp": (21, 35), "lipAni": (36, 47),
                              "Empty": (48, 60), "ShowOtherPopUp": (61, 75), "RemoveOtherPopUp": (76, 90),
                              "MommyDeddyPopUpCome": (91, 105), "MommyDeddyPopUpOut": (106, 120),
                              "GirlPopUpComeAgain": (121, 135), "GirlPopUpComeAgainOut": (136, 150)}, tracks=[
          track("shade", "opacity", [(0, 0), (20, 150), (136, 150), (150, 0)]),
          track("phone", "scale", [(0, 0.0, "out"), (20, 1.0), (136, 1.0, "in"), (150, 0.0)]),
          track("phone", "rotation", [(0, 0), (4, -8), (8, 8), (12, -8), (16, 8), (20, 0)]),
          track("GirlPopUp", "scale", [(0, 0.0, "step"), (21, 0.0, "out"), (35, 1.0), (48, 1.0, "in"), (60, 0.0),
                                       (121, 0.0, "out"), (135, 1.0), (136, 1.0, "in"), (150, 0.0)]),
          track("OtherPopUp", "scale", [(0, 0.0, "step"), (61, 0.0, "out"), (75, 1.0), (76, 1.0, "in"), (90, 0.0)]),
          track("MommyDeddyPopUp", "scale", [(0, 0.0, "step"), (91, 0.0, "out"), (105, 1.0), (106, 1.0, "in"),
                                             (120, 0.0)]),
      ]))

# The hint hand's fingertip is its anchor; each clip slides it from a button to its drop place.
HAND_ANCHOR = [38 / 80, 1 - 8 / 110]


def _slide(start, i):
    a, b = HOME[i], DUMMY[TARGET[i]]
    return [(start, list(a), "inOut"), (start + 30, list(b), "step"), (start + 40, list(a))]


scene("scenes/BreakFastHandPointer.csb",
      sprite("HandPointer", "hintHand.png", anchor=HAND_ANCHOR, position=list(HOME[1])),
      timeline(fps=30, clips={"HandPointer1": (0, 40), "HandPointer2": (50, 90), "HandPointer3": (100, 140),
                              "HandPointer4": (150, 190)}, tracks=[
          track("", "position", _slide(0, 1) + _slide(50, 2) + _slide(100, 3) + _slide(150, 4)),
          track("", "scale", [(0, 1.0), (5, 0.9), (35, 0.9), (40, 1.0), (50, 1.0), (55, 0.9), (85, 0.9),
                              (90, 1.0), (100, 1.0), (105, 0.9), (135, 0.9), (140, 1.0), (150, 1.0), (155, 0.9),
                              (185, 0.9), (190, 1.0)]),
      ]))


# ---- the table scene ------------------------------------------------------------------------------

def pulse(path, start, length=30, big=1.12):
    return [(start, 1.0, "inOut"), (start + length // 2, big, "inOut"), (start + length, 1.0)]


def steps(*pairs):
    """Keys that hold each value from its frame (a track of phases)."""
    return [(f, v, "step") for f, v in pairs]


def eat(i, rest, mouth, shrink_at=12, gone_at=26):
    """A dragged button's track set for its eating clip: it jumps from its home (rest frame) to the
    drop place's centre, moves into the mouth, shrinks and goes."""
    home, drop = list(HOME[i]), list(DUMMY[TARGET[i]])
    s = rest + 1
    return [
        track(f"btn{i}", "position", [(0, home, "step"), (rest, home, "step"), (s, drop, "inOut"),
                                      (s + shrink_at, list(mouth))]),
        track(f"btn{i}", "scale", [(0, 1.0, "step"), (rest, 1.0, "step"), (s, 1.0, "in"),
                                   (s + gone_at, 0.3)]),
        track(f"btn{i}", "opacity", [(0, 255, "step"), (s + shrink_at, 255), (s + gone_at, 0)]),
    ]


# The tap hand for the fork and the jug (tap hints move it 14 to 20 points towards the target and
# back). The fork lies at the table's front edge: its hand comes from the right, pointing left, so the
# whole hand stays on screen; the jug's points up at it from below.
TAP_HAND = [(380, FORK, "side"), (500, FORK, "side"), (640, JUG, "below")]


def tap_hand():
    reach = {"side": ([60, 0], [46, 0], -90), "below": ([40, -60], [26, -40], 0)}
    pos, vis, turn = [(0, [FORK[0] + 60, FORK[1]], "step")], [(0, False)], [(0, -90, "step")]
    for start, (x, y), way in TAP_HAND:
        (ax, ay), (bx, by), angle = reach[way]
        pos += [(start, [x + ax, y + ay], "inOut"), (start + 12, [x + bx, y + by], "inOut"),
                (start + 24, [x + ax, y + ay], "step")]
        vis += [(start, True), (start + 29, False)]
        turn += [(start, angle, "step")]
    return [track("TapHand", "position", pos), track("TapHand", "visible", vis),
            track("TapHand", "rotation", turn)]


def glow(k, phases):
    """The drop place k shows while its button is the next to drag (hint clip and rest frame)."""
    keys = [(0, 0, "step")]
    for a, b in phases:
        keys += [(a, 120, "inOut"), ((a + b) // 2, 230, "inOut"), (b, 120, "step"), (b + 1, 0, "step")]
    return track(f"dummyitem{k}", "opacity", keys)


CLIPS = {
    "btnAni0": (0, 30), "SnadWichMakingBgCome": (70, 100), "RemoveSandWichBg": (140, 180),
    "btnAni1": (180, 209), "EatCake": (211, 270), "btnAni2": (280, 319), "EatSandWich": (321, 380),
    "FrokAni0": (380, 409), "EatingEgg0": (410, 480), "FrokAni1": (500, 549), "EatingEgg1": (550, 620),
    "JugAni": (640, 689), "JuiceDropInGlass": (690, 840), "btnAni3": (850, 919), "DrinkJuice1": (921, 980),
    "btnAni4": (1000, 1069), "DrinkJuic2": (1071, 1130), "btnAni5": (1150, 1219),
}


# Where the fork lies once both eggs are eaten: on the older sister's plate, clear of the table's
# front edge, so nothing of it lines up with the level-up popup's buttons.
FORK_DONE, FORK_DONE_TURN = (EGG1[0] + 48, EGG1[1] - 4), -72


def fork_trip(start, egg_at, mouth, end=FORK):
    """Fork: to the egg, a bite onto it, up to the mouth, and home (or to `end`)."""
    home = list(FORK)
    return ([(start, home, "inOut"), (start + 15, [egg_at[0], egg_at[1] + 10], "inOut"),
             (start + 35, [mouth[0] + 30, mouth[1] - 40], "inOut"), (start + 42, [mouth[0] + 30, mouth[1] - 40],
                                                                    "inOut"),
             (start + 65, list(end))])


def juice_pour():
    over1, over2 = [HOME[3][0] + 55, HOME[3][1] + 140], [HOME[4][0] + 55, HOME[4][1] + 140]
    home = list(JUG)
    return [
        track("jug", "position", [(0, home, "step"), (690, home, "inOut"), (705, over1, "step"), (757, over1, "inOut"),
                                  (770, over2, "step"), (822, over2, "inOut"), (840, home)]),
        track("jug", "rotation", [(0, 0, "step"), (705, 0, "inOut"), (712, -70, "step"), (750, -70, "inOut"),
                                  (757, 0, "step"), (770, 0, "inOut"), (777, -70, "step"), (815, -70, "inOut"),
                                  (822, 0)]),
        track("btn3/juice", "scale", [(0, [1, 0.0], "step"), (705, [1, 0.0]), (750, [1, 1.0])]),
        track("btn4/juice", "scale", [(0, [1, 0.0], "step"), (770, [1, 0.0]), (815, [1, 1.0])]),
        # drinking empties each glass
        track("btn3/juice", "scale", [(0, [1, 0.0], "step"), (705, [1, 0.0]), (750, [1, 1.0], "step"),
                                      (930, [1, 1.0]), (965, [1, 0.0])]),
    ]


def drink(i, rest, mouth):
    home, drop = list(HOME[i]), list(DUMMY[TARGET[i]])
    s = rest + 1
    at = [mouth[0] + (40 if TARGET[i] == 0 else -40), mouth[1] - 30]
    tilt = -35 if TARGET[i] == 0 else 35
    return [
        track(f"btn{i}", "position", [(0, home, "step"), (rest, home, "step"), (s, drop, "inOut"), (s + 9, at)]),
        track(f"btn{i}", "rotation", [(0, 0, "step"), (s, 0, "inOut"), (s + 9, tilt, "step"), (s + 44, tilt, "inOut"),
                                      (s + 52, 0)]),
        track(f"btn{i}", "opacity", [(0, 255, "step"), (s + 44, 255), (s + 59, 0)]),
    ]


tracks = [
    track("btn0", "scale", pulse("btn0", 0)),
    track("SandWichMakingBg", "position", [(0, list(PANEL_LOW), "step"), (70, list(PANEL_LOW), "out"),
                                           (100, list(PANEL_IN), "step"), (140, list(PANEL_IN), "in"),
                                           (170, list(PANEL_HIGH))]),
    track("btn0", "visible", [(0, True), (70, False)]),
    track("btn2", "visible", [(0, False), (160, True)]),
    track("btn2", "scale", [(0, 0.0, "step"), (160, 0.0, "out"), (175, 1.0, "step"),
                            *pulse("btn2", 280)[:2], (310, 1.0, "step"), (321, 1.0, "in"), (347, 0.3)]),
    track("btn1", "scale", [(0, 1.0, "step"), *pulse("btn1", 180, 28), (210, 1.0, "step"), (211, 1.0, "in"),
                            (237, 0.3)]),
    *[t for t in eat(1, REST["cake"], MOUTH2) if t["property"] != "scale"],
    track("btn2", "position", [(0, list(HOME[2]), "step"), (320, list(HOME[2]), "step"),
                               (321, list(DUMMY[1]), "inOut"), (333, list(MOUTH1))]),
    track("btn2", "opacity", [(0, 255, "step"), (333, 255), (347, 0)]),
    track("fork", "scale", [(0, 1.0, "step"), *pulse("fork", 380, 28), (410, 1.0, "step"),
                            *pulse("fork", 500, 48), (550, 1.0)]),
    track("fork", "position", [(0, list(FORK), "step"), *fork_trip(410, EGG2, MOUTH2),
                               *fork_trip(550, EGG1, MOUTH1, FORK_DONE)]),
    track("fork", "rotation", [(0, -20, "step"), (592, -20, "inOut"), (615, FORK_DONE_TURN)]),
    track("fork/bite", "visible", [(0, False), (425, True), (452, False), (565, True), (592, False)]),
    track("egg2", "scale", [(0, 1.0, "step"), (424, 1.0), (428, 0.7)]),
    track("egg1", "scale", [(0, 1.0, "step"), (564, 1.0), (568, 0.7)]),
    track("jug", "scale", [(0, 1.0, "step"), *pulse("jug", 640, 48), (690, 1.0)]),
    *juice_pour()[:2],
    track("btn4/juice", "scale", [(0, [1, 0.0], "step"), (770, [1, 0.0]), (815, [1, 1.0], "step"),
                                  (1080, [1, 1.0]), (1115, [1, 0.0])]),
    juice_pour()[4],
    track("btn3", "scale", [(0, 1.0, "step"), *pulse("btn3", 850, 68), (919, 1.0)]),
    track("btn4", "scale", [(0, 1.0, "step"), *pulse("btn4", 1000, 68), (1069, 1.0)]),
    *drink(3, REST["glass1"], MOUTH2),
    *drink(4, REST["glass2"], MOUTH1),
    track("btn5", "rotation", [(0, 0, "step"), (1150, 0), *[(1150 + k * 5, (-12 if k % 2 else 12)) for k in
                                                            range(1, 12)], (1210, 0)]),
    track("btn5", "visible", [(0, True), (1220, False)]),
    *tap_hand(),
    glow(0, [(180, 210), (850, 920)]),
    glow(1, [(280, 320), (1000, 1070)]),
]

scene("scenes/Breakfast.csb",
      node("Breakfast", size=[960, 640], children=[
          node("BackBg", instance="BreakfastBack.csb", z=0),
          node("Girl1", position=list(SISTER1), z=1, instance="BreakFastGirl1.csb"),
          node("Girl2", position=list(SISTER2), z=1, instance="BreakFastGirl2.csb"),
          sprite("table", B + "table.png", anchor=[0, 0], z=2),
          sprite("plate1", B + "plate.png", position=[EGG1[0], EGG1[1] - 8], z=3),
          sprite("plate2", B + "plate.png", position=[EGG2[0], EGG2[1] - 8], z=3),
          sprite("egg1", B + "egg.png", position=list(EGG1), z=3),
          sprite("egg2", B + "egg.png", position=list(EGG2), z=3),
          sprite("dummyitem0", B + "dropPlace.png", position=list(DUMMY[0]), opacity=0, z=4),
          sprite("dummyitem1", B + "dropPlace.png", position=list(DUMMY[1]), opacity=0, z=4),
          sprite("btn0", B + "basket.png", position=list(HOME[0]), z=5),
          sprite("btn1", B + "cake.png", position=list(HOME[1]), z=5),
          sprite("btn2", B + "sandwich.png", position=list(HOME[2]), visible=False, z=5),
          sprite("btn3", B + "glass.png", position=list(HOME[3]), z=5, children=[
              sprite("juice", B + "juice.png", position=[35, 8], anchor=[0.5, 0], scale=[1, 0.0], z=1)]),
          sprite("btn4", B + "glass.png", position=list(HOME[4]), z=5, children=[
              sprite("juice", B + "juice.png", position=[35, 8], anchor=[0.5, 0], scale=[1, 0.0], z=1)]),
          sprite("btn5", B + "phone.png", position=list(HOME[5]), z=5),
          sprite("fork", B + "fork.png", position=list(FORK), rotation=-20, z=6, children=[
              sprite("bite", B + "bite.png", position=[20, 120], visible=False)]),
          sprite("jug", B + "jug.png", position=list(JUG), z=6),
          sprite("SandWichMakingBg", instance="BreakFastSandwichMaking.csb", position=list(PANEL_LOW), z=10),
          node("CallingBg", instance="BreakFastCalling.csb", position=[480, 320], z=12),
          sprite("TapHand", "hintHand.png", anchor=HAND_ANCHOR, visible=False, z=19),
          sprite("HandPointer", instance="BreakFastHandPointer.csb", z=20),
          sprite("HandPointerForBurger", "hintHand.png", anchor=HAND_ANCHOR, rotation=-90,
                 position=[HOME[0][0] + 70, HOME[0][1]], visible=False, z=20),
      ]),
      timeline(fps=30, frames=1230, clips=CLIPS, tracks=tracks))


# ---- sounds ------------------------------------------------------------------------------------------

voice("sounds/BreakFaststart.mp3", "Good morning! Let's make breakfast!", slot=3.0)
voice("sounds/fabulous.mp3", "Fabulous!")
voice("sounds/cool.mp3", "Cool!")
voice("sounds/scene1PopUps/1.mp3", "Hello? Good morning, Granny! We are having breakfast.", slot=5.0)
voice("sounds/scene1PopUps/2.mp3", "Enjoy it, my sweeties!", slot=2.0)
voice("sounds/scene1PopUps/3.mp3", "Have a wonderful day, girls! We love you!", slot=4.0)
voice("sounds/scene1PopUps/4.mp3", "Thank you! Bye-bye!", slot=3.0)
effect("sounds/breakeat2.mp3",                      # two crunchy bites
       ["synth", "0.09", "brownnoise", "bandpass", "900", "1q", "fade", "q", "0.005", "0.09", "0.06"],
       ["synth", "0.12", "sine", "0", "vol", "0"],
       ["synth", "0.09", "brownnoise", "bandpass", "1100", "1q", "fade", "q", "0.005", "0.09", "0.06"])
effect("sounds/eggeat.mp3",                         # a soft munch, munch
       ["synth", "0.12", "pinknoise", "lowpass", "700", "fade", "q", "0.01", "0.12", "0.08"],
       ["synth", "0.1", "sine", "0", "vol", "0"],
       ["synth", "0.12", "pinknoise", "lowpass", "600", "fade", "q", "0.01", "0.12", "0.08"])
effect("sounds/juicedrink.mp3",                     # a gulp, looped while she drinks
       ["synth", "0.25", "sine", "220-140", "fade", "q", "0.02", "0.25", "0.1", "gain", "-3"],
       ["synth", "0.2", "sine", "0", "vol", "0"])
effect("sounds/Juicepouringliquid.mp3",             # a bubbling pour, looped while it pours
       ["synth", "0.9", "brownnoise", "bandpass", "1200", "2q", "tremolo", "9", "60", "fade", "q", "0.08", "0.9",
        "0.1"])
effect("sounds/pick-up-phone.mp3",                  # the phone rings: ring-ring
       ["synth", "0.35", "sine", "880", "sine", "1100", "remix", "-", "tremolo", "22", "90"],
       ["synth", "0.15", "sine", "0", "vol", "0"],
       ["synth", "0.35", "sine", "880", "sine", "1100", "remix", "-", "tremolo", "22", "90"])
effect("sounds/MakeUpselection.mp3",                # a bright ting
       ["synth", "0.35", "sine", "2093", "sine", "3136", "remix", "-", "fade", "q", "0.003", "0.35", "0.3"])


# ---- the names the level's code binds to ------------------------------------------------------------

manifest("scenes/levels/Breakfast.json",
         ["Breakfast.csb", "BreakfastBack.csb", "BreakFastGirl1.csb", "BreakFastGirl2.csb",
          "BreakFastSandwichMaking.csb", "BreakFastCalling.csb", "BreakFastHandPointer.csb"],
         rest={"Breakfast.csb": REST})
