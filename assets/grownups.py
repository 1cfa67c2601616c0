"""The grown-ups' corner: its backdrop, the labels and choice segments of its settings, the photo and
restart buttons, the about page, the yes/no question panel. Grown-up
text is plain ink in the game's font, in English (the language tables hold what children read)."""

from assetgen import draw as d
from assetgen import picture

ROOT = "misc/grownups/"
LABEL = (194, 48)
SEGMENTS_WIDTH = 710      # the room right of the labels; the code spreads each row's segments over it
SEGMENT_H = 58
GLYPHS = "0123456789abcdefghijklmnopqrstuvwxyz.-:"   # figures and letters the code composes (version, host)
GLYPH = (24, 32)

# kind: (segment width, labels)
CHOICES = {
    "volume": (170, ["Off", "Low", "Medium", "High"]),
    "playtime": (134, ["Off", "15 min", "30 min", "45 min", "60 min"]),
    "switch": (170, ["Off", "On"]),
}
# The voice languages by code, each in its own words ("en" is the game's own English).
LANGUAGE_WIDTH = 98
LANGUAGES = {"en": "English", "de": "Deutsch", "es": "Español", "fr": "Français", "it": "Italiano",
             "nl": "Nederlands", "pt": "Português"}


def plain(c, s, x, cy, size, colour=d.INK, align="left", max_w=None, baseline=None):
    """Grown-up text: plain ink, no outline, shrunk to fit max_w; x is its left edge or centre; centred
    on cy, or standing on `baseline` when given (glyphs that must line up)."""
    d.check_font()
    c.save()
    c.select_font_face(d.FONT, 0, 1)
    c.set_font_size(size)
    e = c.text_extents(s)
    if max_w and e.x_advance > max_w:
        c.set_font_size(size * max_w / e.x_advance)
        e = c.text_extents(s)
    left = x - e.x_advance / 2 if align == "centre" else x
    if baseline is not None:
        left = x - e.width / 2 - e.x_bearing if align == "centre" else x
        c.move_to(left, baseline)
    else:
        c.move_to(left, cy - e.height / 2 - e.y_bearing)
    c.text_path(s)
    d.set_colour(c, colour)
    c.fill()
    c.restore()


@picture(ROOT + "bg.png", 960, 640, opaque=True)
def backdrop(c, w, h):
    c.set_source(d.vertical(0, h, d.lighter(d.LILAC, 0.75), d.CREAM))
    c.paint()
    d.rounded_rect(c, 14, 14, w - 28, h - 28, 40)
    d.dotted_stroke(c, d.LILAC)
    for x, y, s in ((56, h - 40, 10), (w - 56, h - 40, 10), (w - 90, h - 26, 6)):
        d.star(c, x, y, s, 0.5)
        d.fill_outline(c, d.SUNSHINE, d.INK, 2.5)


@picture(ROOT + "title.png", 520, 64)
def title(c, w, h):
    d.text(c, "Grown-ups' corner", w / 2, h / 2, 40, fill=d.BERRY, outline=d.WHITE, lw=8)


def label(name, text):
    picture(ROOT + "label/" + name + ".png", *LABEL, lambda c, w, h: plain(c, text, 4, h / 2, 24, max_w=w - 8))


picture(ROOT + "label/photos.png", 270, 48, lambda c, w, h: plain(c, "Photos in the album:", 4, h / 2, 24, max_w=w - 8))
for _name, _text in (("music", "Music"), ("effects", "Sounds, voices"), ("language", "Voice language"),
                     ("playtime", "Play time"), ("touchhelper", "Tap to carry"), ("calm", "Calm mode"),
                     ):
    label(_name, _text)


def segment(c, w, h, text, on):
    """A choice: cream when not chosen; the chosen one is marigold, raised, with a tick badge."""
    fill = d.MARIGOLD if on else d.lighter(d.CREAM, 0.3)
    top, bottom = 10, h - 8
    body = lambda: d.rounded_rect(c, 3, top, w - 6 - 8, bottom - top, (bottom - top) / 2)  # noqa: E731
    d.shape(c, body, fill, lw=4 if on else 2.5, shadow=on)
    plain(c, text, (w - 8) / 2, (top + bottom) / 2 - 2, 21, align="centre", max_w=w - 28)
    if on:
        bx, by, r = w - 13, 12, 11
        d.circle(c, bx, by, r)
        d.fill_outline(c, d.INK, d.WHITE, 2)
        c.move_to(bx - 5.5, by)
        c.line_to(bx - 1.5, by + 4.5)
        c.line_to(bx + 5.5, by - 4.5)
        d.set_colour(c, d.WHITE)
        c.set_line_width(3)
        c.set_line_cap(1)
        c.set_line_join(1)
        c.stroke()


for _kind, (_width, _labels) in CHOICES.items():
    for _i, _text in enumerate(_labels):
        for _on in (False, True):
            picture(ROOT + "%s/%d%s.png" % (_kind, _i, "on" if _on else ""), _width, SEGMENT_H,
                    lambda c, w, h, t=_text, o=_on: segment(c, w, h, t, o))
for _code, _text in LANGUAGES.items():
    for _on in (False, True):
        picture(ROOT + "language/%s%s.png" % (_code, "on" if _on else ""), LANGUAGE_WIDTH, SEGMENT_H,
                lambda c, w, h, t=_text, o=_on: segment(c, w, h, t, o))


def pill(path, w, h, colour, text):
    def draw_it(c, w_, h_):
        d.pill_button(c, 6, 6, w_ - 12, h_ - 20, colour)
        plain(c, text, w_ / 2, h_ / 2 - 6, 22, colour=d.INK, align="centre", max_w=w_ - 40)
    picture(path, w, h, draw_it)


pill(ROOT + "deleteAll.png", 200, 70, d.CORAL, "Delete all")
pill(ROOT + "restart.png", 300, 70, d.SKY, "Start again at level 1")
pill(ROOT + "about.png", 170, 70, d.LILAC, "About")
pill(ROOT + "yes.png", 200, 80, d.CORAL, "Yes")
pill(ROOT + "no.png", 200, 80, d.LEAF, "No")


@picture(ROOT + "back.png", 90, 90)
def back(c, w, h):
    d.round_button(c, w / 2, h / 2 - 3, w / 2 - 6, d.CORAL)
    d.icon_arrow(c, w / 2, h / 2 - 3, 44, direction="left")


def glyph(i, g):
    @picture(ROOT + "glyph/%d.png" % i, *GLYPH)
    def draw_it(c, w, h):
        plain(c, g, w / 2, h / 2, 23, align="centre", max_w=w, baseline=h * 0.74)


for _i, _g in enumerate(GLYPHS):
    glyph(_i, _g)


picture(ROOT + "askPanel.png", 560, 300, d.dialog_panel)
picture(ROOT + "aboutPanel.png", 820, 560, d.dialog_panel)


def question(name, text):
    picture(ROOT + "ask/" + name + ".png", 480, 90,
            lambda c, w, h: plain(c, text, w / 2, h / 2, 30, colour=d.BERRY, align="centre", max_w=w - 10))


question("deleteAll", "Delete every photo in the album?")
question("restart", "Start again from the first level?")

ABOUT = [
    ("Marigold Parade", 30, d.BERRY),
    ("Version", 23, d.INK),
    ("This game collects no personal data.", 23, d.INK),
    ("Outside servers it asks: the promotion server, when configured.", 22, d.INK),
    ("", 23, d.INK),     # the code shows the server in use here
    ("Libraries it ships, with their licences:", 23, d.INK),
    ("SDL2, SDL2_mixer, zlib: zlib License", 21, d.INK),
    ("libpng: PNG Reference Library License", 21, d.INK),
    ("libcurl: curl License;  jansson: MIT License", 21, d.INK),
]
ABOUT_LINE = 42
ABOUT_SIZE = (720, ABOUT_LINE * len(ABOUT))


@picture(ROOT + "aboutText.png", *ABOUT_SIZE)
def about_text(c, w, h):
    """The about page's lines, one every ABOUT_LINE points; the code adds the version after "Version"
    and the promotion server's host (or "none") on its own line."""
    for i, (text, size, colour) in enumerate(ABOUT):
        if text:
            plain(c, text, 0, ABOUT_LINE * i + ABOUT_LINE / 2, size, colour=colour, max_w=w - 24)


@picture(ROOT + "serverNone.png", 300, 36)
def server_none(c, w, h):
    plain(c, "none configured now", 0, h / 2, 23, colour=d.OCEAN, max_w=w)


@picture(ROOT + "serverNow.png", 70, 36)
def server_now(c, w, h):
    plain(c, "Now:", 0, h / 2, 23, colour=d.OCEAN, max_w=w)
