#!/usr/bin/env python3
"""Writes the fishing game's rig and scene.

content/skeletons/fish.json: a fish facing left (bones body, tail, fin, face), the parts
drawn by tools/content/sprites/fishing.py in the seven skins "Ali", "Bop", "Chip", "Dora",
"Fin", "Flo" and "Reyi" (offsets from that module, so art and bones agree), and the
looping animations "idle", "happy-face" (jumping) and "worried-face" (another fish was
caught).

content/prefabs/fishing_little_fish.json: the little copy a caught fish leaves in the
basket (the same skeleton, small).

content/scenes/MgFishingLandscape.json: the pond with six fish, the rod with its reel and
the lure on its line, the basket, the effects and the frame. Six fish are easier to keep
alike in code than by hand.

    python3 tools/content/make_fishing.py
"""

import importlib.util
import json
import math
import os
import sys

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
ROOT = os.path.dirname(os.path.dirname(HERE))

EASE = [0.42, 0, 0.58, 1]
SKINS = ["Ali", "Bop", "Chip", "Dora", "Fin", "Flo", "Reyi"]


def art():
    found = importlib.util.spec_from_file_location("fishing_art", os.path.join(HERE, "sprites", "fishing.py"))
    mod = importlib.util.module_from_spec(found)
    found.loader.exec_module(mod)

    class Dry:
        def save(self, *_):
            pass

    mod.make_fish(Dry())
    mod.make_rod(Dry())
    return mod.FISH_PARTS, mod.ROD


# ---- the fish -----------------------------------------------------------------------------

BONES = [
    {"name": "root"},
    {"name": "body", "parent": "root"},
    {"name": "tail", "parent": "body", "x": 0.9},
    {"name": "fin", "parent": "body", "x": 0.05, "y": 0.56},
    {"name": "face", "parent": "body", "x": -0.5, "y": 0.05},
]


def keys(kind, times, values):
    out = []
    for i, (t, v) in enumerate(zip(times, values)):
        k = {"time": t}
        if kind == "rotate":
            k["angle"] = v
        else:
            k["x"], k["y"] = v
        if i < len(times) - 1:
            k["curve"] = EASE
        out.append(k)
    return out


def face(name):
    return {"face": {"attachment": [{"time": 0, "name": name}]}}


def animations():
    return {
        "idle": {
            "duration": 1.2,
            "bones": {
                "tail": {"rotate": keys("rotate", [0, 0.3, 0.9, 1.2], [0, 14, -14, 0])},
                "fin": {"rotate": keys("rotate", [0, 0.6, 1.2], [0, -8, 0])},
                "body": {"translate": keys("translate", [0, 0.6, 1.2], [(0, 0), (0, 0.05), (0, 0)])},
            },
            "slots": face("face_idle"),
        },
        "happy-face": {
            "duration": 0.5,
            "bones": {
                "tail": {"rotate": keys("rotate", [0, 0.125, 0.375, 0.5], [0, 26, -26, 0])},
                "fin": {"rotate": keys("rotate", [0, 0.25, 0.5], [0, -14, 0])},
                "body": {"rotate": keys("rotate", [0, 0.25, 0.5], [-5, 5, -5])},
            },
            "slots": face("face_happy"),
        },
        "worried-face": {
            "duration": 0.8,
            "bones": {
                "tail": {"rotate": keys("rotate", [0, 0.1, 0.2, 0.3, 0.8], [-10, -4, -10, -4, -10])},
                "body": {"translate": keys("translate", [0, 0.05, 0.1, 0.15, 0.2, 0.8],
                                           [(0, 0), (0.04, 0), (-0.04, 0), (0.04, 0), (0, 0), (0, 0)])},
            },
            "slots": face("face_worried"),
        },
    }


def write_skeleton(parts):
    def att(stem):
        x, y = parts[stem]
        return {"sprite": "fishing/fish/%s" % stem, "x": round(x, 3), "y": round(y, 3)}

    skins = {"default": {"face": {
        "face_%s" % k: dict(att("fish_face_%s" % k), scaleX=1.25, scaleY=1.25) for k in ("idle", "happy", "worried")
    }}}
    for skin in SKINS:
        low = skin.lower()
        skins[skin] = {
            "tail": {"tail": att("fish_tail_%s" % low)},
            "fin": {"fin": att("fish_fin_%s" % low)},
            "body": {"body": att("fish_body_%s" % low)},
        }
    # The face sits at 1.25 times its drawn size: x, y of the attachment scale with it.
    for k in skins["default"]["face"].values():
        k["x"], k["y"] = round(k["x"] * 1.25, 3), round(k["y"] * 1.25, 3)
    data = {
        "bones": BONES,
        "slots": [
            {"name": "tail", "bone": "tail", "attachment": "tail"},
            {"name": "fin", "bone": "fin", "attachment": "fin"},
            {"name": "body", "bone": "body", "attachment": "body"},
            {"name": "face", "bone": "face", "attachment": "face_idle"},
        ],
        "skins": skins,
        "animations": animations(),
    }
    head = (
        "// A pond fish, facing left. Made by tools/content/make_fishing.py (edit that, not this).\n"
        "// Skins \"Ali\", \"Bop\", \"Chip\", \"Dora\", \"Fin\", \"Flo\", \"Reyi\" (the faces are shared);\n"
        "// animations \"idle\", \"happy-face\" (jumping), \"worried-face\"; all loop.\n"
    )
    write("content/skeletons/fish.json", head, data)


# ---- the scene ----------------------------------------------------------------------------

# Fish spots in the pond (centre (-1.5, -0.8), 13 x 6.7 units of water): x, y, facing right.
SPOTS = [(-6.0, -0.3, False), (-3.5, 1.3, True), (-3.1, -2.3, False), (-0.3, 0.3, True), (1.6, -2.1, False), (2.9, 1.0, False)]

STICK_REST = (5.7, 2.2)
LINE = 2.0  # tip to lure centre
BASKET_IN = (6.9, -3.4)
BASKET_OUT = (12.5, -3.4)
DROP_ZONE = (0, 0.45)  # in the basket


def sprite(name, order, layer="Default", **kw):
    c = {"type": "SpriteRenderer", "sprite": "sprite:fishing/%s" % name, "sortingLayerName": layer, "sortingOrder": order}
    c.update(kw)
    return c


def source(clip=None, **kw):
    c = {"type": "AudioSource", "playOnAwake": False}
    if clip:
        c["clip"] = "clip:%s" % clip
    c.update(kw)
    return c


def fx(name, preset, pos=(0, 0), **kw):
    o = {"name": name, "transform": {"position": list(pos)},
         "components": [{"type": "ParticleSystem", "preset": "particles:%s" % preset}]}
    o.update(kw)
    return o


def rod_band(tip, grip, half):
    """The rod's touch area: a band along it, half units either side, a little past both ends."""
    dx, dy = grip[0] - tip[0], grip[1] - tip[1]
    ln = math.hypot(dx, dy)
    ux, uy = dx / ln, dy / ln
    nx, ny = -uy, ux
    a = (tip[0] - ux * 0.3, tip[1] - uy * 0.3)
    b = (grip[0] + ux * 0.4, grip[1] + uy * 0.4)
    pts = [(a[0] + nx * half, a[1] + ny * half), (b[0] + nx * half, b[1] + ny * half),
           (b[0] - nx * half, b[1] - ny * half), (a[0] - nx * half, a[1] - ny * half)]
    return [[round(x, 3), round(y, 3)] for x, y in pts]


def fish_objects():
    fish, shadows = [], []
    for i, (x, y, right) in enumerate(SPOTS):
        rot = [0, 180, 0] if right else 0
        shadows.append({
            "name": "Shadow%d" % i, "transform": {"position": [x, y - 0.3, 0.2]},
            "components": [sprite("fish_shadow", 12)],
            "children": [
                {"name": "Spot%d" % i, "transform": {"position": [0, 0.3, 0], "rotation": rot}},
                fx("Spawn", "fishing_spawn", (0, 0.3, -0.2)),
            ],
        })
        fish.append({
            "name": "Fish%d" % i, "layer": "Ignore Raycast",
            "transform": {"position": [x, y, 0], "rotation": rot, "scale": 0.75},
            "components": [
                {"type": "SkeletonAnimation", "skeletonData": "skeleton:fish", "initialSkinName": "Bop",
                 "animationName": "idle", "loop": True, "sortingLayerName": "Default", "sortingOrder": 19},
                source("fishing_spawn"),
                {"type": "CircleCollider2D", "isTrigger": True, "radius": 0.75},
                {"type": "FishController", "timeToGrab": 0.2, "timeToScale": 0.6, "ScaleTarget": 1.25,
                 "timeToWaitGrab": 1.3, "stick": "@GameController/Stick", "Pooling": "@GameController/Pool",
                 "littleFish": "prefab:fishing_little_fish", "timeToScaleAndDrop": 0.45,
                 "particleSplash": "@GameController/Effects/Splash", "particleSpawn": "@GameController/Pond/Shadow%d/Spawn" % i,
                 "SpawnSound": "clip:fishing_spawn", "SplashSound": "clip:fishing_splash", "JumpSound": "clip:fishing_jump",
                 "transParent": "@GameController/Pond", "objectShadow": "@GameController/Pond/Shadow%d" % i},
            ],
        })
    return shadows, fish


def write_scene(rod):
    tip, reel, grip = rod["tip"], rod["reel"], rod["grip"]
    sx, sy = STICK_REST
    lure = (sx + tip[0], sy + tip[1] - LINE)
    # Over the basket the lure (and the fish 0.4 under it) hangs on the drop zone.
    carry = (BASKET_IN[0] + DROP_ZONE[0] - tip[0], BASKET_IN[1] + DROP_ZONE[1] + 0.4 + LINE - 0.2 - tip[1])
    shadows, fish = fish_objects()
    n = len(SPOTS)
    game = {
        "name": "GameController", "tag": "GameController",
        "components": [source(), {"type": "MgFishingGameController"}],
        "children": [
            # First of the game's objects, so that its start makes the touch router before
            # the rod starts and registers with it.
            {"name": "Pool", "components": [{
                "type": "PoolingFishes",
                "gameObjectsFishes": ["@GameController/Pond/Fish%d" % i for i in range(n)],
                "FishPositions": ["@GameController/Pond/Shadow%d/Spot%d" % (i, i) for i in range(n)],
                "MaxFishInBasket": 6, "Water": "@GameController/Water", "WaterMoveLeft": "@GameController/WaterLeft",
                "TimeToActiveFishJump": 1.6, "littlefishesFix": 0}]},
            {"name": "Water", "transform": {"position": [-1.2, -0.8, -0.5]},
             "components": [sprite("fishing_ripples", 19)]},
            {"name": "WaterLeft", "transform": {"position": [-1.8, -0.8]}},
            {"name": "Pond", "children": shadows + fish},
            {"name": "Stick", "transform": {"position": [sx, sy, -1]},
             "components": [
                 sprite("fishing_rod", 40),
                 {"type": "Rigidbody2D", "bodyType": "Kinematic"},
                 {"type": "PolygonCollider2D", "isTrigger": True, "points": rod_band(tip, grip, 0.75)},
                 {"type": "StickFishController", "dragType": "Delta",
                  "PosToMoveStick": "@GameController/StickOverBasket", "PosToRecoverStick": "@GameController/StickRest",
                  "timeToMove": 0.8, "basket": "@GameController/Basket", "colClose": "@GameController/Lure/Close#CircleCollider2D",
                  "colGrab": "@GameController/Lure/Hook#CircleCollider2D",
                  "Fishes": ["@GameController/Pond/Fish%d" % i for i in range(n)], "pooling": "@GameController/Pool",
                  "audioReel": "@GameController/Stick/Reel#AudioSource", "spriteFeedback": "@GameController/Ring",
                  "audioStick": "@GameController/Stick#AudioSource", "particleFished": "@GameController/Effects/Catch",
                  "jointReel": "@GameController/Stick/Reel#HingeJoint2D",
                  "dropZone": "@GameController/Basket/DropZone#BoxCollider2D"},
                 source("fishing_catch"),
             ],
             "children": [
                 {"name": "Tip", "transform": {"position": [tip[0], tip[1], 0]}},
                 {"name": "Reel", "transform": {"position": [reel[0], reel[1], -0.1]},
                  "components": [
                      sprite("fishing_reel", 41),
                      {"type": "Rigidbody2D", "mass": 0.2, "gravityScale": 0, "angularDrag": 2.5},
                      {"type": "HingeJoint2D", "connectedBody": "@GameController/Stick#Rigidbody2D",
                       "motor": {"motorSpeed": -900, "maxMotorTorque": 50}},
                      source("fishing_reel"),
                  ]},
             ]},
            {"name": "StickRest", "transform": {"position": [sx, sy]}},
            {"name": "StickOverBasket", "transform": {"position": [round(carry[0], 3), round(carry[1], 3)]}},
            # The lure hangs from the rod's tip on a hinge and swings under it.
            {"name": "Lure", "layer": "Ignore Raycast", "transform": {"position": [round(lure[0], 3), round(lure[1], 3), -1.2]},
             "components": [
                 sprite("fishing_lure", 42),
                 {"type": "Rigidbody2D", "mass": 0.3, "drag": 2.5, "angularDrag": 3},
                 {"type": "HingeJoint2D", "connectedBody": "@GameController/Stick#Rigidbody2D",
                  "anchor": [0, LINE], "connectedAnchor": [tip[0], tip[1]], "autoConfigureConnectedAnchor": False},
             ],
             "children": [
                 {"name": "Hook", "tag": "Item", "layer": "Ignore Raycast",
                  "components": [{"type": "CircleCollider2D", "isTrigger": True, "radius": 0.4, "offset": [0, -0.35]}]},
                 {"name": "Close", "tag": "Player", "layer": "Ignore Raycast",
                  "components": [{"type": "CircleCollider2D", "isTrigger": True, "radius": 0.9}]},
                 {"name": "LineEnd", "transform": {"position": [0, 0.56]}},
             ]},
            {"name": "Line", "components": [
                {"type": "LineRenderer", "startWidth": 0.05, "endWidth": 0.05, "startColor": "#34495e", "endColor": "#34495e",
                 "sortingLayerName": "Default", "sortingOrder": 39},
                {"type": "RopePhysics", "Lure": "@GameController/Lure/LineEnd", "Base": "@GameController/Stick/Tip"}]},
            {"name": "Ring", "active": False, "transform": {"position": [0, 0, -1.5], "scale": 2.5},
             "components": [sprite("fishing_ring", 22)]},
            # Dragging a fish down past the basket hands it to the rod, which puts it in.
            {"name": "FinishZone", "tag": "Finish", "layer": "Ignore Raycast", "transform": {"position": [8.4, -5.1]},
             "components": [{"type": "BoxCollider2D", "isTrigger": True, "size": [6.4, 1.8]}]},
            {"name": "BasketIn", "transform": {"position": list(BASKET_IN)}},
            {"name": "BasketOut", "transform": {"position": list(BASKET_OUT)}},
            {"name": "Basket", "active": False, "transform": {"position": list(BASKET_OUT)},
             "components": [
                 {"type": "BasketController", "initialPosMove": "@GameController/BasketOut", "posToMove": "@GameController/BasketIn",
                  "timeToMove": 0.7, "particleHasFish": "@GameController/Basket/Sparkles"},
                 source("fishing_basket"),
             ],
             "children": [
                 {"name": "Back", "transform": {"position": [0, 0.5, 0.1]}, "components": [sprite("fishing_basket_back", 30)]},
                 {"name": "DropZone", "tag": "Enemies", "layer": "Ignore Raycast", "transform": {"position": list(DROP_ZONE)},
                  "components": [{"type": "BoxCollider2D", "isTrigger": True, "size": [3.0, 1.6]}]},
                 {"name": "Front", "transform": {"position": [0, 0, -0.2]}, "components": [sprite("fishing_basket_front", 32)]},
                 fx("Sparkles", "fishing_basket", (0, 0.6, -0.5)),
             ]},
            {"name": "Effects", "children": [fx("Splash", "fishing_splash", (0, 0, -1.3)), fx("Catch", "fishing_catch", (0, 0, -1.4))]},
        ],
    }
    data = {"objects": [
        {"name": "Main Camera", "tag": "MainCamera", "transform": {"position": [0, 0, -10]},
         "components": [{"type": "Camera", "orthographicSize": 5.4, "backgroundColor": "#8FDC7A"}, {"type": "AudioListener"}]},
        {"prefab": "FadeCurtain"},
        {"prefab": "Music"},
        {"name": "ChangeScene", "components": [
            {"type": "ChangeScene", "hasFadeTransition": True, "runOnClick": False, "sound": "clip:curtain_whoosh"}]},
        {"name": "Background", "components": [sprite("fishing_pond", 0, "Background")]},
        game,
        {"prefab": "GlobalBackCanvas"},
    ]}
    head = (
        "// Fishing: fish jump in the pond; drag the rod so that its hook stays on a jumping fish\n"
        "// until the ring closes, then let go (or drag it to the basket): the fish drops into the\n"
        "// basket and a little copy stays there. With every fish caught the pond fills again.\n"
        "// Made by tools/content/make_fishing.py (edit that, not this).\n"
    )
    write("content/scenes/MgFishingLandscape.json", head, data, compact=True)


def write_little_fish():
    data = {"name": "LittleFish", "transform": {"scale": 0.42},
            "components": [{"type": "SkeletonAnimation", "skeletonData": "skeleton:fish", "initialSkinName": "Bop",
                            "animationName": "idle", "loop": True, "sortingLayerName": "Default", "sortingOrder": 31}]}
    head = ("// The little fish a caught fish leaves in the basket (its skin is set to the caught one's).\n"
            "// Made by tools/content/make_fishing.py.\n")
    write("content/prefabs/fishing_little_fish.json", head, data)


def write(rel, head, data, compact=False):
    path = os.path.join(ROOT, rel)
    with open(path, "w") as f:
        f.write(head + json.dumps(data, indent=1 if not compact else 1) + "\n")
    print("wrote", rel)


def main():
    parts, rod = art()
    write_skeleton(parts)
    write_little_fish()
    write_scene(rod)


if __name__ == "__main__":
    main()
