#!/usr/bin/python3
"""Builds the game's data folder from the asset sources (assets/*.py).

    /usr/bin/python3 tools/assetgen/generate.py --out build/data [--only 'sounds/*'] [--force]
    /usr/bin/python3 tools/assetgen/generate.py --out build/data-2x --density 2
    /usr/bin/python3 tools/assetgen/generate.py --out build/data/lang --languages all --base build/data
    /usr/bin/python3 tools/assetgen/generate.py --out build/data-2x/lang --languages all --density 2

With --density N only the pictures are made, each at N times its pixels from the same drawing (the
drawing sees the same size in points), for screens that draw the design space N times as large; the
game takes them from that folder under the same names, and everything else from the 1x folder.

With --languages each language's table (assets/lang/<code>.txt) makes an overlay folder <out>/<code>
holding that language's voice lines and the pictures with words, under their base names; at density
1 also <out>/names.txt (what every language translates) and <out>/lengths.tsv (every line's length
against its limit). English stays the base data.

Pictures are written by png.py, as small as their pixels allow; with --lossless none is given a
palette that changes its pixels (the exact twins a test compares the palette pictures against).

Each source module registers its outputs through the assetgen API when imported. Outputs whose
key (a hash of what decides their bytes) matches the manifest in the data folder are skipped.
Modules whose names start with '_' are shared helpers, not sources; a change to one rebuilds
every picture.
"""

import argparse
import concurrent.futures
import fnmatch
import glob
import hashlib
import importlib.util
import json
import multiprocessing
import os
import sys
import time
import traceback

sys.dont_write_bytecode = True    # keep the source folders clean
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.dirname(HERE))

import cairo  # noqa: E402  (Debian's python3-cairo)

import assetgen  # noqa: E402
from assetgen import draw, languages, png, registry, sound  # noqa: E402

MANIFEST = ".assetgen-manifest.json"


def _hash_files(paths):
    h = hashlib.sha256()
    for p in sorted(paths):
        with open(p, "rb") as f:
            data = f.read()
        h.update(os.path.basename(p).encode() + b"\0" + len(data).to_bytes(8, "little") + data)
    return h.hexdigest()


def load_sources(src_dir):
    """Imports every source module in name order; returns the filled registry."""
    reg = registry.REGISTRY
    common = _hash_files(glob.glob(os.path.join(src_dir, "_*.py")))
    sys.path.insert(0, src_dir)
    for path in sorted(glob.glob(os.path.join(src_dir, "*.py"))):
        name = os.path.splitext(os.path.basename(path))[0]
        if name.startswith("_"):
            continue
        with open(path, "rb") as f:
            reg.source_hash = hashlib.sha256(common.encode() + f.read()).digest()
        reg.source = name
        spec = importlib.util.spec_from_file_location(f"asset_source_{name}", path)
        mod = importlib.util.module_from_spec(spec)
        try:
            spec.loader.exec_module(mod)
        except registry.AssetError as e:
            raise SystemExit(f"assetgen: {name}.py: {e}")
        except Exception:
            traceback.print_exc()
            raise SystemExit(f"assetgen: {name}.py failed to load")
    try:
        reg.finish()
    except registry.AssetError as e:
        raise SystemExit(f"assetgen: {e}")
    return reg


def cross_check(outputs):
    """Two outputs must never answer the same data name; names a file refers to should exist."""
    owner = {}
    for out in outputs.values():
        for n in registry.data_names(out.path):
            if n in owner and owner[n] != out.path:
                raise SystemExit(f"assetgen: the name {n!r} would find both {owner[n]} and {out.path}")
            owner[n] = out.path
    warnings = []
    for out in outputs.values():
        for member, n in out.refs:
            if n not in owner:
                warnings.append(f"{out.path}: {member} {n!r} is not made by any source")
    return warnings


def build_picture(out, dest, density=1, lossless=False):
    w, h, fn, opaque = out.draw
    surf = cairo.ImageSurface(cairo.FORMAT_RGB24 if opaque else cairo.FORMAT_ARGB32, w * density, h * density)
    ctx = cairo.Context(surf)
    ctx.scale(density, density)
    fn(ctx, w, h)
    png.write(surf, dest, lossless)


# What the forked picture workers draw: (set, path) -> (output, the words of its language).
_PICTURES = {}


def _draw_job(job):
    """Draws one picture in a worker process (forked with the loaded sources); returns an error or None."""
    set_index, path, dest, density, lossless = job
    out, words = _PICTURES[(set_index, path)]
    try:
        draw.TRANSLATION = words
        build_picture(out, dest, density, lossless)
        return set_index, path, None
    except Exception:
        return set_index, path, traceback.format_exc()
    finally:
        draw.TRANSLATION = {}


def build_bytes(out, dest):
    with open(dest + ".tmp", "wb") as f:
        f.write(out.content)
    os.replace(dest + ".tmp", dest)


class OutputSet:
    """The outputs of one data folder (the base data, or one language's overlay) and its manifest."""

    def __init__(self, out_dir, outputs, tool, words=None, force=False, only=()):
        self.out_dir, self.outputs, self.words = out_dir, outputs, words or {}
        self.man_path = os.path.join(out_dir, MANIFEST)
        os.makedirs(out_dir, exist_ok=True)
        self.tool = tool
        try:
            with open(self.man_path, encoding="utf-8") as f:
                self.old = json.load(f)
            self.old_files = self.old["files"] if self.old.get("tool") == tool else {}
            self.seconds = self.old.get("seconds", {}) if self.old.get("tool") == tool else {}
            if not isinstance(self.old_files, dict) or not isinstance(self.seconds, dict):
                self.old_files, self.seconds = {}, {}
        except (OSError, ValueError, KeyError, TypeError, AttributeError):
            self.old, self.old_files, self.seconds = {}, {}, {}
        if not isinstance(self.old, dict):
            self.old = {}
        trusted = {} if force else self.old_files
        self.only = list(only)
        self.selected = [p for p in sorted(outputs) if not only or any(fnmatch.fnmatch(p, pat) for pat in only)]
        self.todo = [p for p in self.selected
                     if trusted.get(p) != outputs[p].key or not os.path.isfile(os.path.join(out_dir, p))]
        self.failed = []
        for p in self.todo:
            os.makedirs(os.path.dirname(os.path.join(out_dir, p)), exist_ok=True)

    def finish(self):
        """Keeps in the manifest what is known good: old entries of unselected outputs, new ones of the
        rest; removes files of outputs no source makes any more. Returns how many were removed."""
        files = {p: k for p, k in self.old_files.items() if p in self.outputs and p not in self.selected}
        files.update({p: self.outputs[p].key for p in self.selected if p not in self.failed})
        seconds = {p: s for p, s in self.seconds.items() if p in files and self.outputs[p].kind == "sound"}
        removed = 0
        old_files = self.old.get("files", {})
        if not self.only and isinstance(old_files, dict):
            for p in sorted(set(old_files) - set(self.outputs)):
                try:
                    path = registry.check_path(p, ("",))
                except registry.AssetError:
                    continue
                full = os.path.join(self.out_dir, path)
                if os.path.isfile(full):
                    os.remove(full)
                    removed += 1
        doc = {"tool": self.tool, "files": dict(sorted(files.items()))}
        if seconds:
            doc["seconds"] = dict(sorted(seconds.items()))
        with open(self.man_path + ".tmp", "w", encoding="utf-8") as f:
            json.dump(doc, f, indent=0)
        os.replace(self.man_path + ".tmp", self.man_path)
        return removed


VOICE_LIST = "voices.txt"


def voice_list_text(outputs, manifest_path):
    """The game's spoken lines, one a line with its length in seconds: the music is lowered under
    these while they sound."""
    try:
        with open(manifest_path, encoding="utf-8") as f:
            seconds = json.load(f).get("seconds", {})
    except (OSError, ValueError):
        seconds = {}
    rows = ["# voice line\tseconds"]
    for p, o in sorted(outputs.items()):
        if o.kind == "sound" and getattr(o, "sound", {}).get("type") == "voice":
            s = seconds.get(p)
            rows.append(f"{p}\t{s:.3f}" if isinstance(s, (int, float)) else p)
    return "\n".join(rows) + "\n"


def build_sets(sets, jobs, density, lossless=False):
    """Builds what changed in every set at once: sounds in a pool of processes, pictures in forked
    workers meanwhile, so all languages share the machine's cores."""
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, jobs)) as pool:
        # Sounds are separate processes: start them first, draw pictures meanwhile.
        futures = {}
        for i, st in enumerate(sets):
            for p in st.todo:
                if st.outputs[p].kind == "sound":
                    futures[pool.submit(sound.build, st.outputs[p].sound, os.path.join(st.out_dir, p))] = (i, p)
        for st in sets:
            for p in st.todo:
                out = st.outputs[p]
                try:
                    if out.kind in ("json", "text"):
                        build_bytes(out, os.path.join(st.out_dir, p))
                except Exception:
                    traceback.print_exc()
                    st.failed.append(p)
        # Pictures are drawn in forked workers: cairo holds the interpreter while it draws.
        _PICTURES.clear()
        todo = []
        for i, st in enumerate(sets):
            for p in st.todo:
                if st.outputs[p].kind in ("picture", "icon"):
                    _PICTURES[(i, p)] = (st.outputs[p], st.words)
                    todo.append((i, p, os.path.join(st.out_dir, p), density, lossless))
        if len(todo) > 1 and jobs > 1 and "fork" in multiprocessing.get_all_start_methods():
            with multiprocessing.get_context("fork").Pool(min(jobs, len(todo))) as workers:
                results = list(workers.imap_unordered(_draw_job, todo, chunksize=4))
        else:
            results = [_draw_job(j) for j in todo]
        for i, p, error in results:
            if error:
                print(error, file=sys.stderr)
                sets[i].failed.append(p)
        for fut in concurrent.futures.as_completed(futures):
            i, p = futures[fut]
            try:
                sets[i].seconds[p] = round(fut.result(), 3)
            except Exception as e:
                print(f"assetgen: {os.path.relpath(os.path.join(sets[i].out_dir, p))}: {e}", file=sys.stderr)
                sets[i].failed.append(p)


def write_if_changed(path, text):
    try:
        with open(path, encoding="utf-8") as f:
            if f.read() == text:
                return
    except OSError:
        pass
    with open(path + ".tmp", "w", encoding="utf-8") as f:
        f.write(text)
    os.replace(path + ".tmp", path)


def language_sets(args, reg, outputs, tool):
    """One set per language, its overlay folder under --out; checks every table against the sources."""
    src = os.path.abspath(args.sources)
    try:
        tables = languages.read_tables(src)
        wanted = sorted(tables) if args.languages == "all" else args.languages.split(",")
        for code in wanted:
            if code not in tables:
                raise languages.TableError(f"no table lang/{code}.txt beside the sources")
            for p in languages.check_table(tables[code], reg.outputs):
                print(f"assetgen: warning: lang/{code}.txt does not translate {p}; the game uses the English one",
                      file=sys.stderr)
    except languages.TableError as e:
        raise SystemExit(f"assetgen: {e}")
    english = {}
    if args.density == 1:
        if not args.base:
            raise SystemExit("assetgen: --languages needs --base, the English data folder, to time the lines")
        for p in languages.spoken_lines(reg.outputs):
            english[p] = sound.duration(os.path.join(args.base, p))
            if english[p] != english[p]:    # NaN: the English line is not there
                raise SystemExit(f"assetgen: {p} is not in {args.base}; make the English data first")
    sets = []
    for code in wanted:
        table = tables[code]
        over = languages.overlay(table, reg.outputs, english) if args.density == 1 else \
            languages.overlay(table, languages.text_pictures(reg.outputs), english)
        over = {p: o for p, o in over.items() if p in outputs}
        sets.append(OutputSet(os.path.join(os.path.abspath(args.out), code), over, tool, table.texts,
                              args.force, args.only))
    return wanted, english, sets


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--out", required=True, help="data folder to fill")
    ap.add_argument("--sources", default=os.path.join(HERE, "..", "..", "assets"), help="folder of asset sources")
    ap.add_argument("--only", action="append", default=[], metavar="PATTERN",
                    help="build only outputs whose path matches this shell pattern (repeatable)")
    ap.add_argument("--jobs", type=int, default=os.cpu_count() or 2, help="sounds made at once")
    ap.add_argument("--force", action="store_true", help="rebuild everything")
    ap.add_argument("--list", action="store_true", help="list the outputs and stop")
    ap.add_argument("--density", type=int, default=1, choices=(1, 2, 3),
                    help="pixels per design point; above 1 only pictures are made")
    ap.add_argument("--languages", metavar="CODES",
                    help="make the overlays of these languages ('all', or codes such as 'de,fr') under --out")
    ap.add_argument("--base", metavar="DIR", help="the English data folder, whose lines the overlays are timed against")
    ap.add_argument("--lossless", action="store_true",
                    help="keep every picture's exact pixels, never a palette that changes them a little")
    ap.add_argument("--quiet", action="store_true")
    args = ap.parse_args(argv)
    t0 = time.monotonic()

    reg = load_sources(os.path.abspath(args.sources))
    outputs = reg.outputs
    if args.density != 1:
        # A denser set holds the pictures only; their keys say at which density they were drawn.
        outputs = {p: o for p, o in outputs.items() if o.kind == "picture"}
        for o in outputs.values():
            o.key = hashlib.sha256(f"{o.key}@{args.density}x".encode()).hexdigest()
    if args.lossless:
        # Exact pictures are other bytes than the palette ones: their keys say so.
        for o in outputs.values():
            if o.kind in ("picture", "icon"):
                o.key = hashlib.sha256(f"{o.key}@lossless".encode()).hexdigest()
    for w in cross_check(outputs):
        print("assetgen: warning:", w, file=sys.stderr)
    if args.list:
        for p in sorted(outputs):
            print(f"{outputs[p].kind:8} {outputs[p].source:12} {p}")
        return 0

    out_dir = os.path.abspath(args.out)
    os.makedirs(out_dir, exist_ok=True)
    tool = _hash_files(glob.glob(os.path.join(HERE, "*.py")))
    if args.languages:
        codes, english, sets = language_sets(args, reg, outputs, tool)
    else:
        if args.density == 1:
            for folder in registry.SEARCH_FOLDERS:
                os.makedirs(os.path.join(out_dir, folder), exist_ok=True)
        sets = [OutputSet(out_dir, outputs, tool, None, args.force, args.only)]

    build_sets(sets, args.jobs, args.density, args.lossless)
    removed = sum(st.finish() for st in sets)
    if not args.languages and args.density == 1:
        write_if_changed(os.path.join(out_dir, VOICE_LIST), voice_list_text(reg.outputs, sets[0].man_path))
    if args.languages and args.density == 1:
        write_if_changed(os.path.join(out_dir, "names.txt"), languages.names_text(reg.outputs))
        write_if_changed(os.path.join(out_dir, "lengths.tsv"), languages.lengths_text(
            reg.outputs, english, codes, {c: st.seconds for c, st in zip(codes, sets)}))

    todo = sum(len(st.todo) for st in sets)
    failed = sum(len(st.failed) for st in sets)
    selected = sum(len(st.selected) for st in sets)
    if not args.quiet:
        print(f"assetgen: {todo - failed} made, {selected - todo} unchanged, "
              f"{removed} removed, {failed} failed, {time.monotonic() - t0:.1f} s")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
