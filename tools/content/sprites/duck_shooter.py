"""The duck shooter's art: the fairground booth (painted sky, drifting clouds, the striped
awning with its bulbs, the side posts, three rows of waves and the counter), the wooden
duck, the king duck, the back of a hit duck, the tomato, the splash, the effects' bits and
the game's menu icon.
"""

import math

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
    outlined,
    path,
    poly_d,
    rect,
    shade,
    smooth_d,
    star_d,
    tr,
)

FOLDER = "duck_shooter"

WOOD = mix(ORANGE, WHITE, 0.35)
WOOD_DARK = shade(ORANGE, 0.3)
WATER = ["#7cc4f0", "#5fb1e8", "#4a9fdc"]  # back, middle and front rows of waves

# The duck's box (px): 200 x 230, the body's centre at (100, 140) and the stick below;
# the box's centre (100, 115) is the duck object's position.
DUCK_W, DUCK_H = 200, 230


def _duck_outline_shapes():
    return [
        ("ellipse", (95, 140, 72, 44)),
        ("circle", (140, 84, 38)),
        ("path", ("M30 130 L8 92 L52 112 Z",)),
        ("rect", (112, 100, 50, 60, 20)),
    ]


def _stick():
    return rect(88, 168, 24, 60, 6, fill=WOOD_DARK)


def _beak(x=170, y=88):
    return path(
        "M%d %d C%d %d %d %d %d %d C%d %d %d %d %d %d Z"
        % (x, y - 12, x + 20, y - 14, x + 34, y - 6, x + 36, y + 2, x + 30, y + 10, x + 14, y + 12, x, y + 10),
        fill=ORANGE,
        sw=5,
    )


def _eye(x=150, y=76):
    return circle(x, y, 9, fill=NAVY, stroke=None) + circle(x + 3, y - 3, 3, fill=WHITE, stroke=None)


def duck(body=YELLOW):
    wing = lighter(body, 0.35) if body != WHITE else mix(SKY, WHITE, 0.5)
    return "".join(
        [
            _stick(),
            outlined(_duck_outline_shapes(), body),
            ellipse(64, 132, 38, 22, fill=wing, sw=5, transform="rotate(-12 64 132)"),
            ellipse(118, 168, 40, 8, fill=shade(body, 0.12), stroke=None, opacity=0.5),
            ellipse(128, 66, 10, 6, fill=lighter(body, 0.6), stroke=None),
            _beak(),
            _eye(),
            circle(138, 100, 8, fill=PINK, stroke=None, opacity=0.8),
        ]
    )


def crown():
    pts = [(112, 52), (114, 14), (128, 34), (142, 6), (156, 34), (170, 14), (172, 52)]
    return "".join(
        [
            path(poly_d(pts), fill=YELLOW, sw=5),
            rect(112, 42, 60, 12, 3, fill=ORANGE, sw=4),
            circle(142, 6, 6, fill=CORAL, sw=3),
            circle(114, 14, 5, fill=MINT, sw=3),
            circle(170, 14, 5, fill=MINT, sw=3),
            circle(142, 48, 4, fill=PINK, stroke=None),
        ]
    )


def king():
    sparkle = path(star_d(36, 60, 16, 6, n=4), fill=WHITE, sw=3) + path(star_d(184, 150, 12, 5, n=4), fill=YELLOW, sw=3)
    return "".join([duck(LILAC), crown(), sparkle])


def duck_back():
    """The hit duck turned round: its plain wooden back with a target on it."""
    grain = "".join(
        path("M%d %d C%d %d %d %d %d %d" % (40, y, 80, y - 6, 120, y + 6, 160, y), stroke=WOOD_DARK, sw=3, opacity=0.5)
        for y in (122, 146, 166)
    )
    target = (
        circle(92, 140, 30, fill=WHITE, sw=5)
        + circle(92, 140, 20, fill=CORAL, stroke=None)
        + circle(92, 140, 10, fill=WHITE, stroke=None)
    )
    return "".join([_stick(), outlined(_duck_outline_shapes(), WOOD), grain, target, circle(140, 84, 14, fill=lighter(WOOD, 0.4), stroke=None)])


def make_ducks(sheet):
    for stem, body, use in (
        ("duck_duck.svg", duck(), "A wooden duck on its stick, facing right (2 x 2.3 units; child 0 of the duck)."),
        ("duck_king.svg", king(), "The king duck: lilac, crowned, sparkling (same box as the duck; child 1)."),
        ("duck_hit.svg", duck_back(), "The back of a hit duck, a target painted on it (same box; child 2)."),
    ):
        s = Svg(DUCK_W, DUCK_H)
        s.add(body)
        sheet.save(stem, s, use)


def make_background(sheet):
    W, H = 2240, 1480
    s = Svg(W, H)
    s.add(rect(0, 0, W, H, fill=s.linear(0, 0, 0, 760, [(0, mix(SKY, NAVY, 0.08)), (1, lighter(SKY, 0.6))]), stroke=None))
    # Painted hills on the booth's backdrop, behind the back row of waves.
    far = mix(MINT, SKY, 0.45)
    near = mix(MINT, NAVY, 0.12)
    s.add(path(smooth_d([(-60, 700), (300, 520), (700, 610), (1100, 500), (1500, 600), (1900, 510), (2300, 640), (2300, 900), (-60, 900)], close=True), fill=far, stroke=None))
    s.add(path(smooth_d([(-60, 760), (420, 600), (900, 700), (1350, 590), (1800, 690), (2300, 600), (2300, 900), (-60, 900)], close=True), fill=near, stroke=None))
    # The booth's back wall under the hills.
    s.add(rect(0, 820, W, H - 820, fill=s.linear(0, 820, 0, H, [(0, mix(LILAC, NAVY, 0.45)), (1, mix(LILAC, NAVY, 0.7))]), stroke=None))
    for x in range(40, W, 160):
        s.add(path(star_d(x, 1000 + (x % 320) * 0.5, 14, 6, n=4), fill=lighter(LILAC, 0.5), stroke=None, opacity=0.5))
    sheet.save("duck_background.svg", s, "The booth's painted backdrop (22.4 x 14.8 units, larger than every view).")


def make_clouds(sheet):
    # One period of 2400 px; clouds near an edge are drawn again one period over, so two
    # copies side by side join without a seam.
    W, H = 2400, 300
    s = Svg(W, H)
    for x, y, k in ((160, 150, 0.9), (700, 110, 1.2), (1250, 170, 0.8), (1800, 120, 1.1), (2330, 160, 0.95)):
        for dx in (-W, 0, W):
            if -200 < x + dx < W + 200:
                s.add(A.cloud(x + dx, y, k, op=0.95))
    sheet.save("duck_clouds.svg", s, "A strip of clouds, seamless at 24 units (two copies drift left by one period in 50 s).")


def make_awning(sheet):
    W, H = 2400, 460
    s = Svg(W, H)
    s.add(rect(-10, -10, W + 20, 250, fill=mix(CORAL, NAVY, 0.25), stroke=None))
    s.add(rect(-10, 170, W + 20, 30, fill=YELLOW, sw=OUTLINE))
    stripe = 120
    for i in range(W // stripe + 1):
        x = i * stripe
        col = CORAL if i % 2 == 0 else WHITE
        s.add(path("M%d 200 L%d 200 L%d 380 A60 60 0 0 1 %d 380 Z" % (x, x + stripe, x + stripe, x), fill=col, sw=OUTLINE))
    # The bulbs along the scallops (the lights' twinkle is a particle effect over them).
    for i in range(W // stripe + 1):
        x = i * stripe + stripe / 2
        s.add(rect(x - 10, 424, 20, 14, 3, fill=mix(NAVY, WHITE, 0.3), sw=3))
        s.add(circle(x, 446, 12, fill=YELLOW, sw=4))
        s.add(circle(x - 4, 442, 4, fill=WHITE, stroke=None))
    s.add(path("M0 428 " + " ".join("Q%d %d %d 428" % (i * stripe + stripe / 2, 446, (i + 1) * stripe) for i in range(W // stripe)), stroke=NAVY, sw=3))
    sheet.save("duck_awning.svg", s, "The striped awning across the top with its bulbs (24 x 4.6 units; bulbs 0.2 units above its bottom).")


def make_post(sheet):
    W, H = 280, 1600
    s = Svg(W, H)
    # A curtain drape gathered at the top, hanging behind the pole.
    drape = smooth_d([(20, 0), (260, 0), (250, 500), (200, 760), (150, 900), (120, 700), (60, 420), (20, 200)], close=True)
    s.add(path(drape, fill=CORAL, sw=OUTLINE))
    for x0, x1 in ((70, 130), (150, 180), (210, 200)):
        s.add(path("M%d 20 C%d 300 %d 500 %d 700" % (x0, x0 + 10, x1, x1 - 20), stroke=shade(CORAL, 0.2), sw=5))
    s.add(rect(110, 0, 60, H, fill=WHITE, sw=OUTLINE))
    for y in range(0, H, 90):
        s.add(path("M110 %d L170 %d L170 %d L110 %d Z" % (y + 40, y, y + 40, y + 80), fill=CORAL, stroke=None))
    s.add(rect(110, 0, 60, H, fill=None, sw=OUTLINE))
    s.add(circle(140, 930, 26, fill=YELLOW, sw=OUTLINE))
    sheet.save("duck_post.svg", s, "A side post of the booth with its curtain (2.8 x 16 units; mirrored on the right).")


def make_waves(sheet):
    W, H = 2600, 220
    for i, col in enumerate(WATER):
        s = Svg(W, H)
        crest = 40
        d = "M0 %d " % crest + " ".join(
            "Q%d %d %d %d" % (x + 65, crest - 34 if (x // 130) % 2 == 0 else crest + 10, x + 130, crest) for x in range(0, W, 130)
        )
        body = d + " L%d %d L0 %d Z" % (W, H + 10, H + 10)
        s.add(path(body, fill=col, sw=OUTLINE))
        foam = " ".join("M%d %d q30 -14 60 0" % (x + 30, crest + 18) for x in range(0, W, 260))
        s.add(path(foam, stroke=lighter(col, 0.6), sw=8))
        sheet.save("duck_waves_%d.svg" % i, s, "Row %d of waves, in front of lane %d's ducks (26 x 2.2 units; crest 0.4 below its top)." % (i, i))


def make_counter(sheet):
    W, H = 2400, 520
    s = Svg(W, H)
    s.add(rect(-10, 60, W + 20, H, fill=s.linear(0, 60, 0, H, [(0, mix(CORAL, NAVY, 0.15)), (1, mix(CORAL, NAVY, 0.45))]), sw=OUTLINE))
    for x in range(0, W, 200):
        s.add(rect(x + 30, 120, 140, 300, 24, fill=mix(CORAL, WHITE, 0.2), sw=5))
        s.add(path(star_d(x + 100, 270, 40, 17, n=5), fill=YELLOW, sw=5))
    s.add(rect(-10, 10, W + 20, 60, 12, fill=WOOD, sw=OUTLINE))
    s.add(path("M0 30 L%d 30" % W, stroke=lighter(WOOD, 0.5), sw=8))
    sheet.save("duck_counter.svg", s, "The counter across the bottom (24 x 5.2 units; its top edge, 0.1 below the top of the file, is the counter line).")


def make_props(sheet):
    s = Svg(172, 182)
    s.add(g(A.tomato(), tr(86, 106)))
    sheet.save("duck_tomato.svg", s, "The tomato to throw (1.7 units; half that when it lands).")
    s = Svg(300, 300)
    pts = []
    for i in range(16):
        a = 2 * math.pi * i / 16
        r = 130 if i % 2 == 0 else 86
        r *= 1.0 + 0.12 * math.sin(i * 2.3)
        pts.append((150 + r * math.cos(a), 150 + r * math.sin(a)))
    s.add(path(smooth_d(pts), fill=WHITE, stroke=mix(WHITE, NAVY, 0.25), sw=5))
    s.add(circle(150, 150, 70, fill=WHITE, stroke=None))
    for x, y, r in ((40, 40, 16), (262, 58, 12), (250, 250, 18), (52, 256, 11)):
        s.add(circle(x, y, r, fill=WHITE, stroke=mix(WHITE, NAVY, 0.25), sw=4))
    sheet.save("duck_splash.svg", s, "The splash a tomato leaves, drawn white (the code tints it red); 3 units at scale 1.")
    s = Svg(120, 120)
    s.add(circle(60, 60, 60, fill=s.radial(60, 60, 60, [(0, WHITE, 1), (0.35, WHITE, 0.8), (1, WHITE, 0)]), stroke=None))
    sheet.save("duck_glow.svg", s, "A bulb's twinkle, a soft white glow (the lights' particles tint it).")
    s = Svg(90, 90)
    s.add(path(star_d(45, 47, 40, 17, n=5), fill=WHITE, sw=5))
    sheet.save("duck_star.svg", s, "A star of the king's hit burst, drawn white (tinted).")
    s = Svg(44, 28)
    s.add(rect(3, 3, 38, 22, 5, fill=WHITE, stroke=mix(WHITE, NAVY, 0.3), sw=3))
    sheet.save("duck_confetti.svg", s, "A piece of the king's confetti, drawn white (tinted).")


def make_icon(sheet):
    S = 360
    s = Svg(S, S)
    s.add(A.card(s, S, SKY, lighter(LILAC, 0.4)))
    o = OUTLINE / 2 + 2
    for i in range(4):
        x = 56 + i * 62
        s.add(path("M%d %d L%d %d L%d 64 A31 31 0 0 1 %d 64 Z" % (x, o + 12, x + 62, o + 12, x + 62, x), fill=CORAL if i % 2 == 0 else WHITE, sw=5))
    s.add(g(king(), tr(24, 86, s=0.95)))
    r = 64
    waves = " ".join("Q%d %d %d 262" % (x + 30, 240 if (x // 60) % 2 == 0 else 284, x + 60) for x in range(0, 360, 60))
    s.add(path("M%s 262 %s L%s %s A%d %d 0 0 1 %s %s L%s %s A%d %d 0 0 1 %s %s Z" % (
        o, waves, S - o, S - o - r, r, r, S - o - r, S - o, o + r, S - o, r, r, o, S - o - r), fill=WATER[1], sw=5))
    s.add(g(A.tomato(), tr(290, 170, s=0.55)))
    s.add(path("M300 250 Q280 215 292 205", stroke=WHITE, sw=6, opacity=0.8))
    s.add(rect(o, o, S - 2 * o, S - 2 * o, 64, fill=None))
    s.add(A.card_gloss(S))
    sheet.save("icon_duck_shooter.svg", s, "Menu icon of MgDuckShooterLandscape (rounded card).")


def notes():
    return [
        "",
        "## Duck shooter layout",
        "",
        "World units at the 1920x1080 reference: lanes at y 2.0, 0.3 and -1.4 (`y1`..`y3`),",
        "each row of waves 0.5 under its lane's top; the counter line at y -2.9; the awning's",
        "bottom at y 4.0 with its bulbs at 4.2; the posts at x -9.5 and 9.5.",
    ]


def make(sheet):
    make_background(sheet)
    make_clouds(sheet)
    make_awning(sheet)
    make_post(sheet)
    make_waves(sheet)
    make_counter(sheet)
    make_ducks(sheet)
    make_props(sheet)
    make_icon(sheet)
