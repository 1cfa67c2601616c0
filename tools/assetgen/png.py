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
import zlib

import numpy as np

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
    words = np.frombuffer(surface.get_data(), np.uint8).reshape(h, stride)[:, :w * 4]
    words = words.view("=u4").reshape(h, w).astype(np.uint32)   # 0xAARRGGBB in the machine's order
    out = np.empty((h, w, 4), np.uint8)
    for i, shift in enumerate((16, 8, 0, 24)):
        out[:, :, i] = (words >> shift) & 0xFF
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


def _words(rgba):
    return np.ascontiguousarray(rgba).view("<u4").reshape(rgba.shape[:2])


def _greedy_palette(colours, counts, bound, limit):
    """Index of a palette entry for every colour (rows of premultiplied RGBA and an alpha class),
    the most frequent colours first becoming entries; None when more than `limit` are needed."""
    order = np.argsort(-counts, kind="stable")
    entries = np.zeros((limit, colours.shape[1]), np.int16)
    chosen = []
    assign = np.empty(len(colours), np.int32)
    for i in order:
        c = colours[i]
        if chosen:
            d = np.abs(entries[:len(chosen)] - c).max(axis=1)
            j = int(d.argmin())
            if d[j] <= bound:
                assign[i] = j
                continue
        if len(chosen) == limit:
            return None
        entries[len(chosen)] = c
        assign[i] = len(chosen)
        chosen.append(i)
    return assign, np.array(chosen)


def _classed(rgba_rows):
    """Premultiplied colours with a fifth column that keeps transparent, partly see-through and
    opaque pixels apart in any palette."""
    pm = premultiplied(rgba_rows)
    a = pm[..., 3]
    cls = np.where(a == 0, 0, np.where(a == 255, 2000, 1000)).astype(np.int16)
    return np.concatenate([pm, cls[..., None]], axis=-1)


def quantised(rgba, bound=MAX_DIFFERENCE, limit=PALETTE_SIZE):
    """The picture in at most `limit` of its own colours, every pixel within `bound` of its colour
    on each premultiplied channel; None when it needs more colours, or has few enough already."""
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
    return colours[chosen][assign][index.reshape(words.shape)].view(np.uint8).reshape(rgba.shape)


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


def encode(rgba):
    """PNG bytes of straight-alpha RGBA pixels (h x w x 4, uint8), exact, in the smallest colour type."""
    h, w = rgba.shape[:2]
    opaque = bool((rgba[:, :, 3] == 255).all())
    grey = bool((rgba[:, :, 0] == rgba[:, :, 1]).all() and (rgba[:, :, 1] == rgba[:, :, 2]).all())
    chunks = []
    pal = None if grey and opaque else _palette(rgba)
    if grey and opaque:
        kind, rows = GREY, rgba[:, :, :1]
    elif pal is not None:
        colours, index = pal
        kind, rows = PALETTE, index
        chunks.append(_chunk(b"PLTE", colours[:, :3].tobytes()))
        see_through = int((colours[:, 3] != 255).sum())
        if see_through:
            chunks.append(_chunk(b"tRNS", colours[:see_through, 3].tobytes()))
    elif grey:
        kind, rows = GREY_ALPHA, rgba[:, :, [0, 3]]
    else:
        kind, rows = (RGB, rgba[:, :, :3]) if opaque else (RGBA, rgba)
    rows = np.ascontiguousarray(rows).reshape(h, -1)
    raw = np.zeros((h, rows.shape[1] + 1), np.uint8)      # each row's first byte 0: no filter
    raw[:, 1:] = rows
    packer = zlib.compressobj(9, zlib.DEFLATED, 15, 9)
    idat = packer.compress(raw.tobytes()) + packer.flush()
    head = struct.pack(">IIBBBBB", w, h, 8, kind, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + _chunk(b"IHDR", head) + b"".join(chunks) + _chunk(b"IDAT", idat) + \
        _chunk(b"IEND", b"")


def write(surface, path, lossless=False):
    """Writes a drawn cairo surface to path (whole or not at all); with `lossless` never quantised.
    Returns True when the picture was quantised."""
    pixels = straight_pixels(surface)
    fewer = None if lossless else quantised(pixels)
    data = encode(pixels if fewer is None else fewer)
    with open(path + ".tmp", "wb") as f:
        f.write(data)
    os.replace(path + ".tmp", path)
    return fewer is not None
