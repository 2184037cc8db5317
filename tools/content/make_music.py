#!/usr/bin/env python3
"""Makes the main menu's background music: content/music/menu_loop.ogg, a seamless
32-second loop (16 bars at 120 beats a minute), mono OGG Vorbis at 44.1 kHz, peaking at
-9 dBFS so that it sits under the effects (-3 dBFS).

    python3 tools/content/make_music.py [--out FILE]

Seamless by construction: notes are mixed into a circular buffer one loop long, so a
tail that runs past the end comes round to the start; the reverb runs over two copies
of the loop and the second copy, which already carries the first one's tail, is kept.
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

BPM = 120
STEP = 60.0 / BPM / 2  # eighth notes
BAR = 8 * STEP
BARS = 16
LOOP = BARS * BAR  # 32 s

# Chords, bar by bar: I V vi IV, I V IV V, vi IV I V, IV V I V (leads back to I).
CHORDS = "C G Am F C G F G Am F C G F G C G".split()
ROOT_NOTE = {"C": 48, "G": 43, "Am": 45, "F": 41}
TRIAD = {"C": (60, 64, 67), "G": (59, 62, 67), "Am": (57, 60, 64), "F": (57, 60, 65)}

# Melody, eight eighth-note steps per bar (MIDI numbers, "." = nothing new).
MELODY = """
76 . 79 . 76 . 72 . | 74 . 71 . 74 . 79 . | 72 . 76 . 81 . 76 . | 77 . . 81 79 . . .
79 . 76 79 84 . 79 . | 83 . 79 . 74 . 79 . | 81 . 77 . 72 . 77 81 | 79 . . . 74 . . .
76 . 72 . 69 . 72 . | 77 . 72 . 69 . 72 . | 76 . 79 . 84 . . . | 86 . 83 . 79 . . .
81 . 79 . 77 . 81 . | 79 . 77 . 74 . 71 . | 72 . 76 . 79 . 76 . | 74 . . . 67 . 71 .
"""


def melody_bars():
    bars = [b.split() for b in MELODY.replace("\n", " | ").split("|") if b.strip()]
    assert len(bars) == BARS and all(len(b) == 8 for b in bars), "melody must be 16 bars of 8 steps"
    return bars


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


def render():
    buf = [0.0] * n(LOOP)
    rnd = random.Random(4)
    mel = melody_bars()

    def put(voice, at, gain):
        add(buf, voice, at % LOOP, gain * rnd.uniform(0.88, 1.0), wrap=True)

    for b, chord in enumerate(CHORDS):
        t0 = b * BAR
        r = ROOT_NOTE[chord]
        # Bass: root, octave bounce, fifth, root.
        for step, m, long in ((0, r, True), (3, r + 12, False), (4, r + 7, True), (6, r, False)):
            put(bass(m, long), t0 + step * STEP, 0.55)
        # Arpeggio of the chord, up and down.
        lo, mid, hi = TRIAD[chord]
        for step, m in enumerate((lo, mid, hi, mid + 12, hi, mid, lo + 12, mid)):
            put(pluck(m), t0 + step * STEP, 0.16)
        # Melody.
        for step, tok in enumerate(mel[b]):
            if tok != ".":
                put(lead(int(tok)), t0 + step * STEP, 0.42)
        # Light percussion.
        for step in (0, 4):
            put(kick(), t0 + step * STEP, 0.32)
        for step in (2, 6):
            put(snap(step + b % 3), t0 + step * STEP, 0.1)
        for step in (1, 3, 5, 7):
            put(shaker(step), t0 + step * STEP, 0.07)
    return buf


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", default=os.path.join(ROOT, "content", "music", "menu_loop.ogg"))
    ap.add_argument("--peak", type=float, default=-9.0, help="peak level in dBFS")
    args = ap.parse_args()
    os.makedirs(os.path.dirname(os.path.abspath(args.out)), exist_ok=True)
    loop = render()
    N = len(loop)
    with tempfile.TemporaryDirectory() as tmp:
        two = os.path.join(tmp, "two.wav")
        write_wav(two, loop + loop)
        wet = os.path.join(tmp, "wet.wav")
        subprocess.run(
            ["sox", "-D", "-V1", two, "-e", "floating-point", "-b", "32", wet, "gain", "-10", "highpass", "35",
             "reverb", "30", "60", "70", "channels", "1", "trim", "%ds" % N, "%ds" % N],
            check=True,
        )
        target = args.peak
        for _ in range(3):
            subprocess.run(["sox", "-D", wet, "-r", str(RATE), "-c", "1", "-C", "2", args.out, "gain", "-n", "%.2f" % target], check=True)
            got = float(stats(args.out).get("Pk lev dB", args.peak))
            if abs(got - args.peak) <= 0.3:
                break
            target += args.peak - got
        fix_ogg_serial(args.out)
    r = subprocess.run(["soxi", "-s", args.out], capture_output=True, text=True, check=True)
    if int(r.stdout) != N:
        sys.exit("loop length is %s samples, expected %d" % (r.stdout.strip(), N))
    st = stats(args.out)
    print("%s: %ss, peak %s dB, RMS %s dB" % (os.path.relpath(args.out, ROOT), st.get("Length s"), st.get("Pk lev dB"), st.get("RMS lev dB")))


if __name__ == "__main__":
    main()
