"""PNG files of the drawn pictures, as small as their pixels allow and the same bytes on every run.

A picture is stored in the smallest colour type that holds its pixels (grey, a palette of at most
256 colours, truecolour; alpha only where some pixel is not opaque), its rows unfiltered and deflated
at zlib's best level: flat drawings compress best that way. A picture of few colours but for a few
more at its anti-aliased edges is given a palette when every pixel stays within MAX_DIFFERENCE of
its own colour on every premultiplied channel (what the game draws), see-through pixels stay
see-through and opaque ones opaque; otherwise it keeps its exact pixels.
"""

import os
import struct
import sys
import zlib

try:
    import numpy as np
except ImportError:
    raise SystemExit("assetgen: the pictures need numpy (Debian package python3-numpy)") from None

GREY, RGB, PALETTE, GREY_ALPHA, RGBA = 0, 2, 3, 4, 6
# Largest change of a premultiplied channel (0-255) a palette may make to a pixel: too small to see.
MAX_DIFFERENCE = 2
PALETTE_SIZE = 256
SAMPLE_STEP = 7          # every 7th pixel of every 7th row rules out a picture of too many colours


def straight_pixels(surface):
    """The pixels of a cairo image surface as straight-alpha RGBA (h x w x 4, uint8), converted as
    cairo's own PNG writer converts them, so a picture written here keeps its exact pixels."""
    import cairo
    surface.flush()
    w, h, stride = surface.get_width(), surface.get_height(), surface.get_stride()
    data = np.frombuffer(surface.get_data(), np.uint8).reshape(h, stride)[:, :w * 4].reshape(h, w, 4)
    # cairo's pixels are native 32-bit words 0xAARRGGBB: bytes B, G, R, A on a little-endian machine.
    out = data[:, :, [2, 1, 0, 3] if sys.byteorder == "little" else [1, 2, 3, 0]]
    if surface.get_format() == cairo.FORMAT_RGB24:
        out[:, :, 3] = 255
        return out
    alpha = out[:, :, 3]
    ys, xs = np.nonzero(alpha != 255)
    if len(ys):
        a = alpha[ys, xs].astype(np.uint32)[:, None]
        colour = out[ys, xs, :3].astype(np.uint32)
        safe = np.maximum(a, 1)
        straight = np.minimum((colour * 255 + safe // 2) // safe, 255)
        straight[a[:, 0] == 0] = 0
        out[ys, xs, :3] = straight
    return out


def premultiplied(rgba):
    """Straight RGBA as the game holds it after decoding: each colour channel times alpha / 255,
    rounded (int16, same shape)."""
    x = rgba.astype(np.uint32)
    t = x[..., :3] * x[..., 3:4] + 128
    return np.concatenate([(t + (t >> 8)) >> 8, x[..., 3:4]], axis=-1).astype(np.int16)


def game_pixels(surface):
    """A cairo surface's pixels as premultiplied RGBA rows (int16, h x w x 4), as the game holds them
    (cairo premultiplies a loaded PNG with the game's rounding); opaque surfaces get alpha 255. For
    comparing pictures by what is drawn."""
    import cairo
    w, h, stride = surface.get_width(), surface.get_height(), surface.get_stride()
    words = np.frombuffer(bytes(surface.get_data()), np.uint8).reshape(h, stride)[:, :w * 4]
    words = words.view("=u4").reshape(h, w)
    if surface.get_format() == cairo.FORMAT_RGB24:
        words = words | 0xFF000000
    return np.stack([(words >> s) & 0xFF for s in (16, 8, 0, 24)], axis=-1).astype(np.int16)


def file_game_pixels(path):
    """game_pixels of a PNG file."""
    import cairo
    return game_pixels(cairo.ImageSurface.create_from_png(path))


def _words(rgba):
    return np.ascontiguousarray(rgba).view("<u4").reshape(rgba.shape[:2])


def _greedy_palette(colours, counts, bound, limit):
    """A palette entry for every colour (rows of premultiplied RGBA and an alpha class): taken from
    the most frequent down, a colour within `bound` of an entry made before it takes the nearest
    (the first of equals), any other becomes an entry. Returns (entry of each colour, the colours
    that are entries), or None when more than `limit` are needed."""
    order = np.argsort(-counts, kind="stable")
    cols = colours[order].astype(np.int32)
    best = np.full(len(cols), np.iinfo(np.int32).max, np.int32)    # distance to the nearest entry so far
    nearest = np.zeros(len(cols), np.int32)
    chosen = []
    at = 0
    while True:
        uncovered = np.flatnonzero(best[at:] > bound)
        if not len(uncovered):
            break
        i = at + int(uncovered[0])
        if len(chosen) == limit:
            return None
        best[i], nearest[i] = 0, len(chosen)
        # Only the colours after it may take the new entry, and only where it is strictly nearer.
        d = np.abs(cols[i + 1:] - cols[i]).max(axis=1)
        nearer = d < best[i + 1:]
        best[i + 1:][nearer] = d[nearer]
        nearest[i + 1:][nearer] = len(chosen)
        chosen.append(i)
        at = i + 1
    assign = np.empty(len(cols), np.int32)
    assign[order] = nearest
    return assign, order[np.array(chosen, dtype=np.intp)]


def _classed(rgba_rows):
    """Premultiplied colours with a fifth column that keeps transparent, partly see-through and
    opaque pixels apart in any palette."""
    pm = premultiplied(rgba_rows)
    a = pm[..., 3]
    cls = np.where(a == 0, 0, np.where(a == 255, 2000, 1000)).astype(np.int16)
    return np.concatenate([pm, cls[..., None]], axis=-1)


def quantised(rgba, bound=MAX_DIFFERENCE, limit=PALETTE_SIZE):
    """A palette of at most `limit` of the picture's own colours (straight RGBA, n x 4, in the order
    of their words) and the entry of each pixel (h x w), every pixel within `bound` of its colour on
    each premultiplied channel; None when it needs more colours, or has few enough already."""
    words = _words(rgba)
    sample, sample_counts = np.unique(words[::SAMPLE_STEP, ::SAMPLE_STEP], return_counts=True)
    if len(sample) > limit and _greedy_palette(
            _classed(sample.view(np.uint8).reshape(-1, 4)), sample_counts, bound, limit) is None:
        return None
    colours, index, counts = np.unique(words, return_inverse=True, return_counts=True)
    if len(colours) <= limit:
        return None
    found = _greedy_palette(_classed(colours.view(np.uint8).reshape(-1, 4)), counts, bound, limit)
    if found is None:
        return None
    assign, chosen = found
    entries = colours[chosen]
    order = np.argsort(entries)
    rank = np.empty(len(order), np.uint8)
    rank[order] = np.arange(len(order))
    return entries[order].view(np.uint8).reshape(-1, 4), rank[assign][index.reshape(words.shape)]


def _chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))


def _palette(rgba):
    """(colours n x 4, index per pixel) when the picture has at most 256 colours, else None. Colours
    are in the order of their words, alpha highest, so the see-through ones come first."""
    words = _words(rgba)
    if len(np.unique(words[::SAMPLE_STEP, ::SAMPLE_STEP])) > PALETTE_SIZE:
        return None
    colours, index = np.unique(words, return_inverse=True)
    if len(colours) > PALETTE_SIZE:
        return None
    return colours.view(np.uint8).reshape(-1, 4), index.reshape(words.shape).astype(np.uint8)


def _file(w, h, kind, rows, chunks=()):
    rows = np.ascontiguousarray(rows).reshape(h, -1)
    raw = np.zeros((h, rows.shape[1] + 1), np.uint8)      # each row's first byte 0: no filter
    raw[:, 1:] = rows
    idat = zlib.compress(raw.tobytes(), 9)
    head = struct.pack(">IIBBBBB", w, h, 8, kind, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + _chunk(b"IHDR", head) + b"".join(chunks) + _chunk(b"IDAT", idat) + \
        _chunk(b"IEND", b"")


def encode_palette(colours, index):
    """PNG bytes of a palette picture: straight RGBA colours (n x 4, the see-through ones first) and
    the entry of each pixel (h x w, uint8)."""
    chunks = [_chunk(b"PLTE", colours[:, :3].tobytes())]
    see_through = int((colours[:, 3] != 255).sum())
    if see_through:
        chunks.append(_chunk(b"tRNS", colours[:see_through, 3].tobytes()))
    return _file(index.shape[1], index.shape[0], PALETTE, index, chunks)


def encode(rgba):
    """PNG bytes of straight-alpha RGBA pixels (h x w x 4, uint8), exact, in the smallest colour type."""
    h, w = rgba.shape[:2]
    opaque = bool((rgba[:, :, 3] == 255).all())
    grey = bool((rgba[:, :, 0] == rgba[:, :, 1]).all() and (rgba[:, :, 1] == rgba[:, :, 2]).all())
    if grey and opaque:
        return _file(w, h, GREY, rgba[:, :, :1])
    pal = _palette(rgba)
    if pal is not None:
        return encode_palette(*pal)
    if grey:
        return _file(w, h, GREY_ALPHA, rgba[:, :, [0, 3]])
    return _file(w, h, RGB, rgba[:, :, :3]) if opaque else _file(w, h, RGBA, rgba)


def write(surface, path, lossless=False):
    """Writes a drawn cairo surface to path (whole or not at all); with `lossless` never quantised.
    Returns True when the picture was quantised."""
    pixels = straight_pixels(surface)
    fewer = None if lossless else quantised(pixels)
    data = encode(pixels) if fewer is None else encode_palette(*fewer)
    with open(path + ".tmp", "wb") as f:
        f.write(data)
    os.replace(path + ".tmp", path)
    return fewer is not None
