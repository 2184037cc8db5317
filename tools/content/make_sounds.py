#!/usr/bin/env python3
"""Makes Tapland's sound effects: content/sounds/*.ogg (mono OGG Vorbis, 44.1 kHz, peaks
at -3 dBFS, faded in and out so they never click).

    python3 tools/content/make_sounds.py [--out DIR] [--wav] [NAME ...]

Each sound is a recipe below: voices from audio_kit, finished and encoded by sox.
--wav writes WAV files instead (the intro video script takes its jingle that way).
"""

import argparse
import math
import os
import sys
import tempfile

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from audio_kit import (  # noqa: E402
    add,
    buffer,
    concat,
    const,
    env_adsr,
    env_bump,
    env_exp,
    finish,
    midi_hz,
    n,
    noise,
    osc,
    stats,
    svf,
    sweep,
    write_wav,
)

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

RECIPES = {}


def recipe(name, use):
    def wrap(fn):
        RECIPES[name] = (fn, use)
        return fn

    return wrap


def marimba(m, seconds=0.45, tau=0.16, bright=0.35):
    f = midi_hz(m)
    body = env_exp(osc(const(f, seconds)), tau)
    ping = env_exp(osc(const(f * 4, seconds)), tau * 0.25)
    return [a + bright * b for a, b in zip(body, ping)]


def bell(m, seconds=0.6, tau=0.22):
    f = midi_hz(m)
    parts = [(1.0, 1.0, 1.0), (2.0, 0.5, 0.6), (3.01, 0.25, 0.4), (4.2, 0.12, 0.25)]
    out = [0.0] * n(seconds)
    for mult, amp, tt in parts:
        add(out, env_exp(osc(const(f * mult, seconds)), tau * tt), gain=amp)
    return out


def whoosh(f0, f1, seconds, seed, peak=0.5, q=1.2):
    cut = sweep(f0, f1, seconds)
    return env_bump(svf(noise(seconds, seed), cut, q=q, mode="band"), peak)


# --- menu ----------------------------------------------------------------------------------


@recipe("tap_dancing_elf", "Tap on the Dancing Elf menu icon: a quick bell run up a C chord with a shaker.")
def _():
    out = buffer(0.6)
    for i, m in enumerate((72, 76, 79, 84)):
        add(out, bell(m, 0.4, 0.14), 0.06 * i, 0.5)
    add(out, env_exp(svf(noise(0.08, 5), 7000, mode="high"), 0.02), 0, 0.25)
    add(out, env_exp(svf(noise(0.08, 6), 7000, mode="high"), 0.02), 0.12, 0.2)
    return out, []


@recipe("tap_whack_a_hamster", "Tap on the Whack-a-Hamster menu icon: a knock and a springy boing.")
def _():
    out = buffer(0.42)
    knock = env_exp(osc(const(880, 0.1)), 0.025)
    knock2 = env_exp(osc(const(1420, 0.1)), 0.015)
    add(out, knock, 0, 0.7)
    add(out, knock2, 0, 0.3)
    boing = osc(sweep(260, 620, 0.36), "triangle", vibrato=(16, 0.06))
    add(out, env_exp(boing, 0.14, attack=0.01), 0.03, 0.8)
    return out, []


@recipe("tap_test_game", "Tap on the test game's menu icon: two quick marimba notes up.")
def _():
    out = buffer(0.45)
    add(out, marimba(88, 0.3, 0.1), 0, 0.8)
    add(out, marimba(93, 0.36, 0.12), 0.08, 0.9)
    return out, []


@recipe("menu_pop", "An icon popping in on the menu (ClipAppearBtn).")
def _():
    s = osc(sweep(480, 1500, 0.09))
    out = env_exp(s, 0.03, attack=0.002)
    click = env_exp(svf(noise(0.02, 3), 3000, mode="low"), 0.004, attack=0.0005)
    add(out, click, 0, 0.25)
    return out, ["pad", 0, 0.02]


@recipe("menu_scroll", "The menu's attract scroll leaving (ClipScroll): a soft rising whoosh.")
def _():
    return whoosh(350, 2600, 0.45, 5, 0.55), ["lowpass", 5000]


@recipe("menu_return", "The menu's attract scroll coming back (ClipReturn): a soft falling whoosh.")
def _():
    return whoosh(2400, 420, 0.4, 6, 0.4), ["lowpass", 5000]


@recipe("menu_pulse", "A menu icon pulsing (ClipScale): a soft rising boop.")
def _():
    f = sweep(560, 880, 0.24)
    s = [a + 0.25 * b for a, b in zip(osc(f, vibrato=(9, 0.015)), osc([x * 2 for x in f]))]
    return env_adsr(s, 0.015, 0.08, 0.6, 0.12), []


@recipe("menu_tick", "The menu passing a row while it scrolls fast (clipCloseClamp): a tiny wooden tick.")
def _():
    out = env_exp(osc(const(1760, 0.06), "triangle"), 0.012, attack=0.001)
    click = env_exp(svf(noise(0.02, 11), 4200, mode="band"), 0.003, attack=0.0005)
    add(out, click, 0, 0.4)
    return out, ["pad", 0, 0.02]


@recipe("menu_clamp", "The menu settling on a row (clipClamp): a soft two-part clunk-click.")
def _():
    out = buffer(0.22)
    thud = env_exp(osc(sweep(300, 180, 0.12)), 0.04, attack=0.002)
    add(out, thud, 0, 0.8)
    add(out, marimba(84, 0.16, 0.05, 0.2), 0.035, 0.45)
    return out, []


@recipe("curtain_whoosh", "The scene-change curtain sweeping across.")
def _():
    up = whoosh(300, 1500, 0.34, 8, 0.9, q=0.9)
    down = whoosh(1500, 500, 0.3, 9, 0.1, q=0.9)
    out = buffer(0.62)
    add(out, up, 0)
    add(out, down, 0.3)
    return out, ["lowpass", 4000, "reverb", 20, 50, 40]


# --- Whack-a-Hamster -----------------------------------------------------------------------


@recipe("whack_pipe", "Something popping up out of a pipe: a hollow rising bloop.")
def _():
    f = sweep(170, 640, 0.16)
    s = osc(f, harmonics=[(1, 1.0), (2, 0.3), (3, 0.15)])
    out = env_adsr(s, 0.008, 0.05, 0.7, 0.09)
    return out, ["lowpass", 2500, "pad", 0, 0.03]


@recipe("whack_hit", "A hamster bonked by the hammer: a round cartoon bonk.")
def _():
    out = buffer(0.3)
    f = [170 + 450 * math.exp(-i / n(0.035)) for i in range(n(0.28))]
    add(out, env_exp(osc(f, harmonics=[(1, 1.0), (2.02, 0.35)]), 0.08), 0, 0.9)
    add(out, env_exp(svf(noise(0.03, 11), 1800, mode="low"), 0.006, attack=0.0005), 0, 0.5)
    return out, ["lowpass", 3500]


@recipe("whack_point", "A point scored: a bright two-note ding.")
def _():
    out = buffer(0.5)
    add(out, bell(88, 0.45, 0.18), 0, 0.7)
    add(out, bell(95, 0.45, 0.2), 0.06, 0.8)
    return out, []


@recipe("whack_points_lost", "Points lost: a descending wah-waah.")
def _():
    notes = [(67, 0.22), (66, 0.22), (65, 0.42)]
    parts = []
    for i, (m, d) in enumerate(notes):
        f = const(midi_hz(m), d)
        vib = (6, 0.02) if i == len(notes) - 1 else (0, 0)
        tone = osc(f, "saw", vibrato=vib)
        cut = [450 + 1500 * math.sin(math.pi * min(1.0, j / len(tone))) for j in range(len(tone))]
        wah = svf(tone, cut, q=2.0, mode="low")
        parts.append(env_adsr(wah, 0.02, 0.05, 0.85, 0.06))
    return concat(*parts), ["lowpass", 3000]


@recipe("whack_smash", "A tomato squashed: a wet squish.")
def _():
    d = 0.3
    cut = sweep(2600, 260, d)
    squelch = env_exp(svf(noise(d, 13), cut, q=2.5, mode="band"), 0.09, attack=0.004)
    blob = env_exp(osc(sweep(160, 70, d)), 0.07)
    out = [a + 0.6 * b for a, b in zip(squelch, blob)]
    return out, ["lowpass", 5000]


@recipe("whack_boom", "A bomb going off: a round cartoon boom, not a scary one.")
def _():
    d = 0.95
    cut = [150 + 1400 * math.exp(-i / n(0.12)) for i in range(n(d))]
    rumble = env_exp(svf(noise(d, 17), cut, q=0.8, mode="low"), 0.22, attack=0.004)
    thump = env_exp(osc(sweep(95, 38, d)), 0.18, attack=0.003)
    crackle = env_exp(svf(noise(0.1, 19), 4000, mode="band"), 0.02, attack=0.001)
    out = [a + 0.8 * b for a, b in zip(rumble, thump)]
    add(out, crackle, 0, 0.25)
    return out, ["lowpass", 4500, "reverb", 25, 50, 50]


# --- Smash It All --------------------------------------------------------------------------


@recipe("tap_smash_it_all", "Tap on the Smash It All menu icon: a press thump and a squeaky squish.")
def _():
    out = buffer(0.45)
    add(out, env_exp(osc(sweep(180, 60, 0.2)), 0.06, attack=0.002), 0, 0.9)
    add(out, marimba(84, 0.3, 0.1), 0.1, 0.6)
    add(out, marimba(91, 0.3, 0.1), 0.17, 0.7)
    return out, []


def _press(seed, f0):
    d = 0.32
    out = buffer(d)
    add(out, env_exp(osc(sweep(f0, f0 * 0.4, 0.2), harmonics=[(1, 1.0), (2, 0.3)]), 0.07, attack=0.002), 0, 0.9)
    hiss = env_exp(svf(noise(0.28, seed), sweep(3000, 900, 0.28), q=1.0, mode="band"), 0.1, attack=0.01)
    add(out, hiss, 0.03, 0.35)
    return out, ["lowpass", 5000]


@recipe("smash_press_1", "The press stroke: a deep thump with a hydraulic hiss.")
def _():
    return _press(31, 150)


@recipe("smash_press_2", "The press stroke, a second take: a little higher.")
def _():
    return _press(32, 175)


@recipe("smash_press_3", "The press stroke, a third take: a little lower.")
def _():
    return _press(33, 130)


@recipe("smash_squish", "An organic object squashed: a wet, funny squish.")
def _():
    d = 0.35
    squelch = env_exp(svf(noise(d, 41), sweep(2200, 300, d), q=3.0, mode="band"), 0.1, attack=0.004)
    blob = env_exp(osc(sweep(220, 90, d)), 0.08)
    out = [a + 0.6 * b for a, b in zip(squelch, blob)]
    return out, ["lowpass", 5000]


@recipe("smash_crunch", "An inorganic object squashed: a tinny crumple with a clank.")
def _():
    d = 0.35
    out = buffer(d)
    for i, t in enumerate((0, 0.03, 0.07, 0.12)):
        add(out, env_exp(svf(noise(0.08, 51 + i), 3200 - 400 * i, q=4.0, mode="band"), 0.02, attack=0.001), t, 0.6)
    add(out, env_exp(osc(const(640, 0.3), harmonics=[(1, 1.0), (2.7, 0.5), (5.1, 0.25)]), 0.06), 0.01, 0.35)
    return out, ["lowpass", 7000]


@recipe("smash_countdown", "Before the party: a bouncy four-note arpeggio (its pitch falls as it repeats).")
def _():
    out = buffer(0.8)
    for i, m in enumerate((72, 76, 79, 84)):
        add(out, marimba(m, 0.3, 0.09), i * 0.2, 0.8)
    return out, []


@recipe("smash_bell", "The party bell: a bright ringing that repeats (it loops during the party).")
def _():
    out = buffer(1.0)
    for i in range(5):
        add(out, bell(91 if i % 2 == 0 else 88, 0.5, 0.12), i * 0.2, 0.55)
    return out, []


# --- Space flight -------------------------------------------------------------------------


@recipe("tap_space", "Tap on the space flight menu icon: a rocket whoosh rising into a twinkle.")
def _():
    out = buffer(0.5)
    add(out, whoosh(400, 2600, 0.32, 21, 0.7, q=1.0), 0, 0.8)
    add(out, bell(91, 0.3, 0.1), 0.22, 0.45)
    add(out, bell(96, 0.3, 0.1), 0.3, 0.4)
    return out, []


@recipe("space_blop", "The rocket reaching a planet (RotateEarth.blop): a round bubbly blop.")
def _():
    out = buffer(0.3)
    f = sweep(260, 720, 0.12)
    add(out, env_adsr(osc(f, harmonics=[(1, 1.0), (2, 0.25)]), 0.005, 0.04, 0.6, 0.08), 0, 0.9)
    return out, ["lowpass", 3000]


@recipe("space_planet_spin", "A tapped planet spinning faster (RotateEarth.planetSpin): a rising whirr.")
def _():
    d = 0.48
    tone = osc(sweep(220, 880, d), "triangle", vibrato=(18, 0.05))
    out = env_adsr(tone, 0.02, 0.1, 0.7, 0.16)
    add(out, env_bump(svf(noise(d, 31), sweep(600, 3000, d), q=1.5, mode="band"), 0.6), 0, 0.35)
    return out, ["lowpass", 5000]


@recipe("space_star_pop", "A star popping as the rocket flies through it: a sparkly pop.")
def _():
    out = buffer(0.4)
    add(out, env_exp(svf(noise(0.05, 41), 3000, mode="band"), 0.012, attack=0.001), 0, 0.7)
    add(out, bell(96, 0.35, 0.1), 0.01, 0.5)
    add(out, bell(103, 0.3, 0.08), 0.06, 0.35)
    return out, []


@recipe("space_teleport", "The rocket going through a teleporter: a warbly zap down and up.")
def _():
    d = 0.46
    f = [600 * (0.5 + 0.5 * math.cos(2 * math.pi * i / n(d))) + 250 for i in range(n(d))]
    tone = osc(f, "triangle", vibrato=(24, 0.08))
    out = env_adsr(tone, 0.01, 0.08, 0.8, 0.12)
    return out, ["reverb", 30, 50, 50]


@recipe("space_nitro", "Nitro (the AudioManager's \"nitro\"): a rushing whoosh with a rising hum.")
def _():
    d = 0.8
    out = buffer(d)
    add(out, whoosh(300, 3500, d, 51, 0.25, q=0.8), 0, 0.9)
    add(out, env_adsr(osc(sweep(110, 330, d), "saw"), 0.03, 0.1, 0.6, 0.3), 0, 0.25)
    return out, ["lowpass", 4500]


# --- Knock Knock ---------------------------------------------------------------------------


@recipe("tap_knock_knock", "Tap on the Knock Knock menu icon: two wooden knocks and a doorbell ding.")
def _():
    out = buffer(0.55)
    for i in range(2):
        add(out, _kk_knock(60 + i), 0.1 * i, 0.8)
    add(out, bell(84, 0.35, 0.12), 0.22, 0.6)
    return out, []


def _kk_knock(seed):
    d = 0.12
    out = buffer(d)
    add(out, env_exp(osc(sweep(260, 150, d), harmonics=[(1, 1.0), (2.3, 0.4), (3.9, 0.15)]), 0.025, attack=0.0008), 0, 0.9)
    add(out, env_exp(svf(noise(d, seed), 1400, q=2.5, mode="band"), 0.012, attack=0.0005), 0, 0.6)
    return out


@recipe("kk_knock", "A knock on the door: a round wooden rap (played at a random pitch, 0.8 to 1.2).")
def _():
    out = buffer(0.3)
    add(out, _kk_knock(71), 0, 1.0)
    add(out, _kk_knock(72), 0.11, 0.85)
    return out, ["lowpass", 4000]


@recipe("kk_bell", "The doorbell: a friendly ding-dong.")
def _():
    out = buffer(0.9)
    add(out, bell(88, 0.5, 0.2), 0, 0.7)
    add(out, bell(84, 0.6, 0.25), 0.28, 0.75)
    return out, []


@recipe("kk_door_open", "The door swinging (played at pitch 2.5 when it opens and when it starts to close): a low creak.")
def _():
    d = 0.6
    f = [110 + 50 * math.sin(i / n(0.6) * math.pi * 3) for i in range(n(d))]
    creak = env_bump(svf(osc(f, "saw"), sweep(500, 1200, d), q=4.0, mode="band"), 0.4)
    return creak, ["lowpass", 2500]


@recipe("kk_door_close", "The door shutting (played at pitch 0.6): a soft wooden thud and a latch click.")
def _():
    out = buffer(0.3)
    add(out, env_exp(osc(sweep(220, 110, 0.2), harmonics=[(1, 1.0), (2, 0.3)]), 0.05, attack=0.002), 0, 0.9)
    add(out, env_exp(svf(noise(0.04, 81), 3500, q=3.0, mode="band"), 0.008, attack=0.0005), 0.12, 0.5)
    return out, ["lowpass", 4500]


@recipe("kk_splash", "The tomato hitting the screen: a big wet splat.")
def _():
    d = 0.45
    squelch = env_exp(svf(noise(d, 83), sweep(3000, 240, d), q=2.2, mode="band"), 0.12, attack=0.003)
    blob = env_exp(osc(sweep(200, 60, d)), 0.09)
    out = [a + 0.7 * b for a, b in zip(squelch, blob)]
    return out, ["lowpass", 5000]


def _kk_step(seed, f0):
    out = buffer(0.1)
    add(out, env_exp(osc(sweep(f0, f0 * 0.6, 0.1)), 0.025, attack=0.002), 0, 0.8)
    add(out, env_exp(svf(noise(0.06, seed), 900, q=1.2, mode="band"), 0.015, attack=0.001), 0, 0.4)
    return out


@recipe("kk_steps", "A visitor coming to the door: three soft footsteps.")
def _():
    out = buffer(0.62)
    for i in range(3):
        add(out, _kk_step(90 + i, 150 + 10 * (i % 2)), 0.2 * i, 0.5 + 0.2 * i)
    return out, ["lowpass", 2500]


@recipe("kk_stomp", "The angry visitor stamping its foot: one heavy step.")
def _():
    out = buffer(0.22)
    add(out, _kk_step(95, 110), 0, 1.0)
    add(out, env_exp(osc(sweep(80, 45, 0.2)), 0.06, attack=0.002), 0, 0.6)
    return out, ["lowpass", 2000]


@recipe("kk_puff", "A decoration puffing (played at pitch 1.2 to 2): a soft pop.")
def _():
    out = buffer(0.2)
    add(out, env_exp(osc(sweep(300, 700, 0.08)), 0.03, attack=0.002), 0, 0.8)
    add(out, env_exp(svf(noise(0.12, 97), 2000, q=1.0, mode="band"), 0.03, attack=0.002), 0, 0.3)
    return out, ["lowpass", 5000]


def _kk_voice(notes, shape="triangle", vib=(6, 0.02)):
    parts = []
    for m0, m1, d in notes:
        tone = osc(sweep(midi_hz(m0), midi_hz(m1), d), shape, vibrato=vib)
        parts.append(env_adsr(svf(tone, 2400, q=1.0, mode="low"), 0.02, 0.04, 0.8, 0.05))
    return concat(*parts)


@recipe("kk_voice_0", "Visitor 0, calm: a cheerful squeaky hello.")
def _():
    return _kk_voice([(79, 84, 0.14), (84, 81, 0.2)]), []


@recipe("kk_voice_1", "Visitor 1, surprised: an 'oh?' rising squeak.")
def _():
    return _kk_voice([(76, 88, 0.3)]), []


@recipe("kk_voice_2", "Visitor 2, grumpy: a low 'hmph'.")
def _():
    return _kk_voice([(62, 57, 0.28)], "saw", (0, 0)), ["lowpass", 1800]


@recipe("kk_voice_3", "Visitor 3, sleepy: a long yawn falling away.")
def _():
    return _kk_voice([(72, 76, 0.25), (76, 64, 0.5)], "sine", (4, 0.03)), []


@recipe("kk_voice_4", "Visitor 4, angry: a cartoon grumble, 'grr-grr'.")
def _():
    return _kk_voice([(55, 53, 0.16), (57, 52, 0.22)], "saw", (28, 0.04)), ["lowpass", 1600]


@recipe("kk_voice_5", "Visitor 5, cheeky: a 'hee-hee-hee' giggle after the throw.")
def _():
    return _kk_voice([(86, 84, 0.1), (86, 84, 0.1), (88, 83, 0.16)], "triangle", (9, 0.03)), []


# --- intro --------------------------------------------------------------------------------


# --- the toy hub's roulette prizes ----------------------------------------------------------


def _glide(points, seconds):
    """A frequency contour through (time 0..1, Hz) points, per sample."""
    N = n(seconds)
    out = []
    for i in range(N):
        t = i / max(1, N - 1)
        for (t0, f0), (t1, f1) in zip(points, points[1:]):
            if t <= t1:
                k = (t - t0) / max(1e-9, t1 - t0)
                out.append(f0 * (f1 / f0) ** k)
                break
        else:
            out.append(points[-1][1])
    return out


def _voice(freqs, formants, seconds, vib=(5, 0.01), shape="saw"):
    """A cartoon animal voice: a buzzy tone through band-passed formants."""
    src = osc(freqs, shape, vibrato=vib)
    out = [0.0] * len(src)
    for f, g in formants:
        add(out, svf(src, f if isinstance(f, list) else const(f, seconds), q=2.5, mode="band"), 0, g)
    return out


@recipe("prize_pop", "A prize balloon popping: a bright snap with a squeak.")
def _():
    out = buffer(0.3)
    add(out, env_exp(svf(noise(0.12, 31), 3200, q=1.5, mode="band"), 0.02, attack=0.0005), 0, 1.0)
    add(out, env_exp(osc(sweep(1400, 2600, 0.08)), 0.03), 0.005, 0.35)
    return out, ["lowpass", 9000]


@recipe("prize_cow", "The cow in its bubble: a friendly moo.")
def _():
    d = 1.0
    f = _glide([(0, 120), (0.3, 150), (0.8, 135), (1, 105)], d)
    cut = _glide([(0, 300), (0.35, 900), (1, 350)], d)
    out = env_adsr(_voice(f, [(cut, 1.0), (const(2400, d), 0.15)], d), 0.08, 0.1, 0.9, 0.25)
    return out, ["lowpass", 3000]


@recipe("prize_duck", "The duck in its bubble: two quacks.")
def _():
    out = buffer(0.55)
    for at in (0.0, 0.26):
        d = 0.2
        f = _glide([(0, 420), (0.3, 460), (1, 300)], d)
        q = env_adsr(_voice(f, [(1100, 1.0), (2600, 0.5)], d, vib=(0, 0)), 0.01, 0.05, 0.8, 0.06)
        add(out, q, at, 0.9)
    return out, ["lowpass", 6000]


@recipe("prize_cat", "The cat in its bubble: a little meow.")
def _():
    d = 0.7
    f = _glide([(0, 520), (0.35, 820), (1, 560)], d)
    cut = _glide([(0, 700), (0.4, 1800), (1, 900)], d)
    out = env_adsr(_voice(f, [(cut, 1.0), (const(3000, d), 0.2)], d, vib=(7, 0.015)), 0.04, 0.1, 0.85, 0.2)
    return out, ["lowpass", 7000]


@recipe("prize_dog", "The dog in its bubble: a happy woof woof.")
def _():
    out = buffer(0.6)
    for at in (0.0, 0.3):
        d = 0.2
        f = _glide([(0, 260), (0.2, 300), (1, 170)], d)
        body = env_adsr(_voice(f, [(700, 1.0), (1500, 0.4)], d, vib=(0, 0)), 0.005, 0.04, 0.6, 0.08)
        add(out, body, at, 0.9)
        add(out, env_exp(svf(noise(0.06, 37 + int(at * 10)), 900, mode="band"), 0.02), at, 0.3)
    return out, ["lowpass", 4000]


@recipe("prize_sheep", "The sheep in its bubble: a wobbly baa.")
def _():
    d = 0.8
    f = _glide([(0, 300), (0.2, 330), (1, 290)], d)
    tone = _voice(f, [(800, 1.0), (2200, 0.35)], d, vib=(11, 0.05))
    out = env_adsr(tone, 0.03, 0.1, 0.85, 0.22)
    return out, ["lowpass", 5000]


@recipe("prize_pinata_hit", "A tap on the piñata: a papery thwack.")
def _():
    out = buffer(0.3)
    add(out, env_exp(svf(noise(0.2, 41), 1400, q=1.0, mode="band"), 0.04, attack=0.001), 0, 1.0)
    add(out, env_exp(osc(sweep(220, 120, 0.2)), 0.05), 0, 0.6)
    return out, ["lowpass", 6000]


@recipe("prize_pinata_break", "The piñata breaking open: a crunch and a shower of sweets.")
def _():
    out = buffer(1.1)
    add(out, env_exp(svf(noise(0.3, 43), 1800, q=0.8, mode="band"), 0.08, attack=0.001), 0, 1.0)
    add(out, env_exp(osc(sweep(180, 70, 0.3)), 0.08), 0, 0.6)
    for i, at in enumerate((0.12, 0.2, 0.27, 0.36, 0.44, 0.55, 0.63, 0.75)):
        add(out, marimba(84 + (i * 5) % 12, 0.25, 0.05, 0.6), at, 0.35)
    return out, ["lowpass", 9000]


@recipe("prize_chomp", "The eater catching a sweet: a happy chomp and a ding.")
def _():
    out = buffer(0.45)
    add(out, env_exp(svf(noise(0.08, 47), 900, q=1.2, mode="band"), 0.02, attack=0.001), 0, 0.8)
    add(out, env_exp(osc(sweep(300, 160, 0.1)), 0.03), 0, 0.6)
    add(out, bell(91, 0.3, 0.12), 0.08, 0.5)
    return out, ["lowpass", 8000]


@recipe("prize_ball_bounce", "A bouncy ball hitting something: a rubbery boing.")
def _():
    d = 0.3
    f = [320 + 260 * math.exp(-i / n(0.03)) for i in range(n(d))]
    out = env_exp(osc(f, vibrato=(18, 0.04), harmonics=[(1, 1.0), (2, 0.2)]), 0.09)
    return out, ["lowpass", 4000]


@recipe("prize_ball_flick", "A finger flicking a bouncy ball: a soft pat and a swish.")
def _():
    out = buffer(0.3)
    add(out, env_exp(svf(noise(0.05, 53), 700, mode="band"), 0.015, attack=0.001), 0, 0.7)
    add(out, whoosh(600, 2400, 0.22, 55, peak=0.4), 0.02, 0.6)
    return out, ["lowpass", 7000]


@recipe("intro_jingle", "The intro video's jingle (its audio track; rendered to WAV by the video script).")
def _():
    out = buffer(4.5)
    slide = osc(sweep(420, 1400, 0.42), "triangle", vibrato=(11, 0.03))
    add(out, env_adsr(slide, 0.03, 0.1, 0.8, 0.08), 0.3, 0.4)
    for i, m in enumerate((72, 76, 79, 84)):
        add(out, marimba(m, 0.5, 0.16), 0.78 + i * 0.12, 0.7)
    for m in (72, 76, 79, 84, 88):
        add(out, bell(m, 3.1, 0.7), 1.34, 0.35)
    add(out, marimba(48, 1.2, 0.35, bright=0.1), 1.34, 0.8)
    for i, m in enumerate((91, 96, 100, 96, 103)):
        add(out, bell(m, 0.5, 0.12), 1.5 + i * 0.16, 0.18)
    # The chord dies away with the last frame of the video.
    F = n(0.9)
    for i in range(F):
        out[len(out) - F + i] *= 0.5 * (1 + math.cos(math.pi * i / F))
    return out, ["reverb", 35, 50, 60]


# --- capsule claw --------------------------------------------------------------------------


def meow(f0, f1, f2, seconds, seed=1, bright=1800):
    """A cartoon meow: a voice that glides f0 -> f1 -> f2 through a vowel-ish filter."""
    half = seconds / 2
    f = sweep(f0, f1, half) + sweep(f1, f2, seconds - half)
    v = osc(f, "triangle", harmonics=[(1, 1.0), (2, 0.55), (3, 0.35), (4, 0.2)], vibrato=(6, 0.02))
    v = svf(v, bright, q=1.4, mode="band")
    v = [a + 0.4 * b for a, b in zip(v, osc(f, harmonics=[(1, 1.0)]))]
    return env_adsr(v, 0.03, 0.08, 0.8, min(0.12, seconds / 3))


def clap_hit(seed):
    return env_exp(svf(noise(0.12, seed), 1600, q=0.9, mode="band"), 0.025, attack=0.001)


@recipe("tap_capsule_claw", "Tap on the capsule claw menu icon: a knob ratchet and a capsule pop.")
def _():
    out = buffer(0.45)
    for i in range(3):
        add(out, env_exp(svf(noise(0.03, 40 + i), 3000, mode="band"), 0.008, attack=0.001), 0.05 * i, 0.6)
    add(out, env_adsr(osc(sweep(300, 900, 0.12), harmonics=[(1, 1.0), (2, 0.3)]), 0.005, 0.04, 0.6, 0.06), 0.17, 0.7)
    add(out, marimba(84, 0.25, 0.08), 0.26, 0.5)
    return out, []


@recipe("claw_pick", "A figure picked up (clipTouch): a soft upward blip.")
def _():
    return env_adsr(osc(sweep(500, 900, 0.1), harmonics=[(1, 1.0), (2, 0.2)]), 0.004, 0.03, 0.5, 0.05), []


@recipe("claw_back", "A figure sent back to its place (clipBadPos): a gentle downward boing.")
def _():
    s = osc(sweep(520, 220, 0.28), harmonics=[(1, 1.0), (2, 0.25)], vibrato=(14, 0.05))
    return env_adsr(s, 0.006, 0.06, 0.6, 0.1), ["lowpass", 2200]


@recipe("claw_place", "A figure snapping into its hole (clipSucces): a bright two-note chime.")
def _():
    out = buffer(0.5)
    add(out, bell(84, 0.4, 0.12), 0, 0.6)
    add(out, bell(91, 0.4, 0.14), 0.08, 0.6)
    return out, []


@recipe("claw_plop", "Figures popping up and snapping in (plop): a round wooden plop (pitched by the code).")
def _():
    s = osc(sweep(320, 150, 0.09), harmonics=[(1, 1.0), (2, 0.15)])
    return env_exp(s, 0.04, attack=0.002), []


@recipe("claw_twist", "The knob turning (twistSound): a quick plastic ratchet, 0.7 s.")
def _():
    out = buffer(0.7)
    for i in range(10):
        add(out, env_exp(svf(noise(0.03, 60 + i), 2600 + 120 * i, q=1.5, mode="band"), 0.007, attack=0.001),
            0.06 * i, 0.7)
    return out, []


@recipe("claw_error", "The knob turned before the figures are in (errorSound): a friendly 'uh-uh'.")
def _():
    out = buffer(0.5)
    add(out, env_adsr(osc(const(330, 0.16), "triangle"), 0.01, 0.04, 0.7, 0.05), 0, 0.6)
    add(out, env_adsr(osc(const(262, 0.22), "triangle"), 0.01, 0.04, 0.7, 0.08), 0.2, 0.6)
    return out, ["lowpass", 2500]


@recipe("claw_success", "A capsule dropping out of the machine (successSound): a rising chime run.")
def _():
    out = buffer(0.7)
    for i, m in enumerate((76, 79, 84, 88)):
        add(out, bell(m, 0.4, 0.13), 0.07 * i, 0.45)
    return out, []


@recipe("claw_stir", "The machine stirring its capsules (audioGachapon): plastic balls rattling, 1.2 s.")
def _():
    out = buffer(1.2)
    for i in range(22):
        t = 0.05 * i + 0.013 * ((i * 7) % 3)
        add(out, env_exp(svf(noise(0.04, 80 + i), 1800 + 90 * (i % 5), q=2.0, mode="band"), 0.01, attack=0.001),
            t, 0.5 + 0.2 * ((i * 5) % 3) / 2)
    return out, []


@recipe("capsule_reveal", "The capsule zooming onto the screen (AudioMusic2): a short bright fanfare.")
def _():
    out = buffer(2.2)
    for i, m in enumerate((72, 76, 79, 84)):
        add(out, marimba(m, 0.45, 0.15), 0.12 * i, 0.6)
    for m in (72, 76, 79, 84):
        add(out, bell(m, 1.6, 0.5), 0.55, 0.25)
    add(out, marimba(48, 1.2, 0.3, bright=0.1), 0.55, 0.6)
    return out, ["reverb", 30, 50, 60]


@recipe("capsule_tap", "A tap on the capsule (audioClipTouch): a plastic knock (pitched up by the code).")
def _():
    out = buffer(0.3)
    add(out, env_exp(osc(const(520, 0.2), harmonics=[(1, 1.0), (2.7, 0.4)]), 0.05, attack=0.002), 0, 0.8)
    add(out, env_exp(svf(noise(0.05, 91), 3000, mode="band"), 0.01, attack=0.001), 0, 0.5)
    return out, []


@recipe("capsule_shake", "The waiting capsule wobbling (clipShaking): a short rattle.")
def _():
    out = buffer(0.45)
    for i in range(6):
        add(out, env_exp(svf(noise(0.03, 100 + i), 2200, q=2.0, mode="band"), 0.008, attack=0.001), 0.07 * i, 0.6)
    return out, []


@recipe("capsule_open", "The capsule bursting open (audioClipOpen): a round pop with a sparkle.")
def _():
    out = buffer(0.6)
    add(out, env_exp(osc(sweep(180, 620, 0.08), harmonics=[(1, 1.0), (2, 0.3)]), 0.05, attack=0.002), 0, 0.9)
    add(out, env_exp(svf(noise(0.1, 111), 1500, mode="band"), 0.03, attack=0.001), 0, 0.6)
    for i, m in enumerate((96, 100, 103)):
        add(out, bell(m, 0.3, 0.08), 0.1 + 0.05 * i, 0.2)
    return out, []


@recipe("cat_appear", "The cat's silhouette growing out of the capsule (clipShowingCat): a rising whistle.")
def _():
    s = osc(sweep(400, 1400, 0.45), "triangle", vibrato=(9, 0.03))
    return env_adsr(s, 0.03, 0.1, 0.7, 0.12), ["lowpass", 4000]


@recipe("cat_flash", "The cat flashing into colour (clipFlash): a shimmering sparkle.")
def _():
    out = buffer(0.5)
    for i, m in enumerate((91, 95, 98, 103, 107)):
        add(out, bell(m, 0.3, 0.07), 0.035 * i, 0.3)
    return out, []


@recipe("cat_meow", "The cat tapped (audioClipCat): a happy meow.")
def _():
    return meow(520, 760, 480, 0.42), []


@recipe("cat_kiss", "The kissing cat (clipCatKiss): a 'mwah' and a little heart chime.")
def _():
    out = buffer(0.6)
    add(out, meow(380, 520, 600, 0.22, bright=1200), 0, 0.8)
    add(out, env_exp(svf(noise(0.05, 121), 2500, mode="band"), 0.01, attack=0.001), 0.22, 0.6)
    add(out, bell(88, 0.3, 0.1), 0.26, 0.35)
    return out, []


@recipe("cat_ball", "The cat playing ball (clipCatBall): a rubbery bounce.")
def _():
    s = osc(sweep(200, 520, 0.14), harmonics=[(1, 1.0), (2, 0.2)], vibrato=(18, 0.06))
    return env_adsr(s, 0.004, 0.05, 0.6, 0.06), []


@recipe("cat_playing", "The cat playing ball, its voice (clipCatPlaying): a trilling mrrrow.")
def _():
    return meow(600, 880, 700, 0.45, bright=2200), ["tremolo", 18, 40]


@recipe("cat_salute", "The saluting cat (clipCatSalute): a tiny trumpet call and a proud meow.")
def _():
    out = buffer(0.8)
    for i, m in enumerate((72, 72, 79)):
        add(out, env_adsr(osc(const(midi_hz(m), 0.14), harmonics=[(1, 1.0), (2, 0.6), (3, 0.4), (4, 0.25)]),
                          0.01, 0.03, 0.7, 0.04), 0.13 * i, 0.35)
    add(out, meow(560, 820, 620, 0.3), 0.45, 0.6)
    return out, []


@recipe("cat_clap_voice", "The clapping cat (clipCatClap): a cheerful 'yay' meow.")
def _():
    return meow(600, 980, 760, 0.4, bright=2000), []


@recipe("cat_clap", "One clap (clipClap), repeated every 0.25 s while the cat claps.")
def _():
    out = buffer(0.2)
    add(out, clap_hit(131), 0, 0.8)
    add(out, clap_hit(132), 0.008, 0.6)
    return out, []


@recipe("cat_shy", "The shy cat (clipCatShy): a small, soft meow.")
def _():
    return meow(700, 820, 560, 0.3, bright=2400), ["lowpass", 3000]


@recipe("cat_peek", "The shy cat peeking out (clipWatch): a little 'peek-a-boo' blip pair.")
def _():
    out = buffer(0.4)
    add(out, marimba(88, 0.2, 0.06), 0, 0.5)
    add(out, marimba(93, 0.2, 0.06), 0.14, 0.5)
    return out, []


# --- the toy hub ---------------------------------------------------------------------------


@recipe("tap_toy_hub", "Tap on a toy hub menu icon: a car horn's friendly double toot.")
def _():
    out = buffer(0.5)
    for t in (0, 0.2):
        tone = osc(const(midi_hz(69), 0.16), "square", harmonics=None)
        add(out, env_adsr(svf(tone, 1800, mode="low"), 0.01, 0.03, 0.8, 0.05), t, 0.35)
        add(out, env_adsr(svf(osc(const(midi_hz(73), 0.16), "square"), 1800, mode="low"), 0.01, 0.03, 0.8, 0.05), t, 0.3)
    return out, []


@recipe("hub_button", "A hub button pressed (next, back, glasses, wheels, colour): a soft pop.")
def _():
    out = buffer(0.2)
    add(out, env_exp(osc(sweep(420, 900, 0.12), "sine"), 0.05, attack=0.003), 0, 0.8)
    return out, []


@recipe("hub_roulette_turn", "The roulette spinning: clicks that slow down over 2.5 s.")
def _():
    out = buffer(2.6)
    t = 0.0
    i = 0
    while t < 2.45:
        add(out, env_exp(osc(const(1900 + 200 * (i % 2), 0.04)), 0.008, attack=0.0005), t, 0.55)
        add(out, env_exp(svf(noise(0.02, 40 + i), 4000, mode="band"), 0.005), t, 0.25)
        i += 1
        # Fast at first, then slower, as the out-quart easing of the pointer.
        t += 0.035 + 0.3 * (t / 2.5) ** 3
    return out, []


@recipe("hub_win", "The roulette landing on a prize: a bright rising fanfare.")
def _():
    out = buffer(1.1)
    for i, m in enumerate((72, 76, 79, 84)):
        add(out, marimba(m, 0.5, 0.18), 0.1 * i, 0.6)
    add(out, bell(88, 0.6, 0.25), 0.42, 0.5)
    return out, []


@recipe("hub_win2", "The roulette's win sparkle on the second source: a shimmer of high bells.")
def _():
    out = buffer(1.0)
    for i, m in enumerate((96, 100, 103, 108, 103, 108)):
        add(out, bell(m, 0.4, 0.12), 0.08 * i, 0.25)
    return out, []


@recipe("hub_rocket_launch", "The rocket taking off: a rumble rising into a whoosh.")
def _():
    out = buffer(1.6)
    add(out, env_adsr(svf(noise(1.5, 21), sweep(200, 1200, 1.5), q=0.8, mode="low"), 0.2, 0.3, 0.8, 0.5), 0, 0.8)
    add(out, whoosh(400, 3000, 1.2, 22, 0.8), 0.3, 0.5)
    return out, ["reverb", 20, 50, 40]


@recipe("hub_select_disc", "A disc changing on the DJ deck: a quick vinyl scratch.")
def _():
    out = buffer(0.3)
    add(out, whoosh(800, 2600, 0.12, 30, 0.6, q=2.0), 0, 0.8)
    add(out, whoosh(2400, 700, 0.12, 31, 0.6, q=2.0), 0.12, 0.7)
    return out, []


@recipe("hub_phone_ring", "One ring of the phone: a cheerful double trill (about 1.2 s with its pause).")
def _():
    out = buffer(1.2)
    for t in (0, 0.3):
        tone = osc(const(midi_hz(88), 0.24), "triangle", vibrato=(22, 0.05))
        add(out, env_adsr(tone, 0.01, 0.04, 0.8, 0.05), t, 0.4)
        add(out, env_adsr(osc(const(midi_hz(84), 0.24), "triangle", vibrato=(22, 0.05)), 0.01, 0.04, 0.8, 0.05), t, 0.3)
    return out, []


@recipe("hub_phone_calling", "The phone calling out: three soft beeps and a little tune (2.4 s).")
def _():
    out = buffer(2.4)
    for i in range(3):
        add(out, env_adsr(osc(const(midi_hz(74), 0.35)), 0.02, 0.05, 0.7, 0.1), 0.6 * i, 0.4)
    for i, m in enumerate((79, 83, 86)):
        add(out, marimba(m, 0.3, 0.1), 1.8 + 0.12 * i, 0.5)
    return out, []


# --- Fishing ------------------------------------------------------------------------------


@recipe("tap_fishing", "Tap on the Fishing menu icon: a plop and two bubbly notes up.")
def _():
    out = buffer(0.45)
    add(out, env_exp(osc(sweep(900, 260, 0.09)), 0.04, attack=0.001), 0, 0.8)
    add(out, marimba(79, 0.3, 0.1), 0.1, 0.7)
    add(out, marimba(86, 0.3, 0.1), 0.18, 0.8)
    return out, []


@recipe("fishing_jump", "A fish jumping up out of the water (its pitch varies a little): a bright splashy bloop.")
def _():
    out = buffer(0.35)
    add(out, env_adsr(osc(sweep(260, 900, 0.14), harmonics=[(1, 1.0), (2, 0.25)]), 0.005, 0.05, 0.6, 0.08), 0, 0.8)
    add(out, env_exp(svf(noise(0.2, 61), sweep(5000, 1500, 0.2), q=1.2, mode="band"), 0.05, attack=0.002), 0.02, 0.4)
    return out, ["lowpass", 6000]


@recipe("fishing_spawn", "A new fish popping up in the pond: a round little plip (played at rising pitches).")
def _():
    out = buffer(0.22)
    add(out, env_exp(osc(sweep(500, 1100, 0.06)), 0.05, attack=0.002), 0, 0.9)
    return out, ["lowpass", 5000]


@recipe("fishing_splash", "A fish caught on the hook: a wet splash.")
def _():
    d = 0.45
    out = buffer(d)
    add(out, env_exp(svf(noise(d, 63), sweep(3500, 700, d), q=0.9, mode="band"), 0.12, attack=0.003), 0, 0.9)
    add(out, env_exp(osc(sweep(320, 120, 0.15)), 0.05), 0, 0.5)
    for i, t in enumerate((0.08, 0.15, 0.24)):
        add(out, env_exp(osc(sweep(900 + 200 * i, 1600, 0.04)), 0.02), t, 0.25)
    return out, ["lowpass", 6500]


@recipe("fishing_catch", "The rod's catch sound: a happy two-note ding.")
def _():
    out = buffer(0.5)
    add(out, bell(84, 0.45, 0.18), 0, 0.7)
    add(out, bell(91, 0.45, 0.2), 0.08, 0.8)
    return out, []


@recipe("fishing_reel", "The reel winding in: a quick ratchet of clicks.")
def _():
    d = 0.7
    out = buffer(d)
    for i in range(int(d / 0.035)):
        add(out, env_exp(svf(noise(0.02, 70 + i), 2800, q=3.0, mode="band"), 0.005, attack=0.0005), i * 0.035, 0.7)
    return out, ["lowpass", 7000]


@recipe("fishing_basket", "A fish landing in the basket: a soft wicker thump and a sparkle.")
def _():
    out = buffer(0.5)
    add(out, env_exp(osc(sweep(200, 90, 0.12)), 0.05, attack=0.002), 0, 0.8)
    add(out, env_exp(svf(noise(0.1, 81), 1200, q=1.0, mode="band"), 0.03, attack=0.001), 0, 0.4)
    for i, m in enumerate((96, 100, 103)):
        add(out, bell(m, 0.3, 0.1), 0.08 + 0.06 * i, 0.3)
    return out, []


# --- Little Blocks -------------------------------------------------------------------------


@recipe("tap_little_blocks", "Tap on the Little Blocks menu icon: two wooden blocks knocking, then a bright ping.")
def _():
    out = buffer(0.45)
    for i, f in enumerate((620, 780)):
        add(out, env_exp(osc(const(f, 0.12), "triangle"), 0.03, attack=0.001), 0.07 * i, 0.6)
        add(out, env_exp(svf(noise(0.03, 21 + i), 2500, mode="band"), 0.006, attack=0.0005), 0.07 * i, 0.5)
    add(out, bell(91, 0.3, 0.08), 0.16, 0.45)
    return out, []


@recipe("block_metal", "A block snapping onto the one below it (Block.metalClip): a short metallic clack.")
def _():
    out = buffer(0.4)
    # Inharmonic partials ring like a small metal plate; a hard click starts it.
    for mult, amp, tau in ((1.0, 1.0, 0.09), (2.76, 0.6, 0.05), (5.4, 0.35, 0.03), (8.93, 0.2, 0.02)):
        add(out, env_exp(osc(const(1180 * mult, 0.4)), tau, attack=0.0005), 0, amp * 0.5)
    add(out, env_exp(svf(noise(0.03, 31), 5200, mode="band", q=2.0), 0.004, attack=0.0003), 0, 0.8)
    add(out, env_exp(osc(const(240, 0.1), "triangle"), 0.02, attack=0.001), 0, 0.5)
    return out, ["reverb", 12, 40, 30]


@recipe("block_pick", "A block picked up (Block.touchBeganClip): a soft rising blip.")
def _():
    s = osc(sweep(420, 900, 0.14), "triangle")
    return env_exp(s, 0.05, attack=0.004), ["pad", 0, 0.02]


@recipe("block_drop", "A block let go (Block.touchEndedClip): a soft falling blip.")
def _():
    s = osc(sweep(820, 380, 0.16), "triangle")
    return env_exp(s, 0.05, attack=0.004), ["pad", 0, 0.02]


# --- duck shooter ------------------------------------------------------------------------


def _quack(f0, seconds, seed):
    """A cartoon quack: a buzzy voice through a nasal band-pass that falls."""
    voice = osc(sweep(f0, f0 * 0.7, seconds), "saw", vibrato=(28, 0.04))
    nasal = svf(voice, sweep(1400, 900, seconds), q=3.5, mode="band")
    breath = svf(noise(seconds, seed), 1800, q=2.0, mode="band")
    return env_adsr([a + 0.15 * b for a, b in zip(nasal, breath)], 0.01, 0.05, 0.7, 0.06)


def brass(m, seconds):
    f = midi_hz(m)
    tone = osc(const(f, seconds), harmonics=[(1, 1.0), (2, 0.6), (3, 0.45), (4, 0.3), (5, 0.18), (6, 0.1)], vibrato=(5.5, 0.008))
    return env_adsr(svf(tone, 3200, q=0.8, mode="low"), 0.02, 0.06, 0.75, 0.08)


@recipe("tap_duck_shooter", "Tap on the duck shooter menu icon: a quack and a wooden tok.")
def _():
    out = buffer(0.45)
    add(out, _quack(320, 0.22, 61), 0, 0.8)
    add(out, marimba(79, 0.25, 0.06), 0.2, 0.6)
    return out, []


@recipe("duck_throw", "A tomato thrown (Throwing): a quick airy swish.")
def _():
    return whoosh(600, 3200, 0.22, 62, 0.35, q=1.5), ["lowpass", 7000]


@recipe("duck_get_tomato", "A new tomato rolling onto the counter (GetTomatoclip): a soft wooden roll and a tok.")
def _():
    out = buffer(0.45)
    for i in range(6):
        add(out, env_exp(svf(noise(0.04, 63 + i), 900 + 60 * i, q=3.0, mode="band"), 0.012, attack=0.001), 0.045 * i, 0.35)
    add(out, marimba(74, 0.2, 0.05, 0.2), 0.3, 0.7)
    return out, ["lowpass", 5000]


@recipe("duck_splash", "A tomato splatting (splashSound): a wet splat.")
def _():
    d = 0.3
    splat = env_exp(svf(noise(d, 71), sweep(3000, 400, d), q=2.2, mode="band"), 0.07, attack=0.002)
    blob = env_exp(osc(sweep(200, 80, d)), 0.05)
    out = [a + 0.5 * b for a, b in zip(splat, blob)]
    return out, ["lowpass", 6000]


@recipe("duck_hit", "A duck hit (duckClip): a wooden knock and a surprised quack.")
def _():
    out = buffer(0.42)
    add(out, env_exp(osc(const(520, 0.1), harmonics=[(1, 1.0), (2.76, 0.5)]), 0.02), 0, 0.6)
    add(out, _quack(360, 0.3, 72), 0.06, 0.9)
    return out, []


@recipe("duck_fall", "A hit duck falling over (fallingDuck, played higher): a sliding whistle down.")
def _():
    d = 0.4
    return env_adsr(osc(sweep(1400, 500, d), "triangle", vibrato=(9, 0.02)), 0.01, 0.05, 0.8, 0.1), []


@recipe("duck_king_arrives", "The king duck's arrival (NewSpecialDuck, panned to its side): a two-note royal toot.")
def _():
    out = buffer(0.7)
    add(out, brass(67, 0.16), 0, 0.7)
    add(out, brass(72, 0.45), 0.18, 0.8)
    return out, ["reverb", 20, 50, 40]


@recipe("duck_king_hit", "The king duck hit (specialDuckHit): a bright ding over a royal quack.")
def _():
    out = buffer(0.6)
    add(out, bell(88, 0.55, 0.2), 0, 0.6)
    add(out, _quack(420, 0.3, 73), 0.05, 0.7)
    return out, []


@recipe("duck_win", "The king's fanfare (WinSound): a short brass ta-ta-ta-daa with a cymbal shimmer.")
def _():
    out = buffer(1.6)
    for t, m, d in ((0, 72, 0.12), (0.14, 72, 0.12), (0.28, 72, 0.12), (0.42, 79, 0.9)):
        add(out, brass(m, d), t, 0.55)
        add(out, brass(m - 12, d), t, 0.3)
    add(out, env_exp(svf(noise(1.0, 74), 8000, mode="high"), 0.35, attack=0.01), 0.42, 0.2)
    return out, ["reverb", 30, 50, 60]


# --- the hub's whack game (the guacamole toy) ---------------------------------------------


@recipe("hub_guac_bonk", "The whack game's mole knocked flat: a rubbery bonk and a little boing.")
def _():
    out = buffer(0.5)
    f = [190 + 420 * math.exp(-i / n(0.03)) for i in range(n(0.25))]
    add(out, env_exp(osc(f, harmonics=[(1, 1.0), (2.02, 0.3)]), 0.07), 0, 0.85)
    add(out, env_exp(svf(noise(0.03, 161), 1600, mode="low"), 0.006, attack=0.0005), 0, 0.4)
    add(out, env_exp(osc(sweep(520, 760, 0.22), "triangle", vibrato=(18, 0.06)), 0.09), 0.12, 0.35)
    return out, ["lowpass", 4000]


@recipe("hub_guac_boom", "The whack game's bomb: a soft round cartoon boom with a crackle.")
def _():
    d = 0.9
    cut = [140 + 1200 * math.exp(-i / n(0.1)) for i in range(n(d))]
    rumble = env_exp(svf(noise(d, 162), cut, q=0.8, mode="low"), 0.2, attack=0.004)
    thump = env_exp(osc(sweep(110, 40, d)), 0.16, attack=0.003)
    out = [a + 0.8 * b for a, b in zip(rumble, thump)]
    add(out, env_exp(svf(noise(0.12, 163), 3800, mode="band"), 0.025, attack=0.001), 0, 0.3)
    return out, ["lowpass", 4200, "reverb", 25, 50, 45]


@recipe("hub_guac_splat", "The whack game's tomato splatted: a wet splat.")
def _():
    d = 0.32
    squelch = env_exp(svf(noise(d, 164), sweep(3000, 300, d), q=2.2, mode="band"), 0.08, attack=0.003)
    blob = env_exp(osc(sweep(180, 70, d)), 0.06)
    return [a + 0.6 * b for a, b in zip(squelch, blob)], ["lowpass", 5000]


@recipe("hub_guac_pop", "The whack game's balloon popping: a sharp pop and a sprinkle of bells.")
def _():
    out = buffer(0.6)
    add(out, env_exp(svf(noise(0.06, 165), 2600, q=0.7, mode="high"), 0.012, attack=0.0005), 0, 0.9)
    add(out, env_exp(osc(sweep(900, 300, 0.05)), 0.015), 0, 0.4)
    for i, m in enumerate((91, 95, 98)):
        add(out, bell(m, 0.3, 0.09), 0.05 + 0.06 * i, 0.22)
    return out, []


@recipe("hub_guac_squish", "The whack game's avocado bursting: a squishy blurp.")
def _():
    d = 0.4
    out = buffer(d)
    add(out, env_exp(svf(noise(d, 166), sweep(1800, 400, d), q=3.0, mode="band"), 0.1, attack=0.005), 0, 0.7)
    add(out, env_exp(osc(sweep(240, 110, 0.3), "sine", vibrato=(28, 0.12)), 0.09), 0, 0.6)
    return out, ["lowpass", 4500]


# --- the hub's prize machine --------------------------------------------------------------


@recipe("hub_machine_motor", "The prize machine's claw going down and up (handMovementY): a soft motor whirr.")
def _():
    d = 1.0
    out = buffer(d)
    hum = osc(sweep(110, 150, d), "square", vibrato=(18, 0.03))
    add(out, env_adsr(svf(hum, 700, mode="low"), 0.05, 0.1, 0.8, 0.2), 0, 0.5)
    add(out, env_adsr(svf(noise(d, 90), 1500, q=1.5, mode="band"), 0.05, 0.1, 0.7, 0.2), 0, 0.2)
    return out, []


@recipe("hub_machine_move", "The claw starting to move sideways (handBeganMovement): a little rising whirr.")
def _():
    out = buffer(0.35)
    add(out, env_adsr(svf(osc(sweep(140, 260, 0.3), "square"), 900, mode="low"), 0.02, 0.05, 0.7, 0.1), 0, 0.6)
    return out, []


@recipe("hub_machine_stop", "The claw stopping (handEndMovement): a soft clunk.")
def _():
    out = buffer(0.2)
    add(out, env_exp(osc(sweep(260, 120, 0.1)), 0.04, attack=0.002), 0, 0.8)
    add(out, env_exp(svf(noise(0.05, 91), 1800, mode="band"), 0.01, attack=0.001), 0, 0.3)
    return out, []


@recipe("hub_machine_click", "The claw's arms opening or closing (audio2): a metal click.")
def _():
    out = buffer(0.15)
    add(out, env_exp(svf(noise(0.05, 92), 3200, q=3.0, mode="band"), 0.01, attack=0.0005), 0, 0.8)
    add(out, env_exp(osc(const(1500, 0.06)), 0.012, attack=0.0005), 0.03, 0.4)
    return out, []


@recipe("hub_machine_land", "A gift dropping into the tray: a padded thump.")
def _():
    out = buffer(0.3)
    add(out, env_exp(osc(sweep(180, 70, 0.15)), 0.06, attack=0.002), 0, 0.9)
    add(out, env_exp(svf(noise(0.1, 93), 900, q=0.8, mode="band"), 0.03, attack=0.001), 0, 0.4)
    return out, []


@recipe("hub_machine_ding", "The gift waiting in the tray (0.3 s after it lands): a bright two-note ding.")
def _():
    out = buffer(0.6)
    add(out, bell(86, 0.5, 0.2), 0, 0.6)
    add(out, bell(93, 0.5, 0.2), 0.1, 0.7)
    return out, []


@recipe("hub_machine_grow", "A tapped gift growing into its prize (scaleGift): a rising sparkle over 1 s.")
def _():
    out = buffer(1.1)
    add(out, env_adsr(osc(sweep(300, 1200, 1.0), "triangle", vibrato=(9, 0.03)), 0.05, 0.2, 0.7, 0.2), 0, 0.4)
    for i, m in enumerate((84, 88, 91, 96, 100)):
        add(out, bell(m, 0.3, 0.1), 0.15 + 0.17 * i, 0.3)
    return out, []


def bongo(f0, seed):
    out = buffer(0.35)
    add(out, env_exp(osc(sweep(f0 * 1.6, f0, 0.05) + const(f0, 0.25)), 0.07, attack=0.001), 0, 0.9)
    add(out, env_exp(svf(noise(0.04, seed), 2500, mode="band"), 0.008, attack=0.0005), 0, 0.35)
    return out


@recipe("hub_machine_bongo_0", "The big bongo drum tapped: a round low bong.")
def _():
    return bongo(190, 94), []


@recipe("hub_machine_bongo_1", "The small bongo drum tapped: a higher bong.")
def _():
    return bongo(290, 95), []


@recipe("hub_machine_ball", "The ball prize pushed or bouncing: a springy boing.")
def _():
    out = buffer(0.35)
    add(out, env_exp(osc(sweep(220, 520, 0.25), vibrato=(28, 0.08)), 0.12, attack=0.002), 0, 0.8)
    return out, []


@recipe("hub_machine_cymbals", "The monkey's cymbals (they loop while it plays): a clash and a shimmer, 0.5 s.")
def _():
    d = 0.5
    out = buffer(d)
    add(out, env_exp(svf(noise(d, 96), 6500, q=0.7, mode="band"), 0.14, attack=0.001), 0, 0.8)
    add(out, env_exp(svf(noise(d, 97), 9000, q=0.9, mode="high"), 0.08, attack=0.001), 0, 0.3)
    return out, []


def chops(d, rate0, rate1, seed):
    out = buffer(d)
    t, i = 0.0, 0
    while t < d - 0.06:
        add(out, env_exp(svf(noise(0.06, seed + i), 500, q=1.2, mode="low"), 0.02, attack=0.002), t, 0.8)
        rate = rate0 + (rate1 - rate0) * t / d
        t += 1.0 / rate
        i += 1
    return out


@recipe("hub_machine_heli_idle", "The helicopter waiting (helicopterSounds[0], looping): its rotor chopping, 0.6 s.")
def _():
    # Whole beats in the loop, so that it repeats without a seam.
    return chops(0.6, 10, 10, 300), []


@recipe("hub_machine_heli_takeoff", "The helicopter taking off (helicopterSounds[1]): the rotor speeding up with an engine rising, 1.5 s.")
def _():
    d = 1.5
    out = chops(d, 10, 24, 400)
    add(out, env_adsr(svf(osc(sweep(120, 320, d), "saw"), 800, mode="low"), 0.1, 0.2, 0.8, 0.3), 0, 0.3)
    return out, []


def build(name, out_dir, as_wav=False):
    fn, _ = RECIPES[name]
    samples, effects = fn()
    ext = ".wav" if as_wav else ".ogg"
    target = os.path.join(out_dir, name + ext)
    with tempfile.TemporaryDirectory() as tmp:
        raw = os.path.join(tmp, "raw.wav")
        write_wav(raw, samples)
        finish(raw, target, effects)
    return target


def write_manifest(out_dir):
    lines = [
        "# Sounds",
        "",
        "Made by `tools/content/make_sounds.py` (one recipe per sound; run it again after a",
        "change). Mono OGG Vorbis, 44.1 kHz, peaks at -3 dBFS, faded in and out. Name them in",
        "content as `clip:<name>`.",
        "",
        "| Clip | Use |",
        "|---|---|",
    ]
    for k, (_, use) in RECIPES.items():
        if k != "intro_jingle":
            lines.append("| `%s` | %s |" % (k, use))
    lines += ["", "The intro jingle is not here: it is the audio track of `content/video/intro.webm`.", ""]
    os.makedirs(out_dir, exist_ok=True)
    with open(os.path.join(out_dir, "README.md"), "w") as f:
        f.write("\n".join(lines))


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("names", nargs="*", help="sounds to make (default: all but intro_jingle)")
    ap.add_argument("--out", default=os.path.join(ROOT, "content", "sounds"))
    ap.add_argument("--wav", action="store_true", help="write WAV instead of OGG")
    ap.add_argument("--list", action="store_true")
    args = ap.parse_args()
    if args.list:
        for k, (_, use) in RECIPES.items():
            print("%-22s %s" % (k, use))
        return
    names = args.names or [k for k in RECIPES if k != "intro_jingle"]
    if not args.names and not args.wav:
        write_manifest(args.out)
    for name in names:
        if name not in RECIPES:
            sys.exit("unknown sound: %s (try --list)" % name)
        path = build(name, args.out, args.wav)
        st = stats(path)
        print("%-22s %5ss  peak %6s dB  %s" % (name, st.get("Length s", "?"), st.get("Pk lev dB", "?"), os.path.relpath(path, ROOT)))


if __name__ == "__main__":
    main()
