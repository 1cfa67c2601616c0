"""Registry of outputs: the calls that asset sources make, and what each output needs to be built.

Every output has a path relative to the data folder, a kind, and a key (a hash of everything that
decides its bytes). The generator compares keys with its manifest to skip unchanged outputs.
"""

import hashlib
import json
import posixpath
import re

from . import scenefile

# Folders the game searches, in lookup order; a name is tried under each, then at the data root.
SEARCH_FOLDERS = ("Armatures", "misc", "scenes", "sounds", "starsPop", "promotion")

_SAFE_PATH = re.compile(r"^[A-Za-z0-9_.\-/]+$")


class AssetError(Exception):
    """A source registered something invalid (bad path, bad member, duplicate output)."""


class Output:
    """One file to produce."""

    def __init__(self, path, kind, key_material, source):
        self.path = path            # relative to the data folder, '/'-separated
        self.kind = kind            # "picture", "icon", "json", "text", "sound"
        self.source = source        # name of the source module that registered it
        self.key = hashlib.sha256(key_material).hexdigest()
        self.content = None         # bytes, for outputs computed at registration
        self.draw = None            # (w, h, fn, opaque) for pictures
        self.sound = None           # sound job description (see sound.py)
        self.refs = []              # data names this output refers to: (member, name)
        self.texts = ()             # words a picture draws that each language translates
        self.spoken = False         # a voice line each language speaks in its own words
        self.slot = None            # seconds the game leaves a voice line before the next sound


class Registry:
    def __init__(self):
        self.outputs = {}
        self.source = "?"           # module being imported
        self.source_hash = b""      # hash of that module's file plus the shared helpers
        self.deferred = []          # (output, fn) whose content needs every source loaded first

    def finish(self):
        """Computes the outputs that read other outputs (manifests), once every source is loaded."""
        for out, fn in self.deferred:
            out.content = _json_bytes(fn())
            out.key = hashlib.sha256(_key("json", out.content)).hexdigest()
        self.deferred = []

    def add(self, out):
        if out.path in self.outputs:
            other = self.outputs[out.path]
            raise AssetError(f"{out.path}: registered by {other.source} and again by {out.source}")
        self.outputs[out.path] = out
        return out


REGISTRY = Registry()


def check_path(path, extensions):
    """Rejects paths that could leave the data folder or that the game could not name."""
    if not isinstance(path, str) or not path:
        raise AssetError(f"output path must be a non-empty string, got {path!r}")
    if not _SAFE_PATH.match(path) or path.startswith("/") or posixpath.normpath(path) != path \
            or any(part in ("", ".", "..") or part.startswith(".") for part in path.split("/")):
        raise AssetError(f"{path}: output path must be relative, normalised, of letters, digits, '_.-/'")
    if not path.endswith(tuple(extensions)):
        raise AssetError(f"{path}: expected one of {', '.join(extensions)}")
    return path


def data_names(path):
    """The names under which the game finds an output: the path itself and, inside a search
    folder, the path without that folder."""
    names = {path}
    head, _, rest = path.partition("/")
    if head in SEARCH_FOLDERS and rest:
        names.add(rest)
    return names


def _key(*parts):
    h = hashlib.sha256()
    for p in parts:
        b = p if isinstance(p, bytes) else repr(p).encode()
        h.update(len(b).to_bytes(8, "little"))
        h.update(b)
    return h.digest()


def _json_text(v, indent=""):
    """JSON with one member per line; short lists and flat objects (keys, clips) on one line."""
    inner = indent + "  "
    if isinstance(v, dict):
        if not v:
            return "{}"
        if all(not isinstance(x, dict) and not (isinstance(x, list) and any(isinstance(y, (dict, list)) for y in x))
               for x in v.values()):
            line = "{" + ", ".join(f"{json.dumps(k, ensure_ascii=False)}: {_json_text(x)}" for k, x in v.items()) + "}"
            if len(line) + len(indent) <= 100:
                return line
        items = [f"{inner}{json.dumps(k, ensure_ascii=False)}: {_json_text(x, inner)}" for k, x in v.items()]
        return "{\n" + ",\n".join(items) + "\n" + indent + "}"
    if isinstance(v, list):
        if all(not isinstance(x, (dict, list)) for x in v):
            return "[" + ", ".join(json.dumps(x, ensure_ascii=False, allow_nan=False) for x in v) + "]"
        return "[\n" + ",\n".join(inner + _json_text(x, inner) for x in v) + "\n" + indent + "]"
    return json.dumps(v, ensure_ascii=False, allow_nan=False)


def _json_bytes(obj):
    text = _json_text(obj) + "\n"
    assert json.loads(text) == obj
    return text.encode()


def picture(path, w, h, draw_fn=None, opaque=False, key=None, texts=()):
    """Registers a PNG of w x h pixels drawn by draw_fn(ctx, w, h) with cairo (y down, origin
    top-left). Without draw_fn, returns a decorator:

        @picture("misc/home.png", 90, 90)
        def home(c, w, h): ...

    A picture is redrawn when its source file changes. Pictures made in bulk from a template give
    `key`, everything their drawing depends on (the template's code and numbers, the colour); they
    are then redrawn only when that changes, not on every edit of their source.

    `texts` lists the words the picture draws with draw.text that a child reads: each language's
    table translates them and the picture is drawn again in every language.
    """
    if draw_fn is None:
        return lambda fn: (picture(path, w, h, fn, opaque, key, texts), fn)[1]
    check_path(path, (".png",))
    if not (isinstance(w, int) and isinstance(h, int) and 0 < w <= 4096 and 0 < h <= 4096):
        raise AssetError(f"{path}: size must be whole pixels in 1..4096, got {w}x{h}")
    reg = REGISTRY
    decides = reg.source_hash if key is None else _key("own key", key)
    out = Output(path, "picture", _key("picture", decides, path, w, h, opaque, draw_fn.__qualname__), reg.source)
    out.draw = (w, h, draw_fn, bool(opaque))
    if isinstance(texts, str) or not all(isinstance(t, str) and t.strip() for t in texts):
        raise AssetError(f"{path}: texts must be a list of non-empty strings")
    out.texts = tuple(texts)
    return reg.add(out)


def icon(path, size, draw_fn, design=512):
    """Registers a square icon of size x size pixels, drawn by draw_fn(ctx, design, design) scaled
    to fit, so one drawing gives every size. Icons are made in the 1x set only, at their own pixels."""
    check_path(path, (".png",))
    if not (isinstance(size, int) and 0 < size <= 4096):
        raise AssetError(f"{path}: size must be whole pixels in 1..4096, got {size}")
    reg = REGISTRY
    out = Output(path, "icon", _key("icon", reg.source_hash, path, size, design, draw_fn.__qualname__), reg.source)

    def scaled(c, w, h):
        c.scale(w / design, h / design)
        draw_fn(c, design, design)
    out.draw = (size, size, scaled, False)
    return reg.add(out)


def scene(path, root, timeline=None):
    """Registers a scene file: a root node (see node(), sprite() ...) and an optional timeline."""
    check_path(path, (".csb",))
    try:
        doc = scenefile.scene_document(root, timeline)
    except scenefile.FormatError as e:
        raise AssetError(f"{path}: {e}") from None
    out = Output(path, "json", b"", REGISTRY.source)
    out.content = _json_bytes(doc)
    out.key = hashlib.sha256(_key("json", out.content)).hexdigest()
    out.refs = scenefile.scene_refs(doc)
    return REGISTRY.add(out)


def _scene_doc(name):
    """The document of a registered scene file by data name, or None."""
    for out in REGISTRY.outputs.values():
        if out.path.endswith(".csb") and name in data_names(out.path):
            return json.loads(out.content)
    return None


def _names(doc):
    """Children (name paths from the root, instances followed) and clips of one scene document."""
    children = []

    def node_name(n):
        if n.get("name"):
            return n["name"]
        if n.get("instance"):
            other = _scene_doc(n["instance"])
            if other and other["root"].get("name"):
                return other["root"]["name"]
            return posixpath.basename(n["instance"])[:-4]
        return None

    def kids(n, chain):
        """An instance's children come first, then the node's own (as the game builds it)."""
        out = []
        inst = n.get("instance")
        if inst and inst not in chain and len(chain) < 16:
            other = _scene_doc(inst)
            if other:
                out.extend(kids(other["root"], chain + (inst,)))
        out.extend((c, chain) for c in n.get("children", []))
        return out

    def walk(n, prefix, chain):
        for c, ch in kids(n, chain):
            name = node_name(c)
            if not name:
                continue
            children.append(prefix + name)
            walk(c, prefix + name + "/", ch)

    walk(doc["root"], "", ())
    clips = [c["name"] for c in doc.get("timeline", {}).get("clips", [])]
    return sorted(set(children)), clips


def manifest(path, files, rest=None, pictures=()):
    """Registers a screen's manifest: for each scene file (data names) its children, clips and
    named rest frames, and the pictures whose names the screen's code builds. The code binds to
    it and the tests walk it, so no name is kept by hand a second time.

        manifest("scenes/levels/Breakfast.json", ["Breakfast.csb", ...], rest={"Breakfast.csb": {"cake": 210}})
    """
    check_path(path, (".json",))
    rest = dict(rest or {})
    for f in rest:
        if f not in files:
            raise AssetError(f"{path}: rest frames given for {f}, which is not among the files")
    seen = {}
    for f, frames in rest.items():
        for n, frame in frames.items():
            if n in seen:
                raise AssetError(f"{path}: rest frame {n!r} named in {seen[n]} and in {f}")
            if not isinstance(frame, int) or isinstance(frame, bool) or frame < 0:
                raise AssetError(f"{path}: rest frame {n!r} must be a frame number")
            seen[n] = f

    def content():
        doc = {"format": "marigold-manifest", "version": 1, "files": {}}
        for f in files:
            scene_doc = _scene_doc(f)
            if scene_doc is None:
                raise AssetError(f"{path}: {f} is not made by any source")
            children, clips = _names(scene_doc)
            frames = scene_doc.get("timeline", {}).get("frames")
            for n, frame in rest.get(f, {}).items():
                if frames is not None and frame > frames:
                    raise AssetError(f"{path}: rest frame {n!r} ({frame}) lies past the end of {f}")
            doc["files"][f] = {"children": children, "clips": clips, "rest": dict(rest.get(f, {}))}
        doc["pictures"] = sorted(set(pictures))
        return doc

    out = Output(path, "json", b"", REGISTRY.source)
    REGISTRY.deferred.append((out, content))
    out.refs = [("picture", p) for p in pictures]
    return REGISTRY.add(out)


def particles(path, desc=None, **members):
    """Registers a particle file; members not given take the defaults of scenefile.PARTICLE_DEFAULTS."""
    check_path(path, (".plist",))
    merged = dict(desc or {})
    merged.update(members)
    try:
        doc = scenefile.particle_document(merged)
    except scenefile.FormatError as e:
        raise AssetError(f"{path}: {e}") from None
    out = Output(path, "json", b"", REGISTRY.source)
    out.content = _json_bytes(doc)
    out.key = hashlib.sha256(_key("json", out.content)).hexdigest()
    out.refs = [("picture", doc["picture"])]
    return REGISTRY.add(out)


def text_file(path, content):
    """Registers a plain text file (for example a shader source)."""
    check_path(path, (".vsh", ".fsh", ".txt", ".json"))
    out = Output(path, "text", b"", REGISTRY.source)
    out.content = content.encode()
    out.key = hashlib.sha256(_key("text", out.content)).hexdigest()
    return REGISTRY.add(out)


def _sound(path, job):
    check_path(path, (".mp3",))
    from . import sound
    try:
        sound.check(job)
    except sound.SoundError as e:
        raise AssetError(f"{path}: {e}") from None
    out = Output(path, "sound", _key("sound", sound.VERSION, job), REGISTRY.source)
    out.sound = job
    return REGISTRY.add(out)


def effect(path, *parts, mix=False, post=(), gain=-1.0):
    """Registers a sound effect. Each part is a list of sox effect arguments applied to silence
    ('sox -n part.wav <args>'), usually starting with 'synth'. Parts are joined one after another,
    or played together with mix=True; then the 'post' effects run and the peak is set to 'gain' dB.

        effect("sounds/pop.mp3", ["synth", "0.12", "sine", "300-900", "fade", "0", "0.12", "0.08"])
    """
    return _sound(path, {"type": "effect", "parts": [[str(a) for a in p] for p in parts],
                         "mix": bool(mix), "post": [str(a) for a in post], "gain": float(gain)})


def tune(path, bpm, tracks, post=(), gain=-2.0):
    """Registers a looping tune. Each track is a dict: 'notes' (a string of 'NOTE:BEATS' words;
    NOTE is a pitch such as C5 or F#4, a chord such as C4+E4+G4, or r for a rest), 'wave' (a sox
    synth type: pluck, sine, triangle, square, sawtooth; default pluck), 'gain' (dB, default 0),
    'release' (seconds of fade at each note's end, default 0.05). All tracks must last the same
    number of beats; they are mixed and cut to exactly that length so the tune loops cleanly.
    """
    job = {"type": "tune", "bpm": float(bpm), "post": [str(a) for a in post], "gain": float(gain),
           "tracks": [{"notes": t["notes"], "wave": t.get("wave", "pluck"), "gain": float(t.get("gain", 0)),
                       "release": float(t.get("release", 0.05))} for t in tracks]}
    return _sound(path, job)


def voice(path, text, voice_name="en-us+f3", speed=150, pitch=None, post=(), gain=-1.0, slot=None,
          translate=True):
    """Registers a spoken line made with espeak-ng. Every language speaks it in its own words
    (assets/lang/<code>.txt) unless translate is False (a name said the same everywhere). `slot` is
    the time in seconds the game gives the line before its next sound, where the game has one; a
    translation must end within it."""
    job = {"type": "voice", "text": str(text), "voice": str(voice_name), "speed": int(speed),
           "pitch": None if pitch is None else int(pitch), "post": [str(a) for a in post], "gain": float(gain)}
    if slot is not None and not (isinstance(slot, (int, float)) and slot > 0):
        raise AssetError(f"{path}: slot must be a positive number of seconds")
    out = _sound(path, job)
    out.spoken = bool(translate)
    out.slot = None if slot is None else float(slot)
    return out
