#!/usr/bin/env python3
"""Makes the voice clips the child hears, in English and Spanish:
content/resources/Game/MultilangSounds/ENG/<name>.ogg and .../SPA/<name>.ogg, named as
content/resources/Game/multilanguage-sounds.json lists them.

    python3 tools/content/make_voices.py [--only NAME]

English is festival's HTS voice (cmu_us_slt_arctic_hts), Spanish espeak-ng's Spanish with a
female variant; sox then shapes both into a clear, friendly voice: a little slower and
brighter, rumble and hiss cut, gently compressed, silence trimmed, peaks at -3 dBFS like
the effects. Every clip is checked after encoding: not clipped, not silent, not cut short,
and quiet in its last 30 ms (the word ended before the file does).
"""

import argparse
import os
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from audio_kit import finish, stats  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
OUT = os.path.join(ROOT, "content", "resources", "Game", "MultilangSounds")

# name: (English, Spanish). Game names are spoken when their menu icon is tapped; the
# numbers serve the parental gate.
LINES = {
    "game_whack_a_hamster": ("Whack a Hamster!", "¡Golpea al hámster!"),
    "game_smash_it_all": ("Smash it all!", "¡Aplástalo todo!"),
    "game_dancing_elf": ("Dancing Elf!", "¡El elfo bailarín!"),
    "game_toy_phone": ("The talking phone!", "¡El teléfono parlanchín!"),
    "game_toy_dj": ("The DJ deck!", "¡La mesa de DJ!"),
    "game_toy_guacamole": ("Whack the avocados!", "¡Golpea los aguacates!"),
    "game_toy_roulette": ("Spin the wheel!", "¡Gira la ruleta!"),
    "game_toy_rocket": ("The rocket!", "¡El cohete!"),
    "game_toy_machine": ("The prize machine!", "¡La máquina de premios!"),
    "number_1": ("One", "Uno"),
    "number_2": ("Two", "Dos"),
    "number_3": ("Three", "Tres"),
    "number_4": ("Four", "Cuatro"),
    "number_5": ("Five", "Cinco"),
    "number_6": ("Six", "Seis"),
    "number_7": ("Seven", "Siete"),
    "number_8": ("Eight", "Ocho"),
    "number_9": ("Nine", "Nueve"),
    "game_capsule_claw": ("Capsule machine!", "¡La máquina de cápsulas!"),
    "phone_call": ("Hello! It's me, your friend the phone! Do you want to play with me? Bye bye!",
                   "¡Hola! ¡Soy yo, tu amigo el teléfono! ¿Quieres jugar conmigo? ¡Adiós!"),
    "phone_hello": ("Hello!", "¡Hola!"),
    "phone_ouch": ("Ouch!", "¡Ay!"),
    "phone_laugh": ("Ha ha ha ha!", "¡Ja ja ja ja!"),
    "game_fishing": ("Let's go fishing!", "¡A pescar!"),
    # Little Blocks: its name on the menu, and the blocks' chatter every 10 s in the game.
    "game_little_blocks": ("Little Blocks!", "¡Bloquecitos!"),
    "blocks_tower": ("Let's build a tower!", "¡Hagamos una torre!"),
    "blocks_hello": ("Hello, friend!", "¡Hola, amigo!"),
    "blocks_throw": ("Wheee! Throw me again!", "¡Yupi! ¡Lánzame otra vez!"),
    "blocks_tickle": ("Hee hee, that tickles!", "¡Ji, ji, me haces cosquillas!"),
    "blocks_high": ("Wow, so high!", "¡Guau, qué alto!"),
    "game_duck_shooter": ("Splash the ducks!", "¡Salpica a los patos!"),
    # Space flight: the game's name and the planets, which say their names as the rocket passes.
    "game_space": ("Space flight!", "¡Viaje espacial!"),
    "planet_mercury": ("Mercury!", "¡Mercurio!"),
    "planet_venus": ("Venus!", "¡Venus!"),
    "planet_earth": ("Earth!", "¡La Tierra!"),
    "planet_mars": ("Mars!", "¡Marte!"),
    "planet_jupiter": ("Jupiter!", "¡Júpiter!"),
    "planet_saturn": ("Saturn!", "¡Saturno!"),
    "planet_uranus": ("Uranus!", "¡Urano!"),
    "planet_neptune": ("Neptune!", "¡Neptuno!"),
    "game_knock_knock": ("Knock knock!", "¡Toc, toc!"),
}

# Shaping after the synthesiser: slower, a touch higher, clear and even.
SHAPE = {
    "ENG": ["highpass", 90, "lowpass", 9500, "tempo", "-s", 0.82, "pitch", 120,
            "equalizer", 3200, "1.2q", 3, "compand", "0.01,0.25", "6:-60,-60,-30,-18,-10,-9,0,-7", -4],
    "SPA": ["highpass", 90, "lowpass", 9000, "tempo", "-s", 0.92,
            "equalizer", 3000, "1.2q", 2, "compand", "0.01,0.25", "6:-60,-60,-30,-18,-10,-9,0,-7", -4],
}
# Leading and trailing silence trimmed; then a short pad so that nothing starts abruptly.
TRIM = ["silence", 1, 0.005, "-55d", "reverse", "silence", 1, 0.005, "-55d", "reverse",
        "pad", 0.03, 0.08]


def synth(lang, text, wav):
    if lang == "ENG":
        subprocess.run(["text2wave", "-eval", "(voice_cmu_us_slt_arctic_hts)", "-o", wav],
                       input=text.encode(), check=True, capture_output=True)
    else:
        subprocess.run(["espeak-ng", "-v", "es+f3", "-s", "120", "-p", "62", "-w", wav, text],
                       check=True, capture_output=True)


def check(path):
    s = stats(path)
    peak = float(s.get("Pk lev dB", "-inf"))
    rms = float(s.get("RMS lev dB", "-inf"))
    length = float(s.get("Length s", "0"))
    problems = []
    if peak > -0.5:
        problems.append("clipped (peak %.1f dBFS)" % peak)
    if rms < -35:
        problems.append("too quiet (RMS %.1f dBFS)" % rms)
    if length < 0.3:
        problems.append("too short (%.2f s)" % length)
    # The word must have ended before the file does (nothing cut off at the end).
    r = subprocess.run(["sox", path, "-n", "trim", "-0.03", "stats"], capture_output=True, text=True)
    tail = [ln.split()[-1] for ln in r.stderr.splitlines() if ln.startswith("Pk lev dB")]
    if tail and float(tail[0]) > -30:
        problems.append("cut off (last 30 ms at %s dBFS)" % tail[0])
    return peak, rms, length, problems


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--only")
    args = ap.parse_args()
    bad = 0
    with tempfile.TemporaryDirectory() as tmp:
        for name, texts in LINES.items():
            if args.only and name != args.only:
                continue
            for lang, text in zip(("ENG", "SPA"), texts):
                said = os.path.join(tmp, "%s-%s-said.wav" % (lang, name))
                synth(lang, text, said)
                # The synthesisers speak at 32 kHz (festival's HTS voice) and 22.05 kHz
                # (espeak-ng); finish() counts lengths at 44.1 kHz, so resample first.
                raw = os.path.join(tmp, "%s-%s.wav" % (lang, name))
                subprocess.run(["sox", "-D", said, "-r", "44100", raw], check=True)
                out = os.path.join(OUT, lang, name + ".ogg")
                finish(raw, out, effects=SHAPE[lang] + TRIM, peak_db=-3.0, fade_in=0.01,
                       fade_out=0.04)
                peak, rms, length, problems = check(out)
                print("%-4s %-22s %5.2f s  peak %5.1f dBFS  RMS %5.1f dBFS %s"
                      % (lang, name, length, peak, rms, "; ".join(problems)))
                bad += bool(problems)
    if bad:
        sys.exit("%d clip(s) failed the level check" % bad)


if __name__ == "__main__":
    main()
