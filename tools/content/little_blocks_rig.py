#!/usr/bin/env python3
"""Writes Little Blocks' rig, content/skeletons/little_block.json: one skeleton for every
block character (a skin each: coral, orange, yellow, mint, sky, lilac) with the face
animations the blocks play on track 0, all looping: "idle", "awesomed",
"different-face", "teeth-face" and "pressed-eyes".

The bones' places come from tools/content/sprites/little_blocks.py (FACE, BODY_OFFSET), so
the art and the bones cannot disagree. The root is the middle of the block's bottom edge.
The pupils are bones of their own that the scene's eye constraint moves (Override bone
objects), so no animation keys them; faces change through slot attachments.

    python3 tools/content/little_blocks_rig.py
"""

import importlib.util
import json
import os
import sys

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
ROOT = os.path.dirname(os.path.dirname(HERE))
OUT = os.path.join(ROOT, "content", "skeletons", "little_block.json")
EASE = [0.42, 0, 0.58, 1]
ART = "little_blocks/block/"


def art():
    found = importlib.util.spec_from_file_location("blocks_art", os.path.join(HERE, "sprites", "little_blocks.py"))
    mod = importlib.util.module_from_spec(found)
    found.loader.exec_module(mod)
    return mod


def bones(face):
    out = [{"name": "root"}, {"name": "body", "parent": "root"}, {"name": "face", "parent": "body"}]
    for name in ("eye_left", "eye_right", "pupil_left", "pupil_right", "brow_left", "brow_right",
                 "mouth", "cheek_left", "cheek_right"):
        x, y = face[name.replace("pupil", "eye")]
        out.append({"name": name, "parent": "face", "x": x, "y": y})
    return out


SLOTS = [
    ("body", "body"),
    ("cheek_left", "cheek"),
    ("cheek_right", "cheek"),
    ("eye_left", "open"),
    ("eye_right", "open"),
    ("pupil_left", "pupil"),
    ("pupil_right", "pupil"),
    ("brow_left", "brow"),
    ("brow_right", "brow"),
    ("mouth", "smile"),
]


def default_skin():
    eye = {"open": {"sprite": ART + "block_eye_open"}, "shut": {"sprite": ART + "block_eye_shut"}}
    pupil = {"pupil": {"sprite": ART + "block_pupil"}, "star": {"sprite": ART + "block_pupil_star"}}
    brow = {"brow": {"sprite": ART + "block_brow"}, "up": {"sprite": ART + "block_brow_up"}}
    mouths = {m: {"sprite": ART + "block_mouth_" + m} for m in ("smile", "grin", "oh", "teeth", "giggle")}
    return {
        "eye_left": dict(eye, pressed={"sprite": ART + "block_eye_pressed_left"}),
        "eye_right": dict(eye, pressed={"sprite": ART + "block_eye_pressed_right"}),
        "pupil_left": pupil,
        "pupil_right": pupil,
        "brow_left": brow,
        "brow_right": dict(brow, up={"sprite": ART + "block_brow_up", "scaleX": -1}),
        "mouth": mouths,
        "cheek_left": {"cheek": {"sprite": ART + "block_cheek"}},
        "cheek_right": {"cheek": {"sprite": ART + "block_cheek"}},
    }


def breathe(duration, amount=0.025):
    half = duration / 2
    return {"scale": [{"time": 0, "x": 1, "y": 1, "curve": EASE},
                      {"time": half, "x": 1 + amount * 0.4, "y": 1 + amount, "curve": EASE},
                      {"time": duration, "x": 1, "y": 1}]}


def face_slots(eyes="open", pupils="pupil", mouth="smile", brow_left="brow", brow_right="brow"):
    one = lambda name: {"attachment": [{"time": 0, "name": name}]}
    return {
        "eye_left": one(eyes[0] if isinstance(eyes, tuple) else eyes),
        "eye_right": one(eyes[1] if isinstance(eyes, tuple) else eyes),
        "pupil_left": one(pupils),
        "pupil_right": one(pupils),
        "mouth": one(mouth),
        "brow_left": one(brow_left),
        "brow_right": one(brow_right),
    }


def blink(slots, at, length=0.14):
    """Shut both eyes (and hide the pupils) from `at` for `length` seconds."""
    for side in ("left", "right"):
        open_name = slots["eye_" + side]["attachment"][0]["name"]
        pupil = slots["pupil_" + side]["attachment"][0]["name"]
        slots["eye_" + side]["attachment"] += [{"time": at, "name": "shut"}, {"time": at + length, "name": open_name}]
        slots["pupil_" + side]["attachment"] += [{"time": at, "name": None}, {"time": at + length, "name": pupil}]
    return slots


def animations():
    a = {}
    a["idle"] = {"duration": 2.4, "bones": {"body": breathe(2.4)}, "slots": blink(face_slots(), 1.9)}
    # Delighted: star eyes and a big grin, bouncing brows.
    a["awesomed"] = {
        "duration": 1.2,
        "bones": {
            "body": {"scale": [{"time": 0, "x": 1, "y": 1, "curve": EASE}, {"time": 0.3, "x": 1.02, "y": 1.05, "curve": EASE}, {"time": 0.6, "x": 1, "y": 1, "curve": EASE},
                               {"time": 0.9, "x": 1.02, "y": 1.05, "curve": EASE}, {"time": 1.2, "x": 1, "y": 1}]},
            "brow_left": {"translate": [{"time": 0, "x": 0, "y": 0, "curve": EASE}, {"time": 0.3, "x": 0, "y": 0.07, "curve": EASE}, {"time": 0.6, "x": 0, "y": 0, "curve": EASE},
                                        {"time": 0.9, "x": 0, "y": 0.07, "curve": EASE}, {"time": 1.2, "x": 0, "y": 0}]},
            "brow_right": {"translate": [{"time": 0, "x": 0, "y": 0, "curve": EASE}, {"time": 0.3, "x": 0, "y": 0.07, "curve": EASE}, {"time": 0.6, "x": 0, "y": 0, "curve": EASE},
                                         {"time": 0.9, "x": 0, "y": 0.07, "curve": EASE}, {"time": 1.2, "x": 0, "y": 0}]},
        },
        "slots": face_slots(pupils="star", mouth="grin"),
    }
    # Puzzled: one brow up, a round mouth, the face tilting a little.
    a["different-face"] = {
        "duration": 2.0,
        "bones": {
            "body": breathe(2.0),
            "face": {"rotate": [{"time": 0, "angle": 0, "curve": EASE}, {"time": 1.0, "angle": 6, "curve": EASE}, {"time": 2.0, "angle": 0}]},
            "mouth": {"scale": [{"time": 0, "x": 1, "y": 1, "curve": EASE}, {"time": 1.0, "x": 0.85, "y": 1.15, "curve": EASE}, {"time": 2.0, "x": 1, "y": 1}]},
        },
        "slots": blink(face_slots(mouth="oh", brow_left="up"), 1.5),
    }
    # A wide toothy grin.
    a["teeth-face"] = {
        "duration": 2.0,
        "bones": {
            "body": breathe(2.0),
            "mouth": {"scale": [{"time": 0, "x": 1, "y": 1, "curve": EASE}, {"time": 1.0, "x": 1.08, "y": 0.94, "curve": EASE}, {"time": 2.0, "x": 1, "y": 1}]},
        },
        "slots": blink(face_slots(mouth="teeth"), 1.2),
    }
    # Held: eyes squeezed shut, giggling, a quick wobble.
    a["pressed-eyes"] = {
        "duration": 0.6,
        "bones": {
            "body": {"scale": [{"time": 0, "x": 1, "y": 1, "curve": EASE}, {"time": 0.15, "x": 1.04, "y": 0.96, "curve": EASE},
                               {"time": 0.3, "x": 0.98, "y": 1.03, "curve": EASE}, {"time": 0.6, "x": 1, "y": 1}]},
            "face": {"rotate": [{"time": 0, "angle": -3, "curve": EASE}, {"time": 0.3, "angle": 3, "curve": EASE}, {"time": 0.6, "angle": -3}]},
        },
        "slots": face_slots(eyes=("pressed", "pressed"), pupils=None, mouth="giggle"),
    }
    return a


def main():
    mod = art()
    skins = {"default": default_skin()}
    for name, _colour, _kind in mod.CHARACTERS:
        x, y = mod.BODY_OFFSET
        skins[name] = {"body": {"body": {"sprite": ART + "block_body_" + name, "x": x, "y": y}}}
    data = {
        "bones": bones(mod.FACE),
        "slots": [{"name": s, "bone": s, "attachment": att} for s, att in SLOTS],
        "skins": skins,
        "animations": animations(),
    }
    with open(OUT, "w") as f:
        f.write("// Generated by tools/content/little_blocks_rig.py; do not edit.\n")
        json.dump(data, f, indent=1)
        f.write("\n")
    print("wrote", OUT)


if __name__ == "__main__":
    main()
