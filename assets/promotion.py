"""Exit dialog and cross-promotion: the plain exit dialog "exitMenu.csb", the dialog with
a rate-us control and two promoted apps "exitMenuLand.csb", and the main menu's promotion popup
"mainAd.csb" with its ad panel, new-apps strip, privacy button and privacy modal.

The promoted apps' own pictures come from the maker's server at run time (the exit sheet of 2 x 2
cells of 200 x 200, the popup picture of AD_SIZE, the strip of 2 x 2 cells of 150 x 150); what is
drawn here are the frames around them and stand-ins the code replaces."""

import math

from assetgen import draw as d
from assetgen import node, picture, scene, sprite, timeline, track

PLAIN = (560, 360)      # plain dialog panel
LAND = (700, 480)       # dialog panel with the promoted apps
PILL = (176, 82)        # yes / no / rate us
AD_SIZE = (560, 360)    # the popup picture the server sends; "ad/cross" sits in its top-right corner
CELL = 150              # a cell of the new-apps strip
EXIT_CELL = 200         # a cell of the exit picture
EXIT_AD_SCALE = 0.72    # exit ads shown at 144 x 144
OFF_TOP = [480, 1000]   # where the dialog waits, well above the screen (its controls are out of reach)
# How strongly a dialog's shade covers the screen (0-255 over a 60 % ink): dark enough that nothing
# bright of the screen under it, the blue "More games" button above all, competes with the dialog.
SHADE = 255


# ---- shared pieces -----------------------------------------------------------------------------

@picture("promotion/shade.png", 96, 64)
def shade(c, w, h):
    """Dims whatever is under a dialog; scaled to the whole screen."""
    d.set_colour(c, d.INK, 0.6)
    c.paint()


def check_mark(c, cx, cy, s):
    for col, extra in ((d.INK, s * 0.12), (d.WHITE, 0)):
        c.move_to(cx - s * 0.42, cy)
        c.line_to(cx - s * 0.12, cy + s * 0.3)
        c.line_to(cx + s * 0.45, cy - s * 0.32)
        d.set_colour(c, col)
        c.set_line_width(s * 0.2 + extra)
        c.set_line_cap(1)
        c.set_line_join(1)
        c.stroke()


def cross_mark(c, cx, cy, s, colour=d.WHITE):
    for col, extra in ((d.INK, s * 0.12), (colour, 0)):
        for a, b in (((-1, -1), (1, 1)), ((-1, 1), (1, -1))):
            c.move_to(cx + a[0] * s * 0.32, cy + a[1] * s * 0.32)
            c.line_to(cx + b[0] * s * 0.32, cy + b[1] * s * 0.32)
        d.set_colour(c, col)
        c.set_line_width(s * 0.2 + extra)
        c.set_line_cap(1)
        c.stroke()


def pill(path, w, h, fill, label, icon):
    def draw_it(c, w_, h_):
        body = h_ - 18
        d.pill_button(c, 6, 6, w_ - 12, body, fill)
        icon_x = 6 + body / 2 + 4
        icon(c, icon_x, 6 + body / 2, body * 0.6)
        # the label centred in the room right of the icon
        room = (icon_x + body * 0.36, w_ - 14)
        d.text(c, label, sum(room) / 2, 6 + body / 2, body * 0.44, max_w=room[1] - room[0])
    draw_it.__qualname__ = "pill:" + path
    picture(path, w, h, draw_it, texts=[label])


def star_icon(c, cx, cy, s):
    d.star(c, cx, cy + s * 0.04, s * 0.55, 0.5)
    d.fill_outline(c, d.WHITE, d.INK, max(2.5, s / 12))


def door_icon(c, cx, cy, s):
    """A door standing open: leaving."""
    lw = max(2.5, s / 12)
    d.rounded_rect(c, cx - s * 0.36, cy - s * 0.48, s * 0.6, s * 0.96, s * 0.08)
    d.fill_outline(c, d.darker(d.CORAL, 0.2), d.INK, lw)
    c.new_sub_path()
    c.move_to(cx - s * 0.36, cy - s * 0.48)
    c.line_to(cx + s * 0.1, cy - s * 0.36)
    c.line_to(cx + s * 0.1, cy + s * 0.56)
    c.line_to(cx - s * 0.36, cy + s * 0.48)
    c.close_path()
    d.fill_outline(c, d.WHITE, d.INK, lw)
    d.circle(c, cx, cy + s * 0.06, s * 0.06)
    d.fill_outline(c, d.INK, None)


def heart_icon(c, cx, cy, s):
    """Staying to play."""
    d.heart(c, cx, cy, s * 1.0)
    d.fill_outline(c, d.WHITE, d.INK, max(2.5, s / 12))


pill("promotion/exitMenu/yes.png", *PILL, d.CORAL, "Yes", door_icon)
pill("promotion/exitMenu/no.png", *PILL, d.LEAF, "No", heart_icon)
pill("promotion/exitMenu/rateus.png", PILL[0] + 24, PILL[1], d.MARIGOLD, "Rate us", star_icon)


@picture("promotion/exitMenu/question.png", 480, 80, texts=["Leaving already?"])
def question(c, w, h):
    d.text(c, "Leaving already?", w / 2, h / 2, 46, fill=d.vertical(10, 70, d.BERRY, d.darker(d.BERRY, 0.2)),
           outline=d.WHITE, lw=10)


@picture("promotion/exitMenu/moreGames.png", 420, 48, texts=["More games to try:"])
def more_games(c, w, h):
    d.text(c, "More games to try:", w / 2, h / 2, 28, fill=d.OCEAN, outline=d.WHITE, lw=7)


@picture("promotion/exitMenu/panel.png", *PLAIN)
def plain_panel(c, w, h):
    d.dialog_panel(c, w, h, d.PINK)
    # flowers and stars in the corners
    d.flower(c, w - 70, 66, 26)
    for x, y, s in ((70, 70, 12), (108, 52, 8), (w - 124, 50, 8)):
        d.star(c, x, y, s, 0.5)
        d.fill_outline(c, d.SUNSHINE, d.INK, 2.5)


@picture("promotion/exitMenu/panelLand.png", *LAND)
def land_panel(c, w, h):
    d.dialog_panel(c, w, h)
    for x, y, s in ((64, 64, 12), (w - 64, 64, 12), (104, 46, 8), (w - 104, 46, 8)):
        d.star(c, x, y, s, 0.5)
        d.fill_outline(c, d.SUNSHINE, d.INK, 2.5)


@picture("promotion/exitMenu/adFrame.png", 168, 168)
def ad_frame(c, w, h):
    """The frame behind a promoted app's cell (the cell is drawn over its middle)."""
    d.shape(c, lambda: d.rounded_rect(c, 4, 4, w - 8, h - 14, 26), d.WHITE, lw=4)


@picture("promotion/exitMenu/adCell.png", EXIT_CELL, EXIT_CELL)
def ad_cell(c, w, h):
    """Stand-in for a promoted app's cell; replaced by the exit picture's cell at run time."""
    d.rounded_rect(c, 10, 10, w - 20, h - 20, 30)
    d.fill_outline(c, d.lighter(d.SKY, 0.5), d.lighter(d.OCEAN, 0.3), 4)
    d.star(c, w / 2, h / 2, 50, 0.5)
    d.fill_outline(c, d.SUNSHINE, d.INK, 4)


# ---- the exit dialogs ----------------------------------------------------------------------------

def dialog_timeline():
    """exitIn drops the dialog in from above and dims the scene; exitOut sends it back up."""
    return timeline(fps=30, frames=30, clips={"exitIn": (0, 12), "exitOut": (18, 30)}, tracks=[
        track("text", "position", [(0, OFF_TOP, "out"), (10, [480, 310], "inOut"), (12, [480, 320]),
                                   (18, [480, 320], "in"), (30, OFF_TOP)]),
        track("shade", "opacity", [(0, 0), (8, SHADE), (18, SHADE), (30, 0)]),
    ])


pw, ph = PLAIN
scene("scenes/exitMenu.csb",
      node("exitMenu", size=[960, 640], children=[
          sprite("shade", "promotion/shade.png", position=[480, 320], scale=[10.2, 10.2], opacity=0),
          sprite("text", "exitMenu/panel.png", position=OFF_TOP, z=1, children=[
              # 80 points below its place: the code moves it up where the promoted apps would be
              sprite("Sprite_1", "exitMenu/question.png", position=[pw / 2, ph - 108 - 80]),
              sprite("yes", "exitMenu/yes.png", position=[pw / 2 - 122, 92]),
              sprite("no", "exitMenu/no.png", position=[pw / 2 + 122, 92]),
          ]),
      ]),
      dialog_timeline())

lw_, lh = LAND
ad_y = 236
scene("scenes/exitMenuLand.csb",
      node("exitMenuLand", size=[960, 640], children=[
          sprite("shade", "promotion/shade.png", position=[480, 320], scale=[10.2, 10.2], opacity=0),
          sprite("text", "exitMenu/panelLand.png", position=OFF_TOP, z=1, children=[
              sprite("Sprite_1", "exitMenu/question.png", position=[lw_ / 2, lh - 70]),
              sprite("moreGames", "exitMenu/moreGames.png", position=[lw_ / 2, lh - 120]),
              sprite("adFrame0", "exitMenu/adFrame.png", position=[lw_ / 2 - 110, ad_y + 3]),
              sprite("adFrame1", "exitMenu/adFrame.png", position=[lw_ / 2 + 110, ad_y + 3]),
              sprite("exitAd_0", "exitMenu/adCell.png", position=[lw_ / 2 - 110, ad_y + 8], scale=EXIT_AD_SCALE, z=1),
              sprite("exitAd_1", "exitMenu/adCell.png", position=[lw_ / 2 + 110, ad_y + 8], scale=EXIT_AD_SCALE, z=1),
              sprite("yes", "exitMenu/yes.png", position=[lw_ / 2 - 215, 88]),
              sprite("rateus", "exitMenu/rateus.png", position=[lw_ / 2, 88]),
              sprite("no", "exitMenu/no.png", position=[lw_ / 2 + 215, 88]),
          ]),
      ]),
      dialog_timeline())


# ---- the main-menu popup ---------------------------------------------------------------------------

@picture("promotion/mainAd/cross.png", 76, 76)
def cross_button(c, w, h):
    d.round_button(c, w / 2, h / 2 - 3, w / 2 - 6, d.CORAL)
    cross_mark(c, w / 2, h / 2 - 2, w * 0.5)


@picture("promotion/mainAd/adCard.png", *AD_SIZE, texts=["A new game!", "Tap to see it"])
def ad_card(c, w, h):
    """Stand-in for the popup picture (replaced by the download before the panel is shown)."""
    d.shape(c, lambda: d.rounded_rect(c, 8, 8, w - 16, h - 24, 40), d.vertical(8, h, d.lighter(d.SKY, 0.3), d.SKY),
            lw=6)
    d.text(c, "A new game!", w / 2, h / 2 - 20, 54, fill=d.WHITE, outline=d.INK, lw=10)
    d.text(c, "Tap to see it", w / 2, h / 2 + 50, 30, fill=d.SUNSHINE, outline=d.INK, lw=7)


@picture("promotion/mainAd/newPlaceholder.png", CELL, CELL)
def new_placeholder(c, w, h):
    d.rounded_rect(c, 6, 6, w - 12, h - 12, 24)
    d.fill_outline(c, d.lighter(d.MINT, 0.5), d.darker(d.MINT, 0.1), 4)


# The frame round one strip cell: its middle is open; its centre sits at (75.9, 85.76) of the cell, so
# the window lies 10.76 points below the frame's centre and the "NEW" ribbon fills the top.
NEW_FRAME = (180, 204)


@picture("promotion/mainAd/newFrame.png", *NEW_FRAME, texts=["NEW!"])
def new_frame(c, w, h):
    hole_x, hole_top = (w - CELL) / 2, h / 2 + 10.76 - CELL / 2
    c.set_fill_rule(1)
    d.with_shadow(c, lambda: (d.rounded_rect(c, 2, 2, w - 4, h - 8, 30),
                              d.rounded_rect(c, hole_x, hole_top, CELL, CELL, 20)), dy=4)
    d.rounded_rect(c, 2, 2, w - 4, h - 8, 30)
    d.rounded_rect(c, hole_x, hole_top, CELL, CELL, 20)
    d.fill_outline(c, d.vertical(0, h, d.lighter(d.MARIGOLD, 0.3), d.MARIGOLD), d.INK, 4)
    c.set_fill_rule(0)
    d.text(c, "NEW!", w / 2, hole_top / 2 + 2, 26, fill=d.WHITE, outline=d.INK, lw=6, max_w=w - 84)
    for x in (24, w - 24):
        d.star(c, x, hole_top / 2 + 2, 9, 0.5)
        d.fill_outline(c, d.SUNSHINE, d.INK, 2.5)


def shield_icon(c, cx, cy, s):
    c.new_sub_path()
    c.move_to(cx, cy - s * 0.5)
    c.line_to(cx + s * 0.42, cy - s * 0.32)
    c.curve_to(cx + s * 0.42, cy + s * 0.1, cx + s * 0.2, cy + s * 0.38, cx, cy + s * 0.52)
    c.curve_to(cx - s * 0.2, cy + s * 0.38, cx - s * 0.42, cy + s * 0.1, cx - s * 0.42, cy - s * 0.32)
    c.close_path()
    d.fill_outline(c, d.WHITE, d.INK, max(2.5, s / 12))
    check_mark(c, cx, cy, s * 0.45)


def ok_icon(c, cx, cy, s):
    check_mark(c, cx, cy, s * 0.8)


pill("promotion/mainAd/privacy.png", 176, 70, d.LILAC, "Privacy", shield_icon)
pill("promotion/mainAd/btnOk.png", 150, 78, d.LEAF, "OK", ok_icon)

MODAL = (620, 420)
PRIVACY_TEXTS = ("Privacy", "This game asks children for nothing", "about themselves. Grown-ups can",
                 "read how we look after data:")


@picture("promotion/mainAd/modal.png", *MODAL, texts=PRIVACY_TEXTS)
def modal_panel(c, w, h):
    d.dialog_panel(c, w, h)
    shield_icon(c, w / 2 - 118, 78, 52)
    d.text(c, "Privacy", w / 2 + 30, 80, 46, fill=d.BERRY, outline=d.WHITE, lw=10, max_w=232)
    for i, line in enumerate(PRIVACY_TEXTS[1:]):
        d.text(c, line, w / 2, 150 + i * 36, 24, fill=d.INK, outline=None, max_w=w - 110)


@picture("promotion/mainAd/link.png", 440, 54, texts=["Read our privacy policy"])
def link_text(c, w, h):
    d.text(c, "Read our privacy policy", w / 2, h / 2 - 3, 28, fill=d.OCEAN, outline=d.WHITE, lw=6)
    c.move_to(30, h - 9)
    c.line_to(w - 30, h - 9)
    d.set_colour(c, d.OCEAN)
    c.set_line_width(3)
    c.set_line_cap(1)
    c.stroke()


mw, mh = MODAL
MODAL_OFF = [480, -320]
scene("scenes/mainAd.csb",
      node("mainAd", size=[960, 640], children=[
          sprite("shade", "promotion/shade.png", position=[480, 320], scale=[10.2, 10.2], opacity=0, z=3),
          sprite("newImg", "mainAd/newPlaceholder.png", position=[100, 520], z=1, children=[
              sprite("newAppImages", "mainAd/newFrame.png", position=[75.9, 85.76]),
          ]),
          sprite("privacyBtn", "mainAd/privacy.png", position=[392, 44], z=2, visible=False),
          sprite("ad", "mainAd/adCard.png", position=[480, 326], z=4, scale=0.3, opacity=0, children=[
              sprite("cross", "mainAd/cross.png", position=[AD_SIZE[0] - 26, AD_SIZE[1] - 30]),
          ]),
          sprite("modal", "mainAd/modal.png", position=MODAL_OFF, z=5, children=[
              sprite("cross", "mainAd/cross.png", position=[mw - 30, mh - 34]),
              sprite("link", "mainAd/link.png", position=[mw / 2, 150], visible=False),
              sprite("btnOk", "mainAd/btnOk.png", position=[mw / 2, 72]),
          ]),
      ]),
      # Each clip has its own frames; a track holds its first or last key outside them, so the ad is
      # away while the privacy modal plays and the other way round.
      timeline(fps=30, frames=72,
               clips={"adIncoming": (0, 15), "adOutGoing": (20, 32),
                      "policyInComing": (40, 55), "policyOutGoing": (60, 72)},
               tracks=[
                   track("ad", "scale", [(0, 0.3, "out"), (12, 1.06, "inOut"), (15, 1.0), (20, 1.0, "in"),
                                         (32, 0.3)]),
                   track("ad", "opacity", [(0, 0), (6, 255), (26, 255), (32, 0)]),
                   track("modal", "position", [(40, MODAL_OFF, "out"), (52, [480, 330], "inOut"), (55, [480, 320]),
                                               (60, [480, 320], "in"), (72, MODAL_OFF)]),
                   track("shade", "opacity", [(0, 0), (10, SHADE), (20, SHADE), (32, 0), (40, 0), (50, SHADE),
                                              (60, SHADE), (72, 0)]),
               ]))
