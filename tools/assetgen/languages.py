"""Language overlays: the voice lines and the words on pictures of each language, from one table per
language (assets/lang/<code>.txt), made from the same sources as the English base data.

A table line is `key = text`: a voice line by its data path (`sounds/fabulous.mp3 = ¡Fabuloso!`), a
picture's words by their English text in double quotes (`"Well done!" = ¡Muy bien!`). `@voice = es`
names the espeak-ng voice, `@name = Español` the language's own name; '#' starts a comment line.
"""

import glob
import hashlib
import os
import re

from . import registry, sound

CODE = re.compile(r"^[a-z]{2,3}(-[a-z]{2,4})?$")
# How much longer than its English twin a translated line may be before it is spoken faster.
LONGER = 1.15
# The fastest a line is spoken, as a share of its English speed; past it the line must be shorter.
FASTEST = 1.4


class TableError(Exception):
    """A language table that cannot be read or names lines the sources do not have."""


class Table:
    def __init__(self, code, voice, name, lines, texts):
        self.code = code
        self.voice = voice          # espeak-ng voice of the language, without a variant
        self.name = name
        self.lines = lines          # voice-line path -> spoken text
        self.texts = texts          # English words on a picture -> the language's words


def read_table(path):
    code = os.path.splitext(os.path.basename(path))[0]
    if not CODE.match(code):
        raise TableError(f"{path}: a table is named by its language code, such as de.txt or pt-br.txt")
    meta, lines, texts = {}, {}, {}
    with open(path, encoding="utf-8") as f:
        for number, raw in enumerate(f, 1):
            line = raw.strip()
            if not line or line.startswith("#"):
                continue
            key, sep, text = line.partition(" = ")
            key, text = key.strip(), text.strip()
            if not sep or not key or not text:
                raise TableError(f"{path}:{number}: expected 'key = text'")
            if key.startswith("@"):
                meta[key[1:]] = text
                continue
            if len(key) >= 2 and key[0] == key[-1] == '"':
                into, key = texts, key[1:-1]
            else:
                into = lines
            if key in into:
                raise TableError(f"{path}:{number}: {key!r} is translated twice")
            into[key] = text
    if "voice" not in meta or not re.match(r"^[a-z]{2,3}(-[a-z]{2,4})?$", meta["voice"]):
        raise TableError(f"{path}: needs a line '@voice = <espeak-ng voice>', such as '@voice = de'")
    return Table(code, meta["voice"], meta.get("name", code), lines, texts)


def read_tables(src_dir):
    """Every table beside the asset sources, by language code."""
    return {t.code: t for t in map(read_table, sorted(glob.glob(os.path.join(src_dir, "lang", "*.txt"))))}


def spoken_lines(outputs):
    return {p: o for p, o in outputs.items() if o.kind == "sound" and o.spoken}


def text_pictures(outputs):
    return {p: o for p, o in outputs.items() if o.kind == "picture" and o.texts}


def check_table(table, outputs):
    """Keys the sources do not have are errors (a renamed line would silently fall back); returns
    the lines and pictures the table leaves untranslated."""
    lines, pictures = spoken_lines(outputs), text_pictures(outputs)
    words = {t for o in pictures.values() for t in o.texts}
    stale = sorted(set(table.lines) - set(lines)) + sorted(f'"{t}"' for t in set(table.texts) - words)
    if stale:
        raise TableError(f"lang/{table.code}.txt translates what no source has: {', '.join(stale)}")
    missing = sorted(set(lines) - set(table.lines))
    missing += sorted(p for p, o in pictures.items() if any(t not in table.texts for t in o.texts))
    return missing


def _voice_name(english, language):
    """The language's voice with the English line's variant: 'en-us+m3' -> 'de+m3'."""
    _, plus, variant = english.partition("+")
    return language + plus + variant


def limit_for(base, english):
    """Seconds a translation of a line may last: its English length + 15 %, and within the game's
    slot for it where the English line fits that slot."""
    limit = english * LONGER
    if base.slot is not None:
        limit = min(limit, max(base.slot, english))
    return round(limit, 3)


def overlay(table, outputs, english_seconds):
    """The outputs of one language: every translated line and picture under its base path. A line's
    job carries its time limit (limit_for)."""
    out = {}
    for path, base in spoken_lines(outputs).items():
        if path not in table.lines:
            continue
        job = dict(base.sound, text=table.lines[path], voice=_voice_name(base.sound["voice"], table.voice))
        job["fit"] = {"limit": limit_for(base, english_seconds[path]),
                      "fastest": int(base.sound["speed"] * FASTEST)}
        o = registry.Output(path, "sound", registry._key("sound", sound.VERSION, job), base.source)
        o.sound = job
        out[path] = o
    for path, base in text_pictures(outputs).items():
        if any(t not in table.texts for t in base.texts):
            continue
        words = [(t, table.texts[t]) for t in base.texts]
        o = registry.Output(path, "picture", registry._key("in a language", base.key, table.code, words), base.source)
        o.draw = base.draw
        o.texts = base.texts
        out[path] = o
    return out


def names_text(outputs):
    """The data paths every language translates, one a line: the game looks for these in the
    language's folder and says so once when one is missing."""
    names = sorted(set(spoken_lines(outputs)) | set(text_pictures(outputs)))
    return "".join(n + "\n" for n in names)


def lengths_text(outputs, english_seconds, codes, seconds):
    """The table of line lengths: each voice line's limit, its English length and each language's,
    with the lines that overrun their limit marked."""
    rows = ["# line\tslot\tlimit\ten\t" + "\t".join(codes) + "\tover"]
    for path, base in sorted(spoken_lines(outputs).items()):
        english = english_seconds[path]
        limit = limit_for(base, english)
        cells, over = [], []
        for code in codes:
            s = seconds.get(code, {}).get(path)
            cells.append("-" if s is None else f"{s:.3f}")
            if s is not None and s > limit + 1e-6:
                over.append(code)
        slot = "-" if base.slot is None else f"{base.slot:.3f}"
        rows.append(f"{path}\t{slot}\t{limit:.3f}\t{english:.3f}\t" + "\t".join(cells) + "\t" + (",".join(over) or "-"))
    return "\n".join(rows) + "\n"


def table_hash(table):
    return hashlib.sha256(repr((table.voice, sorted(table.lines.items()), sorted(table.texts.items()))).encode()).hexdigest()
