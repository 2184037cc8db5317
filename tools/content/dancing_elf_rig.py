#!/usr/bin/env python3
"""Writes the Dancing Elf's rigs: the elf's skeleton and the disco ball's mirror tiles.

content/skeletons/elf.json: bones, slots, the parts
drawn by tools/content/sprites/dancing_elf.py (their offsets come from that module, so
the art and the bones cannot disagree), the idle "iddle-normal" and five dances
"Dance-1".."Dance-5". Every dance lasts one bar of the pads' song (2 s at 120 BPM), so
its moves land on the beat the pads play.

content/prefabs/elf_disco_column_a.json and _b.json: one meridian of mirror tiles each, set
out on the sphere in 3D (the ball turns about its vertical axis, so the tiles sweep across
it, narrowing towards its rim, and the ones behind it hide behind its body: the renderer
draws farther things first within one sorting order). Twelve columns, a and b by turns,
make the ball.

    python3 tools/content/dancing_elf_rig.py
"""

import math

import importlib.util
import json
import os
import sys

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
ROOT = os.path.dirname(os.path.dirname(HERE))
OUT = os.path.join(ROOT, "content", "skeletons", "elf.json")

BEAT = 0.5
BAR = 4 * BEAT
EASE = [0.42, 0, 0.58, 1]


def art():
    found = importlib.util.spec_from_file_location("elf_art", os.path.join(HERE, "sprites", "dancing_elf.py"))
    mod = importlib.util.module_from_spec(found)
    found.loader.exec_module(mod)

    class Dry:
        def save(self, *_):
            pass

    mod.make_elf(Dry())
    return mod.ELF_PARTS


BONES = [
    {"name": "root"},
    {"name": "hips", "parent": "root", "y": 1.64},
    {"name": "leg_left", "parent": "hips", "x": -0.3, "y": -0.05},
    {"name": "leg_right", "parent": "hips", "x": 0.3, "y": -0.05},
    {"name": "torso", "parent": "hips"},
    {"name": "head", "parent": "torso", "y": 1.05},
    {"name": "mouth", "parent": "head", "y": 0.3},
    {"name": "hat", "parent": "head", "y": 1.2},
    {"name": "arm_left", "parent": "torso", "x": -0.55, "y": 0.9, "rotation": -15},
    {"name": "forearm_left", "parent": "arm_left", "y": -0.62},
    {"name": "arm_right", "parent": "torso", "x": 0.55, "y": 0.9, "rotation": 15},
    {"name": "forearm_right", "parent": "arm_right", "y": -0.62},
]

# slot, bone, attachment part, mirrored
SLOTS = [
    ("leg_left", "leg_left", "elf_leg", True),
    ("leg_right", "leg_right", "elf_leg", False),
    ("torso", "torso", "elf_body", False),
    ("arm_left", "arm_left", "elf_arm_upper", False),
    ("forearm_left", "forearm_left", "elf_arm_lower", True),
    ("arm_right", "arm_right", "elf_arm_upper", False),
    ("forearm_right", "forearm_right", "elf_arm_lower", False),
    ("head", "head", "elf_head", False),
    ("mouth", "mouth", None, False),
    ("hat", "hat", "elf_hat", False),
]


def keys(kind, values, times=None, curve=EASE):
    """A timeline from values spread evenly over one bar (the first repeated at its end
    unless times are given), eased between keys; "stepped" holds each pose."""
    if times is None:
        values = list(values) + [values[0]]
        times = [BAR * i / (len(values) - 1) for i in range(len(values))]
    out = []
    for t, v in zip(times, values):
        k = {"time": round(t, 4)}
        if kind == "rotate":
            k["angle"] = v
        else:
            k["x"], k["y"] = v
        if curve is not None and t < times[-1]:
            k["curve"] = curve
        out.append(k)
    return out


def rot(*values, **kw):
    return {"rotate": keys("rotate", values, **kw)}


def move(*values, **kw):
    return {"translate": keys("translate", values, **kw)}


def dance(bones, mouth="open"):
    return {"duration": BAR, "bones": bones, "slots": {"mouth": {"attachment": [{"time": 0, "name": mouth}]}}}


def merge(*parts):
    out = {}
    for p in parts:
        out.update(p)
    return out


def animations():
    a = {}
    # Idle: breathing, a gentle head tilt and swaying arms.
    idle_t = 2.4
    a["iddle-normal"] = {
        "duration": idle_t,
        "bones": {
            "torso": {"scale": [{"time": 0, "x": 1, "y": 1, "curve": EASE}, {"time": 1.2, "x": 1.02, "y": 1.035, "curve": EASE}, {"time": 2.4, "x": 1, "y": 1}]},
            "head": {"rotate": [{"time": 0, "angle": 0, "curve": EASE}, {"time": 1.2, "angle": 4, "curve": EASE}, {"time": 2.4, "angle": 0}]},
            "arm_left": {"rotate": [{"time": 0, "angle": 0, "curve": EASE}, {"time": 1.2, "angle": -5, "curve": EASE}, {"time": 2.4, "angle": 0}]},
            "arm_right": {"rotate": [{"time": 0, "angle": 0, "curve": EASE}, {"time": 1.2, "angle": 5, "curve": EASE}, {"time": 2.4, "angle": 0}]},
            "hat": {"rotate": [{"time": 0, "angle": 0, "curve": EASE}, {"time": 1.2, "angle": -4, "curve": EASE}, {"time": 2.4, "angle": 0}]},
        },
        "slots": {"mouth": {"attachment": [{"time": 0, "name": "smile"}]}},
    }
    # 1, side steps: a step left and a step right with the arm on that side thrown up.
    a["Dance-1"] = dance({
        "hips": move((0, 0), (-0.2, -0.12), (-0.35, 0), (-0.2, -0.12), (0, 0), (0.2, -0.12), (0.35, 0), (0.2, -0.12)),
        "leg_left": rot(0, -12, -18, -12, 0, 6, 10, 6),
        "leg_right": rot(0, -6, -10, -6, 0, 12, 18, 12),
        "torso": rot(0, 5, 8, 5, 0, -5, -8, -5),
        "head": rot(0, 8, 12, 8, 0, -8, -12, -8),
        "arm_left": rot(0, -70, -125, -70, 0, 0, 0, 0),
        "forearm_left": rot(0, -25, -40, -25, 0, 0, 0, 0),
        "arm_right": rot(0, 0, 0, 0, 0, 70, 125, 70),
        "forearm_right": rot(0, 0, 0, 0, 0, 25, 40, 25),
        "hat": rot(0, -6, -12, -6, 0, 6, 12, 6),
    })
    # 2, jump and clap: four hops, the hands meeting over the head at the top of each.
    hop = [(0, 0), (0, 0.55), (0, 0)]
    hop_t = [0, BEAT / 2, BEAT]
    times = [i * BEAT + t for i in range(4) for t in hop_t[:2]] + [BAR]
    a["Dance-2"] = dance({
        "root": move(*([hop[0], hop[1]] * 4 + [hop[2]]), times=times),
        "leg_left": rot(*([0, 22] * 4 + [0]), times=times),
        "leg_right": rot(*([0, -22] * 4 + [0]), times=times),
        "arm_left": rot(*([-20, -165] * 4 + [-20]), times=times),
        "forearm_left": rot(*([0, -35] * 4 + [0]), times=times),
        "arm_right": rot(*([20, 165] * 4 + [20]), times=times),
        "forearm_right": rot(*([0, 35] * 4 + [0]), times=times),
        "hat": rot(*([0, -14] * 4 + [0]), times=times),
    })
    # 3, disco point: a hand on the hip, the other points up to the ball and down across.
    a["Dance-3"] = dance({
        "hips": merge(move((0, 0), (0.15, -0.06), (0, 0), (0.15, -0.06)), rot(0, -8, 0, -8)),
        "torso": rot(0, 6, 0, 6),
        "arm_right": rot(135, -15, 135, -15),
        "forearm_right": rot(10, 0, 10, 0),
        "arm_left": rot(-30, -30, -30, -30),
        "forearm_left": rot(-110, -110, -110, -110),
        "head": rot(10, -6, 10, -6),
        "leg_left": rot(0, 8, 0, 8),
        "hat": rot(-8, 8, -8, 8),
    })
    # 4, the twist: knees and hips swing against the shoulders, sinking low and rising.
    a["Dance-4"] = dance({
        "hips": merge(
            move((0, 0), (0, -0.12), (0, -0.25), (0, -0.32), (0, -0.32), (0, -0.25), (0, -0.12), (0, -0.05)),
            rot(14, -14, 14, -14, 14, -14, 14, -14),
        ),
        "torso": rot(-22, 22, -22, 22, -22, 22, -22, 22),
        "leg_left": rot(-16, 16, -16, 16, -16, 16, -16, 16),
        "leg_right": rot(-16, 16, -16, 16, -16, 16, -16, 16),
        "arm_left": rot(-70, -30, -70, -30, -70, -30, -70, -30),
        "forearm_left": rot(95, 95, 95, 95, 95, 95, 95, 95),
        "arm_right": rot(30, 70, 30, 70, 30, 70, 30, 70),
        "forearm_right": rot(-95, -95, -95, -95, -95, -95, -95, -95),
        "head": rot(12, -12, 12, -12, 12, -12, 12, -12),
        "hat": rot(-10, 10, -10, 10, -10, 10, -10, 10),
    })
    # 5, the robot: square poses that snap from one to the next on every half beat.
    st = dict(curve="stepped")
    a["Dance-5"] = dance({
        "arm_left": rot(-75, -75, 0, -165, -75, -75, 0, -165, **st),
        "forearm_left": rot(-90, 90, 0, 0, 90, -90, 0, 0, **st),
        "arm_right": rot(75, 165, 0, 75, 75, 165, 0, 75, **st),
        "forearm_right": rot(90, 0, 0, -90, -90, 0, 0, 90, **st),
        "head": rot(0, 15, 0, -15, 0, 15, 0, -15, **st),
        "hips": move((0, 0), (0.18, 0), (0, -0.1), (-0.18, 0), (0, 0), (0.18, 0), (0, -0.1), (-0.18, 0), **st),
        "torso": rot(0, -6, 0, 6, 0, -6, 0, 6, **st),
        "hat": rot(0, 10, 0, -10, 0, 10, 0, -10, **st),
    }, mouth="smile")
    return a


def main():
    parts = art()
    skin = {}
    slots = []
    for name, bone, part, mirrored in SLOTS:
        if part is None:
            slots.append({"name": name, "bone": bone, "attachment": "smile"})
            skin[name] = {
                "smile": {"sprite": "dancing_elf/elf/elf_mouth_smile"},
                "open": {"sprite": "dancing_elf/elf/elf_mouth_open"},
            }
            continue
        x, y = parts[part]
        att = {"sprite": "dancing_elf/elf/%s" % part, "x": round(-x if mirrored else x, 3), "y": round(y, 3)}
        if mirrored:
            att["scaleX"] = -1
        slots.append({"name": name, "bone": bone, "attachment": part})
        skin[name] = {part: att}
    data = {"bones": BONES, "slots": slots, "skins": {"default": skin}, "animations": animations()}
    head = (
        "// The Dancing Elf. Made by tools/content/dancing_elf_rig.py (edit that, not this).\n"
        "// Bones sit on the elf's feet (\"root\"); animations: \"iddle-normal\" and the five dances\n"
        "// \"Dance-1\" (side steps), \"Dance-2\" (jump and clap), \"Dance-3\" (disco point), \"Dance-4\"\n"
        "// (the twist), \"Dance-5\" (the robot), one bar of the pads' song each. All loop.\n"
    )
    with open(OUT, "w") as f:
        f.write(head + json.dumps(data, indent=1) + "\n")
    print("wrote", os.path.relpath(OUT, ROOT))
    write_columns()


RADIUS = 1.03
LATITUDES = [-67.5, -45, -22.5, 0, 22.5, 45, 67.5]
COLUMNS = 12
TILE_W, TILE_H = 0.30, 0.26  # the tile sprites' size in units
PATTERNS = {"a": ["tile", "tile_bright", "tile_pink", "tile", "tile_sky", "tile_bright", "tile"],
            "b": ["tile_bright", "tile_sky", "tile", "tile_bright", "tile", "tile_pink", "tile_sky"]}


def write_columns():
    width = 2 * math.pi * RADIUS / COLUMNS * 0.9
    height = RADIUS * math.radians(22.5) * 0.9
    for key, tiles in PATTERNS.items():
        children = []
        for i, (lat, tile) in enumerate(zip(LATITUDES, tiles)):
            phi = math.radians(lat)
            children.append({
                "name": "T%d" % i,
                "transform": {"position": [0, round(RADIUS * math.sin(phi), 4), round(-RADIUS * math.cos(phi), 4)],
                              "rotation": [round(-lat, 2), 0, 0],
                              "scale": [round(width * math.cos(phi) / TILE_W, 3), round(height / TILE_H, 3)]},
                "components": [{"type": "SpriteRenderer", "sprite": "sprite:dancing_elf/disco_%s" % tile, "sortingOrder": 5}],
            })
        path_ = os.path.join(ROOT, "content", "prefabs", "elf_disco_column_%s.json" % key)
        head = ("// One meridian of the disco ball's mirror tiles (pattern %s). Made by\n"
                "// tools/content/dancing_elf_rig.py (edit that, not this). The scene turns each copy\n"
                "// about y to its place round the ball.\n" % key)
        with open(path_, "w") as f:
            f.write(head + json.dumps({"name": "DiscoColumn", "children": children}, indent=1) + "\n")
        print("wrote", os.path.relpath(path_, ROOT))


if __name__ == "__main__":
    main()
