"""Tiny additive synthesiser for Tapland's sound scripts (Python standard library only).

Voices are rendered here as float samples at 44.1 kHz; sox then does the finishing
(fades against clicks, normalisation, reverb) and the OGG Vorbis encoding.
"""

import math
import os
import random
import struct
import subprocess
import wave

RATE = 44100
TAU = 2 * math.pi


def n(seconds):
    return int(round(seconds * RATE))


def midi_hz(m):
    return 440.0 * 2 ** ((m - 69) / 12.0)


def buffer(seconds):
    return [0.0] * n(seconds)


def add(dst, src, at=0.0, gain=1.0, wrap=False):
    """Mixes src into dst starting at `at` seconds; with wrap the tail goes round to the
    start (seamless loops)."""
    o = n(at)
    L = len(dst)
    if wrap:
        for i, v in enumerate(src):
            dst[(o + i) % L] += v * gain
    else:
        for i, v in enumerate(src[: max(0, L - o)]):
            dst[o + i] += v * gain
    return dst


def sweep(f0, f1, seconds, curve="exp"):
    """Frequency per sample from f0 to f1."""
    N = n(seconds)
    if curve == "exp":
        k = math.log(f1 / f0)
        return [f0 * math.exp(k * i / max(1, N - 1)) for i in range(N)]
    return [f0 + (f1 - f0) * i / max(1, N - 1) for i in range(N)]


def osc(freqs, shape="sine", harmonics=None, vibrato=(0.0, 0.0), phase=0.0):
    """An oscillator following a per-sample frequency list. harmonics: list of
    (multiple, amplitude) for additive shapes; vibrato: (rate Hz, depth as a ratio)."""
    if harmonics is None:
        harmonics = {
            "sine": [(1, 1.0)],
            "triangle": [(1, 1.0), (3, -1 / 9), (5, 1 / 25), (7, -1 / 49)],
            "square": [(1, 1.0), (3, 1 / 3), (5, 1 / 5), (7, 1 / 7)],
            "saw": [(k, 1.0 / k) for k in range(1, 9)],
        }[shape]
    vr, vd = vibrato
    out = []
    ph = phase
    for i, f in enumerate(freqs):
        if vd:
            f *= 1 + vd * math.sin(TAU * vr * i / RATE)
        ph += f / RATE
        out.append(sum(a * math.sin(TAU * m * ph) for m, a in harmonics))
    return out


def const(f, seconds):
    return [f] * n(seconds)


def noise(seconds, seed=1):
    r = random.Random(seed)
    return [r.uniform(-1, 1) for _ in range(n(seconds))]


def env_exp(samples, tau, attack=0.003, tail=0.01):
    """Fast linear attack, exponential decay with time constant tau (s), and a short
    linear tail so the voice ends at zero even if it is cut before it has died away."""
    a = max(1, n(attack))
    N, T = len(samples), max(1, n(tail))
    out = []
    for i, v in enumerate(samples):
        t = i / RATE
        g = (i / a) if i < a else math.exp(-(t - attack) / tau)
        if i > N - T:
            g *= (N - i) / T
        out.append(v * g)
    return out


def env_adsr(samples, a, d, s, r):
    N = len(samples)
    A, D, R = n(a), n(d), n(r)
    out = []
    for i, v in enumerate(samples):
        if i < A:
            g = i / max(1, A)
        elif i < A + D:
            g = 1 - (1 - s) * (i - A) / max(1, D)
        elif i < N - R:
            g = s
        else:
            g = s * max(0.0, (N - i) / max(1, R))
        out.append(v * g)
    return out


def env_bump(samples, peak=0.5):
    """Rises to 1 at `peak` (fraction of the length) and falls to 0, sine-shaped."""
    N = len(samples)
    P = max(1, int(N * peak))
    out = []
    for i, v in enumerate(samples):
        if i < P:
            g = math.sin(0.5 * math.pi * i / P)
        else:
            g = math.cos(0.5 * math.pi * (i - P) / max(1, N - P))
        out.append(v * g * g)
    return out


def svf(samples, cutoffs, q=0.7, mode="low"):
    """Chamberlin state-variable filter; cutoffs is a number or a per-sample list."""
    low = band = 0.0
    damp = 1.0 / q
    out = []
    for i, x in enumerate(samples):
        fc = cutoffs[i] if isinstance(cutoffs, list) else cutoffs
        f = 2 * math.sin(math.pi * min(fc, RATE / 6.5) / RATE)
        low += f * band
        high = x - low - damp * band
        band += f * high
        out.append({"low": low, "band": band, "high": high}[mode])
    return out


def scale(samples, g):
    return [v * g for v in samples]


def concat(*parts):
    out = []
    for p in parts:
        out.extend(p)
    return out


def write_wav(path, samples, channels=1):
    peak = max(1e-9, max(abs(v) for v in samples))
    k = 0.9 / peak
    with wave.open(path, "wb") as w:
        w.setnchannels(channels)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(max(-32767, min(32767, v * k * 32767)))) for v in samples))


def sox(*args):
    subprocess.run(["sox", "-D", *[str(a) for a in args]], check=True)


def finish(wav_in, out_path, effects=(), peak_db=-3.0, fade_in=0.004, fade_out=0.02, quality=4):
    """sox: effects, click-free fades, peak normalisation, mono 44.1 kHz; Vorbis for .ogg.
    Two passes through a float file: effects such as reverb never clip, and the fade
    knows the real length (sox misjudges it after reverb and would cut the sound)."""
    os.makedirs(os.path.dirname(os.path.abspath(out_path)), exist_ok=True)
    mid = wav_in + ".mid.wav"
    sox(wav_in, "-e", "floating-point", "-b", 32, "-c", 1, mid, "gain", -12, *effects, "channels", 1)
    r = subprocess.run(["soxi", "-s", mid], capture_output=True, text=True, check=True)
    length = int(r.stdout.strip()) / RATE
    enc = ["-C", quality] if out_path.endswith(".ogg") else ["-b", 16]
    target = peak_db
    for _ in range(3):
        sox(mid, "-r", RATE, "-c", 1, *enc, out_path, "fade", "t", fade_in, "%.6f" % length, fade_out, "gain", "-n", target)
        # Lossy coding moves the peak a little; aim again from what decodes.
        got = float(stats(out_path).get("Pk lev dB", peak_db))
        if abs(got - peak_db) <= 0.3:
            break
        target += peak_db - got
    if out_path.endswith(".ogg"):
        fix_ogg_serial(out_path)
    os.remove(mid)


def _ogg_crc(data):
    crc = 0
    for b in data:
        crc ^= b << 24
        for _ in range(8):
            crc = ((crc << 1) ^ 0x04C11DB7) if crc & 0x80000000 else (crc << 1)
            crc &= 0xFFFFFFFF
    return crc


def fix_ogg_serial(path, serial=0x7A9):
    """Gives every page of an OGG file the same stream serial number (encoders pick a
    random one), so that making a sound twice gives the same bytes."""
    data = bytearray(open(path, "rb").read())
    pos = 0
    while pos + 27 <= len(data) and data[pos : pos + 4] == b"OggS":
        nseg = data[pos + 26]
        size = 27 + nseg + sum(data[pos + 27 : pos + 27 + nseg])
        struct.pack_into("<I", data, pos + 14, serial)
        struct.pack_into("<I", data, pos + 22, 0)
        struct.pack_into("<I", data, pos + 22, _ogg_crc(data[pos : pos + size]))
        pos += size
    if pos != len(data):
        raise ValueError("%s: not a plain OGG stream" % path)
    with open(path, "wb") as f:
        f.write(data)


def stats(path):
    """Peak level (dBFS) and length (s) as sox reports them."""
    r = subprocess.run(["sox", path, "-n", "stats"], capture_output=True, text=True)
    info = {}
    for line in r.stderr.splitlines():
        parts = line.rsplit(None, 1)
        if len(parts) == 2:
            info[parts[0].strip()] = parts[1]
    return info
