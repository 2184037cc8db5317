"""Space flight's art: the backdrop and its star strips, the rocket with its flame and
nitro sparks, eight planets (a round body, the surface spots that turn round it in 3D, a
shading cap and, for two, rings), the poppable stars, asteroids, a satellite, the
teleporter, the steering and nitro buttons and the game's menu icon.

Planets: the body is a disc PLANET_PX across (drawn at a planet's own scale in the scene);
spots are flat sprites the scene sets out round the sphere, so they are drawn small and
without outlines, each inside a 100 px box.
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
    poly_d,
    rect,
    shade,
    smooth_d,
    star_d,
    tr,
)

FOLDER = "space"

PLANET_PX = 400
DEEP = "#1d2450"
VIOLET = "#4b3a8f"

# name: (body colour, band colour or None, spot kinds)
PLANETS = [
    ("mercury", "#c9bfd6", None, ["crater", "crater_small"]),
    ("venus", YELLOW, ORANGE, ["swirl"]),
    ("earth", "#5fb8f5", None, ["land_a", "land_b", "cloud"]),
    ("mars", CORAL, None, ["crater_red", "crater_small_red"]),
    ("jupiter", "#ffc98f", "#e9996b", ["storm"]),
    ("saturn", "#ffe08a", "#f2c46b", ["swirl_light"]),
    ("uranus", MINT, None, ["cloud"]),
    ("neptune", "#6f8ff5", "#5a74d8", ["storm_blue", "cloud"]),
]


def backdrop(sheet):
    w, h = 1500, 2200
    s = Svg(w, h)
    s.add(rect(0, 0, w, h, fill=s.linear(0, 0, 0, h, [(0, DEEP), (0.55, VIOLET), (1, "#2a2f6b")]), stroke=None))
    rnd = random.Random(7)
    for col, cx, cy, r in ((PINK, 300, 500, 420), (SKY, 1150, 1500, 520), (LILAC, 700, 1900, 380)):
        s.add(circle(cx, cy, r, fill=s.radial(cx, cy, r, [(0, col, 0.22), (1, col, 0)]), stroke=None))
    for _ in range(60):
        s.add(circle(rnd.uniform(0, w), rnd.uniform(0, h), rnd.uniform(1.5, 3.5), fill=WHITE, stroke=None,
                     opacity=round(rnd.uniform(0.3, 0.7), 2)))
    sheet.save("space_backdrop.svg", s, "Deep-space backdrop riding on the camera (15 x 22 units, any portrait view).")
    # A strip of stars; copies set side by side at 45 degrees scroll across the view.
    w, h = 900, 2900
    s = Svg(w, h)
    rnd = random.Random(11)
    for _ in range(70):
        x, y = rnd.uniform(40, w - 40), rnd.uniform(40, h - 40)
        r = rnd.choice([3, 3, 4, 5, 6])
        col = rnd.choice([WHITE, WHITE, YELLOW, SKY, PINK])
        if r >= 6:
            s.add(path(star_d(x, y, r * 3.2, r * 0.9, 4, -90), fill=col, stroke=None, opacity=0.9))
        else:
            s.add(circle(x, y, r, fill=col, stroke=None, opacity=round(rnd.uniform(0.5, 0.95), 2)))
    sheet.save("space_star_strip.svg", s, "A strip of twinkling stars (9 x 29 units, see-through) for the scrolling backdrop.")


def rocket_shape(s, x0, y0, k=1.0):
    """The rocket pointing right, nose at x0 + 190k, centred on y0."""
    def P(x, y):
        return (x0 + x * k, y0 + y * k)

    body = [P(-70, -34), P(60, -40), P(120, -26), P(180, 0), P(120, 26), P(60, 40), P(-70, 34)]
    fin_top = [P(-70, -30), P(-40, -30), P(-10, -70), P(-60, -76), P(-92, -40)]
    fin_bot = [(x, 2 * y0 - y) for x, y in fin_top]
    out = []
    for fin in (fin_top, fin_bot):
        out.append(path(poly_d(fin), fill=CORAL))
    out.append(path(smooth_d(body, tension=0.55), fill=WHITE))
    out.append(path(smooth_d([P(-60, -20), P(60, -26), P(110, -14), P(60, -12), P(-60, -10)], tension=0.5),
                    fill=lighter(SKY, 0.5), stroke=None))
    # The nose cone.
    out.append(path("M%s %s Q%s %s %s %s Q%s %s %s %s Z" % (*P(128, -24), *P(176, -8), *P(182, 0), *P(176, 8),
                                                         *P(128, 24)), fill=CORAL))
    out.append(path("M%s %s L%s %s" % (*P(-66, 0), *P(-100, 0)), stroke=NAVY, sw=8 * k))
    out.append(rect(*P(-100, -22), 30 * k, 44 * k, 8 * k, fill=shade(SKY, 0.2)))
    out.append(circle(*P(40, 0), 24 * k, fill=SKY))
    out.append(circle(*P(33, -7), 8 * k, fill=WHITE, stroke=None))
    return out


def rocket(sheet):
    s = Svg(300, 180)
    s.add(rocket_shape(s, 110, 90))
    sheet.save("space_rocket.svg", s, "The rocket, nose to the right (3 x 1.8 units); it flies along its own x axis.")
    s = Svg(160, 90)
    fl = [(150, 45), (90, 12), (20, 30), (0, 45), (20, 60), (90, 78)]
    s.add(path(smooth_d(fl, tension=0.7), fill=s.linear(150, 0, 0, 0, [(0, YELLOW), (0.5, ORANGE), (1, CORAL)]),
               stroke=NAVY, sw=5))
    s.add(path(smooth_d([(145, 45), (100, 30), (60, 45), (100, 60)], tension=0.7), fill=WHITE, stroke=None, opacity=0.8))
    sheet.save("space_rocket_flame.svg", s, "The rocket's exhaust flame, pointing left from the engine.")
    s = Svg(64, 64)
    s.add(path(star_d(32, 32, 30, 11, 4, -90), fill=WHITE, stroke=None))
    s.add(circle(32, 32, 10, fill=WHITE, stroke=None))
    sheet.save("space_spark.svg", s, "Spark particle (white; tinted by the nitro trail and the star bursts).")


def spot(kind):
    """One surface spot in a 100 px box, no outline (it turns round the planet)."""
    s = Svg(100, 100)
    if kind.startswith("crater"):
        col = "#a99ebb" if "red" not in kind else shade(CORAL, 0.25)
        r = 40 if "small" not in kind else 26
        s.add(circle(50, 50, r, fill=col, stroke=None))
        s.add(circle(46, 46, r * 0.72, fill=mix(col, NAVY, 0.15), stroke=None))
        s.add(path("M%s %s A%s %s 0 0 1 %s %s" % (50 - r * 0.8, 50 + r * 0.45, r, r, 50 + r * 0.8, 50 + r * 0.45),
                   stroke=lighter(col, 0.5), sw=5, opacity=0.8))
    elif kind.startswith("land"):
        seed = 3 if kind == "land_a" else 5
        pts = [(50 + 42 * math.cos(a) * (1 + random.Random(seed + i).uniform(-0.35, 0.1)),
                50 + 40 * math.sin(a) * (1 + random.Random(seed * 7 + i).uniform(-0.35, 0.1)))
               for i, a in enumerate([2 * math.pi * j / 9 for j in range(9)])]
        s.add(path(smooth_d(pts), fill="#5ee39a", stroke=None))
        s.add(circle(42, 44, 10, fill=lighter(MINT, 0.4), stroke=None))
    elif kind == "cloud":
        for cx, cy, r in ((34, 55, 20), (54, 46, 24), (72, 57, 17)):
            s.add(circle(cx, cy, r, fill=WHITE, stroke=None, opacity=0.85))
    elif kind.startswith("swirl"):
        col = ORANGE if kind == "swirl" else WHITE
        s.add(path("M15 60 Q40 25 60 45 Q75 60 88 38", stroke=col, sw=12, opacity=0.8))
        s.add(path("M20 78 Q45 58 70 72", stroke=col, sw=8, opacity=0.6))
    elif kind.startswith("storm"):
        col = "#e0674f" if kind == "storm" else "#34418f"
        s.add(ellipse(50, 50, 44, 28, fill=col, stroke=None))
        s.add(ellipse(50, 50, 28, 16, fill=lighter(col, 0.3), stroke=None))
        s.add(ellipse(46, 47, 10, 6, fill=lighter(col, 0.6), stroke=None))
    return s


def planets(sheet):
    R = PLANET_PX / 2
    for name, col, band, _ in PLANETS:
        s = Svg(PLANET_PX + 20, PLANET_PX + 20)
        c = R + 10
        s.add(circle(c, c, R, fill=s.radial(c - R * 0.35, c - R * 0.4, R * 1.5,
                                            [(0, lighter(col, 0.35)), (0.6, col), (1, shade(col, 0.2))])))
        if band:
            for dy, hgt in ((-0.45, 0.12), (-0.1, 0.16), (0.3, 0.1), (0.55, 0.08)):
                y = c + dy * R
                half = math.sqrt(max(0.0, R * R - (dy * R) ** 2)) - 6
                s.add(rect(c - half, y, 2 * half, hgt * R, hgt * R / 2, fill=band, stroke=None, opacity=0.7))
        # Outline again over the bands.
        s.add(circle(c, c, R, fill="none"))
        sheet.save("space_planet_%s.svg" % name, s, "Body of the planet %s (4.2 units across at scale 1)." % name.title())
    # The shading cap over the turning spots: lit top-left, a soft shade bottom-right.
    s = Svg(PLANET_PX + 20, PLANET_PX + 20)
    c = R + 10
    s.add(circle(c, c, R - 3, fill=s.radial(c - R * 0.45, c - R * 0.5, R * 1.9,
                                            [(0, WHITE, 0.25), (0.35, WHITE, 0), (0.7, NAVY, 0.05), (1, NAVY, 0.45)]),
                 stroke=None))
    s.add(path("M%s %s A%s %s 0 0 1 %s %s" % (c - R * 0.7, c - R * 0.35, R * 0.8, R * 0.8, c - R * 0.3, c - R * 0.72),
               stroke=WHITE, sw=14, opacity=0.6))
    s.add(circle(c, c, R, fill="none"))
    sheet.save("space_planet_shade.svg", s, "Light and shade over a planet and its spots (same size as a body).")
    for kind in sorted({k for p in PLANETS for k in p[3]}):
        sheet.save("space_spot_%s.svg" % kind, spot(kind), "Surface spot %s (1 unit box) turning round a planet." % kind)
    # Rings: back half (behind the body) and front half.
    for name, col in (("saturn", "#f7d08a"), ("uranus", lighter(MINT, 0.3))):
        for half in ("back", "front"):
            s = Svg(760, 220)
            cx, cy = 380, 110
            sweep = "M%s %s A%s %s 0 0 %d %s %s" % (cx - 340, cy, 340, 80, 1 if half == "back" else 0, cx + 340, cy)
            s.add(path(sweep, stroke=NAVY, sw=44))
            s.add(path(sweep, stroke=col, sw=32))
            s.add(path(sweep.replace("340 80", "300 62").replace("%s %s A" % (cx - 340, cy), "%s %s A" % (cx - 300, cy))
                       .replace(" %s %s" % (cx + 340, cy), " %s %s" % (cx + 300, cy)), stroke=lighter(col, 0.5), sw=8))
            sheet.save("space_ring_%s_%s.svg" % (name, half), s, "The %s half of %s's ring." % (half, name.title()))


def stars(sheet):
    s = Svg(140, 140)
    s.add(path(star_d(70, 72, 62, 28, 5), fill=YELLOW))
    s.add(path(star_d(62, 62, 22, 10, 5), fill=WHITE, stroke=None, opacity=0.7))
    s.add(circle(58, 78, 5, fill=NAVY, stroke=None))
    s.add(circle(82, 78, 5, fill=NAVY, stroke=None))
    s.add(path("M62 90 Q70 97 78 90", stroke=NAVY, sw=4))
    sheet.save("space_star.svg", s, "A smiling star that pops when the rocket flies through it (1.4 units).")


def rocks(sheet):
    for i, seed in enumerate((4, 9)):
        s = Svg(170, 150)
        pts = [(85 + x, 75 + y) for x, y in
               [(70 * math.cos(a) * (1 + random.Random(seed + j).uniform(-0.22, 0.08)),
                 60 * math.sin(a) * (1 + random.Random(seed * 3 + j).uniform(-0.22, 0.08)))
                for j, a in enumerate([2 * math.pi * k / 10 for k in range(10)])]]
        s.add(path(smooth_d(pts, tension=0.8), fill="#b7a99a"))
        s.add(circle(60, 60, 16, fill="#9a8c7f", stroke=None))
        s.add(circle(105, 92, 11, fill="#9a8c7f", stroke=None))
        s.add(circle(100, 52, 7, fill="#9a8c7f", stroke=None))
        s.add(path("M40 70 Q55 40 85 34", stroke=WHITE, sw=7, opacity=0.5))
        sheet.save("space_asteroid_%d.svg" % i, s, "A drifting asteroid (1.7 units).")
    s = Svg(300, 140)
    for x in (8, 200):
        s.add(rect(x, 40, 92, 60, 6, fill=SKY))
        for k in (1, 2):
            s.add(path("M%d 40 L%d 100" % (x + 31 * k, x + 31 * k), stroke=NAVY, sw=4))
        s.add(path("M%d 70 L%d 70" % (x, x + 92), stroke=NAVY, sw=4))
    s.add(path("M100 70 L200 70", stroke=NAVY, sw=8))
    s.add(rect(118, 42, 64, 56, 14, fill=LILAC))
    s.add(path("M150 42 L150 18", stroke=NAVY, sw=5))
    s.add(circle(150, 14, 8, fill=CORAL))
    s.add(circle(136, 62, 8, fill=WHITE, stroke=None, opacity=0.8))
    sheet.save("space_satellite.svg", s, "A satellite gliding across the field (3 units wide).")


def teleporter(sheet):
    s = Svg(260, 260)
    c = 130
    s.add(circle(c, c, 118, fill=s.radial(c, c, 118, [(0, WHITE, 0.9), (0.35, PINK, 0.6), (0.8, LILAC, 0.3), (1, LILAC, 0)]),
                 stroke=None))
    s.add(circle(c, c, 100, fill="none", stroke=NAVY, sw=6))
    for i in range(3):
        a = i * 120
        s.add(g(path("M0 -84 Q70 -70 72 -6 Q60 -40 0 -46", fill=[LILAC, PINK, SKY][i], stroke=NAVY, sw=5),
                tr(c, c, rot=a)))
    s.add(circle(c, c, 34, fill=WHITE, stroke=None, opacity=0.9))
    sheet.save("space_teleporter.svg", s, "A teleporter's swirling portal (2.6 units); the swirl turns.")


def buttons(sheet):
    for name, col in (("left", SKY), ("right", SKY)):
        s = Svg(300, 300)
        s.add(circle(150, 150, 138, fill=s.linear(0, 0, 0, 300, [(0, lighter(col, 0.3)), (1, shade(col, 0.12))])))
        pts = [(200, 80), (200, 220), (90, 150)] if name == "left" else [(100, 80), (100, 220), (210, 150)]
        s.add(path(poly_d(pts), fill=WHITE, sw=10))
        s.add(path("M52 118 Q60 62 118 46", stroke=WHITE, sw=14, opacity=0.6))
        sheet.save("space_button_%s.svg" % name, s, "Steering button: turn %s (UI, 2 units across)." % name)
    s = Svg(300, 300)
    s.add(circle(150, 150, 138, fill=s.linear(0, 0, 0, 300, [(0, lighter(CORAL, 0.25)), (1, shade(CORAL, 0.1))])))
    fl = [(150, 40), (205, 130), (215, 190), (150, 250), (85, 190), (95, 130)]
    s.add(path(smooth_d(fl, tension=0.8), fill=YELLOW, sw=8))
    s.add(path(smooth_d([(150, 120), (180, 180), (150, 220), (120, 180)], tension=0.8), fill=WHITE, stroke=None))
    s.add(path("M52 118 Q60 62 118 46", stroke=WHITE, sw=14, opacity=0.6))
    sheet.save("space_button_nitro.svg", s, "Nitro button: a flame (UI, 2.2 units across).")


def icon(sheet):
    s = Svg(360, 360)
    s.add(A.card(s, 360, VIOLET, DEEP))
    rnd = random.Random(2)
    for _ in range(22):
        s.add(circle(rnd.uniform(30, 330), rnd.uniform(30, 330), rnd.uniform(2, 4), fill=WHITE, stroke=None, opacity=0.8))
    s.add(circle(255, 250, 70, fill=s.radial(235, 225, 100, [(0, lighter("#5fb8f5", 0.35)), (1, "#5fb8f5")])))
    s.add(path(smooth_d([(220, 230), (250, 212), (272, 236), (246, 262), (226, 256)]), fill="#5ee39a", stroke=None))
    s.add(circle(255, 250, 70, fill="none"))
    s.add(g(rocket_shape(s, 0, 0, 0.95), tr(130, 150, rot=-28)))
    s.add(A.card_gloss(360))
    sheet.save("icon_space.svg", s, "Menu icon of MgSpacePortrait (rounded card).")


def make(sheet):
    backdrop(sheet)
    rocket(sheet)
    planets(sheet)
    stars(sheet)
    rocks(sheet)
    teleporter(sheet)
    buttons(sheet)
    icon(sheet)


def notes():
    return [
        "Space flight: planet bodies are %d px across plus a 10 px margin; spots are set out round "
        "the sphere by tools/content/make_space_scene.py." % PLANET_PX,
    ]
