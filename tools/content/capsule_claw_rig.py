#!/usr/bin/env python3
"""Writes the capsule claw game's two skeletons from the parts drawn by
tools/content/sprites/capsule_claw.py (their sizes and pivots come from that module, so
the art and the bones cannot disagree).

content/skeletons/claw_machine.json: the capsule machine. Root at the bottom middle of
its body. Animations: "idle-standby" (looping: the claw sways, the heap breathes),
"idle-move-hand" (the claw dips and grabs, 0.6 s: shorter than the knob's 0.7 s turn, so
it is done before a release starts), "idle-move-gashapons-loop" (the heap is stirred) and
"idle-drop-gift-<colour>" for the five capsule colours (a capsule of that colour rolls
down the chute onto the tray, where the scene's capsule takes over).

content/skeletons/claw_cat.json: the cat in the capsule. Root at its feet. Ten skins
"cat-<name>" (every part of the fur in that skin's colours; the face is shared) and five
looping dances "idle-clap" (a clap every 0.25 s, as its sound pattern), "idle-kiss",
"idle-play-ball", "idle-salute" and "idle-shy".

    python3 tools/content/capsule_claw_rig.py
"""

import importlib.util
import json
import os
import sys

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
ROOT = os.path.dirname(os.path.dirname(HERE))
OUT = os.path.join(ROOT, "content", "skeletons")
EASE = [0.42, 0, 0.58, 1]


def art():
    found = importlib.util.spec_from_file_location("claw_art", os.path.join(HERE, "sprites", "capsule_claw.py"))
    mod = importlib.util.module_from_spec(found)
    found.loader.exec_module(mod)
    return mod


A = art()


def att(parts, part, sprite, sx=1):
    x, y = A.offset(parts, part)
    out = {"sprite": ("capsule_claw/cat/" if sprite.startswith("claw_cat_") else "capsule_claw/") + sprite, "x": round(x * sx, 3), "y": round(y, 3)}
    if sx != 1:
        out["scaleX"] = sx
    return out


def rot(keys, curve=EASE):
    return [{"time": t, "angle": a, "curve": curve} for t, a in keys]


def move(keys, curve=EASE):
    return [{"time": t, "x": x, "y": y, "curve": curve} for t, x, y in keys]


def scl(keys, curve=EASE):
    return [{"time": t, "x": x, "y": y, "curve": curve} for t, x, y in keys]


# ---------------------------------------------------------------- the machine

GIFT_TOP = (1.35, 2.3)
GIFT_TRAY = (1.35, 1.05)
GIFT_SIZE = 0.4 * 2.4


def machine():
    P = A.MACHINE_PARTS
    bones = [
        {"name": "root"},
        {"name": "base", "parent": "root"},
        {"name": "dome", "parent": "base", "y": 4.0},
        {"name": "pile", "parent": "dome", "y": 0.3},
        {"name": "top", "parent": "dome", "y": 4.6},
        {"name": "cable", "parent": "dome", "y": 4.4},
        {"name": "claw_head", "parent": "cable", "y": -1.55},
        {"name": "claw_l", "parent": "claw_head", "x": -0.32, "y": -0.45},
        {"name": "claw_r", "parent": "claw_head", "x": 0.32, "y": -0.45},
        {"name": "gift", "parent": "root", "x": GIFT_TOP[0], "y": GIFT_TOP[1]},
    ]
    slots = [
        {"name": "dome_back", "bone": "dome", "attachment": "dome_back"},
        {"name": "pile", "bone": "pile", "attachment": "pile"},
        {"name": "cable", "bone": "cable", "attachment": "cable"},
        {"name": "claw_l", "bone": "claw_l", "attachment": "claw_arm"},
        {"name": "claw_r", "bone": "claw_r", "attachment": "claw_arm"},
        {"name": "claw_head", "bone": "claw_head", "attachment": "claw_head"},
        {"name": "dome_front", "bone": "dome", "attachment": "dome_front"},
        {"name": "top", "bone": "top", "attachment": "top"},
        {"name": "base", "bone": "base", "attachment": "base"},
        {"name": "gift", "bone": "gift", "attachment": None},
    ]
    skin = {
        "dome_back": {"dome_back": att(P, "dome_back", "claw_machine_dome_back")},
        "dome_front": {"dome_front": att(P, "dome_front", "claw_machine_dome_front")},
        "pile": {"pile": att(P, "pile", "claw_machine_pile")},
        "cable": {"cable": att(P, "cable", "claw_machine_cable")},
        "claw_head": {"claw_head": att(P, "claw_head", "claw_machine_claw_head")},
        "claw_l": {"claw_arm": att(P, "claw_arm", "claw_machine_claw_arm", -1)},
        "claw_r": {"claw_arm": att(P, "claw_arm", "claw_machine_claw_arm")},
        "top": {"top": att(P, "top", "claw_machine_top")},
        "base": {"base": att(P, "base", "claw_machine_base")},
        "gift": {},
    }
    for name, _ in A.CAPSULE_COLOURS:
        skin["gift"]["gift_" + name] = {"sprite": "capsule_claw/claw_capsule_" + name,
                                        "width": GIFT_SIZE, "height": GIFT_SIZE * 250 / 240}
    anims = {
        "idle-standby": {
            "duration": 2.0,
            "bones": {
                "cable": {"rotate": rot([(0, -3), (1.0, 3), (2.0, -3)])},
                "pile": {"scale": scl([(0, 1, 1), (1.0, 1.02, 0.98), (2.0, 1, 1)])},
            },
        },
        "idle-move-hand": {
            "duration": 0.6,
            "bones": {
                "cable": {"scale": scl([(0, 1, 1), (0.25, 1, 1.35), (0.6, 1, 1)])},
                "claw_head": {"translate": move([(0, 0, 0), (0.25, 0, -0.55), (0.6, 0, 0)])},
                "claw_l": {"rotate": rot([(0, 0), (0.15, -30), (0.3, 5), (0.6, 0)])},
                "claw_r": {"rotate": rot([(0, 0), (0.15, 30), (0.3, -5), (0.6, 0)])},
            },
        },
        "idle-move-gashapons-loop": {
            "duration": 1.2,
            "bones": {
                "pile": {
                    "rotate": rot([(0, 0), (0.15, 6), (0.3, -6), (0.45, 5), (0.6, -5), (0.75, 4), (0.9, -3), (1.2, 0)]),
                    "translate": move([(0, 0, 0), (0.2, 0, 0.12), (0.4, 0, 0), (0.6, 0, 0.1), (0.8, 0, 0), (1.2, 0, 0)]),
                },
                "base": {"scale": scl([(0, 1, 1), (0.3, 1.02, 0.98), (0.6, 1, 1), (0.9, 1.02, 0.98), (1.2, 1, 1)])},
                "cable": {"rotate": rot([(0, 0), (0.3, 6), (0.6, -6), (0.9, 4), (1.2, 0)])},
            },
        },
    }
    dx, dy = GIFT_TRAY[0] - GIFT_TOP[0], GIFT_TRAY[1] - GIFT_TOP[1]
    for name, _ in A.CAPSULE_COLOURS:
        anims["idle-drop-gift-" + name] = {
            "duration": 0.9,
            "bones": {
                "gift": {
                    "translate": [
                        {"time": 0, "x": 0, "y": 0, "curve": [0.5, 0, 1, 1]},
                        {"time": 0.4, "x": dx, "y": dy, "curve": [0, 0, 0.58, 1]},
                        {"time": 0.55, "x": dx, "y": dy + 0.2, "curve": [0.42, 0, 1, 1]},
                        {"time": 0.7, "x": dx, "y": dy},
                    ],
                    "rotate": rot([(0, 0), (0.4, -40), (0.7, -10), (0.9, 0)]),
                },
                "base": {"scale": scl([(0, 1, 1), (0.4, 1, 1), (0.5, 1.03, 0.97), (0.7, 1, 1)])},
            },
            "slots": {"gift": {"attachment": [{"time": 0, "name": "gift_" + name}]}},
        }
    return {"bones": bones, "slots": slots, "skins": {"default": skin}, "animations": anims}


# ---------------------------------------------------------------- the cat

ARM_L, ARM_R = (-0.62, 1.05), (0.62, 1.05)


def cat():
    P = A.CAT_PARTS
    bones = [
        {"name": "root"},
        {"name": "leg_l", "parent": "root", "x": -0.36, "y": 0.3},
        {"name": "leg_r", "parent": "root", "x": 0.36, "y": 0.3},
        {"name": "body", "parent": "root", "y": 0.32},
        {"name": "tail", "parent": "body", "x": 0.55, "y": 0.25, "rotation": -35},
        {"name": "head", "parent": "body", "y": 1.2},
        {"name": "ear_l", "parent": "head", "x": -0.58, "y": 1.2, "rotation": 12},
        {"name": "ear_r", "parent": "head", "x": 0.58, "y": 1.2, "rotation": -12},
        {"name": "eyes", "parent": "head", "y": 0.85},
        {"name": "blush", "parent": "head", "y": 0.5},
        {"name": "mouth", "parent": "head", "y": 0.3},
        {"name": "arm_l", "parent": "body", "x": ARM_L[0], "y": ARM_L[1]},
        {"name": "arm_r", "parent": "body", "x": ARM_R[0], "y": ARM_R[1]},
        {"name": "ball", "parent": "root", "x": 1.25, "y": 2.6},
        {"name": "heart", "parent": "root", "x": 0.3, "y": 2.0},
    ]
    slots = [
        {"name": "tail", "bone": "tail", "attachment": "tail"},
        {"name": "ear_l", "bone": "ear_l", "attachment": "ear"},
        {"name": "ear_r", "bone": "ear_r", "attachment": "ear"},
        {"name": "leg_l", "bone": "leg_l", "attachment": "leg"},
        {"name": "leg_r", "bone": "leg_r", "attachment": "leg"},
        {"name": "body", "bone": "body", "attachment": "body"},
        {"name": "head", "bone": "head", "attachment": "head"},
        {"name": "eyes", "bone": "eyes", "attachment": "eyes"},
        {"name": "blush", "bone": "blush", "attachment": None},
        {"name": "mouth", "bone": "mouth", "attachment": "mouth"},
        {"name": "arm_l", "bone": "arm_l", "attachment": "arm"},
        {"name": "arm_r", "bone": "arm_r", "attachment": "arm"},
        {"name": "ball", "bone": "ball", "attachment": None},
        {"name": "heart", "bone": "heart", "attachment": None},
    ]
    default = {
        "eyes": {"eyes": att(P, "eyes", "claw_cat_eyes"), "eyes_closed": att(P, "eyes_closed", "claw_cat_eyes_closed")},
        "blush": {"blush": att(P, "blush", "claw_cat_blush")},
        "mouth": {"mouth": att(P, "mouth", "claw_cat_mouth")},
        "ball": {"ball": att(P, "ball", "claw_cat_ball")},
        "heart": {"heart": att(P, "heart", "claw_cat_heart")},
    }
    skins = {"default": default}
    for skin, _, _ in A.CAT_SKINS:
        pre = "claw_cat_%s_" % skin
        skins["cat-" + skin] = {
            "tail": {"tail": att(P, "tail", pre + "tail")},
            "ear_l": {"ear": att(P, "ear", pre + "ear")},
            "ear_r": {"ear": att(P, "ear", pre + "ear", -1)},
            "leg_l": {"leg": att(P, "leg", pre + "leg")},
            "leg_r": {"leg": att(P, "leg", pre + "leg", -1)},
            "body": {"body": att(P, "body", pre + "body")},
            "head": {"head": att(P, "head", pre + "head")},
            "arm_l": {"arm": att(P, "arm", pre + "arm")},
            "arm_r": {"arm": att(P, "arm", pre + "arm", -1)},
        }

    def bob(d, n, h=0.06):
        keys = []
        for i in range(n):
            keys += [(d * i / n, 0, 0), (d * (i + 0.5) / n, 0, h)]
        keys.append((d, 0, 0))
        return move(keys)

    anims = {
        # One clap every 0.25 s, as its sound pattern.
        "idle-clap": {
            "duration": 0.5,
            "bones": {
                "arm_l": {"rotate": rot([(0, 20), (0.125, 75), (0.25, 20), (0.375, 75), (0.5, 20)])},
                "arm_r": {"rotate": rot([(0, -20), (0.125, -75), (0.25, -20), (0.375, -75), (0.5, -20)])},
                "body": {"translate": bob(0.5, 2, 0.05)},
                "head": {"rotate": rot([(0, -4), (0.25, 4), (0.5, -4)])},
                "tail": {"rotate": rot([(0, 0), (0.25, 15), (0.5, 0)])},
            },
        },
        "idle-kiss": {
            "duration": 2.6,
            "bones": {
                "head": {"rotate": rot([(0, 0), (0.3, 10), (1.6, 10), (2.0, 0), (2.6, 0)])},
                "arm_r": {"rotate": rot([(0, 0), (0.3, -150), (0.6, -150), (0.9, -60), (1.6, -60), (2.0, 0), (2.6, 0)])},
                "heart": {
                    "translate": move([(0, 0, 0), (0.7, 0, 0), (1.8, 0.4, 1.2), (2.6, 0.4, 1.2)]),
                    "scale": scl([(0, 0.3, 0.3), (0.7, 0.5, 0.5), (1.2, 1.3, 1.3), (1.8, 1, 1)]),
                },
                "body": {"translate": bob(2.6, 2, 0.04)},
            },
            "slots": {
                "eyes": {"attachment": [{"time": 0, "name": "eyes"}, {"time": 0.3, "name": "eyes_closed"},
                                        {"time": 1.9, "name": "eyes"}]},
                "blush": {"attachment": [{"time": 0, "name": None}, {"time": 0.3, "name": "blush"},
                                         {"time": 2.0, "name": None}]},
                "heart": {
                    "attachment": [{"time": 0, "name": None}, {"time": 0.7, "name": "heart"}, {"time": 1.8, "name": None}],
                    "color": [{"time": 0.7, "color": "#ffffffff"}, {"time": 1.4, "color": "#ffffffff"},
                              {"time": 1.8, "color": "#ffffff00"}],
                },
            },
        },
        "idle-play-ball": {
            "duration": 1.0,
            "bones": {
                "arm_r": {"rotate": rot([(0, 150), (0.5, 130), (1.0, 150)])},
                "ball": {
                    "translate": [{"time": 0, "x": 0, "y": 0, "curve": [0, 0, 0.58, 1]},
                                  {"time": 0.5, "x": 0, "y": 0.9, "curve": [0.42, 0, 1, 1]},
                                  {"time": 1.0, "x": 0, "y": 0}],
                    "rotate": [{"time": 0, "angle": 0}, {"time": 1.0, "angle": 360}],
                },
                "head": {"rotate": rot([(0, -8), (0.5, -2), (1.0, -8)])},
                "body": {"translate": bob(1.0, 1, 0.05)},
                "tail": {"rotate": rot([(0, 0), (0.5, 18), (1.0, 0)])},
            },
            "slots": {"ball": {"attachment": [{"time": 0, "name": "ball"}]}},
        },
        "idle-salute": {
            "duration": 1.5,
            "bones": {
                "arm_r": {"rotate": rot([(0, 0), (0.3, -145), (1.1, -145), (1.4, 0), (1.5, 0)])},
                "body": {"translate": move([(0, 0, 0), (0.3, 0, 0.08), (1.1, 0, 0.08), (1.5, 0, 0)])},
                "head": {"rotate": rot([(0, 0), (0.3, -5), (1.1, -5), (1.5, 0)])},
                "tail": {"rotate": rot([(0, 0), (0.4, 20), (0.8, -10), (1.2, 20), (1.5, 0)])},
            },
        },
        "idle-shy": {
            "duration": 2.4,
            "bones": {
                "arm_l": {"rotate": rot([(0, 0), (0.3, 150), (1.2, 150), (1.5, 110), (1.9, 150), (2.4, 150)])},
                "arm_r": {"rotate": rot([(0, 0), (0.3, -150), (2.1, -150), (2.4, 0)])},
                "head": {"rotate": rot([(0, 0), (0.3, 8), (1.5, -6), (1.9, 8), (2.4, 0)]),
                         "translate": move([(0, 0, 0), (0.3, 0, -0.12), (2.1, 0, -0.12), (2.4, 0, 0)])},
                "tail": {"rotate": rot([(0, 0), (1.2, -25), (2.4, 0)])},
            },
            "slots": {
                "eyes": {"attachment": [{"time": 0, "name": "eyes"}, {"time": 0.3, "name": "eyes_closed"},
                                        {"time": 1.4, "name": "eyes"}, {"time": 1.8, "name": "eyes_closed"},
                                        {"time": 2.3, "name": "eyes"}]},
                "blush": {"attachment": [{"time": 0, "name": "blush"}]},
            },
        },
    }
    return {"bones": bones, "slots": slots, "skins": skins, "animations": anims}


def write(name, data, header):
    path = os.path.join(OUT, name)
    with open(path, "w") as f:
        f.write("// %s Written by tools/content/capsule_claw_rig.py; edit the script, not this file.\n" % header)
        json.dump(data, f, indent=1)
        f.write("\n")
    print("wrote", os.path.relpath(path, ROOT))


def main():
    write("claw_machine.json", machine(), "The capsule machine of the capsule claw game.")
    write("claw_cat.json", cat(), "The cat inside the capsule: ten skins, five dances.")


if __name__ == "__main__":
    main()
