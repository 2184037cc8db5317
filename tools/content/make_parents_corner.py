#!/usr/bin/env python3
"""Writes content/prefabs/ParentsCorner.json: the menu's grown-ups button, the parental
gate (three number words and a 3 x 3 keypad) and the parents' corner behind it (music,
language, about). Layout numbers are canvas units of the 1080 x 1920 reference screen.

    python3 tools/content/make_parents_corner.py
"""

import json
import os

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
OUT = os.path.join(ROOT, "content", "prefabs", "ParentsCorner.json")
NAVY = "#34495E"
WHITE = "#FFFFFF"
R = "ParentsCorner"


def rt(pos=(0, 0), size=(100, 100), anchor=(0.5, 0.5), pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor),
            "pivot": list(pivot), "anchoredPosition": list(pos), "sizeDelta": list(size)}


def full():
    return {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}


def image(sprite, raycast=True):
    c = {"type": "Image", "sprite": "sprite:parents/" + sprite, "preserveAspect": True}
    if not raycast:
        c["raycastTarget"] = False
    return c


def label(name, text, size, pos, box, colour=NAVY, key=None, outline=0):
    top = pos is not None
    comps = [rt(pos if top else (0, 0), box, anchor=(0.5, 1) if top else (0.5, 0.5),
                pivot=(0.5, 1) if top else (0.5, 0.5)),
             {"type": "Text", "text": text, "fontSize": size, "alignment": "MiddleCenter",
              "color": colour, "raycastTarget": False}]
    if outline:
        comps[1]["outlineWidth"] = outline
        comps[1]["outlineColor"] = NAVY
    if key:
        comps.append({"type": "MultilanguageText", "nameID": key})
    return {"name": name, "components": comps}


def centred_label(name, text, size, box, colour=NAVY, key=None):
    o = label(name, text, size, None, box, colour, key)
    o["components"][0] = rt((0, 0), box)
    return o


def button(name, sprite, pos, size, call, arg=None, children=(), anchor=(0.5, 1)):
    click = {"target": "@" + call[0], "call": call[1]}
    if arg is not None:
        click["arg"] = arg
    return {"name": name,
            "components": [rt(pos, size, anchor=anchor), image(sprite),
                           {"type": "Button", "onClick": [click]}],
            "children": list(children)}


def gate():
    path = R + "/Gate"
    keys = []
    for k in range(9):
        row, col = divmod(k, 3)
        keys.append(button("Key%d" % (k + 1), "key", ((col - 1) * 230, -650 - row * 220), (200, 200),
                           (path + "#ParentalControl", "pressKeyUnlockPanel"), arg=k,
                           children=[centred_label("Digit", str(k + 1), 96, (200, 200))]))
    words = [label("Word%d" % i, "", 60, ((i - 1) * 265, -15), (265, 120), WHITE) for i in range(3)]
    panel = {"name": "Panel", "components": [rt((0, -130), (920, 1240)), image("panel_gate")],
             "children": [
                 label("Title", "For grown-ups", 64, (0, -40), (700, 150), key="parental_title"),
                 label("Question", "Ask a grown-up\\nto press these numbers:", 48, (0, -200),
                       (860, 150), key="parental_question"),
                 {"name": "Words", "components": [rt((0, -370), (820, 150), anchor=(0.5, 1), pivot=(0.5, 1)),
                                                  image("words_strip", raycast=False)],
                  "children": words},
                 *keys,
                 button("Close", "button_close", (-20, -20), (150, 150),
                        (path + "#ParentalControl", "closeUnlockPanel"), anchor=(1, 1)),
             ]}
    for c in panel["children"]:
        if c["name"] == "Close":
            c["components"][0]["pivot"] = [1, 1]
    texts = ["@%s/Panel/Words/Word%d#Text" % (path, i) for i in range(3)]
    return {"name": "Gate", "active": False,
            "components": [full(), {"type": "Image", "color": "#34495ECC"},
                           {"type": "AudioSource", "playOnAwake": False, "clip": "clip:menu_pop",
                            "volume": 0.6},
                           {"type": "ParentalControl", "modalLockPassTexts": texts,
                            "audioSource": "@" + path + "#AudioSource"}],
            "children": [panel]}


def corner():
    me = (R + "#ParentsCorner",)
    pill = lambda name, sprite, y, call, text, key=None: button(  # noqa: E731
        name, sprite, (0, y), (640, 160), (me[0], call),
        children=[centred_label("Label", text, 60, (600, 140), key=key)])
    close = lambda call: dict(  # noqa: E731
        button("Close", "button_close", (-20, -20), (150, 150), (me[0], call), anchor=(1, 1)))
    c1 = close("closePanel")
    c1["components"][0]["pivot"] = [1, 1]
    c2 = close("hideAbout")
    c2["components"][0]["pivot"] = [1, 1]
    about = {"name": "About", "components": [full(), image("panel_corner")],
             "children": [
                 label("Title", "About", 64, (0, -40), (700, 150), key="about"),
                 label("Body", "A toy box for small children.", 52, (0, -260), (820, 420),
                       key="about_body"),
                 label("VersionName", "Version", 48, (0, -760), (820, 90), key="version"),
                 label("Version", "", 56, (0, -850), (820, 90)),
                 c2]}
    panel = {"name": "Panel", "components": [rt((0, -130), (920, 1240)), image("panel_corner")],
             "children": [
                 label("Title", "For grown-ups", 64, (0, -40), (700, 150), key="parents_corner"),
                 pill("Music", "pill_mint", -300, "toggleMusic", "Music on", key="music_on"),
                 label("Language", "Language", 52, (0, -420), (820, 100), key="language"),
                 pill("English", "pill_sky", -620, "setEnglish", "English"),
                 pill("Spanish", "pill_sky", -800, "setSpanish", "Español"),
                 pill("AboutButton", "pill_mint", -1060, "showAbout", "About", key="about"),
                 c1,
                 about]}
    return {"name": "Corner", "active": False, "components": [full(), {"type": "Image", "color": "#34495ECC"}],
            "children": [panel]}


def prefab():
    return {
        "name": R,
        "components": [
            {"type": "Canvas", "renderMode": "ScreenSpaceOverlay", "sortingOrder": 400},
            {"type": "CanvasScaler", "uiScaleMode": "ScaleWithScreenSize",
             "referenceResolution": [1080, 1920], "matchWidthOrHeight": 1},
            {"type": "ParentsCorner", "gate": "@%s/Gate#ParentalControl" % R,
             "panel": "@%s/Corner" % R, "about": "@%s/Corner/Panel/About" % R,
             "musicLabel": "@%s/Corner/Panel/Music/Label#MultilanguageText" % R,
             "versionLabel": "@%s/Corner/Panel/About/Version#Text" % R},
        ],
        "children": [
            # Top-right, under the banner's strip (at most 300 units tall on any screen)
            # and above the first row of icons.
            {"name": "ParentsButton",
             "components": [rt((-15, -315), (150, 150), anchor=(1, 1), pivot=(1, 1)),
                            image("button_parents"),
                            {"type": "Button", "onClick": [{"target": "@" + R + "#ParentsCorner",
                                                            "call": "open"}]}]},
            gate(),
            corner(),
        ],
    }


HEADER = """// Generated by tools/content/make_parents_corner.py: edit the script, not this file.
// The menu's parents' corner: the grown-ups button opens the parental gate (the words
// and keypad); behind it music on/off, the language and an about panel. An overlay
// canvas above the menu; the gate and the corner start hidden.
"""

if __name__ == "__main__":
    with open(OUT, "w", encoding="utf-8") as f:
        f.write(HEADER)
        json.dump(prefab(), f, ensure_ascii=False, indent=1)
        f.write("\n")
    print("wrote", OUT)
