"""Scene files (.csb) and particle files (.plist): builders for compact sources and checks that
what is written follows docs/formats.md, so a mistake fails the build instead of the game."""

import numbers


class FormatError(Exception):
    pass


NODE_TYPES = ("node", "sprite", "button", "emitter", "bone")
_COMMON = {"type", "name", "tag", "position", "anchor", "size", "scale", "rotation", "opacity", "color",
           "visible", "z", "instance", "children"}
_BY_TYPE = {
    "node": set(),
    "bone": set(),
    "sprite": {"picture", "blend"},
    "button": {"picture", "blend", "pressed", "disabled"},
    "emitter": {"particle", "emitter", "autoStart"},
}
TRACK_PROPERTIES = ("position", "scale", "rotation", "opacity", "visible", "color", "picture")
EASES = ("linear", "step", "in", "out", "inOut")
BLENDS = ("normal", "additive")

# Every member of a particle file, with the value used when a source leaves it out.
PARTICLE_DEFAULTS = {
    "picture": None,
    "duration": -1.0,
    "rate": 10.0,
    "maxParticles": 100,
    "life": 1.0, "lifeVar": 0.0,
    "speed": 100.0, "speedVar": 0.0,
    "angle": 90.0, "angleVar": 0.0,
    "gravity": [0.0, 0.0],
    "startSize": 16.0, "startSizeVar": 0.0, "endSize": 16.0, "endSizeVar": 0.0,
    "startColor": [255, 255, 255, 255], "endColor": [255, 255, 255, 0],
    "positionVar": [0.0, 0.0],
    "blend": "normal",
}


def _is_num(v):
    return isinstance(v, numbers.Real) and not isinstance(v, bool)


def _vec(v, n):
    return isinstance(v, (list, tuple)) and len(v) == n and all(_is_num(x) for x in v)


def _colour(v, n):
    return isinstance(v, (list, tuple)) and len(v) == n and all(
        isinstance(x, int) and not isinstance(x, bool) and 0 <= x <= 255 for x in v)


def _clean(v):
    """Tuples to lists so the JSON is the same whichever the source used."""
    if isinstance(v, (list, tuple)):
        return [_clean(x) for x in v]
    if isinstance(v, dict):
        return {k: _clean(x) for k, x in v.items()}
    return v


# ---- node builders -------------------------------------------------------------------------

def _make(type_, name, children, members):
    n = {"type": type_}
    if name:
        n["name"] = name
    n.update(members)
    if children:
        n["children"] = list(children)
    return _clean(n)


def node(name="", children=(), **members):
    """A plain node: node("Panel", [sprite(...)], position=[480, 320])."""
    return _make("node", name, children, members)


def bone(name, children=(), **members):
    """A skeleton bone; its sprite children are the swappable skins."""
    return _make("bone", name, children, members)


def sprite(name, picture=None, children=(), **members):
    if picture is not None:
        members["picture"] = picture
    return _make("sprite", name, children, members)


def button(name, picture, children=(), **members):
    members["picture"] = picture
    return _make("button", name, children, members)


def emitter(name, particle=None, children=(), **members):
    if particle is not None:
        members["particle"] = particle
    return _make("emitter", name, children, members)


def key(frame, value, ease=None):
    k = {"frame": frame, "value": value}
    if ease:
        k["ease"] = ease
    return _clean(k)


def track(path, prop, keys):
    """keys: key() dicts or (frame, value[, ease]) tuples."""
    ks = [k if isinstance(k, dict) else key(*k) for k in keys]
    return {"path": path, "property": prop, "keys": ks}


def clip(name, start, end):
    return {"name": name, "start": start, "end": end}


def timeline(fps=30, frames=None, clips=(), tracks=()):
    """clips: clip() dicts or a {name: (start, end)} dict."""
    if isinstance(clips, dict):
        clips = [clip(n, s, e) for n, (s, e) in clips.items()]
    t = {"fps": fps}
    if frames is not None:
        t["frames"] = frames
    t["clips"] = list(clips)
    t["tracks"] = list(tracks)
    return _clean(t)


# ---- checks --------------------------------------------------------------------------------

def check_node(n, where="root"):
    if not isinstance(n, dict):
        raise FormatError(f"{where}: a node must be an object")
    t = n.get("type")
    if t not in NODE_TYPES:
        raise FormatError(f"{where}: type must be one of {', '.join(NODE_TYPES)}, got {t!r}")
    allowed = _COMMON | _BY_TYPE[t]
    for m in n:
        if m not in allowed:
            raise FormatError(f"{where}: member {m!r} is not allowed on a {t}")
    here = f"{where}/{n.get('name', '')}" if where != "root" else (n.get("name") or "root")
    checks = {
        "name": lambda v: isinstance(v, str) and "/" not in v,
        "tag": lambda v: isinstance(v, int) and not isinstance(v, bool),
        "position": lambda v: _vec(v, 2), "anchor": lambda v: _vec(v, 2), "size": lambda v: _vec(v, 2),
        "scale": lambda v: _is_num(v) or _vec(v, 2),
        "rotation": _is_num,
        "opacity": lambda v: _is_num(v) and 0 <= v <= 255,
        "color": lambda v: _colour(v, 3),
        "visible": lambda v: isinstance(v, bool), "autoStart": lambda v: isinstance(v, bool),
        "z": lambda v: isinstance(v, int) and not isinstance(v, bool),
        "blend": lambda v: v in BLENDS,
        "picture": lambda v: isinstance(v, str) and v != "",
        "pressed": lambda v: isinstance(v, str) and v != "",
        "disabled": lambda v: isinstance(v, str) and v != "",
        "particle": lambda v: isinstance(v, str) and v.endswith(".plist"),
        "instance": lambda v: isinstance(v, str) and v.endswith(".csb"),
        "emitter": lambda v: isinstance(v, dict),
        "children": lambda v: isinstance(v, list),
    }
    for m, ok in checks.items():
        if m in n and not ok(n[m]):
            raise FormatError(f"{here}: bad {m} {n[m]!r}")
    if "emitter" in n:
        particle_document(n["emitter"], inline=True)
    seen = set()
    for c in n.get("children", []):
        check_node(c, here)
        name = c.get("name", "")
        if name and name in seen:
            raise FormatError(f"{here}: two children named {name!r}")
        seen.add(name)


def _value_ok(prop, v):
    if prop == "position":
        return _vec(v, 2)
    if prop == "scale":
        return _is_num(v) or _vec(v, 2)
    if prop in ("rotation", "opacity"):
        return _is_num(v) and (prop != "opacity" or 0 <= v <= 255)
    if prop == "visible":
        return isinstance(v, bool)
    if prop == "color":
        return _colour(v, 3)
    return isinstance(v, str) and v != ""


def check_timeline(t):
    if not isinstance(t, dict):
        raise FormatError("timeline must be an object")
    for m in t:
        if m not in ("fps", "frames", "clips", "tracks"):
            raise FormatError(f"timeline: unknown member {m!r}")
    if not (_is_num(t.get("fps", 30)) and t.get("fps", 30) > 0):
        raise FormatError("timeline: fps must be positive")
    frames = t.get("frames")
    if frames is not None and not (isinstance(frames, int) and frames >= 0):
        raise FormatError("timeline: frames must be a whole number >= 0")
    names = set()
    for c in t.get("clips", []):
        if set(c) != {"name", "start", "end"} or not isinstance(c["name"], str) or not c["name"]:
            raise FormatError(f"timeline: a clip needs exactly name, start and end: {c!r}")
        if not (isinstance(c["start"], int) and isinstance(c["end"], int) and 0 <= c["start"] <= c["end"]):
            raise FormatError(f"clip {c['name']}: need whole frames with 0 <= start <= end")
        if frames is not None and c["end"] > frames:
            raise FormatError(f"clip {c['name']}: ends after the last frame {frames}")
        if c["name"] in names:
            raise FormatError(f"timeline: two clips named {c['name']!r}")
        names.add(c["name"])
    for tr in t.get("tracks", []):
        if set(tr) != {"path", "property", "keys"} or not isinstance(tr["path"], str):
            raise FormatError(f"timeline: a track needs exactly path, property and keys: {tr!r}")
        p = tr["property"]
        if p not in TRACK_PROPERTIES:
            raise FormatError(f"track {tr['path']}: unknown property {p!r}")
        last = -1
        if not tr["keys"]:
            raise FormatError(f"track {tr['path']} {p}: no keys")
        for k in tr["keys"]:
            if not set(k) <= {"frame", "value", "ease"} or "frame" not in k or "value" not in k:
                raise FormatError(f"track {tr['path']} {p}: bad key {k!r}")
            if not isinstance(k["frame"], int) or k["frame"] <= last:
                raise FormatError(f"track {tr['path']} {p}: key frames must be whole and increasing")
            last = k["frame"]
            if not _value_ok(p, k["value"]):
                raise FormatError(f"track {tr['path']} {p}: bad value {k['value']!r} at frame {k['frame']}")
            if "ease" in k and k["ease"] not in EASES:
                raise FormatError(f"track {tr['path']} {p}: unknown ease {k['ease']!r}")


def scene_document(root, timeline_=None):
    root = _clean(root)
    check_node(root)
    doc = {"format": "marigold-scene", "version": 1, "root": root}
    if timeline_ is not None:
        timeline_ = _clean(timeline_)
        check_timeline(timeline_)
        doc["timeline"] = timeline_
    return doc


def scene_refs(doc):
    """(member, data name) pairs for every file a scene names."""
    refs = []

    def walk(n):
        for m in ("picture", "pressed", "disabled", "particle", "instance"):
            if m in n:
                refs.append((m, n[m]))
        if "emitter" in n:
            refs.append(("picture", n["emitter"]["picture"]))
        for c in n.get("children", []):
            walk(c)
    walk(doc["root"])
    for tr in doc.get("timeline", {}).get("tracks", []):
        if tr["property"] == "picture":
            refs.extend(("picture", k["value"]) for k in tr["keys"])
    return refs


def particle_document(desc, inline=False):
    """The full particle description, every member present, checked."""
    desc = _clean(dict(desc))
    if inline:
        desc.pop("format", None)
        desc.pop("version", None)
    else:
        if desc.pop("format", "marigold-particles") != "marigold-particles" or desc.pop("version", 1) != 1:
            raise FormatError("format must be marigold-particles, version 1")
    for m in desc:
        if m not in PARTICLE_DEFAULTS:
            raise FormatError(f"unknown particle member {m!r}")
    d = {k: desc.get(k, v) for k, v in PARTICLE_DEFAULTS.items()}
    if not isinstance(d["picture"], str) or not d["picture"]:
        raise FormatError("a particle description needs a picture")
    nonneg = ("rate", "lifeVar", "speedVar", "angleVar", "startSize", "startSizeVar", "endSize", "endSizeVar")
    for m in nonneg + ("life", "speed", "angle", "duration"):
        if not _is_num(d[m]):
            raise FormatError(f"particle member {m} must be a number")
    for m in nonneg:
        if d[m] < 0:
            raise FormatError(f"particle member {m} must be >= 0")
    if d["life"] <= 0 or d["life"] - d["lifeVar"] <= 0:
        raise FormatError("life - lifeVar must be > 0")
    if not (d["duration"] == -1 or d["duration"] > 0):
        raise FormatError("duration must be -1 (endless) or > 0 seconds")
    if not (isinstance(d["maxParticles"], int) and 1 <= d["maxParticles"] <= 10000):
        raise FormatError("maxParticles must be a whole number in 1..10000")
    for m in ("gravity", "positionVar"):
        if not _vec(d[m], 2):
            raise FormatError(f"particle member {m} must be [x, y]")
    for m in ("startColor", "endColor"):
        if not _colour(d[m], 4):
            raise FormatError(f"particle member {m} must be [r, g, b, a] with 0-255 channels")
    if d["blend"] not in BLENDS:
        raise FormatError(f"blend must be one of {', '.join(BLENDS)}")
    if inline:
        return d
    return {"format": "marigold-particles", "version": 1, **d}
