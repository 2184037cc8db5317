#!/usr/bin/env python3
"""Writes the space flight scene, content/scenes/MgSpacePortrait.json: the field of eight
planets with their surface spots set out round each sphere, the rocket's waypoint loop,
stars along it and about, asteroids, satellites, two teleporter pairs, the backdrop on
the camera and the controls. A layout of some 300 objects is easier to keep right in
code; the script checks that the loop keeps clear of the planets and the teleporters it
must not enter. A rerun changes nothing.

    python3 tools/content/make_space_scene.py
"""

import json
import math
import os
import random

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
OUT = os.path.join(ROOT, "content", "scenes", "MgSpacePortrait.json")

# The field (GameControllerSpace wraps at these edges).
LEFT, RIGHT, BOTTOM, TOP = -60, 60, -30, 22
# A planet body's radius at scale 1 (the sprite is 4.2 units with its margin).
BODY_R = 2.0
# The rocket passes under each planet, this far below its bottom; the name label sits
# between the two, so that the planet shows in the upper half of the view, clear of the
# controls.
PASS_BELOW = 3.4
LABEL_BELOW = 0.9
# A shown name keeps this far (world units) inside the view's edges.
LABEL_MARGIN = 0.5

# name, position, scale, spot kinds, ring
PLANETS = [
    ("mercury", (-42, 9), 0.75, ["crater", "crater_small"], None),
    ("venus", (-21, 11), 0.95, ["swirl"], None),
    ("earth", (0, 7), 1.05, ["land_a", "land_b", "cloud"], None),
    ("mars", (21, 11), 0.85, ["crater_red", "crater_small_red"], None),
    ("jupiter", (42, 2), 1.6, ["storm"], None),
    ("saturn", (27, -17), 1.25, ["swirl_light"], "saturn"),
    ("uranus", (1, -15), 1.1, ["cloud"], "uranus"),
    ("neptune", (-27, -13), 1.1, ["storm_blue", "cloud"], None),
]


def r2(v):
    return round(v, 3)


def planet_pass(i):
    _, (x, y), s, _, _ = PLANETS[i]
    return x, y - BODY_R * s - PASS_BELOW


def waypoints():
    pts = []
    # The top row, left to right, passing under each planet.
    for i in range(5):
        x, y = planet_pass(i)
        pts += [(x - 4, y), (x + 4, y)]
    pts.append((54, -8))
    # The bottom row, right to left.
    for i in (5, 6, 7):
        x, y = planet_pass(i)
        pts += [(x + 4, y), (x - 4, y)]
    # The long way back up to Mercury; the teleporter T0 early on it leads to T1 near its end.
    pts.append((-50, -1))
    return pts


# Pairs: (name, position). The loop passes through T0 on its way to the last dot; T1 sits
# beside that dot, so on autopilot the teleport is a shortcut along the loop. T2 and T3
# are off the loop, for the child to find.
TELEPORTERS = [("T0", (-34.8, -15.08)), ("T1", (-52.5, -2.5)), ("T2", (-10, 0)), ("T3", (50, -24))]
PAIRS = {"T0": "T1", "T1": "T0", "T2": "T3", "T3": "T2"}


def seg_dist(p, a, b):
    ax, ay = a
    bx, by = b
    px, py = p
    dx, dy = bx - ax, by - ay
    L = dx * dx + dy * dy
    t = 0 if L == 0 else max(0, min(1, ((px - ax) * dx + (py - ay) * dy) / L))
    return math.hypot(px - (ax + t * dx), py - (ay + t * dy))


def check(pts):
    n = len(pts)
    for k in range(n):
        a, b = pts[k], pts[(k + 1) % n]
        for name, (x, y), s, _, _ in PLANETS:
            d = seg_dist((x, y), a, b)
            assert d >= BODY_R * s + 1.2, "loop segment %d crosses %s (%.2f)" % (k, name, d)
        for name, p in TELEPORTERS:
            d = seg_dist(p, a, b)
            if name == "T0" and k == n - 2:
                assert d < 0.6, "the loop must pass through T0 (%.2f)" % d
            elif name == "T1" and k == n - 2:
                # Flown only when a teleport just before closed T0: it must not enter T1.
                assert d >= 1.6, "the way back enters T1 (%.2f)" % d
            else:
                assert d >= 2.5, "loop segment %d passes teleporter %s (%.2f)" % (k, name, d)
        for v in (a[0], b[0]):
            assert LEFT + 4 < v < RIGHT - 4
        for v in (a[1], b[1]):
            assert BOTTOM + 4 < v < TOP - 4


def sprite(name, layer="Default", order=0, **kw):
    c = {"type": "SpriteRenderer", "sprite": "sprite:space/" + name, "sortingLayerName": layer, "sortingOrder": order}
    c.update(kw)
    return c


def obj(name, pos=None, comps=None, children=None, **kw):
    o = {"name": name}
    o.update(kw)
    if pos is not None:
        o["transform"] = {"position": [r2(v) for v in pos]}
    if comps:
        o["components"] = comps
    if children:
        o["children"] = children
    return o


def planet(i):
    name, (x, y), s, kinds, ring = PLANETS[i]
    path = "@Planets/Planet%d" % i
    rnd = random.Random(100 + i)
    spots = []
    count = 7 if s >= 1.2 else 6
    for j in range(count):
        lon = 360.0 * j / count + rnd.uniform(-18, 18)
        h = rnd.uniform(-0.55, 0.55) * BODY_R
        rho = math.sqrt((BODY_R * 0.95) ** 2 - h * h) * 0.92
        a = math.radians(lon)
        spots.append({
            "name": "Spot%d" % j,
            "transform": {"position": [r2(rho * math.sin(a)), r2(h), r2(-rho * math.cos(a))],
                          "rotation": [0, r2(-lon), 0], "scale": r2(rnd.uniform(1.05, 1.45))},
            "components": [sprite("space_spot_" + kinds[j % len(kinds)], order=2)],
        })
    children = [
        obj("Body", None, [sprite("space_planet_" + name, order=2)]),
        obj("Globe", None, [{
            "type": "RotateEarth", "animateGameObject": path + "/Label#AnimateGameObject",
            "rocket": "@Rocket", "flag": path + "/Flag%d" % i,
            "planetNameSound": path + "/Voice#AudioSource", "blop": "clip:space_blop",
            "planetSpin": "clip:space_planet_spin", "audioSource": path + "#AudioSource"}],
            spots),
        obj("Shade", None, [sprite("space_planet_shade", order=3)]),
        obj("Flag%d" % i, (0, BODY_R)),
        obj("Voice", None, [{"type": "AudioSource", "playOnAwake": False}]),
        # The label bobs where RotateEarth measures the rocket's distance from; its text
        # (a child) is kept inside the view, and drawn only while the planet is in it.
        {"name": "Label", "active": False,
         "transform": {"position": [0, r2(-BODY_R - LABEL_BELOW / s)], "scale": r2(1 / s)},
         "components": [
             {"type": "AnimateGameObject", "typeAnimation": "Transition", "transitionOrientation": "Y",
              "transitionRange": 0.3, "duration": 0.9, "ease": "InOutSine", "repeat": True,
              "infinite": True, "loopType": "Yoyo"}],
         "children": [{
             "name": "Text",
             "components": [
                 {"type": "TextMesh", "text": name.title(), "size": 0.85, "color": "#FFFFFF",
                  "outlineWidth": 0.09, "outlineColor": "#34495E", "sortingLayerName": "Foreground",
                  "sortingOrder": 6},
                 {"type": "MultilanguageText", "nameID": "planet_" + name},
                 {"type": "KeepInView", "margin": LABEL_MARGIN,
                  "owner": path + "/Body#SpriteRenderer"}]}]},
    ]
    if ring:
        children.insert(0, obj("RingBack", None, [sprite("space_ring_%s_back" % ring, order=1)]))
        children.append(obj("RingFront", None, [sprite("space_ring_%s_front" % ring, order=4)]))
        for c in (children[0], children[-1]):
            c["transform"] = {"position": [0, -0.05 if c["name"] == "RingBack" else 0.05], "rotation": -14,
                              "scale": 0.92}
    return {
        "name": "Planet%d" % i,
        "transform": {"position": [x, y], "scale": s},
        "components": [
            {"type": "CircleCollider2D", "radius": BODY_R},
            {"type": "TouchGameObject",
             "onTouched": [{"target": path + "/Globe#RotateEarth", "call": "touch"}]},
            {"type": "AudioSource", "playOnAwake": False},
        ],
        "children": children,
    }


def stars(pts):
    out = []
    rnd = random.Random(5)
    n = len(pts)
    # Along the loop (the autopilot pops them), a little off the line now and then.
    for k in range(n):
        a, b = pts[k], pts[(k + 1) % n]
        L = math.hypot(b[0] - a[0], b[1] - a[1])
        for t in [x / L for x in range(5, int(L) - 2, 9)]:
            p = (a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t + rnd.uniform(-0.4, 0.4))
            out.append(p)
    # And about the field, for the child to steer to.
    while len(out) < 56:
        p = (rnd.uniform(LEFT + 3, RIGHT - 3), rnd.uniform(BOTTOM + 3, TOP - 3))
        if any(math.hypot(p[0] - x, p[1] - y) < BODY_R * s + 1.5 for _, (x, y), s, _, _ in PLANETS):
            continue
        if any(math.hypot(p[0] - q[0], p[1] - q[1]) < 2.2 for _, q in TELEPORTERS):
            continue
        if any(math.hypot(p[0] - q[0], p[1] - q[1]) < 2.5 for q in out):
            continue
        out.append(p)
    objs = []
    for i, p in enumerate(out):
        objs.append({
            "name": "Star%d" % i, "layer": "Ignore Raycast",
            "transform": {"position": [r2(p[0]), r2(p[1])], "rotation": r2(rnd.uniform(-15, 15)), "scale": 0.8},
            "components": [
                sprite("space_star", order=1),
                {"type": "CircleCollider2D", "radius": 0.55, "isTrigger": True},
                {"type": "AudioSource", "clip": "clip:space_star_pop", "playOnAwake": False, "volume": 0.7},
                {"type": "BackgroundObject", "modelParticleSystem": "prefab:space_star_burst"},
                {"type": "AnimateGameObject", "typeAnimation": "Scale", "scale": 0.92,
                 "duration": r2(rnd.uniform(0.6, 1.1)), "ease": "InOutSine", "repeat": True,
                 "infinite": True, "loopType": "Yoyo"},
            ]})
    return objs


def scenery():
    rnd = random.Random(9)
    objs = []
    for i in range(9):
        x = LEFT + 8 + i * 13 + rnd.uniform(-3, 3)
        objs.append({
            "name": "Asteroid%d" % i,
            "transform": {"position": [r2(x), r2(rnd.uniform(-24, 24))], "rotation": r2(rnd.uniform(0, 360)),
                          "scale": r2(rnd.uniform(0.7, 1.1))},
            "components": [sprite("space_asteroid_%d" % (i % 2), order=0),
                           {"type": "AsteroidMovement", "asteroid": True, "maxSpeed": r2(rnd.uniform(0.4, 0.8))}]})
    for i, (x, y) in enumerate([(-30, 1), (15, -4), (40, 17), (-52, -22)]):
        objs.append({
            "name": "Satellite%d" % i, "transform": {"position": [x, y], "scale": 0.8},
            "components": [sprite("space_satellite", order=0),
                           {"type": "AsteroidMovement", "satellite": True, "maxSpeed": r2(0.6 + 0.15 * i)}]})
    return objs


def teleporters():
    objs = []
    for name, (x, y) in TELEPORTERS:
        objs.append({
            "name": name, "layer": "Ignore Raycast", "transform": {"position": [x, y]},
            "components": [
                {"type": "CircleCollider2D", "radius": 0.9, "isTrigger": True},
                {"type": "AudioSource", "clip": "clip:space_teleport", "playOnAwake": False},
                {"type": "Teleporter", "Destination": "@Teleporters/%s#Teleporter" % PAIRS[name]},
            ],
            "children": [{
                "name": "Swirl",
                "components": [
                    sprite("space_teleporter", order=1),
                    {"type": "AnimateGameObject", "typeAnimation": "Rotation", "rotationRange": -360,
                     "rotateMode": "FastBeyond360", "duration": 2.4, "ease": "Linear", "repeat": True,
                     "infinite": True, "loopType": "Restart"}]}]})
    return objs


def backdrop():
    strips = []
    for k in range(5):
        u = -16 + 8 * k
        strips.append({"name": "Strip%d" % k,
                       "transform": {"position": [r2(u / math.sqrt(2)), r2(u / math.sqrt(2))], "rotation": 45},
                       "components": [sprite("space_star_strip", "Background", 1)]})
    d = 20 / math.sqrt(2)
    return [
        obj("Backdrop", (0, 0, 10), [sprite("space_backdrop", "Background", 0)]),
        obj("BackStars", (0, 0, 10), [], strips),
        obj("DestPos", (-d, -d, 10)),
    ]


def control(name, anchor, pos, size, sprite_name, extra):
    return {
        "name": name,
        "components": [
            {"type": "RectTransform", "anchorMin": anchor, "anchorMax": anchor, "anchoredPosition": pos,
             "sizeDelta": [size, size]},
            {"type": "Image", "sprite": "sprite:space/" + sprite_name, "preserveAspect": True},
        ] + extra,
    }


def controls():
    steer = lambda d: [  # noqa: E731
        {"type": "Button"},
        {"type": "SteerButton",
         "onPressed": [{"target": "@GameController#GameControllerSpace", "call": "changeDirection", "arg": d},
                       {"target": "@GameController#GameControllerSpace", "call": "activateAutopilot"}],
         "onReleased": [{"target": "@GameController#GameControllerSpace", "call": "resetDirection"}]},
    ]
    return {
        "name": "Controls",
        "components": [
            # Drawn through the camera, so the controls stay inside the view on any screen.
            {"type": "Canvas", "renderMode": "ScreenSpaceCamera", "worldCamera": "@Main Camera#Camera",
             "planeDistance": 5, "sortingLayerName": "FrontUI", "sortingOrder": 400},
            {"type": "CanvasScaler", "uiScaleMode": "ScaleWithScreenSize", "referenceResolution": [1620, 2880],
             "screenMatchMode": "Expand"},
        ],
        "children": [
            # Left turns the nose anticlockwise (direction 1), right clockwise.
            control("SteerLeft", [0, 0], [220, 260], 300, "space_button_left", steer(1)),
            control("SteerRight", [0, 0], [560, 260], 300, "space_button_right", steer(-1)),
            control("Nitro", [1, 0], [-250, 270], 330, "space_button_nitro", [
                {"type": "Button",
                 "onClick": [{"target": "@GameController#GameControllerSpace", "call": "playNitro"}]}]),
        ],
    }


def main():
    pts = waypoints()
    check(pts)
    dots = [obj("Dot%d" % i, p) for i, p in enumerate(pts)]
    start = pts[0]
    scene = {"objects": [
        {"name": "Main Camera", "tag": "MainCamera", "transform": {"position": [start[0], start[1], -10]},
         "components": [
             {"type": "Camera", "orthographicSize": 9.6, "backgroundColor": "#1D2450"},
             {"type": "AudioListener"},
             {"type": "FollowCamera", "target": "@Rocket", "damping": 0.5, "yPosRestriction": -1000},
             {"type": "BackParallax", "backgrounds": "@Main Camera/BackStars", "destPos": "@Main Camera/DestPos"}],
         "children": backdrop()},
        {"prefab": "FadeCurtain"},
        {"name": "[TouchHandler]", "components": [{"type": "TouchHandlerExtended"}]},
        {"name": "ChangeScene", "components": [
            {"type": "ChangeScene", "sceneName": "MainMenu", "hasFadeTransition": True, "runOnClick": False,
             "sound": "clip:curtain_whoosh"}]},
        {"name": "AudioManager", "components": [
            {"type": "AudioSource", "playOnAwake": False},
            {"type": "AudioManager", "audios": [{"tag": "nitro", "clip": "clip:space_nitro", "minTime": 0.3}]}]},
        {"prefab": "Music"},
        obj("Dots", None, None, dots),
        {"name": "Planets", "children": [planet(i) for i in range(len(PLANETS))]},
        {"name": "Stars", "children": stars(pts)},
        {"name": "Scenery", "children": scenery()},
        {"name": "Teleporters", "children": teleporters()},
        {"name": "Rocket", "tag": "Player", "layer": "Ignore Raycast",
         "transform": {"position": [start[0], start[1]], "scale": 0.8},
         "components": [
             sprite("space_rocket", "Foreground", 10),
             {"type": "Rigidbody2D", "bodyType": "Kinematic"},
             {"type": "CircleCollider2D", "radius": 0.7},
             {"type": "FollowPoints", "speed": 5, "points": ["@Dots/Dot%d" % i for i in range(len(pts))]}],
         "children": [
             {"name": "Flame", "transform": {"position": [-1.55, 0]},
              "components": [sprite("space_rocket_flame", "Foreground", 9),
                             {"type": "AnimateGameObject", "typeAnimation": "Scale", "scale": 1.25,
                              "duration": 0.18, "ease": "InOutSine", "repeat": True, "infinite": True,
                              "loopType": "Yoyo"}]},
             {"name": "SuperSonic", "active": False, "transform": {"position": [-1.7, 0], "rotation": 90},
              "components": [{"type": "ParticleSystem", "preset": "particles:space_nitro"}]}]},
        {"name": "GameController", "components": [
            {"type": "GameControllerSpace", "rocket": "@Rocket", "followPoints": "@Rocket#FollowPoints",
             "dots": ["@Dots/Dot%d" % i for i in range(len(pts))], "followCamera": "@Main Camera#FollowCamera",
             "superSonicParticles": "@Rocket/SuperSonic", "changeScene": "@ChangeScene#ChangeScene",
             "maxSpeed": 5, "rotSpeed": 150}]},
        controls(),
        {"prefab": "GlobalBackCanvas", "overrides": {"CanvasScaler": {"referenceResolution": [1620, 2880]}}},
    ]}
    head = ("// Space flight (written by tools/content/make_space_scene.py; change the script, not this\n"
            "// file). The rocket follows the Dots loop; the steering buttons hand it to the child for\n"
            "// 10 s, the flame button gives 3 s of nitro. Planets say their names as the rocket\n"
            "// passes and spin faster when tapped; stars pop; teleporters come in pairs.\n")
    with open(OUT, "w") as f:
        f.write(head + json.dumps(scene, indent=1, ensure_ascii=False) + "\n")
    print("wrote %s (%d dots, %d stars)" % (os.path.relpath(OUT, ROOT), len(pts), len(scene["objects"][8]["children"])))


if __name__ == "__main__":
    main()
