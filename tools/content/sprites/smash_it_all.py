"""Smash It All's art: the recycling hall, the belt, the press's parts, the bell, the red
panel, the two progress tracks and their tokens, the splash, the dust, nine organic and
ten inorganic objects (each with its squashed look) and the game's menu icon.
"""

import math
import random

import art_parts as A
from svg_kit import (
    CORAL,
    LILAC,
    MINT,
    NAVY,
    ORANGE,
    OUTLINE,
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

FOLDER = "smash_it_all"

GREEN = "#9ccb68"  # organic splash and track
SALMON = "#f8aa93"  # inorganic splash and track
STEEL = mix(SKY, NAVY, 0.25)
SW = 4  # object outlines: objects are drawn small and scaled up 1.5 to 3 times


# Each object is drawn in a 100x100 box centred on (0, 0), as a list of SVG fragments.
def _apple():
    return [
        path("M0 -30 C-10 -48 -48 -44 -46 -6 C-44 30 -20 46 0 38 C20 46 44 30 46 -6 C48 -44 10 -48 0 -30 Z",
             fill=CORAL, sw=SW),
        path("M-28 -18 C-30 -4 -26 6 -20 12", stroke=lighter(CORAL, 0.6), sw=7, fill="none"),
        path("M0 -30 C2 -40 4 -46 8 -50", stroke=NAVY, sw=SW, fill="none"),
        path("M6 -40 C16 -54 30 -50 32 -44 C22 -36 12 -36 6 -40 Z", fill=MINT, sw=3),
    ]


def _banana():
    return [
        path("M-44 -18 C-34 26 20 40 46 8 C40 4 34 6 30 10 C12 26 -18 16 -32 -20 Z", fill=YELLOW, sw=SW),
        path("M-44 -18 L-48 -26 L-38 -28 L-32 -20", fill=shade(YELLOW, 0.45), sw=3),
        path("M-24 -6 C-14 12 6 20 24 14", stroke=lighter(YELLOW, 0.6), sw=5, fill="none"),
    ]


def _pear():
    return [
        path("M0 -36 C-14 -36 -14 -14 -20 -4 C-34 14 -32 42 0 42 C32 42 34 14 20 -4 C14 -14 14 -36 0 -36 Z",
             fill=mix(MINT, YELLOW, 0.6), sw=SW),
        path("M0 -36 L2 -48", stroke=NAVY, sw=SW, fill="none"),
        ellipse(-12, 14, 6, 12, fill=lighter(YELLOW, 0.6), stroke=None),
    ]


def _carrot():
    return [
        path("M-14 -26 C-4 -30 8 -28 14 -22 C12 2 4 30 -2 44 C-8 30 -18 0 -14 -26 Z", fill=ORANGE, sw=SW),
        path("M-8 -8 L2 -10 M-8 10 L4 8", stroke=shade(ORANGE, 0.4), sw=3, fill="none"),
        path("M-2 -26 C-16 -44 -20 -48 -18 -50 C-8 -46 -4 -40 0 -30 C2 -44 8 -50 12 -50 C12 -42 8 -34 4 -26 Z",
             fill=MINT, sw=3),
    ]


def _fish_bone():
    parts = [path("M-36 0 L30 0", stroke=WHITE, sw=9, fill="none"), path("M-36 0 L30 0", stroke=NAVY, sw=2, fill="none")]
    for x in (-22, -8, 6, 20):
        parts.append(path("M%d -18 L%d 0 L%d 18" % (x + 6, x, x + 6), stroke=NAVY, sw=8, fill="none"))
        parts.append(path("M%d -18 L%d 0 L%d 18" % (x + 6, x, x + 6), stroke=WHITE, sw=4, fill="none"))
    parts.append(path("M28 0 L46 -16 L46 16 Z", fill=WHITE, sw=SW))
    parts.append(path("M-36 0 C-36 -20 -52 -22 -52 0 C-52 22 -36 20 -36 0 Z", fill=WHITE, sw=SW))
    parts.append(circle(-46, -4, 4, fill=NAVY, stroke=None))
    return parts


def _egg():
    return [
        path("M-34 -4 C-34 -40 34 -40 34 -4 L22 -12 L10 0 L-2 -12 L-14 0 L-26 -12 Z", fill=WHITE, sw=SW),
        path("M-34 6 L-26 -2 L-14 10 L-2 -2 L10 10 L22 -2 L34 6 C34 40 -34 40 -34 6 Z", fill=WHITE, sw=SW),
        ellipse(0, 20, 14, 10, fill=YELLOW, stroke=None),
    ]


def _melon():
    return [
        path("M-46 -16 C-40 30 40 30 46 -16 Z", fill="#5fbf5a", sw=SW),
        path("M-38 -16 C-32 20 32 20 38 -16 Z", fill=CORAL, stroke=None),
        circle(-16, -4, 3.5, fill=NAVY, stroke=None),
        circle(0, 4, 3.5, fill=NAVY, stroke=None),
        circle(16, -4, 3.5, fill=NAVY, stroke=None),
    ]


def _orange():
    return [
        circle(0, 4, 38, fill=ORANGE, sw=SW),
        circle(-12, -8, 8, fill=lighter(ORANGE, 0.6), stroke=None),
        path("M0 -34 C6 -46 18 -46 22 -40 C14 -34 6 -34 0 -34 Z", fill=MINT, sw=3),
    ]


def _broccoli():
    return [
        path("M-10 6 L10 6 L14 44 L-14 44 Z", fill=mix(MINT, YELLOW, 0.4), sw=SW),
        circle(-20, -6, 18, fill="#5fbf5a", sw=SW),
        circle(20, -6, 18, fill="#5fbf5a", sw=SW),
        circle(0, -22, 22, fill="#5fbf5a", sw=SW),
        circle(-6, -28, 6, fill=lighter("#5fbf5a", 0.5), stroke=None),
    ]


def _can():
    return [
        rect(-26, -38, 52, 76, 10, fill=STEEL, sw=SW),
        rect(-26, -18, 52, 34, 0, fill=CORAL, sw=3),
        path("M-8 -2 L8 -2", stroke=WHITE, sw=6, fill="none"),
        ellipse(0, -38, 26, 6, fill=lighter(STEEL, 0.5), sw=3),
    ]


def _bottle():
    return [
        path("M-8 -46 L8 -46 L8 -28 C24 -20 24 -10 24 0 L24 40 C24 46 -24 46 -24 40 L-24 0 C-24 -10 -24 -20 -8 -28 Z",
             fill=mix(SKY, MINT, 0.4), sw=SW),
        rect(-10, -50, 20, 10, 3, fill=LILAC, sw=3),
        rect(-24, 4, 48, 18, 0, fill=WHITE, sw=3),
        path("M-14 -14 L-14 0", stroke=WHITE, sw=6, fill="none"),
    ]


def _box():
    return [
        path("M-40 -20 L40 -20 L40 40 L-40 40 Z", fill="#e0b07a", sw=SW),
        path("M-40 -20 L-50 -38 L-6 -38 L0 -20 M40 -20 L50 -38 L6 -38 L0 -20", fill="#eec48e", sw=SW),
        path("M-12 -20 L-12 2 L12 2 L12 -20", fill=lighter("#e0b07a", 0.4), stroke=None),
    ]


def _jar():
    return [
        rect(-28, -26, 56, 66, 14, fill=mix(SKY, WHITE, 0.5), sw=SW),
        rect(-30, -40, 60, 16, 5, fill=YELLOW, sw=SW),
        rect(-14, -6, 28, 24, 4, fill=PINK, sw=3),
        path("M-18 -14 L-18 28", stroke=WHITE, sw=6, fill="none"),
    ]


def _cup():
    return [
        path("M-30 -34 L30 -34 L22 40 L-22 40 Z", fill=PINK, sw=SW),
        path("M-28 -18 L28 -18 L26 -4 L-26 -4 Z", fill=WHITE, stroke=None),
        rect(-34, -42, 68, 10, 4, fill=WHITE, sw=3),
        path("M6 -42 L14 -58 L22 -58", stroke=CORAL, sw=6, fill="none"),
    ]


def _boot():
    return [
        path("M-24 -42 L8 -42 L8 8 C30 10 44 18 44 32 L44 40 L-24 40 Z", fill=LILAC, sw=SW),
        rect(-28, 34, 76, 10, 4, fill=NAVY, stroke=None),
        path("M-14 -24 L0 -24 M-14 -10 L0 -10", stroke=WHITE, sw=5, fill="none"),
    ]


def _tyre():
    return [
        circle(0, 0, 42, fill=NAVY, stroke=NAVY),
        circle(0, 0, 20, fill=STEEL, sw=3),
        circle(0, 0, 8, fill=lighter(STEEL, 0.5), stroke=None),
        path("M-30 -30 A42 42 0 0 1 0 -42", stroke=lighter(NAVY, 0.35), sw=6, fill="none"),
    ]


def _bulb():
    return [
        path("M-14 14 C-40 -6 -30 -46 0 -46 C30 -46 40 -6 14 14 Z", fill=YELLOW, sw=SW),
        rect(-14, 12, 28, 26, 4, fill=STEEL, sw=SW),
        path("M-14 22 L14 22 M-14 30 L14 30", stroke=NAVY, sw=3, fill="none"),
        circle(-12, -24, 7, fill=WHITE, stroke=None),
    ]


def _bucket():
    return [
        path("M-36 -26 L36 -26 L26 40 L-26 40 Z", fill=MINT, sw=SW),
        path("M-32 -26 C-32 -60 32 -60 32 -26", stroke=NAVY, sw=SW, fill="none"),
        path("M-30 -8 L30 -8", stroke=lighter(MINT, 0.6), sw=6, fill="none"),
    ]


ORGANIC = [
    ("apple", _apple, CORAL), ("banana", _banana, YELLOW), ("pear", _pear, mix(MINT, YELLOW, 0.6)),
    ("carrot", _carrot, ORANGE), ("fish_bone", _fish_bone, WHITE), ("egg", _egg, WHITE),
    ("melon", _melon, CORAL), ("orange", _orange, ORANGE), ("broccoli", _broccoli, "#5fbf5a"),
]
INORGANIC = [
    ("can", _can, STEEL), ("bottle", _bottle, mix(SKY, MINT, 0.4)), ("box", _box, "#e0b07a"),
    ("jar", _jar, mix(SKY, WHITE, 0.5)), ("cup", _cup, PINK), ("boot", _boot, LILAC),
    ("tyre", _tyre, NAVY), ("bulb", _bulb, YELLOW), ("bucket", _bucket, MINT),
    ("tin_toy", None, ORANGE),
]


def _tin_toy():
    """A wind-up tin robot."""
    return [
        rect(-22, -14, 44, 50, 8, fill=ORANGE, sw=SW),
        rect(-18, -44, 36, 28, 8, fill=STEEL, sw=SW),
        circle(-8, -30, 5, fill=WHITE, sw=2),
        circle(8, -30, 5, fill=WHITE, sw=2),
        path("M22 6 L36 6 M36 -2 L36 14", stroke=NAVY, sw=SW, fill="none"),
        rect(-10, 0, 20, 12, 3, fill=YELLOW, sw=2),
    ]


INORGANIC[-1] = ("tin_toy", _tin_toy, ORANGE)

OBJECT_PX = 80  # drawn size; the object's own scale (1.5 to 3) makes it 1.2 to 2.4 units


def _squashed(draw, colour, seed):
    """The object after the press: a flat splat of its colour with the object spread and
    tilted on top. Drawn at full height; the code squashes it to a fifth."""
    rnd = random.Random(seed)
    pts = []
    n = 14
    for i in range(n):
        a = 2 * math.pi * i / n
        r = 46 if i % 2 == 0 else 30
        r *= rnd.uniform(0.9, 1.1)
        pts.append((r * 1.35 * math.cos(a), r * math.sin(a) * 0.9))
    return [
        path(smooth_d(pts), fill=colour, sw=SW),
        g(draw(), tr(0, 0, rot=rnd.choice((-14, 14)), sx=1.25, sy=0.8)),
        path(star_d(-44, -28, 12, 5, n=4), fill=WHITE, sw=2),
        path(star_d(44, -24, 10, 4, n=4), fill=WHITE, sw=2),
    ]


def make_objects(sheet):
    for group, items in (("organic", ORGANIC), ("inorganic", INORGANIC)):
        for i, (name, draw, colour) in enumerate(items):
            s = Svg(OBJECT_PX, OBJECT_PX)
            s.add(g(draw(), tr(OBJECT_PX / 2, OBJECT_PX / 2, s=OBJECT_PX / 110)))
            sheet.save("smash_%s.svg" % name, s, "%s object %d on the belt (0.8 units at scale 1)." % (group.title(), i))
            s = Svg(120, OBJECT_PX)
            s.add(g(_squashed(draw, colour, i + (0 if group == "organic" else 50)),
                    tr(60, OBJECT_PX / 2, s=OBJECT_PX / 110)))
            sheet.save("smash_%s_squashed.svg" % name, s, "Squashed look of smash_%s (shown at a fifth of its height)." % name)


def make_background(sheet):
    W, H = 2800, 1700
    s = Svg(W, H)
    s.add(rect(0, 0, W, H, fill=s.linear(0, 0, 0, H, [(0, lighter(SKY, 0.3)), (1, lighter(LILAC, 0.5))]), stroke=None))
    # High windows with sky and clouds, a floor, and two recycling bins at the far end.
    for x in range(160, W, 420):
        s.add(rect(x, 300, 260, 220, 30, fill=SKY, stroke=lighter(NAVY, 0.5), sw=10))
        s.add(A.cloud(x + 110, 410, 0.5))
        s.add(path("M%d 300 L%d 520 M%d 410 L%d 410" % (x + 130, x + 130, x, x + 260), stroke=lighter(NAVY, 0.5), sw=8))
    s.add(rect(0, 1190, W, 510, fill=s.linear(0, 1190, 0, H, [(0, lighter(MINT, 0.2)), (1, MINT)]), stroke=None))
    for x in range(0, W + 200, 200):
        s.add(path("M%d 1190 L%d 1700" % (x, x - 170), stroke=lighter(MINT, 0.5), sw=4))
    sheet.save("smash_background.svg", s, "Backdrop of the recycling hall (28 x 17 units, bigger than any view, so the shake hides no corner).")


def make_belt(sheet):
    s = Svg(200, 60)
    s.add(rect(3, 3, 194, 54, 12, fill="#5d6d7e", stroke=NAVY, sw=OUTLINE))
    s.add(path("M40 12 L60 48 M140 12 L160 48", stroke=lighter("#5d6d7e", 0.4), sw=10))
    sheet.save("smash_belt_block.svg", s, "One block of the belt's surface (2 x 0.6 units); blocks ride right and re-enter at the left.")
    s = Svg(2400, 160)
    s.add(rect(0, 10, 2400, 140, 0, fill=STEEL, stroke=None))
    for x in range(60, 2400, 120):
        s.add(circle(x, 80, 40, fill=lighter(STEEL, 0.4), stroke=NAVY, sw=OUTLINE))
        s.add(circle(x, 80, 12, fill=NAVY, stroke=None))
    s.add(path("M0 12 L2400 12 M0 148 L2400 148", stroke=NAVY, sw=OUTLINE))
    sheet.save("smash_belt_frame.svg", s, "The belt's frame and rollers under the blocks (24 x 1.6 units).")


# The press: a steel head with a friendly face on a piston rod. Head 300x180 px.
def make_press(sheet):
    s = Svg(120, 1000)
    s.add(rect(20, 0, 80, 1000, 0, fill=s.linear(20, 0, 100, 0, [(0, STEEL), (0.4, lighter(STEEL, 0.6)), (1, STEEL)]),
               stroke=NAVY, sw=OUTLINE))
    for y in range(60, 1000, 160):
        s.add(path("M20 %d L100 %d" % (y, y), stroke=NAVY, sw=4))
    sheet.save("smash_press_rod.svg", s, "The press's piston rod (10 units long; its bottom hides in the head).")
    s = Svg(300, 180)
    s.add(rect(6, 6, 288, 150, 30, fill=YELLOW, stroke=NAVY, sw=OUTLINE))
    s.add(rect(6, 138, 288, 36, 10, fill=shade(YELLOW, 0.35), stroke=NAVY, sw=OUTLINE))
    s.add(path("M30 20 L270 20", stroke=lighter(YELLOW, 0.6), sw=10))
    for x in (40, 100, 160, 220, 260):
        s.add(path("M%d 146 L%d 166" % (x, x + 12), stroke=NAVY, sw=6))
    sheet.save("smash_press_head.svg", s, "The press's head (3 x 1.8 units); its bottom edge is the foot that squashes.")
    s = Svg(56, 56)
    s.add(circle(28, 28, 24, fill=WHITE, sw=5), circle(32, 30, 12, fill=NAVY, stroke=None), circle(36, 25, 4, fill=WHITE, stroke=None))
    sheet.save("smash_press_eye_open.svg", s, "Press eye, open.")
    s = Svg(56, 56)
    s.add(path("M6 34 L28 18 L50 34", stroke=NAVY, sw=8, fill="none"))
    sheet.save("smash_press_eye_squint.svg", s, "Press eye squeezed shut (the stroke).")
    s = Svg(56, 56)
    s.add(path("M6 36 C14 14 42 14 50 36", stroke=NAVY, sw=8, fill="none"))
    sheet.save("smash_press_eye_happy.svg", s, "Press eye, a happy arc (the party).")
    s = Svg(100, 50)
    s.add(path("M12 12 C30 40 70 40 88 12", stroke=NAVY, sw=8, fill="none"))
    sheet.save("smash_press_mouth_smile.svg", s, "Press mouth, a smile.")
    s = Svg(100, 50)
    s.add(ellipse(50, 26, 20, 18, fill=CORAL, sw=6))
    sheet.save("smash_press_mouth_oh.svg", s, "Press mouth, an 'oh' (the stroke).")
    s = Svg(100, 60)
    s.add(path("M8 8 L92 8 C88 50 12 50 8 8 Z", fill=CORAL, sw=6), path("M20 10 L80 10 L76 20 L24 20 Z", fill=WHITE, stroke=None))
    sheet.save("smash_press_mouth_grin.svg", s, "Press mouth, a wide grin (the party).")


def make_bell_and_panel(sheet):
    s = Svg(220, 220)
    s.add(path("M110 20 C60 20 50 70 46 120 C44 150 26 160 20 176 L200 176 C194 160 176 150 174 120 C170 70 160 20 110 20 Z",
               fill=YELLOW, sw=OUTLINE))
    s.add(path("M76 60 C70 80 68 100 68 130", stroke=lighter(YELLOW, 0.7), sw=12, fill="none"))
    s.add(circle(110, 16, 12, fill=ORANGE, sw=5))
    s.add(rect(16, 170, 188, 20, 10, fill=ORANGE, sw=5))
    sheet.save("smash_bell.svg", s, "The party bell's body (2.2 units); it swings about its top.")
    s = Svg(70, 70)
    s.add(circle(35, 35, 26, fill=ORANGE, sw=5))
    sheet.save("smash_bell_clapper.svg", s, "The bell's clapper.")
    # A red glow over the whole view, strongest at the edges, so that it shows on every
    # screen shape; the middle stays clear enough to keep playing.
    s = Svg(2800, 1700)
    glow = s.radial(0, 0, 100, [(0, "#ff3b3b", 0.0), (0.45, "#ff3b3b", 0.12), (0.8, "#ff3b3b", 0.6)])
    s.add(g(rect(-140, -140, 280, 280, fill=glow, stroke=None), tr(1400, 850, sx=10.0, sy=6.07)))
    sheet.save("smash_red_panel.svg", s, "The party's flashing red glow over the view (28 x 17 units; see-through, strongest at the edges).")


def _track(colour, leftwards):
    s = Svg(620, 100)
    s.add(rect(10, 20, 600, 60, 30, fill=lighter(colour, 0.55), stroke=NAVY, sw=OUTLINE))
    for i in range(10):
        x = 70 + i * 53
        if leftwards:
            x = 620 - x
        s.add(circle(x, 50, 9, fill=WHITE, stroke=None))
    # The goal: a star at the far end.
    gx = 40 if leftwards else 580
    s.add(path(star_d(gx, 50, 44, 20), fill=YELLOW, sw=5))
    return s


def make_bars(sheet):
    sheet.save("smash_track_organic.svg", _track(GREEN, False), "Organic track (6.2 units); its token slides right to the star.")
    sheet.save("smash_track_inorganic.svg", _track(SALMON, True), "Inorganic track (6.2 units); its token slides left to the star.")
    s = Svg(140, 140)
    s.add(circle(70, 70, 62, fill=GREEN, sw=OUTLINE))
    s.add(g(_apple(), tr(70, 74, s=0.95)))
    sheet.save("smash_token_organic.svg", s, "The organic track's token (1.4 units).")
    s = Svg(140, 140)
    s.add(circle(70, 70, 62, fill=SALMON, sw=OUTLINE))
    s.add(g(_can(), tr(70, 72, s=0.95)))
    sheet.save("smash_token_inorganic.svg", s, "The inorganic track's token (1.4 units).")


def make_effects(sheet):
    s = Svg(460, 200)
    rnd = random.Random(5)
    pts = []
    for i in range(20):
        a = 2 * math.pi * i / 20
        r = (1.0 if i % 2 == 0 else 0.7) * rnd.uniform(0.9, 1.1)
        pts.append((230 + 200 * r * math.cos(a), 100 + 86 * r * math.sin(a)))
    s.add(path(smooth_d(pts), fill="#d9d9d9", stroke=None))
    s.add(ellipse(230, 100, 140, 58, fill=WHITE, stroke=None))
    for x, y, r in ((20, 40, 14), (440, 60, 16), (30, 170, 12), (430, 160, 10)):
        s.add(circle(x, y, r, fill="#d9d9d9", stroke=None))
    sheet.save("smash_splash.svg", s, "Splash under the press (4.6 units); drawn white, tinted green or salmon by the code.")
    s = Svg(64, 64)
    s.add(circle(32, 32, 28, fill=mix(WHITE, SKY, 0.4), stroke=None), circle(24, 24, 10, fill=WHITE, stroke=None))
    sheet.save("smash_dust.svg", s, "A puff of dust at the press's foot.")
    s = Svg(32, 32)
    s.add(path(star_d(16, 16, 15, 6, n=4), fill=WHITE, stroke=None))
    sheet.save("smash_bit.svg", s, "A bit flying off a squashed object (tinted).")


def make_icon(sheet):
    S = 360
    s = Svg(S, S)
    s.add(A.card(s, S, SKY, lighter(LILAC, 0.5)))
    o = OUTLINE / 2 + 2
    s.add(rect(o + 10, 262, S - 2 * o - 20, 40, 14, fill="#5d6d7e", sw=OUTLINE))
    s.add(rect(150, o + 4, 60, 110, 0, fill=STEEL, sw=OUTLINE))
    s.add(rect(88, 110, 184, 96, 22, fill=YELLOW, sw=OUTLINE))
    s.add(path("M130 150 L146 140 L162 150 M198 150 L214 140 L230 150", stroke=NAVY, sw=7, fill="none"))
    s.add(ellipse(180, 180, 14, 12, fill=CORAL, sw=5))
    s.add(g(_squashed(_apple, CORAL, 3), tr(180, 250, sx=1.1, sy=0.28)))
    s.add(g(_can(), tr(300, 224, s=0.7, rot=12)))
    s.add(g(_banana(), tr(60, 230, s=0.7)))
    s.add(path(star_d(60, 80, 24, 10, n=4), fill=YELLOW, sw=4))
    s.add(path(star_d(300, 96, 18, 8, n=4), fill=WHITE, sw=3))
    s.add(rect(o, o, S - 2 * o, S - 2 * o, 64, fill=None))
    s.add(A.card_gloss(S))
    sheet.save("icon_smash_it_all.svg", s, "Menu icon of MgSmashItAllLandscape (rounded card).")


def make(sheet):
    make_background(sheet)
    make_belt(sheet)
    make_press(sheet)
    make_bell_and_panel(sheet)
    make_bars(sheet)
    make_effects(sheet)
    make_objects(sheet)
    make_icon(sheet)
