#!/usr/bin/python3
"""Builds the game's data folder from the asset sources (assets/*.py).

    /usr/bin/python3 tools/assetgen/generate.py --out build/data [--only 'sounds/*'] [--force]
    /usr/bin/python3 tools/assetgen/generate.py --out build/data-2x --density 2

With --density N only the pictures are made, each at N times its pixels from the same drawing (the
drawing sees the same size in points), for screens that draw the design space N times as large; the
game takes them from that folder under the same names, and everything else from the 1x folder.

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
from assetgen import registry, sound  # noqa: E402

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


def build_picture(out, dest, density=1):
    w, h, fn, opaque = out.draw
    surf = cairo.ImageSurface(cairo.FORMAT_RGB24 if opaque else cairo.FORMAT_ARGB32, w * density, h * density)
    ctx = cairo.Context(surf)
    ctx.scale(density, density)
    fn(ctx, w, h)
    surf.flush()
    surf.write_to_png(dest + ".tmp")
    os.replace(dest + ".tmp", dest)


def _draw_job(job):
    """Draws one picture in a worker process (forked with the loaded sources); returns an error or None."""
    path, dest, density = job
    try:
        build_picture(registry.REGISTRY.outputs[path], dest, density)
        return path, None
    except Exception:
        return path, traceback.format_exc()


def build_bytes(out, dest):
    with open(dest + ".tmp", "wb") as f:
        f.write(out.content)
    os.replace(dest + ".tmp", dest)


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
    for w in cross_check(outputs):
        print("assetgen: warning:", w, file=sys.stderr)
    if args.list:
        for p in sorted(outputs):
            print(f"{outputs[p].kind:8} {outputs[p].source:12} {p}")
        return 0

    out_dir = os.path.abspath(args.out)
    os.makedirs(out_dir, exist_ok=True)
    if args.density == 1:
        for folder in registry.SEARCH_FOLDERS:
            os.makedirs(os.path.join(out_dir, folder), exist_ok=True)

    tool = _hash_files(glob.glob(os.path.join(HERE, "*.py")))
    man_path = os.path.join(out_dir, MANIFEST)
    try:
        with open(man_path, encoding="utf-8") as f:
            old = json.load(f)
        old_files = old["files"] if old.get("tool") == tool else {}
        if not isinstance(old_files, dict):
            old_files = {}
    except (OSError, ValueError, KeyError, TypeError):
        old, old_files = {}, {}
    trusted = {} if args.force else old_files

    selected = [p for p in sorted(outputs) if not args.only or any(fnmatch.fnmatch(p, pat) for pat in args.only)]
    todo = [p for p in selected
            if trusted.get(p) != outputs[p].key or not os.path.isfile(os.path.join(out_dir, p))]
    for p in todo:
        os.makedirs(os.path.dirname(os.path.join(out_dir, p)), exist_ok=True)

    failed = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
        # Sounds are separate processes: start them first, draw pictures meanwhile.
        futures = {pool.submit(sound.build, outputs[p].sound, os.path.join(out_dir, p)): p
                   for p in todo if outputs[p].kind == "sound"}
        for p in todo:
            out = outputs[p]
            try:
                if out.kind in ("json", "text"):
                    build_bytes(out, os.path.join(out_dir, p))
            except Exception:
                traceback.print_exc()
                failed.append(p)
        # Pictures are drawn in forked workers: cairo holds the interpreter while it draws.
        jobs = [(p, os.path.join(out_dir, p), args.density) for p in todo if outputs[p].kind in ("picture", "icon")]
        if len(jobs) > 1 and args.jobs > 1 and "fork" in multiprocessing.get_all_start_methods():
            with multiprocessing.get_context("fork").Pool(min(args.jobs, len(jobs))) as workers:
                results = list(workers.imap_unordered(_draw_job, jobs, chunksize=4))
        else:
            results = [_draw_job(j) for j in jobs]
        for p, error in results:
            if error:
                print(error, file=sys.stderr)
                failed.append(p)
        for fut in concurrent.futures.as_completed(futures):
            try:
                fut.result()
            except Exception as e:
                print(f"assetgen: {futures[fut]}: {e}", file=sys.stderr)
                failed.append(futures[fut])

    # The manifest keeps what is known good: old entries of unselected outputs, new ones of the rest.
    files = {p: k for p, k in old_files.items() if p in outputs and p not in selected}
    files.update({p: outputs[p].key for p in selected if p not in failed})
    removed = 0
    if not args.only:
        for p in sorted(set(old.get("files", {}) if isinstance(old.get("files"), dict) else {}) - set(outputs)):
            try:
                path = registry.check_path(p, ("",))
            except registry.AssetError:
                continue
            full = os.path.join(out_dir, path)
            if os.path.isfile(full):
                os.remove(full)
                removed += 1
    with open(man_path + ".tmp", "w", encoding="utf-8") as f:
        json.dump({"tool": tool, "files": dict(sorted(files.items()))}, f, indent=0)
    os.replace(man_path + ".tmp", man_path)

    if not args.quiet:
        print(f"assetgen: {len(todo) - len(failed)} made, {len(selected) - len(todo)} unchanged, "
              f"{removed} removed, {len(failed)} failed, {time.monotonic() - t0:.1f} s")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
