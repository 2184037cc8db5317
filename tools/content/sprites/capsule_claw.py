"""The capsule claw game's art: the playroom, the board with its hole silhouettes and the
six figures, the capsule machine's parts (content/skeletons/claw_machine.json hangs them
on its bones), the knob, the capsules in five colours with their halves, the capsule
screen (background, glow, sparks, mask, next-game button), the cat's parts in ten skins
(content/skeletons/claw_cat.json) and the game's menu icon.

Parts: MACHINE_PARTS and CAT_PARTS give each part's size and the pixel its bone turns
about; the rig script turns them into attachment offsets, so art and bones agree.
"""

import math

import art_parts as A
from svg_kit import (
    CORAL,
    LILAC,
    MINT,
    NAVY,
    ORANGE,
    PINK,
    SKY,
    WHITE,
    YELLOW,
    Svg,
    circle,
    ellipse,
    g,
    lighter,
    mix,
    path,
    rect,
    shade,
    smooth_d,
    star_d,
    tr,
)

FOLDER = "capsule_claw"

PURPLE = "#b98cff"
RED = "#ff5a6a"
GREEN = "#5fd68e"
BLUE = "#5fb4ff"
# Capsule colours in the machine's colour order ("blue", "green", "orange", "purple", "red").
CAPSULE_COLOURS = [("blue", BLUE), ("green", GREEN), ("orange", ORANGE), ("purple", PURPLE), ("red", RED)]
CAPSULE = 220  # px across
CAPSULE_HALF = (220, 124)

# Figures: number, stem, colour. The hole with the same number has the same outline.
FIGURES = [
    (1, "star", YELLOW),
    (2, "heart", CORAL),
    (3, "moon", LILAC),
    (4, "fish", SKY),
    (5, "flower", PINK),
    (6, "leaf", MINT),
]
FIGURE = 190  # px box
HOLE_SCALE = 0.65

# Cat skins: name, fur, second colour (ears' inside, patches).
CAT_SKINS = [
    ("black", "#4f5168", "#ff9fc5"),
    ("blue", "#8ecbff", "#ffd0e6"),
    ("dark-blue", "#5a74c9", "#ffc0dc"),
    ("dark-brown", "#8b5e3c", "#f5c6a0"),
    ("dark-orange", "#e8782c", "#ffd6a8"),
    ("green", "#7fd99a", "#fff0a0"),
    ("grey", "#a9b1bf", "#ffc6de"),
    ("orange", ORANGE, "#fff0c8"),
    ("pink", PINK, "#ffffff"),
    ("white-brown", "#fbf7f0", "#b07a4f"),
]

# part: (width, height, pivot x, pivot y) in px; the pivot is where its bone turns.
CAT_PARTS = {
    "body": (170, 150, 85, 140),
    "head": (210, 170, 105, 160),
    "ear": (80, 90, 40, 84),
    "arm": (56, 100, 28, 14),
    "leg": (70, 64, 35, 20),
    "tail": (60, 150, 30, 140),
    "eyes": (120, 50, 60, 25),
    "eyes_closed": (120, 50, 60, 25),
    "mouth": (60, 36, 30, 12),
    "blush": (150, 30, 75, 15),
    "ball": (90, 90, 45, 45),
    "heart": (70, 64, 35, 32),
}

MACHINE_PARTS = {
    "base": (580, 420, 290, 420),
    "dome_back": (540, 470, 270, 470),
    "dome_front": (540, 470, 270, 470),
    "top": (600, 130, 300, 130),
    "pile": (440, 200, 220, 200),
    "cable": (24, 160, 12, 0),
    "claw_head": (110, 70, 55, 10),
    "claw_arm": (40, 90, 20, 8),
}


def offset(parts, name):
    """Centre of a part's image relative to its pivot, in units, y up."""
    w, h, px, py = parts[name]
    return ((w / 2 - px) / 100.0, (py - h / 2) / 100.0)


# ---------------------------------------------------------------- figures and holes


def figure_shape(stem, cx, cy, k, fill, stroke=NAVY, detail=True):
    """One figure drawn round (cx, cy) at size k (1 = the 190 px box)."""
    out = []
    if stem == "star":
        out.append(path(star_d(cx, cy + 6 * k, 88 * k, 42 * k), fill=fill, stroke=stroke))
    elif stem == "heart":
        d = "M%s %s C%s %s %s %s %s %s C%s %s %s %s %s %s Z" % (
            cx, cy + 78 * k,
            cx - 120 * k, cy + 10 * k, cx - 70 * k, cy - 90 * k, cx, cy - 40 * k,
            cx + 70 * k, cy - 90 * k, cx + 120 * k, cy + 10 * k, cx, cy + 78 * k,
        )
        out.append(path(d, fill=fill, stroke=stroke))
    elif stem == "moon":
        d = "M%s %s A%s %s 0 1 0 %s %s A%s %s 0 1 1 %s %s Z" % (
            cx + 20 * k, cy - 82 * k, 84 * k, 84 * k, cx + 20 * k, cy + 82 * k,
            66 * k, 66 * k, cx + 20 * k, cy - 82 * k,
        )
        out.append(path(d, fill=fill, stroke=stroke))
    elif stem == "fish":
        d = "M%s %s Q%s %s %s %s Q%s %s %s %s L%s %s L%s %s Z" % (
            cx - 80 * k, cy,
            cx - 20 * k, cy - 70 * k, cx + 50 * k, cy - 10 * k,
            cx - 20 * k, cy + 70 * k, cx - 80 * k, cy,
            cx + 50 * k, cy - 10 * k, cx + 50 * k, cy - 10 * k,
        )
        body = ellipse(cx - 12 * k, cy, 68 * k, 50 * k, fill=fill, stroke=stroke)
        tail = path(
            "M%s %s L%s %s L%s %s Z" % (cx + 40 * k, cy, cx + 88 * k, cy - 44 * k, cx + 88 * k, cy + 44 * k),
            fill=fill, stroke=stroke,
        )
        del d
        out += [tail, body]
        if detail:
            out.append(circle(cx - 44 * k, cy - 10 * k, 9 * k, fill=NAVY, stroke=None))
    elif stem == "flower":
        for i in range(5):
            a = math.radians(-90 + 72 * i)
            out.append(circle(cx + 50 * k * math.cos(a), cy + 50 * k * math.sin(a), 38 * k, fill=fill, stroke=stroke))
        out.append(circle(cx, cy, 36 * k, fill=YELLOW if detail else fill, stroke=stroke if detail else None))
    elif stem == "leaf":
        d = "M%s %s Q%s %s %s %s Q%s %s %s %s Z" % (
            cx, cy + 84 * k, cx - 110 * k, cy - 10 * k, cx, cy - 84 * k, cx + 110 * k, cy - 10 * k, cx, cy + 84 * k,
        )
        out.append(path(d, fill=fill, stroke=stroke))
        if detail:
            out.append(path("M%s %s L%s %s" % (cx, cy + 70 * k, cx, cy - 60 * k), stroke=shade(fill, 0.35), sw=6))
    if detail and stem in ("star", "heart", "moon", "flower"):
        # A happy face: the figures are toys, not shapes.
        fx = cx - (22 * k if stem == "moon" else 0)
        out.append(circle(fx - 20 * k, cy + 2 * k, 8 * k, fill=NAVY, stroke=None))
        out.append(circle(fx + 20 * k, cy + 2 * k, 8 * k, fill=NAVY, stroke=None))
        out.append(path("M%s %s Q%s %s %s %s" % (fx - 16 * k, cy + 22 * k, fx, cy + 36 * k, fx + 16 * k, cy + 22 * k),
                        stroke=NAVY, sw=5))
    return out


def figure_highlight(stem, cx, cy, k):
    return ellipse(cx - 34 * k, cy - 40 * k, 14 * k, 9 * k, fill=WHITE, stroke=None, opacity=0.7,
                   transform="rotate(-30 %s %s)" % (cx - 34 * k, cy - 40 * k))


# ---------------------------------------------------------------- capsules


def capsule_whole(s, cx, cy, r, col):
    out = [s.shadow(cx, cy + r * 1.02, r * 0.8, r * 0.16, 0.25)]
    top = "M%s %s A%s %s 0 0 1 %s %s Z" % (cx - r, cy, r, r, cx + r, cy)
    bottom = "M%s %s A%s %s 0 0 0 %s %s Z" % (cx - r, cy, r, r, cx + r, cy)
    out.append(circle(cx, cy, r, fill=WHITE))
    out.append(path(bottom, fill="#f4f7ff", stroke=None))
    out.append(path(top, fill=col, stroke=None))
    out.append(circle(cx, cy, r, fill="none"))
    out.append(rect(cx - r - 2, cy - 7, 2 * r + 4, 14, 7, fill=shade(col, 0.2)))
    out.append(ellipse(cx - r * 0.42, cy - r * 0.55, r * 0.2, r * 0.12, fill=WHITE, stroke=None, opacity=0.8,
                       transform="rotate(-35 %s %s)" % (cx - r * 0.42, cy - r * 0.55)))
    return out


def capsule_half(cx, cy, r, col, top):
    """A half drawn with its cut edge at cy."""
    if top:
        d = "M%s %s A%s %s 0 0 1 %s %s Z" % (cx - r, cy, r, r, cx + r, cy)
    else:
        d = "M%s %s A%s %s 0 0 0 %s %s Z" % (cx - r, cy, r, r, cx + r, cy)
    out = [path(d, fill=col)]
    out.append(rect(cx - r - 2, cy - 7 if top else cy - 7, 2 * r + 4, 14, 7, fill=shade(col, 0.2)))
    if top:
        out.append(ellipse(cx - r * 0.42, cy - r * 0.55, r * 0.2, r * 0.12, fill=WHITE, stroke=None, opacity=0.8,
                           transform="rotate(-35 %s %s)" % (cx - r * 0.42, cy - r * 0.55)))
    return out


# ---------------------------------------------------------------- the machine


def machine_base():
    w, h = 580, 420
    s = Svg(w, h)
    s.add(rect(16, 16, w - 32, h - 28, 46, fill=CORAL))
    s.add(rect(40, 36, w - 80, 40, 20, fill=lighter(CORAL, 0.35), stroke=None))
    # The knob's plate (the knob is an object of its own) and the chute with its tray.
    s.add(circle(170, 180, 100, fill=lighter(CORAL, 0.55)))
    s.add(circle(170, 180, 84, fill=shade(CORAL, 0.15), stroke=None))
    s.add(rect(330, 190, 190, 190, 30, fill=shade(CORAL, 0.35)))
    s.add(rect(346, 206, 158, 120, 22, fill=NAVY, stroke=None))
    s.add(rect(320, 330, 210, 56, 24, fill=YELLOW))
    s.add(rect(344, 52, 160, 96, 18, fill=lighter(YELLOW, 0.3)))
    for i in range(3):
        s.add(circle(374 + 50 * i, 100, 14, fill=[MINT, SKY, PINK][i]))
    # Little stars on the front.
    for x, y in ((70, 330), (250, 340), (90, 80)):
        s.add(path(star_d(x, y, 20, 9), fill=WHITE, stroke=None, opacity=0.9))
    return s


def dome_back():
    w, h = 540, 470
    s = Svg(w, h)
    s.add(path("M20 470 L20 230 A250 210 0 0 1 520 230 L520 470 Z", fill=lighter(SKY, 0.45)))
    s.add(ellipse(270, 420, 230, 40, fill=lighter(SKY, 0.2), stroke=None))
    return s


def dome_front():
    w, h = 540, 470
    s = Svg(w, h)
    s.add(path("M20 470 L20 230 A250 210 0 0 1 520 230 L520 470", fill="none", stroke=NAVY, sw=8))
    s.add(path("M70 400 L70 240 A200 170 0 0 1 190 80", fill="none", stroke=WHITE, sw=22, opacity=0.75))
    s.add(path("M110 420 L110 300", fill="none", stroke=WHITE, sw=12, opacity=0.6))
    s.add(rect(0, 440, w, 30, 14, fill=YELLOW))
    return s


def machine_top():
    w, h = 600, 130
    s = Svg(w, h)
    s.add(rect(14, 30, w - 28, 90, 40, fill=YELLOW))
    s.add(rect(40, 44, w - 80, 20, 10, fill=lighter(YELLOW, 0.5), stroke=None))
    for i in range(5):
        s.add(circle(100 + 100 * i, 30, 22, fill=[CORAL, MINT, SKY, PINK, LILAC][i]))
    return s


def capsule_pile(s):
    rng = [(-150, 120, 0), (-70, 150, 1), (20, 130, 2), (110, 150, 3), (170, 120, 4),
           (-110, 70, 3), (-20, 80, 4), (70, 60, 0), (140, 60, 1), (-60, 20, 2), (40, 10, 3)]
    out = []
    for x, y, c in rng:
        out += capsule_whole(s, 220 + x, y + 10, 40, CAPSULE_COLOURS[c][1])[1:]
    return out


def claw_head():
    s = Svg(110, 70)
    s.add(rect(8, 6, 94, 56, 24, fill="#c9d3e3"))
    s.add(circle(55, 34, 12, fill=CORAL))
    return s


def claw_arm():
    s = Svg(40, 90)
    s.add(path("M20 8 L20 56 Q20 82 34 82", fill="none", stroke=NAVY, sw=22))
    s.add(path("M20 8 L20 56 Q20 82 34 82", fill="none", stroke="#c9d3e3", sw=10))
    return s


def knob():
    s = Svg(180, 180)
    s.add(circle(90, 90, 80, fill=YELLOW))
    s.add(circle(90, 90, 60, fill=lighter(YELLOW, 0.45), stroke=None))
    s.add(rect(24, 72, 132, 36, 18, fill=ORANGE))
    s.add(circle(90, 90, 16, fill=CORAL))
    s.add(ellipse(56, 48, 16, 9, fill=WHITE, stroke=None, opacity=0.8, transform="rotate(-35 56 48)"))
    return s


# ---------------------------------------------------------------- the cat


def cat_part(name, fur, second):
    w, h, px, py = CAT_PARTS[name]
    s = Svg(w, h)
    if name == "body":
        s.add(path("M30 40 Q20 140 85 144 Q150 140 140 40 Q85 20 30 40 Z", fill=fur))
        s.add(ellipse(85, 96, 40, 36, fill=lighter(fur, 0.5) if fur != "#fbf7f0" else second, stroke=None))
    elif name == "head":
        s.add(ellipse(105, 95, 96, 70, fill=fur))
        if fur == "#fbf7f0":
            s.add(path("M40 60 Q70 30 100 40 Q90 80 50 90 Z", fill=second, stroke=None))
        s.add(ellipse(105, 120, 38, 24, fill=lighter(fur, 0.55) if fur != "#fbf7f0" else WHITE, stroke=None))
        s.add(path("M96 106 L114 106 L105 116 Z", fill=PINK, stroke=NAVY, sw=3))
    elif name == "ear":
        s.add(path("M10 84 L28 10 Q40 4 50 12 L72 84 Z", fill=fur))
        s.add(path("M24 74 L34 26 L56 74 Z", fill=second, stroke=None))
    elif name == "arm":
        s.add(rect(6, 6, 44, 88, 22, fill=fur))
        s.add(ellipse(28, 80, 16, 11, fill=lighter(fur, 0.5) if fur != "#fbf7f0" else second, stroke=None))
    elif name == "leg":
        s.add(ellipse(35, 34, 30, 26, fill=fur))
        s.add(ellipse(35, 42, 16, 10, fill=lighter(fur, 0.5) if fur != "#fbf7f0" else second, stroke=None))
    elif name == "tail":
        col = second if fur == "#fbf7f0" else fur
        s.add(path("M30 140 Q10 80 26 40 Q36 10 30 8", fill="none", stroke=NAVY, sw=34))
        s.add(path("M30 140 Q10 80 26 40 Q36 10 30 8", fill="none", stroke=col, sw=22))
    return s


def cat_face_part(name):
    w, h, px, py = CAT_PARTS[name]
    s = Svg(w, h)
    if name == "eyes":
        for x in (28, 92):
            s.add(ellipse(x, 25, 18, 21, fill=NAVY, stroke=None))
            s.add(circle(x - 6, 17, 7, fill=WHITE, stroke=None))
    elif name == "eyes_closed":
        for x in (28, 92):
            s.add(path("M%d 28 Q%d 14 %d 28" % (x - 16, x, x + 16), stroke=NAVY, sw=6))
    elif name == "mouth":
        s.add(path("M8 10 Q18 26 30 12 Q42 26 52 10", stroke=NAVY, sw=5))
    elif name == "blush":
        s.add(ellipse(22, 15, 20, 11, fill="#ff8fb4", stroke=None, opacity=0.8))
        s.add(ellipse(128, 15, 20, 11, fill="#ff8fb4", stroke=None, opacity=0.8))
    elif name == "ball":
        s.add(circle(45, 45, 38, fill=CORAL))
        s.add(path("M10 40 Q45 60 80 40", stroke=WHITE, sw=8))
        s.add(path("M45 8 Q30 45 45 82", stroke=YELLOW, sw=8))
        s.add(circle(45, 45, 38, fill="none"))
    elif name == "heart":
        s.add(path("M35 58 C-10 30 10 -4 35 18 C60 -4 80 30 35 58 Z", fill=CORAL))
    return s


def cat_whole(s, cx, cy, k, fur, second):
    """A standing cat for the icon, drawn from the same shapes as the skeleton's parts."""
    out = []
    out.append(ellipse(cx - 28 * k, cy + 60 * k, 24 * k, 20 * k, fill=fur))
    out.append(ellipse(cx + 28 * k, cy + 60 * k, 24 * k, 20 * k, fill=fur))
    out.append(path("M%s %s Q%s %s %s %s Q%s %s %s %s Q%s %s %s %s Z" % (
        cx - 48 * k, cy - 20 * k, cx - 56 * k, cy + 64 * k, cx, cy + 66 * k,
        cx + 56 * k, cy + 64 * k, cx + 48 * k, cy - 20 * k, cx, cy - 30 * k, cx - 48 * k, cy - 20 * k), fill=fur))
    for sx in (-1, 1):
        out.append(path("M%s %s L%s %s L%s %s Z" % (cx + sx * 70 * k, cy - 60 * k, cx + sx * 60 * k, cy - 128 * k,
                                                      cx + sx * 20 * k, cy - 90 * k), fill=fur))
    out.append(ellipse(cx, cy - 66 * k, 80 * k, 58 * k, fill=fur))
    for sx in (-1, 1):
        out.append(ellipse(cx + sx * 28 * k, cy - 70 * k, 11 * k, 13 * k, fill=NAVY, stroke=None))
        out.append(circle(cx + sx * 28 * k - 4 * k, cy - 75 * k, 4 * k, fill=WHITE, stroke=None))
    out.append(path("M%s %s L%s %s L%s %s Z" % (cx - 8 * k, cy - 50 * k, cx + 8 * k, cy - 50 * k, cx, cy - 42 * k),
                    fill=PINK, stroke=NAVY, sw=3))
    out.append(path("M%s %s Q%s %s %s %s Q%s %s %s %s" % (cx - 18 * k, cy - 38 * k, cx - 9 * k, cy - 28 * k, cx, cy - 38 * k,
                                                        cx + 9 * k, cy - 28 * k, cx + 18 * k, cy - 38 * k), stroke=NAVY, sw=4))
    return out


# ---------------------------------------------------------------- the sheet


def make(sheet):
    # The playroom: wider and taller than 16:9 so every allowed view is covered.
    s = Svg(2400, 1560)
    s.add(rect(0, 0, 2400, 1560, fill=s.linear(0, 0, 0, 1560, [(0, lighter(LILAC, 0.35)), (1, lighter(PINK, 0.4))]),
               stroke=None))
    for i in range(12):
        x = 100 + i * 200
        s.add(path("M%d 240 L%d 330 L%d 240 Z" % (x, x + 50, x + 100),
                   fill=[CORAL, YELLOW, MINT, SKY][i % 4], stroke=None))
    s.add(path("M0 240 Q1200 300 2400 240", fill="none", stroke=WHITE, sw=6))
    s.add(rect(0, 1240, 2400, 320, fill=lighter(ORANGE, 0.45), stroke=None))
    s.add(rect(0, 1240, 2400, 18, fill=lighter(ORANGE, 0.2), stroke=None))
    for x, y, r in ((300, 520, 26), (1300, 430, 20), (2100, 640, 30), (900, 1000, 18), (1650, 980, 22)):
        s.add(path(star_d(x, y, r, r * 0.45), fill=WHITE, stroke=None, opacity=0.7))
    sheet.save("claw_background.svg", s, "Background of the capsule claw game (2400x1560, covers every view).")

    # The board: the holes' shelf on top, the figures' tray below.
    s = Svg(860, 860)
    s.add(s.shadow(430, 830, 400, 26, 0.25))
    s.add(rect(20, 20, 820, 340, 60, fill=lighter(SKY, 0.35)))
    s.add(rect(20, 470, 820, 340, 60, fill=lighter(YELLOW, 0.35)))
    for x in (150, 430, 710):
        s.add(circle(x, 190, 112, fill=lighter(SKY, 0.6), stroke=None))
        s.add(ellipse(x, 720, 110, 24, fill=shade(YELLOW, 0.12), stroke=None))
    sheet.save("claw_board.svg", s, "The board behind the holes (top) and the figures' tray (bottom), 8.6 units.")

    for number, stem, col in FIGURES:
        s = Svg(FIGURE, FIGURE)
        s.add(figure_shape(stem, 95, 95, 0.95, col))
        s.add(figure_highlight(stem, 95, 95, 0.95))
        sheet.save("claw_figure%d.svg" % number, s, "Figure %d, the %s (1.9 units; hole %d takes it)." % (number, stem, number))
        hs = int(FIGURE * HOLE_SCALE) + 10
        s = Svg(hs, hs)
        hole_col = mix(NAVY, SKY, 0.55)
        s.add(figure_shape(stem, hs / 2, hs / 2, 0.95 * HOLE_SCALE, hole_col, stroke=shade(NAVY, 0.1), detail=False))
        sheet.save("claw_hole%d.svg" % number, s, "Hole %d: the %s's silhouette at the placed size (0.65)." % (number, stem))

    for name, col in CAPSULE_COLOURS:
        s = Svg(CAPSULE + 20, CAPSULE + 30)
        s.add(capsule_whole(s, 120, 120, 104, col))
        sheet.save("claw_capsule_%s.svg" % name, s, "Whole %s capsule (2.4 units; 0.4 in the machine)." % name)
        s = Svg(*CAPSULE_HALF)
        s.add(capsule_half(110, 118, 104, col, True))
        sheet.save("claw_capsule_top_%s.svg" % name, s, "Top half of the %s capsule; its cut edge at the bottom." % name)
    s = Svg(*CAPSULE_HALF)
    s.add(capsule_half(110, 6, 104, "#f4f7ff", False))
    sheet.save("claw_capsule_bottom.svg", s, "Bottom half of every capsule; its cut edge at the top.")

    sheet.save("claw_machine_base.svg", machine_base(), "Machine: the body with the knob plate, chute and tray.")
    sheet.save("claw_machine_dome_back.svg", dome_back(), "Machine: the inside of the glass dome.")
    sheet.save("claw_machine_dome_front.svg", dome_front(), "Machine: the dome's rim and glass shine.")
    sheet.save("claw_machine_top.svg", machine_top(), "Machine: the lit cap.")
    s = Svg(*MACHINE_PARTS["pile"][:2])
    s.add(capsule_pile(s))
    sheet.save("claw_machine_pile.svg", s, "Machine: the capsules heaped in the dome.")
    s = Svg(*MACHINE_PARTS["cable"][:2])
    s.add(rect(4, 0, 16, 160, 8, fill="#c9d3e3", sw=4))
    sheet.save("claw_machine_cable.svg", s, "Machine: the claw's rod.")
    sheet.save("claw_machine_claw_head.svg", claw_head(), "Machine: the claw's head.")
    sheet.save("claw_machine_claw_arm.svg", claw_arm(), "Machine: one claw finger (mirrored for the other).")
    sheet.save("claw_knob.svg", knob(), "The knob (1.8 units): turned by a tap; glows once the figures are in.")
    s = Svg(120, 120)
    s.add(circle(60, 60, 58, fill=s.radial(60, 60, 58, [(0, WHITE, 0.95), (0.4, YELLOW, 0.7), (1, YELLOW, 0)]), stroke=None))
    sheet.save("claw_bulb_glow.svg", s, "A glow over one of the cap's bulbs.")

    # The capsule screen.
    s = Svg(400, 400)
    s.add(rect(0, 0, 400, 400, fill=WHITE, stroke=None))
    sheet.save("claw_screen_background.svg", s, "White square tinted and stretched over the view behind the capsule.")
    s = Svg(1000, 1000)
    rays = []
    for i in range(12):
        a0 = math.radians(i * 30 - 7)
        a1 = math.radians(i * 30 + 7)
        rays.append(path("M500 500 L%s %s L%s %s Z" % (500 + 520 * math.cos(a0), 500 + 520 * math.sin(a0),
                                                        500 + 520 * math.cos(a1), 500 + 520 * math.sin(a1)),
                         fill=WHITE, stroke=None, opacity=0.55))
    s.add(rays)
    s.add(circle(500, 500, 300, fill=s.radial(500, 500, 300, [(0, WHITE, 0.9), (1, WHITE, 0)]), stroke=None))
    sheet.save("claw_glow.svg", s, "The glow behind the capsule: twelve rays, turned slower and slower.")
    s = Svg(90, 90)
    s.add(path(star_d(45, 45, 42, 12, n=4), fill=WHITE, stroke=YELLOW, sw=4))
    sheet.save("claw_spark.svg", s, "One spark of the capsule screen.")
    s = Svg(2600, 1700)
    s.add(rect(0, 0, 2600, 1700, fill=s.radial(1300, 850, 1300, [(0, WHITE, 0), (0.55, WHITE, 0), (1, LILAC, 0.8)]),
               stroke=None))
    sheet.save("claw_mask.svg", s, "A soft lilac frame that comes down over the view's edges on the capsule screen.")
    s = Svg(200, 200)
    s.add(circle(100, 100, 92, fill=MINT))
    s.add(path("M60 110 A44 44 0 1 0 100 56", fill="none", stroke=NAVY, sw=26))
    s.add(path("M60 110 A44 44 0 1 0 100 56", fill="none", stroke=WHITE, sw=12))
    s.add(path("M84 30 L124 56 L84 82 Z", fill=WHITE, stroke=NAVY, sw=6))
    sheet.save("claw_next_button.svg", s, "Next game: the round arrow on the capsule screen (2 units).")

    for skin, fur, second in CAT_SKINS:
        for part in ("body", "head", "ear", "arm", "leg", "tail"):
            sheet.save("cat/claw_cat_%s_%s.svg" % (skin, part), cat_part(part, fur, second),
                       "Cat, %s skin: %s." % (skin, part))
    for part in ("eyes", "eyes_closed", "mouth", "blush", "ball", "heart"):
        sheet.save("cat/claw_cat_%s.svg" % part, cat_face_part(part), "Cat, every skin: %s." % part.replace("_", " "))

    s = Svg(360, 360)
    s.add(A.card(s, 360, lighter(LILAC, 0.2), lighter(PINK, 0.3)))
    # An opened capsule: the cat pops out of the bottom half, the top half flies off.
    s.add(cat_whole(s, 186, 214, 1.0, ORANGE, "#fff0c8"))
    s.add(g(capsule_half(186, 262, 96, "#f4f7ff", False), tr(0, 0)))
    s.add(g(capsule_half(0, 0, 62, BLUE, True), tr(84, 118, rot=-28)))
    s.add(path(star_d(300, 74, 20, 8), fill=WHITE, stroke=None))
    s.add(path(star_d(318, 170, 13, 6), fill=YELLOW, stroke=None))
    s.add(A.card_gloss(360))
    sheet.save("icon_capsule_claw.svg", s, "Menu icon of MgGashapawLandscape (rounded card).")


def notes():
    return [
        "Capsule claw: the machine's root (the skeleton object) is the bottom middle of its body; "
        "the figures are 1.9 units and their holes 0.65 of that; capsules are 2.4 units whole.",
    ]
