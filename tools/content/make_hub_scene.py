#!/usr/bin/env python3
"""Writes the toy hub's scene, content/scenes/MgToyHubLandscape.json: the car with its
six toys, their views and the close view (Game, GameUI, DigitalPhone, DjController and
the toys that come later as scenery).

    python3 tools/content/make_hub_scene.py

Edit this script, not the JSON. Sizes and places are world units at the toy views'
camera size 5; the toy views keep everything a child needs within x -6.4..6.4 (a 4:3
screen), the close view (camera size 9.6) within x -12.8..12.8.
"""

import json
import os

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
OUT = os.path.join(ROOT, "content", "scenes", "MgToyHubLandscape.json")

S = "sprite:hub/"
GC = "@GameController#Game"
PHONE = "@GameController#DigitalPhone"

BACKGROUNDS = ["#B8E2FF", "#FFE3B8", "#DCCBFF", "#C4F5D6", "#FFD1E8"]
GLASSES = 7
WHEELS = 5
DISCS = 5


def obj(name, pos=None, components=None, children=None, scale=None, rotation=None, active=None, tag=None):
    o = {"name": name}
    if tag:
        o["tag"] = tag
    if active is not None:
        o["active"] = active
    t = {}
    if pos is not None:
        t["position"] = list(pos)
    if rotation is not None:
        t["rotation"] = rotation
    if scale is not None:
        t["scale"] = scale
    if t:
        o["transform"] = t
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def sprite(name, layer="Default", order=0, **kw):
    c = {"type": "SpriteRenderer", "sprite": S + name, "sortingLayerName": layer, "sortingOrder": order}
    c.update(kw)
    return c


def calls(*pairs):
    """Scene-event calls: (target, method) or (target, method, arg)."""
    out = []
    for p in pairs:
        c = {"target": p[0], "call": p[1]}
        if len(p) > 2:
            c["arg"] = p[2]
        out.append(c)
    return out


def touch(*pairs, click=True):
    ev = calls(*pairs)
    if click:
        ev.append({"target": "@GameController/ButtonSound#AudioSource", "call": "play"})
    return {"type": "TouchGameObject", "touchFromOut": False, "onTouched": ev}


def button(name, pos, art, *pairs, radius=0.85, scale=None, flip=False):
    s = scale if scale is not None else ([-1, 1] if flip else None)
    parts = [sprite(art, "Foreground", 20), {"type": "CircleCollider2D", "radius": radius}, touch(*pairs)]
    # A button bounces under the finger (TGOScaleAnimation takes the touchable's began
    # callback; its onTouched event still runs the button's calls). The bounce is uniform,
    # so a mirrored button keeps still rather than flip round.
    if not flip:
        k = scale if isinstance(scale, (int, float)) else 1.0
        parts.append({"type": "TGOScaleAnimation", "scale": round(1.15 * k, 3)})
    return obj(name, pos, parts, scale=s)


# --- the car in both looks ---------------------------------------------------------------


def car(prefix, pos, k):
    """The car at pos, k times its size: body, two wheels and the seven glasses."""
    kids = [obj("Body", (0, 0), [sprite("hub_car_body", "Default", 10)])]
    for side, x in (("WheelL", -2.4), ("WheelR", 2.4)):
        kids.append(obj(side, (x, -1.5), [sprite("hub_wheel_0", "Default", 12)], scale=1.3))
    for g in range(GLASSES):
        kids.append(obj("Glasses%d" % g, (0, 0.6), [sprite("hub_glasses_%d" % g, "Default", 14)], active=(g == 0)))
    return obj(prefix, pos, None, kids, scale=k)


def ground(pos=(0, -4.3), k=1.0):
    """The ground whose top edge is at pos.y + 2.1 k (the road's middle 0.25 k under pos)."""
    return obj("Ground", (pos[0], pos[1] - 1.9 * k), [sprite("hub_ground", "Background", 2)], scale=k)


def clouds(pos=(0, 3.2), k=1.0):
    return obj("Clouds", pos, [sprite("hub_clouds", "Background", 1)], scale=k)


def cosmetics(y0=-2.2):
    # The lower row 0.15 clear of the view's bottom edge at size 5 (the art is 1.7 across).
    return [
        button("GlassesButton", (-5.6, y0), "hub_button_glasses", (GC, "RollaboCloth", 1)),
        button("WheelsButton", (-5.6, y0 - 1.8), "hub_button_wheels", (GC, "RollaboCloth", 3)),
        button("ColorButton", (5.6, y0), "hub_button_color", (GC, "changeBackgroundColor")),
    ]


# --- the toys on the car -----------------------------------------------------------------


def phone_top():
    face = obj("Face", (0, 0.43), [{"type": "Animator", "controller": "animator:hub_phone_face"}], [
        obj("Eyes", (0, 0.22), [sprite("hub_eyes_closed", "Default", 33)]),
        obj("Mouth", (0, -0.38), [sprite("hub_mouth_smile", "Default", 33)]),
    ])
    body = obj("PhoneBody", (0, 0), [sprite("hub_phone_body", "Default", 30),
                                     {"type": "Animator", "controller": "animator:hub_phone"}], [
        face,
        # Touch zones: the face pulls a funny face, the keypad tickles (a laugh), the top
        # of the phone and just above it is a bonk (ouch).
        obj("FaceZone", (0, 0.43), [{"type": "BoxCollider2D", "size": [2.24, 1.5]},
                                    touch((PHONE, "RandomPhoneFace"), click=False)]),
        obj("KeypadZone", (0, -1.02), [{"type": "BoxCollider2D", "size": [2.8, 1.4]},
                                      touch((PHONE, "PhoneLaughing"), click=False)]),
        obj("TopZone", (0, 2.0), [{"type": "BoxCollider2D", "size": [2.8, 1.4]},
                                  touch((PHONE, "PhoneHit"), click=False)]),
    ])
    return obj("TopPhone", (-0.6, 1.75), None, [body], active=False)


def phone_controls():
    return obj("PhoneControls", (0, 0), None, [
        button("CallButton", (2.6, 2.2), "hub_button_call", (PHONE, "StartCall"), radius=0.85),
    ], active=False)


def dj_top():
    kids = [
        obj("Deck", (0, 0.75), [sprite("hub_dj_deck", "Default", 30)]),
        obj("TurntableDisc", (-1.3, 0.85), [{"type": "SpriteRenderer", "sortingLayerName": "Default", "sortingOrder": 32}]),
        obj("Light", (0, 0.8), [sprite("hub_dj_light", "Default", 25, color="#FFFFFFCC")], scale=[0.7, 0.65], active=False),
        obj("DjNotes", (0, 1.4), [{"type": "ParticleSystem", "preset": "particles:hub_notes", "sortingLayerName": "Foreground"}], active=False),
        obj("BallLine", (0, 7.8), None, [
            obj("Cord", (0, 4.6), [sprite("hub_dj_cord", "Default", 26)]),
            obj("BallBody", (0, -1.3), [{"type": "SpriteRenderer", "sprite": "sprite:dancing_elf/disco_ball_body",
                                        "sortingLayerName": "Default", "sortingOrder": 5}], scale=0.55),
        ]),
        obj("DiscoBall", (0, 6.5), None, [
            {"prefab": "elf_disco_column_%s" % ("a" if i % 2 == 0 else "b"), "name": "C%d" % i,
             "transform": {"rotation": [0, 30 * i, 0]}} for i in range(12)
        ], scale=0.55),
        obj("BallFinal", (0, 4.0)),
    ]
    return obj("TopDJ", (0, 0), None, kids, active=False)


def dj_controls():
    kids = []
    for k in range(DISCS):
        kids.append(obj("Disc%d" % k, (-3.6 + 1.8 * k, 2.6), [
            sprite("hub_disc_%d" % k, "Foreground", 20),
            {"type": "CircleCollider2D", "radius": 1.0},
            touch((GC, "changeSong", k), click=False)], scale=[0.7, 0.7, 0]))
    kids.append(button("StopButton", (5.6, 2.6), "hub_button_stop", (GC, "resetSong")))
    return obj("DjControls", (0, 0), None, kids, active=False)


def rollabo():
    return obj("Rollabo", (0, 0), None, [
        ground(), clouds(), car("Car", (0, -2.2), 1.0), phone_top(), dj_top(),
    ] + cosmetics(), active=False)


# --- the whack game (the guacamole toy) on the zoomed car -------------------------------

G = "sprite:hub_guacamole/"
GUAC_HOLE_X = (-3.3, 0.0, 3.3)
GUAC_RIM_BACK, GUAC_RIM_FRONT = 1.9, 0.6
# A character rests this far under its hole's rim, hidden by the bed's layer in front.
GUAC_SINK = 0.95
GUAC_LAYER = "Foreground"
# Clips by GuacamoleController.spritesAudioClips index: look-4 hit, mole hit, bomb,
# look-5 hit, tomato.
GUAC_CLIPS = ["hub_guac_pop", "hub_guac_bonk", "hub_guac_boom", "hub_guac_squish", "hub_guac_splat"]
# Effects by GuacamoleController.particles index: tomato drops, mole stars, bomb blast,
# balloon confetti, avocado mash.
GUAC_EFFECTS = [("Drops", "hub_guac_drops"), ("Stars", "hub_guac_stars"), ("Blast", "hub_guac_blast"),
                ("Confetti", "hub_guac_confetti"), ("Mash", "hub_guac_mash")]
GUAC_LOOKS = ["guac_bomb", "guac_tomato", "guac_mole", "guac_mole_hat", "guac_balloon", "guac_avocado"]


def guac_sprite(name, order, **kw):
    return sprite(name, GUAC_LAYER, order, **kw) | {"sprite": G + name}


def guacamole_top():
    """The bed on the car's roof: holes 0-2 behind, 3-5 in front, the characters' parent
    between its layers, the hammer, the splat and the bursts."""
    holes = []
    for row, rim in ((0, GUAC_RIM_BACK), (1, GUAC_RIM_FRONT)):
        for i, x in enumerate(GUAC_HOLE_X):
            holes.append(obj("Hole%d" % (3 * row + i), (x, rim - GUAC_SINK)))
    effects = [obj(name, (0, 0), [{"type": "ParticleSystem", "preset": "particles:" + preset,
                                   "sortingLayerName": GUAC_LAYER}], active=False)
               for name, preset in GUAC_EFFECTS]
    hammer = obj("Hammer", (0, 0), None, [
        obj("Art", (-0.9, 0), [guac_sprite("guac_hammer", 8)], rotation=[0, 0, -15]),
    ], rotation=[0, 0, -45], active=False)
    return obj("TopGuacamole", (0, 0), None, [
        obj("BedBack", (0, GUAC_RIM_BACK + 0.9 - 0.65), [guac_sprite("guac_bed_back", 1)]),
        obj("BedMid", (0, GUAC_RIM_BACK - 0.9), [guac_sprite("guac_bed_mid", 3)]),
        obj("BedFront", (0, GUAC_RIM_FRONT - 0.95), [guac_sprite("guac_bed_front", 5)]),
        obj("Holes", (0, 0), None, holes),
        obj("Characters", (0, 0)),
        obj("Splat", (0, 0), [guac_sprite("guac_splat", 6, color="#FF0000FF")], active=False),
        hammer,
        obj("Effects", (0, 0), None, effects),
    ], active=False)


def guacamole_face():
    """The zoomed car's face (animator hub_guac_face): overlays on its eyes and mouth."""
    return obj("Face", (0, 0.6), [{"type": "Animator", "controller": "animator:hub_guac_face"}], [
        obj("Eyes", (0, 0), [sprite("guac_face_eyes_happy", "Default", 13) | {"sprite": G + "guac_face_eyes_happy"}], active=False),
        obj("Mouth", (0, -0.55), [sprite("guac_face_mouth_happy", "Default", 13) | {"sprite": G + "guac_face_mouth_happy"}], active=False),
        obj("Soot", (0, -0.3), [sprite("guac_face_soot", "Default", 15) | {"sprite": G + "guac_face_soot"}], active=False),
    ])


def guacamole_controller():
    return {"type": "GuacamoleController",
            "guacamolePositions": ["@ZoomRollabo/TopGuacamole/Holes/Hole%d" % k for k in range(6)],
            "guacamolePrefab": "prefab:hub_guac_character",
            "spritesGuacamole": [G + n for n in GUAC_LOOKS],
            "topoBeaten": G + "guac_mole_beaten",
            "spritesAudioClips": ["clip:" + c for c in GUAC_CLIPS],
            "particles": ["@ZoomRollabo/TopGuacamole/Effects/%s#ParticleSystem" % n for n, _ in GUAC_EFFECTS],
            "hammer": "@ZoomRollabo/TopGuacamole/Hammer",
            "tomatoeSplat": "@ZoomRollabo/TopGuacamole/Splat",
            "guacamoleAnimator": "@ZoomRollabo/Car/Face#Animator",
            "cameraShake": "@Main Camera#CameraShake",
            "charactersParent": "@ZoomRollabo/TopGuacamole/Characters"}


def zoom_rollabo():
    zoomed = car("Car", (0, -3.3), 1.5)
    zoomed["children"].append(guacamole_face())
    return obj("ZoomRollabo", (0, 0), None, [
        ground((0, -5.6), 1.5), clouds(), zoomed, guacamole_top(),
    ] + cosmetics(), active=False)


def roulette():
    arrow = obj("Arrow", (0, 0.2), [sprite("hub_roulette_arrow", "Default", 32)], [
        obj("Highlight", (0, 3.0), [sprite("hub_roulette_highlight", "Foreground", 5)], active=False),
    ])
    center = obj("CenterButton", (0, 0.2), [
        sprite("hub_roulette_center", "Default", 34),
        {"type": "CircleCollider2D", "radius": 1.0},
        {"type": "AnimateGameObject", "typeAnimation": "Scale", "scale": 1.1, "duration": 0.6,
         "ease": "InOutSine", "repeat": True, "infinite": True, "loopType": "Yoyo"},
        touch((GC, "turnRoulette"), click=False),
    ])
    top = obj("TopRoulette", (0, 0), None, [], active=False)
    return obj("Roulette", (0, 0), None, [
        clouds((0, 3.6)),
        obj("Blaze", (0, 0.2), [sprite("hub_roulette_blaze", "Default", 20)], active=False),
        obj("Wheel", (0, 0.2), [sprite("hub_roulette_wheel", "Default", 30)]),
        arrow, center, top,
        obj("Confetti", (0, 0.2), [{"type": "ParticleSystem", "preset": "particles:hub_confetti", "sortingLayerName": "Foreground"}]),
        roulette_prizes(),
    ], active=False)


# --- the roulette's prizes ---------------------------------------------------------------

P = "sprite:hub_prizes/"
PRIZE_COLOURS = ["#FF7466", "#FFE57A", "#7BFFB3", "#B8E2FF", "#E3A0FF", "#FFA658", "#FFB1E0"]
ANIMALS = ["cow", "duck", "cat", "dog", "sheep"]
FOODS = ["candy", "lollipop", "cupcake", "donut"]
BALLS = [("beach", "hitBall"), ("star", "Ball"), ("dots", "hitBall"), ("stripe", "Ball"), ("swirl", "hitBall")]
PRIZES = "@Roulette/Prizes"


def prize_sprite(name, order):
    return {"type": "SpriteRenderer", "sprite": P + name, "sortingLayerName": "Foreground", "sortingOrder": order}


def _ball(i, look, kind):
    path = "Roulette/Prizes/Balls/BallModel%d" % i
    extra = {"type": kind}
    if kind == "hitBall":
        # Each lives its own few seconds; the prize's end takes the rest away.
        extra.update({"timer": 6 + i, "audioClipTouch": "@%s/Flick#AudioSource" % path,
                      "audioClipBounce": "@%s#AudioSource" % path})
    return {"prefab": "prize_ball", "name": "BallModel%d" % i, "active": False,
            "overrides": {"SpriteRenderer": {"sprite": P + "prize_ball_" + look}}, "components": [extra]}


def _walls():
    """The ball prize's box: a floor and side walls tagged "plup" (their bounce is heard),
    just inside the narrowest (4:3) view, so that the balls stay in sight on every screen.
    No lid: the candy rain falls in from above; the balls are heavy enough (prize_ball's
    mass and gravity) that a flick lifts them only a little over a unit."""
    def wall(name, pos, size):
        return obj(name, pos, [{"type": "BoxCollider2D", "size": size,
                                "material": {"bounciness": 0.6, "friction": 0.3}}], tag="plup")
    return [wall("Floor", (0, -5.6), [16, 1]), wall("WallL", (-7.1, 1), [1, 14]),
            wall("WallR", (7.1, 1), [1, 14])]


def roulette_prizes():
    """ItemsGenerator on its own object over the wheel, with the pieces of the five prizes."""
    eater = obj("EaterRail", (0, -3.9), None, [
        obj("Eater", (0, 0), [prize_sprite("prize_eater", 40),
                              {"type": "Animator", "controller": "animator:prize_eater"}], [
            obj("mouth", (0, 0.1), [
                {"type": "BoxCollider2D", "size": [1.8, 0.6], "isTrigger": True},
                {"type": "AudioSource", "playOnAwake": False, "clip": "clip:prize_chomp"},
                {"type": "FoodTrigger", "audioSource": "@Roulette/Prizes/EaterRail/Eater/mouth#AudioSource",
                 "point": "@Roulette/Prizes/Point"}]),
            obj("Hint", (0, 2.1), [prize_sprite("prize_eater_hint", 42),
                                   {"type": "AnimateGameObject", "typeAnimation": "Transition", "transitionRange": 1.2,
                                    "transitionOrientation": "X", "duration": 0.9, "ease": "InOutSine",
                                    "repeat": True, "infinite": True, "loopType": "Yoyo"}], active=False),
        ], active=False),
    ])
    pinata = obj("Pinata", (0, 2.6), [
        prize_sprite("prize_pinata", 36),
        {"type": "Animator", "controller": "animator:prize_pinata"},
        {"type": "BoxCollider2D", "size": [3.0, 2.0]},
        {"type": "SpriteTouch", "onPointerDown": calls((PRIZES + "#ItemsGenerator", "PinataHit"))},
    ], [obj("Sweets", (0, -0.4), [{"type": "ParticleSystem", "preset": "particles:prize_sweets",
                                   "sortingLayerName": "Foreground"}], active=False)], active=False)
    return obj("Prizes", (0, 0), [
        {"type": "AudioSource", "playOnAwake": False},
        {"type": "ItemsGenerator", "controls": "@Controls",
         "modelBallon": "prefab:prize_balloon", "modelBubble": "prefab:prize_bubble",
         "colors": PRIZE_COLOURS,
         "animals": [P + "prize_animal_" + a for a in ANIMALS],
         "animalsAudio": ["clip:prize_" + a for a in ANIMALS],
         "prizePinata": PRIZES + "/Pinata", "pinataAnimator": PRIZES + "/Pinata#Animator",
         "pinataAudio": ["clip:prize_pinata_hit", "clip:prize_pinata_break"],
         "candyPinataParticles": PRIZES + "/Pinata/Sweets",
         "Audio": PRIZES + "#AudioSource",
         "spawnballs": PRIZES + "/Balls#Spawnballs",
         "foodController": PRIZES + "/Rain#FoodController",
         "touchHandler": "@GameController#TouchHandler"},
    ], [
        pinata,
        obj("Rain", (0, 8), [
            {"type": "FoodController", "foodSpawn": PRIZES + "/FoodModel",
             "foodsImages": [P + "prize_food_" + f for f in FOODS],
             "eater": PRIZES + "/EaterRail/Eater", "moveEaterTutorial": PRIZES + "/EaterRail/Eater/Hint",
             # Rains of 20 to 27 sweets, one every 0.75 s: the eater stays 3 to 8 s after the
             # first rain starts, while the sweets fall for 15 to 20 s.
             "minFoodNumber": 20, "maxFoodNumber": 28, "foodSpwanTime": 0.75}]),
        {"prefab": "prize_food", "name": "FoodModel", "active": False, "transform": {"position": [0, 8]}},
        eater,
        obj("Point", (0, -3), [prize_sprite("prize_point", 44)], active=False),
        # Above the balls' floor, so that a missed sweet is cleared before it can land.
        obj("FoodFloor", (0, -5.0), [{"type": "BoxCollider2D", "size": [40, 0.8], "isTrigger": True},
                                     {"type": "FoodTrigger"}]),
        obj("Balls", (0, 0), [{"type": "Spawnballs", "Objects": ["@Roulette/Prizes/Balls/BallModel%d" % i
                                                                 for i in range(len(BALLS))]}],
            [_ball(i, look, kind) for i, (look, kind) in enumerate(BALLS)] + _walls()),
    ])


def rocket_game():
    rocket = obj("Rocket", (0, -0.6), [
        sprite("hub_rocket", "Default", 32),
        {"type": "Animator", "controller": "animator:hub_rocket"},
        {"type": "BoxCollider2D", "size": [2.0, 3.6]},
        touch((GC, "launchRocket"), click=False),
    ], [obj("Flame", (0, -2.1), [sprite("hub_rocket_flame", "Default", 31)], scale=[0.5, 0.35])])
    top = obj("TopRocket", (0, 0), None, [], active=False)
    return obj("RocketGame", (0, 0), None, [
        ground(), clouds(),
        obj("LaunchPad", (0, -3.1), [sprite("hub_launch_pad", "Default", 33)]),
        rocket, top,
    ], active=False)


# --- the prize machine ---------------------------------------------------------------------
# Everything the machine needs lies under PriceMachine; its controller sits on GameController
# (price_machine_controller()). Places are world units at camera size 5 and agree with the
# layout numbers of tools/content/sprites/hub_machine.py.

M = "sprite:hub_machine/"
PM = "@GameController#PriceMachineController"
MACHINE_REST = (0.6, 3.6)       # the claw at rest: over the gift pile, ready for a grab
MACHINE_CHUTE = (-1.4, 3.6)     # over the chute (the claw's x range is -1.4..1.7)
MACHINE_DELIVER = (0.3, 1.3)    # where a tapped gift flies to and grows
MACHINE_ANIMATORS = {}


def msprite(name, layer="Default", order=0, **kw):
    c = {"type": "SpriteRenderer", "sprite": M + name, "sortingLayerName": layer, "sortingOrder": order}
    c.update(kw)
    return c


def mtouch(*pairs, click=False):
    """The machine's touchables take a finger that slides on as well: one pressed, slid off
    and let go elsewhere would otherwise refuse every later press until its view reopens."""
    ev = calls(*pairs)
    if click:
        ev.append({"target": "@GameController/ButtonSound#AudioSource", "call": "play"})
    return {"type": "TouchGameObject", "touchFromOut": True, "onTouched": ev}


def wall(name, x0, y0, x1, y1):
    """A solid box of the machine between two corners (one of PriceMachineController.colliders)."""
    return obj(name, ((x0 + x1) / 2, (y0 + y1) / 2), [{"type": "BoxCollider2D", "size": [x1 - x0, y1 - y0]}])


MACHINE_WALLS = [
    ("GlassLeft", -2.8, -0.4, -2.6, 4.3), ("GlassRight", 2.8, -0.4, 3.0, 4.3), ("GlassTop", -2.6, 4.3, 2.8, 4.5),
    ("PileFloor", -0.5, -0.6, 2.8, -0.4), ("ChuteLeft", -2.5, -1.4, -2.3, -0.4), ("ChuteRight", -0.5, -1.4, -0.3, -0.4),
    ("TrayLeft", -2.7, -2.5, -2.5, -1.4), ("TrayRight", -0.3, -2.5, -0.1, -1.9),
]


def machine_animators():
    """The prizes' animator controllers (content/animations/hub_machine_*.controller.json)."""
    def pos(path, keys):
        return {"path": path, "property": "position", "keys": [{"time": t, "value": list(v)} for t, v in keys]}

    def rot(path, keys):
        return {"path": path, "property": "rotation", "keys": [{"time": t, "value": [0, 0, a]} for t, a in keys]}

    def scl(path, keys):
        return {"path": path, "property": "scale", "keys": [{"time": t, "value": list(v)} for t, v in keys]}

    def state(name, loop, duration, curves):
        return {"name": name, "loop": loop, "clip": {"duration": duration, "curves": curves}}

    MACHINE_ANIMATORS["hub_machine_rocket"] = ("The prize machine's rocket: waiting with a small flame (\"idle\"), rumbling on\n// the spot (\"normal\", 1.8 s) and shooting up out of the view (\"accion\", 1.5 s).", {
        "defaultState": "idle",
        "states": [
            state("idle", True, 0.8, [scl("Art/Flame", [(0, (0.35, 0.25)), (0.4, (0.4, 0.32)), (0.8, (0.35, 0.25))]),
                                      pos("Art", [(0, (0, 0)), (0.4, (0, 0.08)), (0.8, (0, 0))])]),
            state("normal", False, 1.8, [scl("Art/Flame", [(0, (0.4, 0.3)), (1.8, (0.7, 0.9))]),
                                         pos("Art", [(0.1 * i, ((0.06 if i % 2 else -0.06), 0)) for i in range(18)] + [(1.8, (0, 0))])]),
            state("accion", False, 1.5, [scl("Art/Flame", [(0, (0.7, 0.9)), (0.3, (0.9, 1.5)), (1.5, (1.0, 1.8))]),
                                         pos("Art", [(0, (0, 0)), (0.2, (0, 0.3)), (1.5, (0, 12))])]),
        ]})
    clap = [(0, 0), (0.12, 1), (0.25, 0)]
    MACHINE_ANIMATORS["hub_machine_monkey"] = ("The cymbal monkey: swaying while it waits (\"normal\"), clapping its cymbals\n// in a loop (\"accion\", one clap every 0.25 s, as its sound).", {
        "defaultState": "normal",
        "states": [
            state("normal", True, 1.2, [rot("", [(0, -4), (0.6, 4), (1.2, -4)]),
                                        rot("ArmLeft", [(0, 0), (0.6, 10), (1.2, 0)]), rot("ArmRight", [(0, 0), (0.6, -10), (1.2, 0)])]),
            # Turning the left arm up (anticlockwise) by 62 degrees swings its hand in to x -0.24
            # in front of the belly, where the right cymbal meets it.
            state("accion", True, 0.25, [rot("ArmLeft", [(t, 62 * k) for t, k in clap]), rot("ArmRight", [(t, -62 * k) for t, k in clap]),
                                         pos("Body", [(0, (0, 0)), (0.12, (0, 0.1)), (0.25, (0, 0))])]),
        ]})
    spin = lambda d, n: scl("Rotor", [(d * i / (2 * n), ((1.0 if i % 2 == 0 else 0.15), 1)) for i in range(2 * n + 1)])
    MACHINE_ANIMATORS["hub_machine_helicopter"] = ("The helicopter: hovering with its rotor turning (\"idle\") and taking off up\n// and to the right out of the view (\"action\", 3 s, the rotor much faster).", {
        "defaultState": "idle",
        "states": [
            state("idle", True, 0.6, [spin(0.6, 2), pos("", [(0, (0, 0)), (0.3, (0, 0.08)), (0.6, (0, 0))])]),
            state("action", False, 3.0, [spin(3.0, 30), pos("", [(0, (0, 0)), (0.8, (0, 0.8)), (3.0, (9, 8))]),
                                         rot("", [(0, 0), (0.8, 0), (1.4, -12), (3.0, -15)])]),
        ]})


def bongo_stars():
    return {
        "duration": 0.6, "looping": False, "playOnAwake": False,
        "startLifetime": [0.6, 0.9], "startSpeed": [3.0, 5.0], "startSize": [0.35, 0.6],
        "startRotation": [0, 360], "startColor": ["#ffe57a", "#ffb1e0"], "simulationSpace": "World",
        "maxParticles": 40, "rateOverTime": 0, "bursts": [{"time": 0, "count": 18}],
        "shape": "Cone", "radius": 0.5, "angle": 40, "gravity": [0, -6],
        "sizeOverLifetime": [{"time": 0, "value": 1}, {"time": 1, "value": 0.3}],
        "colorOverLifetime": [{"time": 0, "color": "#ffffffff"}, {"time": 1, "color": "#ffffff00"}],
        "sprite": M + "hub_machine_star", "sortingLayerName": "Foreground", "sortingOrder": 16,
    }


def machine_prizes():
    """The five prizes, hidden until a gift turns into one (PriceMachineController.giftPrices)."""
    rocket = obj("PrizeRocket", MACHINE_DELIVER, [
        {"type": "Animator", "controller": "animator:hub_machine_rocket"},
        {"type": "BoxCollider2D", "size": [2.0, 3.6]}, mtouch((PM, "playRocket"))], [
        obj("Art", (0, 0), [sprite("hub_rocket", "Foreground", 12)], [
            obj("Flame", (0, -2.0), [sprite("hub_rocket_flame", "Foreground", 11)], scale=[0.35, 0.25])]),
    ], active=False)
    drums = []
    for k, x in enumerate((-0.8, 1.4)):
        drums.append(obj("Drum%d" % k, (x, 0.4 + 0.2 * k), [
            msprite("hub_machine_drum_%d" % k, "Foreground", 12),
            {"type": "BoxCollider2D", "size": [1.7, 1.9]},
            mtouch((PM, "playBongos", k), (PM, "playBongoParticles", k))], [
            obj("Stars", (0, 0.5), [{"type": "ParticleSystem", "preset": "particles:hub_machine_stars"}]),
        ], scale=1.3 - 0.1 * k))
    bongos = obj("PrizeBongos", (0, 0.6), None, drums, active=False)
    bounds = [(-4.7, -4.3), (4.7, -4.3), (4.7, 4.9), (-4.7, 4.9), (-4.7, -4.3)]
    ball = obj("PrizeBall", (0, 0), None, [
        obj("Ball", MACHINE_DELIVER, [
            msprite("hub_machine_ball", "Foreground", 12),
            {"type": "Rigidbody2D", "mass": 3, "angularDrag": 0.5},
            {"type": "CircleCollider2D", "radius": 0.8, "material": {"friction": 0.3, "bounciness": 0.75}},
            {"type": "AudioSource", "playOnAwake": False, "clip": "clip:hub_machine_ball", "volume": 0.6},
            {"type": "ballToy"}]),
        obj("Bounds", (0, 0), [{"type": "EdgeCollider2D", "points": [list(p) for p in bounds],
                                "material": {"friction": 0.3, "bounciness": 0.5}}]),
    ], active=False)
    monkey = obj("PrizeMonkey", (0.3, 1.0), [
        {"type": "Animator", "controller": "animator:hub_machine_monkey"},
        {"type": "BoxCollider2D", "size": [2.6, 3.0]}, mtouch((PM, "playmonkey"))], [
        obj("Body", (0, 0), [msprite("hub_machine_monkey", "Foreground", 12)]),
        # Shoulders at the belly's upper sides; the hands (and cymbals) 0.5 out and 0.5 down.
        obj("ArmLeft", (-0.45, -0.1), None, [obj("Art", (-0.35, -0.35), [msprite("hub_machine_monkey_arm_left", "Foreground", 13)])]),
        obj("ArmRight", (0.45, -0.1), None, [obj("Art", (0.35, -0.35), [msprite("hub_machine_monkey_arm_right", "Foreground", 13)])]),
    ], active=False)
    heli = obj("PrizeHelicopter", (0.3, 1.3), [
        {"type": "Animator", "controller": "animator:hub_machine_helicopter"},
        {"type": "BoxCollider2D", "size": [3.0, 2.4]}, mtouch((PM, "playHelicopter"))], [
        obj("Body", (0, 0), [msprite("hub_machine_helicopter", "Foreground", 12)]),
        obj("Rotor", (-0.2, 0.8), [msprite("hub_machine_rotor", "Foreground", 13)]),
    ], active=False)
    return obj("Prizes", (0, 0), None, [rocket, bongos, ball, monkey, heli])


def price_machine():
    machine_animators()
    walls = [wall(*w) for w in MACHINE_WALLS]
    arms = []
    for side, sx in (("LeftArm", -1), ("RightArm", 1)):
        # The arm turns about its top; its bar and hook are child colliders, so that the
        # carriage's body holds a gift between the two hooks.
        arms.append(obj(side, (0.8 * sx, -0.3), None, [
            obj("Art", (0, -0.9), [msprite("hub_machine_arm_%s" % ("left" if sx < 0 else "right"), "Default", 4)]),
            obj("Bar", (0, -0.85), [{"type": "BoxCollider2D", "size": [0.16, 1.7], "material": {"friction": 0.8, "bounciness": 0}}]),
            obj("Hook", (-0.17 * sx, -1.62), [{"type": "BoxCollider2D", "size": [0.42, 0.14], "material": {"friction": 0.8, "bounciness": 0}}]),
        ]))
    hand = obj("Hand", MACHINE_REST, [{"type": "Rigidbody2D", "bodyType": "Kinematic"}], [
        obj("Art", (0, 1.55), [msprite("hub_machine_hand", "Default", 5)]),
        arms[0], arms[1],
        obj("GiftPosition", (0, -1.12)),
    ])
    gift = obj("GiftTemplate", (0, 0), [
        msprite("hub_machine_gift_0", "Default", 1),
        {"type": "Rigidbody2D", "mass": 1, "constraints": "FreezeRotation"},
        {"type": "BoxCollider2D", "size": [1.4, 1.4], "material": {"friction": 0.6, "bounciness": 0.1}},
        {"type": "AnimateGameObject", "typeAnimation": "Scale", "scale": 1.12, "duration": 0.35, "ease": "InOutSine",
         "repeat": True, "infinite": True, "loopType": "Yoyo", "playInit": False},
    ], active=False, tag="gift")
    tray = obj("Tray", (-1.4, -2.6), [
        {"type": "BoxCollider2D", "size": [2.6, 0.2]},
        {"type": "AudioSource", "playOnAwake": False, "clip": "clip:hub_machine_ding", "volume": 0.6},
        {"type": "CollitionDetect", "audio": "@PriceMachine/Tray#AudioSource",
         "audio2": "@PriceMachine/Tray/Thump#AudioSource", "particles": "@PriceMachine/Tray/Sparkle#ParticleSystem"},
    ], [
        obj("Thump", None, [{"type": "AudioSource", "playOnAwake": False, "clip": "clip:hub_machine_land", "volume": 0.7}]),
        obj("Sparkle", (0, 0.6), [{"type": "ParticleSystem", "preset": "particles:hub_machine_stars"}]),
        obj("Front", (0, 0.1), [msprite("hub_machine_tray_front", "Default", 9)]),
    ])
    lever = obj("Lever", (0, -4.2), [{"type": "CircleCollider2D", "radius": 0.75, "offset": [0, 0.98]}], [
        obj("Art", (0, 0.75), [msprite("hub_machine_lever", "Default", 10)]),
    ], tag="lever")
    grab = obj("GrabButton", (2.0, -3.2), [
        msprite("hub_machine_button", "Default", 10), {"type": "CircleCollider2D", "radius": 0.9},
        mtouch((PM, "takeGift"), click=True), {"type": "TGOScaleAnimation", "scale": 1.15}])
    top = obj("TopMachine", (0, 0), None, [], active=False)
    return obj("PriceMachine", (0, 0), None, [
        ground(), clouds(),
        obj("MachineBack", (0.1, 1.35), [msprite("hub_machine_back", "Default", -10)]),
        obj("Machine", (0.1, 1.35), [msprite("hub_machine_cabinet", "Default", 8)]),
        obj("Walls", (0, 0), None, walls),
        obj("OriginPoint", MACHINE_REST), obj("InitialPoint", MACHINE_CHUTE), obj("DeliverPosition", MACHINE_DELIVER),
        hand, gift, tray, lever, grab,
        obj("Sounds", None, None, [obj("Arms", None, [{"type": "AudioSource", "playOnAwake": False,
                                                       "clip": "clip:hub_machine_click", "volume": 0.6}])]),
        machine_prizes(),
        top,
    ], active=False)


def price_machine_controller():
    prizes = ["@PriceMachine/Prizes/" + n for n in ("PrizeRocket", "PrizeBongos", "PrizeBall", "PrizeMonkey", "PrizeHelicopter")]
    return {
        "type": "PriceMachineController",
        "touchHandler": "@GameController#TouchHandler",
        "hand": "@PriceMachine/Hand", "leftArm": "@PriceMachine/Hand/LeftArm", "rightArm": "@PriceMachine/Hand/RightArm",
        "lever": "@PriceMachine/Lever", "gift": "@PriceMachine/GiftTemplate",
        "giftPosition": "@PriceMachine/Hand/GiftPosition", "deliverPosition": "@PriceMachine/DeliverPosition",
        "originPoint": "@PriceMachine/OriginPoint", "initialPoint": "@PriceMachine/InitialPoint",
        "gifts": [M + "hub_machine_gift_%d" % k for k in range(5)],
        "giftPrices": prizes,
        "colliders": ["@PriceMachine/Walls/%s#BoxCollider2D" % w[0] for w in MACHINE_WALLS] + ["@PriceMachine/Tray#BoxCollider2D"],
        "rocket": "@PriceMachine/Prizes/PrizeRocket#Animator",
        "monkey": "@PriceMachine/Prizes/PrizeMonkey#Animator",
        "helicopter": "@PriceMachine/Prizes/PrizeHelicopter#Animator",
        "particlesBongo": ["@PriceMachine/Prizes/PrizeBongos/Drum%d/Stars#ParticleSystem" % k for k in range(2)],
        "bongos": ["clip:hub_machine_bongo_0", "clip:hub_machine_bongo_1"],
        "helicopterSounds": ["clip:hub_machine_heli_idle", "clip:hub_machine_heli_takeoff"],
        "monkeyDish": "clip:hub_machine_cymbals", "scaleGift": "clip:hub_machine_grow",
        "rocketLaunch": "clip:hub_rocket_launch", "handMovementY": "clip:hub_machine_motor",
        "handBeganMovement": "clip:hub_machine_move", "handEndMovement": "clip:hub_machine_stop",
        "audio2": "@PriceMachine/Sounds/Arms#AudioSource",
        "speedMovement": 3.5,
    }


def write_machine_content():
    for name, (comment, data) in MACHINE_ANIMATORS.items():
        with open(os.path.join(ROOT, "content", "animations", name + ".controller.json"), "w") as f:
            f.write("// " + comment + "\n// Made by tools/content/make_hub_scene.py.\n" + json.dumps(data, indent=1) + "\n")
        print(os.path.join("content", "animations", name + ".controller.json"))
    with open(os.path.join(ROOT, "content", "particles", "hub_machine_stars.json"), "w") as f:
        f.write("// The prize machine: a burst of stars from a drum or the tray. Made by tools/content/make_hub_scene.py.\n"
                + json.dumps(bongo_stars(), indent=1) + "\n")
    print(os.path.join("content", "particles", "hub_machine_stars.json"))


def close_view():
    """The whole car from further off with a small picture of every toy; a tap on one opens it."""
    def pick(name, pos, toy, art_children, size, k=1.0):
        return obj(name, pos, [{"type": "BoxCollider2D", "size": size}, touch((GC, "selectGame", toy))], art_children, scale=k)

    car_kids = [obj("Body", (0, 0), [sprite("hub_car_body", "Default", 10)])]
    for side, x in (("WheelL", -2.4), ("WheelR", 2.4)):
        car_kids.append(obj(side, (x, -1.5), [sprite("hub_wheel_0", "Default", 12)], scale=1.3))
    return obj("CloseView", (0, 0), None, [
        ground((0, -8.2), 2.0), clouds((0, 5.5), 1.6),
        obj("Car", (0, -4.2), None, car_kids, scale=1.6),
        pick("PickPhone", (-4.6, 0.6), 0, [obj("Art", (0, 0), [sprite("hub_phone_body", "Default", 30)]),
                                            obj("Eyes", (0, 0.65), [sprite("hub_eyes_open", "Default", 31)]),
                                            obj("Mouth", (0, 0.05), [sprite("hub_mouth_smile", "Default", 31)])],
             [3.4, 3.6], 0.9),
        pick("PickDJ", (0.2, -0.3), 1, [obj("Art", (0, 0), [sprite("hub_dj_deck", "Default", 30)]),
                                         obj("Disc", (-1.3, 0.1), [sprite("hub_disc_0", "Default", 31)])], [6, 2], 0.9),
        pick("PickGuacamole", (4.9, -0.1), 2, [obj("Hole", (0, 0), [sprite("hub_guac_hole", "Default", 30)]),
                                                obj("Avocado", (0, 0.7), [sprite("hub_guac_avocado", "Default", 29)], scale=0.8)],
             [3, 2.6], 1.0),
        pick("PickRoulette", (-9.8, 3.7), 3, [obj("Art", (0, 0), [sprite("hub_roulette_wheel", "Default", 30)]),
                                               obj("Arrow", (0, 0), [sprite("hub_roulette_arrow", "Default", 31)])], [8, 8], 0.45),
        pick("PickRocket", (10.3, 3.4), 4, [obj("Pad", (0, -2.5), [sprite("hub_launch_pad", "Default", 30)], scale=0.6),
                                             obj("Art", (0, 0), [sprite("hub_rocket", "Default", 31)])], [2.4, 5.0], 0.7),
        pick("PickMachine", (-10.4, -5.8), 5, [obj("Art", (0, 0), [sprite("hub_machine", "Default", 30)])], [5.6, 8.2], 0.5),
    ], active=False)


def controls():
    """What every toy view shares: next and back, and the way to the close view. The
    prize generator hides them while a spin's prize or the rocket's launch runs."""
    return obj("Controls", (0, 0), [{"type": "CameraSizeFollower", "referenceSize": 5}], [
        button("BackButton", (-5.6, -0.4), "hub_button_next", (GC, "backGame"), flip=True),
        button("NextButton", (5.6, -0.4), "hub_button_next", (GC, "nextGame")),
        button("CloseViewButton", (5.6, -4.0), "hub_button_close", (GC, "selectGame", 6)),
    ])


def game_controller():
    songs = ["clip:dj_song_%d" % k for k in range(DISCS)]
    top = ["@Rollabo/TopPhone", "@Rollabo/TopDJ", "@ZoomRollabo/TopGuacamole", "@Roulette/TopRoulette",
           "@RocketGame/TopRocket", "@PriceMachine/TopMachine", "@CloseView"]
    ui = ["@ToyControls/PhoneControls", "@ToyControls/DjControls"]
    glasses_n = ["@Rollabo/Car/Glasses%d" % g for g in range(GLASSES)]
    glasses_z = ["@ZoomRollabo/Car/Glasses%d" % g for g in range(GLASSES)]
    wheels_n = ["@Rollabo/Car/%s#SpriteRenderer" % w for w in ("WheelL", "WheelR")] + \
               ["@CloseView/Car/%s#SpriteRenderer" % w for w in ("WheelL", "WheelR")]
    wheels_z = ["@ZoomRollabo/Car/%s#SpriteRenderer" % w for w in ("WheelL", "WheelR")]
    return obj("GameController", (0, 0), [
        {"type": "TouchHandler"},
        # Volumes keep the loudest overlaps (the win on both sources over the music, a
        # disc's click over a song) under full scale.
        {"type": "AudioSource", "playOnAwake": False, "volume": 0.8},
        {"type": "GameUI",
         "topRollaboGames": top, "canvasIUGames": ui,
         "roulette": "@Roulette", "rollabo": "@Rollabo", "zoomRollabo": "@ZoomRollabo",
         "priceMachine": "@PriceMachine", "rocketGame": "@RocketGame",
         "rollaboGlasses": glasses_n, "GuacamoleGlasses": glasses_z,
         "wheels": [S + "hub_wheel_%d" % k for k in range(WHEELS)],
         "rollaboWheels": wheels_n, "guacamoleWheels": wheels_z,
         "backgroundColors": BACKGROUNDS,
         "discGameDJ": "@Rollabo/TopDJ/TurntableDisc#SpriteRenderer",
         "discsGameDJ": ["@ToyControls/DjControls/Disc%d#SpriteRenderer" % k for k in range(DISCS)],
         "particlesGameDJ": "@Rollabo/TopDJ/DjNotes#ParticleSystem",
         "selectDisc": "clip:hub_select_disc",
         "arrowGameRoulette": "@Roulette/Arrow",
         "blazeGameRoulette": "@Roulette/Blaze",
         "hightlightPivotGameRoulette": "@Roulette/Arrow/Highlight",
         "centerButtonGameRoulette": "@Roulette/CenterButton#AnimateGameObject",
         "particleSystemWinGameRoulette": "@Roulette/Confetti#ParticleSystem",
         "audioClipTurnRoulette": "clip:hub_roulette_turn",
         "audioClipWin": "clip:hub_win", "audioClipWin2": "clip:hub_win2",
         "audioSourceAux": "@GameController/AuxSound#AudioSource",
         "animatorRocket": "@RocketGame/Rocket#Animator",
         "audioClipLaunchRocket": "clip:hub_rocket_launch"},
        {"type": "DjController", "ball": "@Rollabo/TopDJ/DiscoBall", "line": "@Rollabo/TopDJ/BallLine",
         "light": "@Rollabo/TopDJ/Light", "finalPosition": "@Rollabo/TopDJ/BallFinal", "rotationSpeed": 90},
        guacamole_controller(),
        price_machine_controller(),
        {"type": "Game", "songs": songs, "player": "@GameController/SongPlayer#AudioSource",
         "gameUI": "@GameController#GameUI",
         "guacamoleController": "@GameController#GuacamoleController",
         "priceMachineController": "@GameController#PriceMachineController",
         "digitalPhone": "@GameController#DigitalPhone",
         "itemsGenerator": "@Roulette/Prizes#ItemsGenerator",
         "djController": "@GameController#DjController"},
        # After Game: the phone view is showing when it starts (its greeting).
        {"type": "DigitalPhone",
         "phoneAudioSource": "@GameController/PhoneSound#AudioSource",
         "callingDelay": "clip:hub_phone_calling", "phoneRing": "clip:hub_phone_ring",
         "voiceGroup": "phone",
         "phoneAnimator": "@Rollabo/TopPhone/PhoneBody#Animator",
         "faceAnimator": "@Rollabo/TopPhone/PhoneBody/Face#Animator"},
    ], [
        obj("AuxSound", None, [{"type": "AudioSource", "playOnAwake": False, "volume": 0.4}]),
        obj("PhoneSound", None, [{"type": "AudioSource", "playOnAwake": False}]),
        obj("SongPlayer", None, [{"type": "AudioSource", "playOnAwake": False, "loop": True, "volume": 0.6}]),
        obj("ButtonSound", None, [{"type": "AudioSource", "playOnAwake": False, "clip": "clip:hub_button", "volume": 0.7}]),
    ])


def scene():
    objects = [
        obj("Main Camera", (0, 0, -10), [
            {"type": "Camera", "orthographicSize": 5, "backgroundColor": BACKGROUNDS[0]},
            {"type": "AudioListener"},
            {"type": "CameraShake", "shakeDuration": 0, "shakeAmount": 0.25}], tag="MainCamera"),
        {"prefab": "FadeCurtain"},
        {"prefab": "Music"},
        obj("[TouchHandler]", None, [{"type": "TouchHandlerExtended"}]),
        obj("ChangeScene", None, [{"type": "ChangeScene", "hasFadeTransition": True, "runOnClick": False,
                                   "sound": "clip:curtain_whoosh"}]),
        rollabo(), zoom_rollabo(), roulette(), rocket_game(), price_machine(), close_view(),
        obj("ToyControls", (0, 0), None, [phone_controls(), dj_controls()]),
        controls(),
        game_controller(),
        {"prefab": "GlobalBackCanvas"},
    ]
    return {"objects": objects}


HEADER = """// The toy hub: one scene around the car that carries six toys (phone, DJ deck, the whack
// game, the roulette, the rocket, the prize machine) and the close view of the whole car.
// Made by tools/content/make_hub_scene.py (edit that, not this). Game on GameController
// switches the views: each toy's screen root (Rollabo, ZoomRollabo, Roulette, RocketGame,
// PriceMachine), its parts (GameUI.topRollaboGames: Rollabo/TopPhone ... CloseView) and its
// controls (ToyControls/*); Controls (next, back, close view) follow the camera's zoom.
"""


def main():
    text = json.dumps(scene(), indent=1, ensure_ascii=False)
    with open(OUT, "w") as f:
        f.write(HEADER + text + "\n")
    print(os.path.relpath(OUT, ROOT))
    write_machine_content()


if __name__ == "__main__":
    main()
