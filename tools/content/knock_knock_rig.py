#!/usr/bin/env python3
"""Writes Knock Knock's six visitor skeletons, content/skeletons/kk_visitor_<0..5>.json.

Each is a hamster rig (root at the middle of the bottom of its body) over the parts that
tools/content/sprites/knock_knock.py draws; the part centres come from that module, so
art and bones agree. Each has one animation, "idle", the visitor's own manner at the door,
rising with the escalation:

0  calm: breathes, tilts its head and waves (2.4 s, loops)
1  surprised: hops on the spot, ears flapping (1.2 s, loops)
2  grumpy: shakes its head slowly, half-lidded (2 s, loops)
3  sleepy, in a nightcap: leans out from behind the half-open door, yawns behind a paw
   and stays there (2.6 s, played once)
4  angry: stomps and shakes its fists (0.8 s, loops)
5  cheeky: bobs, winds up and throws its tomato at the viewer (gone at 1.62 s, just
   before the splash the game shows at 1.65 s), then laughs (4 s; the visit ends first)

    python3 tools/content/knock_knock_rig.py
"""

import importlib.util
import json
import os
import sys

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "sprites"))
ROOT = os.path.dirname(HERE)
ROOT = os.path.dirname(ROOT)
OUT = os.path.join(ROOT, "content", "skeletons")
EASE = [0.42, 0, 0.58, 1]

# name, parent, setup position in root coordinates (units, y up)
BONES = [
    ("root", None, (0, 0)),
    ("body", "root", (0, 0.59)),
    ("head", "body", (0, 1.0)),
    ("ear_left", "head", (-0.72, 2.04)),
    ("ear_right", "head", (0.72, 2.04)),
    ("eye_left", "head", (-0.4, 1.6)),
    ("eye_right", "head", (0.4, 1.6)),
    ("mouth", "head", (0, 1.04)),
    ("nightcap", "head", (0, 2.2)),
    ("paw_left", "root", (-0.52, 0.72)),
    ("paw_right", "root", (0.52, 0.72)),
    ("tomato", "paw_right", (0.96, 1.54)),
]
SLOTS = ["ear_left", "ear_right", "body", "head", "nightcap", "eye_left", "eye_right", "mouth",
         "paw_left", "paw_right", "tomato"]


def parts():
    found = importlib.util.spec_from_file_location("kk_art", os.path.join(HERE, "sprites", "knock_knock.py"))
    mod = importlib.util.module_from_spec(found)
    found.loader.exec_module(mod)

    class Dry:
        def save(self, *_):
            pass

    mod.make_visitors(Dry())
    return mod.FOLDER, mod.VISITOR_PARTS


def r(v):
    return round(v, 4)


def rotate(*keys):
    return [dict({"time": t, "angle": a}, **({"curve": EASE} if i < len(keys) - 1 else {})) for i, (t, a) in enumerate(keys)]


def move(*keys):
    return [dict({"time": t, "x": x, "y": y}, **({"curve": EASE} if i < len(keys) - 1 else {})) for i, (t, x, y) in enumerate(keys)]


def blink(at):
    return {"scale": [{"time": 0, "x": 1, "y": 1}, {"time": at, "x": 1, "y": 1}, {"time": at + 0.06, "x": 1, "y": 0.1},
                      {"time": at + 0.14, "x": 1, "y": 1}]}


def idle(k):
    if k == 0:
        return {"duration": 2.4, "bones": {
            "body": {"scale": [{"time": 0, "x": 1, "y": 1, "curve": EASE}, {"time": 1.2, "x": 1.02, "y": 1.04, "curve": EASE}, {"time": 2.4, "x": 1, "y": 1}]},
            "head": {"rotate": rotate((0, 0), (1.2, 5), (2.4, 0))},
            "paw_right": {"translate": move((0, 0, 0), (0.3, 0.62, 1.25), (2.0, 0.62, 1.25), (2.4, 0, 0)),
                          "rotate": rotate((0, 0), (0.3, 20), (0.6, -20), (0.9, 20), (1.2, -20), (1.5, 20), (1.8, -20), (2.1, 10), (2.4, 0))},
            "eye_left": blink(1.6), "eye_right": blink(1.6)}}
    if k == 1:
        return {"duration": 1.2, "bones": {
            "root": {"translate": move((0, 0, 0), (0.3, 0, 0.3), (0.6, 0, 0), (0.9, 0, 0.3), (1.2, 0, 0))},
            "ear_left": {"rotate": rotate((0, 0), (0.3, 18), (0.6, 0), (0.9, 18), (1.2, 0))},
            "ear_right": {"rotate": rotate((0, 0), (0.3, -18), (0.6, 0), (0.9, -18), (1.2, 0))},
            "paw_left": {"translate": move((0, 0, 0), (0.3, -0.1, 0.35), (0.6, 0, 0), (0.9, -0.1, 0.35), (1.2, 0, 0))},
            "paw_right": {"translate": move((0, 0, 0), (0.3, 0.1, 0.35), (0.6, 0, 0), (0.9, 0.1, 0.35), (1.2, 0, 0))}}}
    if k == 2:
        return {"duration": 2.0, "bones": {
            "head": {"rotate": rotate((0, 0), (0.5, 7), (1.0, 0), (1.5, -7), (2.0, 0))},
            "paw_left": {"translate": move((0, 0, 0), (2.0, 0, 0))},
            "body": {"rotate": rotate((0, 0), (0.5, -2), (1.0, 0), (1.5, 2), (2.0, 0))}}}
    if k == 3:
        return {"duration": 2.6, "bones": {
            "root": {"translate": move((0, -0.5, 0), (0.6, 0, 0))},
            "head": {"rotate": rotate((0, 0), (0.6, 10), (2.6, 12))},
            "mouth": {"scale": [{"time": 0, "x": 0.5, "y": 0.4, "curve": EASE}, {"time": 1.0, "x": 0.6, "y": 0.5, "curve": EASE},
                                {"time": 1.5, "x": 1.2, "y": 1.3, "curve": EASE}, {"time": 2.2, "x": 0.7, "y": 0.6}]},
            "paw_left": {"translate": move((0, 0, 0), (1.1, 0, 0), (1.5, 0.45, 0.45), (2.2, 0.45, 0.45), (2.6, 0, 0))},
            "eye_left": blink(2.3), "eye_right": blink(2.3)}}
    if k == 4:
        return {"duration": 0.8, "bones": {
            "root": {"translate": move((0, 0, 0), (0.1, 0, 0.15), (0.2, 0, 0), (0.5, 0, 0.15), (0.6, 0, 0), (0.8, 0, 0))},
            "head": {"rotate": rotate((0, 0), (0.2, 5), (0.4, -5), (0.6, 5), (0.8, 0))},
            "paw_left": {"translate": move((0, 0, 0.2), (0.2, 0, 0.6), (0.4, 0, 0.2), (0.6, 0, 0.6), (0.8, 0, 0.2))},
            "paw_right": {"translate": move((0, 0, 0.6), (0.2, 0, 0.2), (0.4, 0, 0.6), (0.6, 0, 0.2), (0.8, 0, 0.6))},
            "ear_left": {"rotate": rotate((0, 25), (0.8, 25))},
            "ear_right": {"rotate": rotate((0, -25), (0.8, -25))}}}
    return {"duration": 4.0, "bones": {
        "root": {"translate": move((0, 0, 0), (0.5, 0, 0.12), (1.0, 0, 0), (1.62, 0, 0), (1.8, 0, 0.08), (2.0, 0, 0), (2.2, 0, 0.08), (2.4, 0, 0), (2.6, 0, 0.08), (2.8, 0, 0))},
        "paw_right": {"translate": move((0, 0, 0), (1.0, 0, 0), (1.35, 0.25, 0.35), (1.5, -0.3, 0.1), (1.7, 0, 0))},
        "tomato": {"translate": move((0, 0, 0), (1.35, 0, 0), (1.62, -1.0, -0.6)),
                   "scale": [{"time": 0, "x": 1, "y": 1}, {"time": 1.35, "x": 1, "y": 1, "curve": [0.5, 0, 1, 1]}, {"time": 1.62, "x": 4, "y": 4}]},
        "head": {"rotate": rotate((0, 0), (1.0, 0), (1.35, -8), (1.62, 6), (2.0, -4), (2.4, 4), (2.8, -4), (3.2, 0))}},
        "slots": {"tomato": {"attachment": [{"time": 0, "name": "tomato"}, {"time": 1.62, "name": None}]}}}


def skeleton(folder, k, rows):
    pos = {n: p for n, _, p in BONES}
    have = {slot: (stem, cx, cy) for (i, slot, stem, cx, cy) in rows if i == k}
    bones = []
    for name, parent, (x, y) in BONES:
        b = {"name": name}
        if parent:
            px, py = pos[parent]
            b.update(parent=parent, x=r(x - px), y=r(y - py))
        bones.append(b)
    slots, skin = [], {}
    for s in SLOTS:
        if s not in have:
            continue
        stem, cx, cy = have[s]
        bx, by = pos[s]
        slots.append({"name": s, "bone": s, "attachment": s})
        skin[s] = {s: {"sprite": "%s/visitors/%s" % (folder, stem), "x": r(cx / 100 - bx), "y": r(-cy / 100 - by)}}
    return {"bones": bones, "slots": slots, "skins": {"default": skin}, "animations": {"idle": idle(k)}}


def main():
    folder, rows = parts()
    for k in range(6):
        data = skeleton(folder, k, rows)
        anims = data["animations"]["idle"]
        for b in list(anims.get("bones", {})):
            if b not in {s["bone"] for s in data["slots"]} | {"root", "body", "head"}:
                del anims["bones"][b]
        path = os.path.join(OUT, "kk_visitor_%d.json" % k)
        with open(path, "w") as f:
            f.write("// Knock Knock visitor %d: written by tools/content/knock_knock_rig.py (do not edit).\n" % k)
            json.dump(data, f, indent=1)
            f.write("\n")
        print("wrote", os.path.relpath(path, ROOT))


if __name__ == "__main__":
    main()
