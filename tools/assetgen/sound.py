"""Sound jobs: effects and tunes synthesised with sox, voice lines spoken by espeak-ng, all
encoded to MP3 by lame with fixed options so two runs give the same bytes."""

import math
import os
import re
import shutil
import subprocess
import tempfile

VERSION = 2           # bump when the pipeline below changes what it makes
RATE = 44100          # effects and tunes: bright synth and noise need the whole band
SOX = ["sox", "-D", "-R"]               # no dither, repeatable random numbers
LAME = ["lame", "--silent", "--noreplaygain", "-m", "m", "--cbr", "-q", "2"]
KBPS = 96             # the MP3s' bit rate unless a job gives its own "kbps"
# Voice lines: espeak-ng speaks at 22.05 kHz and speech needs no more; a speech bit rate.
VOICE_RATE = 22050
VOICE_KBPS = 40

_NOTE = re.compile(r"^([A-G])([#b]?)(-?\d)$")
_SEMITONE = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}
WAVES = ("pluck", "sine", "triangle", "square", "sawtooth", "trapezium")


class SoundError(Exception):
    pass


def note_hz(name):
    """'A4' -> 440.0; sharps with '#', flats with 'b'."""
    m = _NOTE.match(name)
    if not m:
        raise SoundError(f"bad note {name!r}")
    semis = _SEMITONE[m.group(1)] + {"#": 1, "b": -1, "": 0}[m.group(2)]
    midi = 12 * (int(m.group(3)) + 1) + semis
    return 440.0 * 2 ** ((midi - 69) / 12)


def parse_notes(text):
    """'C5:1 r:0.5 C4+E4:2' -> [([hz...], beats), ...]; an empty list of pitches is a rest."""
    out = []
    for word in text.split():
        pitch, sep, beats = word.partition(":")
        try:
            b = float(beats) if sep else 1.0
        except ValueError:
            raise SoundError(f"bad beat count in {word!r}") from None
        if not b > 0:
            raise SoundError(f"beats must be > 0 in {word!r}")
        out.append(([] if pitch == "r" else [note_hz(p) for p in pitch.split("+")], b))
    return out


def check(job):
    t = job["type"]
    if t == "effect":
        if not job["parts"] or not all(job["parts"]):
            raise SoundError("an effect needs at least one non-empty part")
    elif t == "tune":
        if not job["bpm"] > 0 or not job["tracks"]:
            raise SoundError("a tune needs bpm > 0 and at least one track")
        lengths = set()
        for tr in job["tracks"]:
            if tr["wave"] not in WAVES:
                raise SoundError(f"unknown wave {tr['wave']!r}")
            lengths.add(round(sum(b for _, b in parse_notes(tr["notes"])), 6))
        if len(lengths) != 1:
            raise SoundError(f"tracks last different numbers of beats: {sorted(lengths)}")
    elif t == "voice":
        if not job["text"].strip():
            raise SoundError("a voice line needs text")
    else:
        raise SoundError(f"unknown sound type {t!r}")


def _run(cmd):
    r = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    if r.returncode != 0:
        raise SoundError(f"{' '.join(cmd)} failed: {r.stderr.strip()}")


def _join(inputs, out, mix=False):
    if len(inputs) == 1:
        shutil.copyfile(inputs[0], out)
    else:
        _run(SOX + (["-m"] if mix else []) + inputs + [out])


def _effect(job, tmp):
    parts = []
    for i, args in enumerate(job["parts"]):
        p = os.path.join(tmp, f"part{i}.wav")
        _run(SOX + ["-n", "-r", str(RATE), "-c", "1", p] + args)
        parts.append(p)
    joined = os.path.join(tmp, "joined.wav")
    _join(parts, joined, job["mix"])
    return joined


def _tune(job, tmp):
    beat = 60.0 / job["bpm"]
    total_beats = sum(b for _, b in parse_notes(job["tracks"][0]["notes"]))
    total_samples = int(round(total_beats * beat * RATE))
    tracks = []
    for ti, tr in enumerate(job["tracks"]):
        segs, at = [], 0.0
        for ni, (hz, beats) in enumerate(parse_notes(tr["notes"])):
            # Cut each note on the sample grid of the whole tune so the track never drifts.
            start, at = int(round(at * beat * RATE)), at + beats
            n = int(round(at * beat * RATE)) - start
            dur = f"{n}s"
            seg = os.path.join(tmp, f"t{ti}n{ni}.wav")
            if not hz:
                _run(SOX + ["-n", "-r", str(RATE), "-c", "1", seg, "synth", dur, "sine", "0", "vol", "0"])
            else:
                synth = []
                for f in hz:
                    synth += [tr["wave"], f"{f:.3f}"]
                secs = n / RATE
                release = min(tr["release"], secs / 2)
                _run(SOX + ["-r", str(RATE), "-c", str(len(hz)), "-n", "-r", str(RATE), "-c", "1", seg,
                            "synth", dur] + synth +
                     ["fade", "q", "0.005", f"{secs:.6f}", f"{release:.6f}", "gain", f"{tr['gain']:.2f}"])
            segs.append(seg)
        t = os.path.join(tmp, f"track{ti}.wav")
        _join(segs, t)
        tracks.append(t)
    mixed = os.path.join(tmp, "mixed.wav")
    _join(tracks, mixed, mix=True)
    exact = os.path.join(tmp, "exact.wav")
    _run(SOX + [mixed, exact, "pad", "0", "1", "trim", "0", f"{total_samples}s"])
    return exact


def _voice(job, tmp):
    text = os.path.join(tmp, "line.txt")
    with open(text, "w", encoding="utf-8") as f:
        f.write(job["text"] + "\n")
    raw = os.path.join(tmp, "voice.wav")
    cmd = ["espeak-ng", "-v", job["voice"], "-s", str(job["speed"])]
    if job["pitch"] is not None:
        cmd += ["-p", str(job["pitch"])]
    _run(cmd + ["-w", raw, "-f", text])     # text from a file, never as an option
    trimmed = os.path.join(tmp, "trimmed.wav")
    _run(SOX + [raw, trimmed, "silence", "1", "0.01", "0.2%", "reverse", "silence", "1", "0.01", "0.2%",
                "reverse", "pad", "0.02", "0.05"])
    return trimmed


def _encode(job, tmp):
    src = {"effect": _effect, "tune": _tune, "voice": _voice}[job["type"]](job, tmp)
    voice = job["type"] == "voice"
    final = os.path.join(tmp, "final.wav")
    _run(SOX + [src, "-r", str(VOICE_RATE if voice else RATE), "-c", "1", "-b", "16", final] + job["post"] +
         ["gain", "-n", f"{job['gain']:.2f}"])
    mp3 = os.path.join(tmp, "out.mp3")
    _run(LAME + ["-b", str(job.get("kbps", VOICE_KBPS if voice else KBPS)), final, mp3])
    return mp3


def build(job, out_path):
    """Makes the MP3 for one job at out_path (written whole or not at all); returns its seconds.

    A voice job with a "fit" ({"limit": seconds, "fastest": words a minute}) that comes out longer
    than its limit is spoken again faster, up to "fastest"; a line still too long is refused."""
    with tempfile.TemporaryDirectory(prefix="assetgen-") as tmp:
        mp3 = _encode(job, tmp)
        seconds = duration(mp3)
        fit = job.get("fit")
        while fit and seconds > fit["limit"]:
            if job["speed"] >= fit["fastest"]:
                raise SoundError(f"{seconds:.2f} s even at {job['speed']} words a minute, over its "
                                 f"{fit['limit']:.2f} s: say it shorter")
            # A little faster than the length asks, so one more try usually suffices.
            job = dict(job, speed=min(fit["fastest"], math.ceil(job["speed"] * seconds / fit["limit"] * 1.03)))
            mp3 = _encode(job, tmp)
            seconds = duration(mp3)
        shutil.move(mp3, out_path + ".tmp")
        os.replace(out_path + ".tmp", out_path)
        return seconds


def duration(path):
    """Seconds of audio in a file (for reports and tests)."""
    r = subprocess.run(["soxi", "-D", path], stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    return float(r.stdout.strip()) if r.returncode == 0 else math.nan
