"""Asset generator: the API that asset sources (assets/*.py) use to register outputs.

A source module calls picture(), icon(), scene(), particles(), effect(), tune(), voice(),
text_file() and manifest() at import time; the generator (generate.py) then builds what changed.
"""

from .registry import (SEARCH_FOLDERS, picture, icon, scene, particles, effect, tune, voice,
                       text_file, manifest, AssetError)
from .scenefile import node, sprite, button, emitter, bone, timeline, clip, track, key
from . import draw

__all__ = [
    "SEARCH_FOLDERS", "picture", "icon", "scene", "particles", "effect", "tune", "voice", "text_file",
    "manifest", "AssetError", "node", "sprite", "button", "emitter", "bone", "timeline", "clip", "track", "key",
    "draw",
]
