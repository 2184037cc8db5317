#!/usr/bin/env python3
"""Writes Smash It All's object templates, content/prefabs/smash_<name>.json: one per
object drawn by tools/content/sprites/smash_it_all.py. A rerun changes nothing.

    python3 tools/content/make_smash_prefabs.py
"""

import json
import os

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

ORGANIC = ["apple", "banana", "pear", "carrot", "fish_bone", "egg", "melon", "orange", "broccoli"]
INORGANIC = ["can", "bottle", "box", "jar", "cup", "boot", "tyre", "bulb", "bucket", "tin_toy"]
SOUND = {0: "clip:smash_squish", 1: "clip:smash_crunch"}
# Bits flying off when squashed, in the object's own colours.
BITS = {"apple": "#ff7466", "banana": "#ffe57a", "pear": "#c4f29a", "carrot": "#ffa658",
        "fish_bone": "#ffffff", "egg": "#ffe57a", "melon": "#ff7466", "orange": "#ffa658",
        "broccoli": "#5fbf5a", "can": "#ff7466", "bottle": "#b8e2ff", "box": "#e0b07a",
        "jar": "#ffb1e0", "cup": "#ffb1e0", "boot": "#e3a0ff", "tyre": "#8da4b8",
        "bulb": "#ffe57a", "bucket": "#7bffb3", "tin_toy": "#ffa658"}
# The outline the press and the belt see, at scale 1 (the drawings are 0.8 units).
OUTLINE = [[-0.34, -0.34], [0.34, -0.34], [0.36, 0.1], [0.24, 0.34], [-0.24, 0.34], [-0.36, 0.1]]


def prefab(name, kind, index):
    return {
        "name": name.replace("_", " ").title().replace(" ", ""),
        "children": [{
            "name": "Body", "active": False,
            "components": [
                {"type": "PolygonCollider2D", "points": OUTLINE,
                 "material": {"friction": 0.8, "bounciness": 0.1}},
                {"type": "SmashObject", "id": kind, "audioClipSmash": SOUND[kind]},
            ],
            "children": [
                {"name": "Bits",
                 "components": [{
                     "type": "ParticleSystem", "duration": 0.2, "looping": False, "playOnAwake": False,
                     "startLifetime": [0.35, 0.6], "startSpeed": [2.5, 5], "startSize": [0.1, 0.2],
                     "startRotation": [0, 360], "rotationSpeed": [-300, 300],
                     "startColor": [BITS[name], "#ffffff"], "gravity": [0, -9], "drag": 1.0,
                     "simulationSpace": "World", "maxParticles": 16, "rateOverTime": 0,
                     "bursts": [{"time": 0, "count": 10}], "shape": "Circle", "radius": 0.2,
                     "colorOverLifetime": [{"time": 0, "color": "#ffffffff"},
                                           {"time": 0.7, "color": "#ffffffff"},
                                           {"time": 1, "color": "#ffffff00"}],
                     "sprite": "sprite:smash_it_all/smash_bit",
                     "sortingLayerName": "Foreground", "sortingOrder": 30}]},
                {"name": "Look",
                 "components": [{"type": "SpriteRenderer", "sprite": "sprite:smash_it_all/smash_%s" % name,
                                 "sortingLayerName": "Foreground", "sortingOrder": 10 + index}]},
                {"name": "Squashed", "active": False,
                 "components": [{"type": "SpriteRenderer",
                                 "sprite": "sprite:smash_it_all/smash_%s_squashed" % name,
                                 "sortingLayerName": "Foreground", "sortingOrder": 10 + index}]},
            ],
        }],
    }


def main():
    out = os.path.join(ROOT, "content", "prefabs")
    for kind, names in ((0, ORGANIC), (1, INORGANIC)):
        for i, name in enumerate(names):
            head = ("// A Smash It All %s object (written by tools/content/make_smash_prefabs.py).\n"
                    "// Root: what rides the belt and is destroyed. Child 0 \"Body\" carries the\n"
                    "// SmashObject and the collider (the controller gives it its body and turns it\n"
                    "// on); under it 0 the bits that fly off, 1 its look, 2 its squashed look.\n"
                    % ("organic" if kind == 0 else "inorganic"))
            with open(os.path.join(out, "smash_%s.json" % name), "w") as f:
                f.write(head + json.dumps(prefab(name, kind, i), indent=1) + "\n")


if __name__ == "__main__":
    main()
