#!/usr/bin/env python3
"""Makes the Dancing Elf pads' loops: content/music/elf_pads/elf_pad_<part>.ogg, six parts
of one disco song (C major, 120 BPM, four bars of C Am F G, 8 s), mono OGG Vorbis at
44.1 kHz, and their manifest README.md there.

    python3 tools/content/dancing_elf_music.py

Every loop is exactly LOOP_SAMPLES long (352800 samples), so loops that start together
stay together for ever; notes are mixed into a circular buffer, so a tail that runs past
the end comes round to the start and the seam is silent. All six share one gain, chosen
so that the six together peak at -3 dBFS: any set of pads sums without clipping, and
their balance is the one written here. No fades: a fade would click at every turn.
"""

import os
import random
import struct
import subprocess
import sys
import tempfile
import wave

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from audio_kit import RATE, add, const, env_exp, fix_ogg_serial, midi_hz, n, noise, osc, stats, svf  # noqa: E402
from make_music import bass, kick, lead, pluck, shaker, snap  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
OUT = os.path.join(ROOT, "content", "music", "elf_pads")

BPM = 120
BARS = 4
STEP = 60.0 / BPM / 4  # sixteenth notes
BAR = 16 * STEP
LOOP_SAMPLES = n(BARS * BAR)
assert LOOP_SAMPLES == 352800
PEAK_DB = -3.0

CHORDS = ["C", "Am", "F", "G"]
ROOT_NOTE = {"C": 36, "Am": 33, "F": 29, "G": 31}
TRIAD = {"C": (60, 64, 67), "Am": (57, 60, 64), "F": (57, 60, 65), "G": (59, 62, 67)}

# The bell melody, sixteen sixteenths a bar (MIDI, "." = nothing new).
MELODY = [
    "76 . . 79 . . 76 . 74 . 72 . . . . .",
    "72 . . 76 . . 72 . 69 . 72 . 76 . . .",
    "77 . . 81 . . 77 . 76 . 72 . . . 74 .",
    "74 . . 79 . . 83 . 81 . 79 . 74 . . .",
]


def hat(seed, open_=False):
    d = 0.2 if open_ else 0.05
    return env_exp(svf(noise(d, seed), 9000, mode="high"), 0.07 if open_ else 0.012, attack=0.001)


def clap(seed):
    out = [0.0] * n(0.25)
    for i, at in enumerate((0.0, 0.011, 0.022)):
        add(out, env_exp(svf(noise(0.2, seed + i), 1500, q=1.2, mode="band"), 0.045 if i == 2 else 0.008), at)
    return out


def organ(m, seconds):
    f = midi_hz(m)
    tone = osc(const(f, seconds), harmonics=[(1, 1.0), (2, 0.5), (3, 0.25), (4, 0.12)])
    return env_exp(tone, 0.18, attack=0.008)


def render_parts():
    parts = {k: [0.0] * LOOP_SAMPLES for k in ("drums", "clap", "bass", "chords", "bells", "arp")}
    rnd = random.Random(20)

    def put(part, voice, at, gain):
        add(parts[part], voice, at % (BARS * BAR), gain * rnd.uniform(0.92, 1.0), wrap=True)

    for b, chord in enumerate(CHORDS):
        t0 = b * BAR
        # Four on the floor with off-beat hats.
        for beat in range(4):
            put("drums", kick(), t0 + beat * 4 * STEP, 1.0)
            put("drums", hat(b * 4 + beat, open_=True), t0 + (beat * 4 + 2) * STEP, 0.28)
        # Claps on two and four, closed hats on the sixteenths between.
        for beat in (1, 3):
            put("clap", clap(7 + b * 2 + beat), t0 + beat * 4 * STEP, 0.8)
        for s in range(16):
            if s % 4 != 0:
                put("clap", hat(40 + s), t0 + s * STEP, 0.12 if s % 2 else 0.2)
        # Octave disco bass on the eighths.
        r = ROOT_NOTE[chord]
        for e in range(8):
            put("bass", bass(r + (12 if e % 2 else 0), False), t0 + e * 2 * STEP, 0.9)
        # Organ stabs on the off-beats.
        for beat in range(4):
            for m in TRIAD[chord]:
                put("chords", organ(m, 0.3), t0 + (beat * 4 + 2) * STEP, 0.22)
        # The bell tune.
        for s, tok in enumerate(MELODY[b].split()):
            if tok != ".":
                put("bells", lead(int(tok)), t0 + s * STEP, 0.6)
        # A sixteenth-note arpeggio up two octaves and back.
        lo, mid, hi = TRIAD[chord]
        seq = (lo + 12, mid + 12, hi + 12, lo + 24, hi + 12, mid + 12, lo + 12, hi)
        for s in range(16):
            put("arp", pluck(seq[s % 8]), t0 + s * STEP, 0.5)
    return parts


PADS = [
    ("drums", "Pad 1: kick on every beat with open hats between."),
    ("clap", "Pad 2: claps on two and four with sixteenth hats."),
    ("bass", "Pad 3: octave disco bass on the eighths."),
    ("chords", "Pad 4: organ chord stabs on the off-beats."),
    ("bells", "Pad 5: the bell tune."),
    ("arp", "Pad 6: a plucked sixteenth arpeggio."),
]


def main():
    os.makedirs(OUT, exist_ok=True)
    parts = render_parts()
    mix = [sum(vals) for vals in zip(*parts.values())]
    # One gain for all: the whole band (every pad on) peaks at PEAK_DB.
    k = 10 ** (PEAK_DB / 20) / max(abs(v) for v in mix)
    with tempfile.TemporaryDirectory() as tmp:
        for name, _ in PADS:
            wav = os.path.join(tmp, name + ".wav")
            samples = [v * k for v in parts[name]]
            with wave.open(wav, "wb") as w:
                w.setnchannels(1)
                w.setsampwidth(2)
                w.setframerate(RATE)
                w.writeframes(b"".join(struct.pack("<h", int(max(-32767, min(32767, round(v * 32767))))) for v in samples))
            out = os.path.join(OUT, "elf_pad_%s.ogg" % name)
            subprocess.run(["sox", "-D", wav, "-r", str(RATE), "-c", "1", "-C", "5", out], check=True)
            fix_ogg_serial(out)
            got = int(subprocess.run(["soxi", "-s", out], capture_output=True, text=True, check=True).stdout)
            if got != LOOP_SAMPLES:
                sys.exit("%s: %d samples, expected %d" % (out, got, LOOP_SAMPLES))
            print("%s: peak %s dB" % (os.path.relpath(out, ROOT), stats(out).get("Pk lev dB")))
    lines = [
        "# Dancing Elf pads",
        "",
        "Made by `tools/content/dancing_elf_music.py` (run it again after a change). Six parts of",
        "one song: C major, %d BPM, %d bars (C Am F G), each loop exactly %d samples at 44.1 kHz," % (BPM, BARS, LOOP_SAMPLES),
        "mono OGG Vorbis, no fades, one shared gain (all six together peak at %g dBFS)." % PEAK_DB,
        "",
        "| Clip | Use |",
        "|---|---|",
    ]
    lines += ["| `elf_pad_%s` | %s |" % (name, use) for name, use in PADS]
    with open(os.path.join(OUT, "README.md"), "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
