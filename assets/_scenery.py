"""Scenery several levels share: a room's wall and floor, and the white item-grid panel."""

from assetgen import draw as d


def room_backdrop(c, w, h, wall, floor, horizon=0.72, stripes=None):
    """The wall (top, bottom colours) down to `horizon` (a fraction of h), the floor (top, bottom)
    below it with an ink edge; stripes: (step, width, alpha) of white wallpaper stripes, or None."""
    c.rectangle(0, 0, w, h)
    c.set_source(d.vertical(0, h, *wall))
    c.fill()
    if stripes:
        step, width, alpha = stripes
        for x in range(0, w, step):
            c.rectangle(x, 0, width, h * horizon)
            d.set_colour(c, d.WHITE, alpha)
            c.fill()
    y = h * horizon
    c.rectangle(0, y, w, h - y)
    c.set_source(d.vertical(y, h, *floor))
    c.fill()
    c.move_to(0, y)
    c.line_to(w, y)
    d.set_colour(c, d.INK)
    c.set_line_width(5)
    c.stroke()


def grid_panel(tint):
    """The grid's white panel with a tinted column behind the items (drawn 300 x 400)."""
    def draw_it(c, w, h):
        d.shape(c, lambda: d.rounded_rect(c, 6, 6, w - 12, h - 20, 34), d.WHITE, lw=5)
        d.rounded_rect(c, 140, 24, 140, h - 56, 24)
        d.set_colour(c, tint, 0.25)
        c.fill()
    return draw_it


def sky_window(c, x, y, w, h, radius, cloud_at):
    """A window with sky, a cloud at `cloud_at` and a white cross of bars."""
    d.rounded_rect(c, x, y, w, h, radius)
    d.fill_outline(c, d.SKY, d.INK, 5)
    d.cloud(c, cloud_at[0], cloud_at[1], 80)
    c.move_to(x + w / 2, y)
    c.line_to(x + w / 2, y + h)
    c.move_to(x, y + h / 2)
    c.line_to(x + w, y + h / 2)
    d.set_colour(c, d.WHITE)
    c.set_line_width(8)
    c.stroke()
