#!/usr/bin/env python3
"""Makes the background music: content/music/<track>.ogg for each track below (the main
menu's menu_loop and the games' tracks), each a seamless loop of 16 bars, mono OGG
Vorbis at 44.1 kHz, gently compressed and set to about -16 LUFS integrated loudness with
peaks under -1 dBFS, so that voices and effects (peaks -3 dBFS, short) sit on top.

    python3 tools/content/make_music.py [--only TRACK]

Seamless by construction: notes are mixed into a circular buffer one loop long, so a
tail that runs past the end comes round to the start; the reverb and the compressor run
over two copies of the loop and the second copy, which already carries the first one's
tail and the compressor's settled state, is kept.
"""

import argparse
import functools
import os
import random
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from audio_kit import RATE, add, const, env_exp, fix_ogg_serial, midi_hz, n, noise, osc, stats, svf, sweep, write_wav  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

BARS = 16
LUFS = -16.0

# Chords, bar by bar: I V vi IV, I V IV V, vi IV I V, IV V I V (leads back to I).
CHORDS = "C G Am F C G F G Am F C G F G C G".split()
ROOT_NOTE = {"C": 48, "G": 43, "Am": 45, "F": 41, "Dm": 50, "Em": 40}
TRIAD = {"C": (60, 64, 67), "G": (59, 62, 67), "Am": (57, 60, 64), "F": (57, 60, 65),
         "Dm": (57, 62, 65), "Em": (59, 64, 67)}

# Melody, eight eighth-note steps per bar (MIDI numbers, "." = nothing new).
MELODY = """
76 . 79 . 76 . 72 . | 74 . 71 . 74 . 79 . | 72 . 76 . 81 . 76 . | 77 . . 81 79 . . .
79 . 76 79 84 . 79 . | 83 . 79 . 74 . 79 . | 81 . 77 . 72 . 77 81 | 79 . . . 74 . . .
76 . 72 . 69 . 72 . | 77 . 72 . 69 . 72 . | 76 . 79 . 84 . . . | 86 . 83 . 79 . . .
81 . 79 . 77 . 81 . | 79 . 77 . 74 . 71 . | 72 . 76 . 79 . 76 . | 74 . . . 67 . 71 .
"""


def melody_bars(text=MELODY):
    bars = [b.split() for b in text.replace("\n", " | ").split("|") if b.strip()]
    assert len(bars) == BARS and all(len(b) == 8 for b in bars), "melody must be 16 bars of 8 steps"
    return bars


def made_melody(chords, seed, rhythm):
    """A singable line over the chords: chord tones near the last note, on the track's
    rhythm (1 = a note on that eighth), resting on the root at each fourth bar's end."""
    rnd = random.Random(seed)
    last = 72
    bars = []
    for b, chord in enumerate(chords):
        tones = sorted({t + o for t in TRIAD[chord] for o in (12, 24) if 64 <= t + o <= 86})
        bar = []
        for step in range(8):
            if rhythm[(b % 2) * 8 + step] != "1" or (b % 4 == 3 and step > 4):
                bar.append(".")
                continue
            near = sorted(tones, key=lambda t: abs(t - last) + rnd.uniform(0, 4))
            last = near[0] if rnd.random() < 0.6 else near[min(1, len(near) - 1)]
            bar.append(str(last))
        bars.append(" ".join(bar))
    return " | ".join(bars)


# The tracks: tempo, transposition (semitones from C), chords bar by bar, the melody
# (written out, or made from a seed and a two-bar rhythm), and the mix's seed.
TRACKS = {
    "menu_loop": dict(bpm=120, transpose=0, chords=CHORDS, melody=MELODY, seed=4),
    "game_bounce": dict(bpm=126, transpose=5, chords="C Am F G C Am Dm G F G Em Am Dm G C G".split(),
                        melody=("made", 11, "1011101010111010"), seed=7),
    "game_parade": dict(bpm=112, transpose=7, chords="C F G C Am F G G C F G Am F G C G".split(),
                        melody=("made", 23, "1010111010101110"), seed=9),
    "game_sunny": dict(bpm=132, transpose=2, chords="F G C Am F G C C Dm G Em Am F G C G".split(),
                       melody=("made", 37, "1110101011101011"), seed=13),
    # The toy hub's DJ deck: one song per disc.
    "dj_song_0": dict(bpm=124, transpose=0, chords="C G Am F C G F C Am F C G F G C G".split(),
                      melody=("made", 101, "1010111010101110"), seed=21),
    "dj_song_1": dict(bpm=116, transpose=3, chords="C Am F G C Am Dm G C F G C Am F G G".split(),
                      melody=("made", 102, "1101101011011010"), seed=22),
    "dj_song_2": dict(bpm=132, transpose=-2, chords="F C G Am F C G G F C G Am F G C C".split(),
                      melody=("made", 103, "1111101011111010"), seed=23),
    "dj_song_3": dict(bpm=108, transpose=5, chords="Am F C G Am F C G Dm Am F G Am F G C".split(),
                      melody=("made", 104, "1001101010011011"), seed=24),
    "dj_song_4": dict(bpm=140, transpose=2, chords="C F C G C F G C F G Em Am F G C G".split(),
                      melody=("made", 105, "1110111011101110"), seed=25),
}


@functools.lru_cache(maxsize=None)
def lead(m):
    f = midi_hz(m)
    d = 0.9
    body = env_exp(osc(const(f, d)), 0.26)
    ping = env_exp(osc(const(f * 4, d)), 0.05)
    shimmer = env_exp(osc(const(f * 2.01, d)), 0.12)
    return tuple(a + 0.3 * b + 0.2 * c for a, b, c in zip(body, ping, shimmer))


@functools.lru_cache(maxsize=None)
def pluck(m):
    f = midi_hz(m)
    d = 0.4
    return tuple(env_exp(osc(const(f, d), harmonics=[(1, 1.0), (3, 0.12)]), 0.11))


@functools.lru_cache(maxsize=None)
def bass(m, long=True):
    f = midi_hz(m)
    d = 0.5 if long else 0.22
    tone = env_exp(osc(const(f, d), "triangle"), 0.22 if long else 0.08, attack=0.006)
    return tuple(svf(tone, 900, mode="low"))


@functools.lru_cache(maxsize=None)
def kick():
    return tuple(env_exp(osc(sweep(120, 45, 0.16)), 0.05, attack=0.002))


@functools.lru_cache(maxsize=None)
def shaker(seed):
    return tuple(env_exp(svf(noise(0.07, seed), 7000, mode="high"), 0.018, attack=0.004))


@functools.lru_cache(maxsize=None)
def snap(seed):
    return tuple(env_exp(svf(noise(0.09, seed), 1900, q=1.5, mode="band"), 0.03, attack=0.002))


def render(track):
    STEP = 60.0 / track["bpm"] / 2  # eighth notes
    BAR = 8 * STEP
    LOOP = BARS * BAR
    buf = [0.0] * n(LOOP)
    rnd = random.Random(track["seed"])
    chords = track["chords"]
    melody = track["melody"]
    if isinstance(melody, tuple):
        melody = made_melody(chords, melody[1], melody[2])
    mel = melody_bars(melody)
    k = track["transpose"]

    def put(voice, at, gain):
        add(buf, voice, at % LOOP, gain * rnd.uniform(0.88, 1.0), wrap=True)

    for b, chord in enumerate(chords):
        t0 = b * BAR
        r = ROOT_NOTE[chord] + k - (12 if ROOT_NOTE[chord] + k > 52 else 0)
        # Bass: root, octave bounce, fifth, root.
        for step, m, long in ((0, r, True), (3, r + 12, False), (4, r + 7, True), (6, r, False)):
            put(bass(m, long), t0 + step * STEP, 0.55)
        # Arpeggio of the chord, up and down.
        lo, mid, hi = (t + k for t in TRIAD[chord])
        for step, m in enumerate((lo, mid, hi, mid + 12, hi, mid, lo + 12, mid)):
            put(pluck(m), t0 + step * STEP, 0.16)
        # Melody.
        for step, tok in enumerate(mel[b]):
            if tok != ".":
                put(lead(int(tok) + k), t0 + step * STEP, 0.42)
        # Light percussion.
        for step in (0, 4):
            put(kick(), t0 + step * STEP, 0.32)
        for step in (2, 6):
            put(snap(step + b % 3), t0 + step * STEP, 0.1)
        for step in (1, 3, 5, 7):
            put(shaker(step), t0 + step * STEP, 0.07)
    return buf


def loudness(path):
    """Integrated loudness (LUFS) as ffmpeg's EBU R128 meter reads it."""
    r = subprocess.run(["ffmpeg", "-hide_banner", "-nostats", "-i", path, "-af", "ebur128", "-f", "null", "-"],
                       capture_output=True, text=True)
    lines = [ln for ln in r.stderr.splitlines() if ln.strip().startswith("I:")]
    return float(lines[-1].split()[1])


def make(name, track):
    out = os.path.join(ROOT, "content", "music", name + ".ogg")
    loop = render(track)
    N = len(loop)
    with tempfile.TemporaryDirectory() as tmp:
        two = os.path.join(tmp, "two.wav")
        write_wav(two, loop + loop)
        wet = os.path.join(tmp, "wet.wav")
        # Reverb, then a gentle compressor that brings the peaks in, so the loop can be
        # loud enough without coming near full scale.
        subprocess.run(
            ["sox", "-D", "-V1", two, "-e", "floating-point", "-b", "32", wet, "gain", "-10", "highpass", "35",
             "reverb", "30", "60", "70", "channels", "1",
             "compand", "0.003,0.15", "6:-40,-40,-30,-24,-18,-17,0,-12", "0", "-30", "0.004",
             "trim", "%ds" % N, "%ds" % N],
            check=True,
        )
        # Peaks at -1 dBFS; the compressor has made the crest small enough for that to
        # land near -16 LUFS.
        target = -1.0
        for _ in range(3):
            subprocess.run(["sox", "-D", wet, "-r", str(RATE), "-c", "1", "-C", "3", out, "gain", "-n", "%.2f" % target], check=True)
            peak = float(stats(out).get("Pk lev dB", target))
            if abs(peak - -1.0) <= 0.2:
                break
            target += -1.0 - peak
        fix_ogg_serial(out)
    r = subprocess.run(["soxi", "-s", out], capture_output=True, text=True, check=True)
    if int(r.stdout) != N:
        sys.exit("%s: loop length is %s samples, expected %d" % (name, r.stdout.strip(), N))
    st = stats(out)
    print("%s: %ss, %.1f LUFS, peak %s dB" % (os.path.relpath(out, ROOT), st.get("Length s"), loudness(out), st.get("Pk lev dB")))


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--only", choices=sorted(TRACKS))
    args = ap.parse_args()
    for name, track in TRACKS.items():
        if not args.only or args.only == name:
            make(name, track)


if __name__ == "__main__":
    main()
