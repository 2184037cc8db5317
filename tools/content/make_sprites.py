#!/usr/bin/env python3
"""Writes Tapland's SVG sprites under content/sprites/ and their manifest README.md.

    python3 tools/content/make_sprites.py [--out content/sprites]

Sizes are reference pixels (100 px = 1 world unit). Every file is regenerated from this
script; edit the drawing here, not the SVG.
"""

import argparse
import math
import os
import random
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import art_parts as A  # noqa: E402
from svg_kit import (  # noqa: E402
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
    num,
    outlined,
    path,
    poly_d,
    rect,
    smooth_d,
    star_d,
    tr,
)

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

MANIFEST = []  # (folder, file, w, h, use)
LOGO_SIZE = [0, 0]


def save(out, rel, svg, use):
    full = os.path.join(out, rel)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        f.write(svg.text())
    folder, name = os.path.split(rel)
    MANIFEST.append((folder, name, svg.w, svg.h, use))


def part_file(frag, bbox):
    """An SVG holding one fragment drawn in root coordinates, cropped to bbox."""
    x0, y0, x1, y1 = (math.floor(bbox[0]), math.floor(bbox[1]), math.ceil(bbox[2]), math.ceil(bbox[3]))
    s = Svg(x1 - x0, y1 - y0)
    s.add(g(frag, tr(-x0, -y0)))
    centre = ((x0 + x1) / 2, (y0 + y1) / 2)
    return s, centre


# --- brand ------------------------------------------------------------------------------

# Letter strokes of the wordmark: (colour, list of path d) in a letter box whose baseline
# is y=0; x-height 110, ascender 190, descender 80.
def _circle_d(cx, cy, r):
    return "M%s %s A%s %s 0 0 0 %s %s A%s %s 0 0 0 %s %s" % (
        num(cx), num(cy - r), num(r), num(r), num(cx), num(cy + r), num(r), num(r), num(cx), num(cy - r))


def _letters():
    bowl = _circle_d(0, -55, 55)
    return [
        (CORAL, ["M-62 -190 L62 -190", "M0 -190 L0 0"], 44, 0),
        (ORANGE, [bowl, "M55 -112 L55 0"], 56, -8),
        (YELLOW, ["M-55 -112 L-55 82", bowl], 56, 6),
        (MINT, ["M0 -196 L0 -28 Q0 0 28 0"], 16, -6),
        (SKY, [bowl, "M55 -112 L55 0"], 56, 4),
        (LILAC, ["M-52 0 L-52 -112", "M-52 -56 A52 52 0 0 1 52 -56 L52 0"], 52, -6),
        (PINK, [bowl, "M55 -196 L55 0"], 56, 6),
    ]


def wordmark(stroke=46):
    """Returns (fragment, width, top, bottom) of the 'Tapland' letters built from strokes."""
    letters = _letters()
    x = 0
    placed = []
    for i, (col, ds, half, dy) in enumerate(letters):
        x += half
        rot = (-4, 3, -3, 4, -3, 3, -4)[i]
        placed.append((col, ds, x, dy, rot))
        x += half + 62
    width = x - 62
    layers = {"shadow": [], "sticker": [], "navy": [], "fill": [], "shine": []}
    for col, ds, lx, dy, rot in placed:
        t = tr(lx, dy, rot=rot)
        for d in ds:
            layers["shadow"].append(g(path(d, stroke=NAVY, sw=stroke + 40), "translate(0,12) " + t, opacity=None))
            layers["sticker"].append(g(path(d, stroke=WHITE, sw=stroke + 40), t))
            layers["navy"].append(g(path(d, stroke=NAVY, sw=stroke + 2 * OUTLINE + 4), t))
            layers["fill"].append(g(path(d, stroke=col, sw=stroke), t))
            layers["shine"].append(g(path(d, stroke=lighter(col, 0.6), sw=12), "translate(-7,-9) " + t))
    frag = (
        g(layers["shadow"], opacity=0.22)
        + "".join(layers["sticker"])
        + "".join(layers["navy"])
        + "".join(layers["fill"])
        + "".join(layers["shine"])
    )
    return frag, width


def make_logo(out):
    frag, width = wordmark()
    pad = 70
    top, bottom = -196 - 60, 82 + 72
    W = int(width + 2 * pad + 40)
    H = int(bottom - top + 20)
    LOGO_SIZE[:] = [W, H]
    s = Svg(W, H)
    s.add(g(frag, tr(pad, -top + 10)))
    # A sparkle over the end of the word.
    sx, sy = W - 62, 56
    s.add(path(star_d(sx, sy, 40, 17, n=4, rot=-90), fill=YELLOW, sw=5))
    s.add(path(star_d(sx - 52, sy + 46, 20, 9, n=4, rot=-90), fill=WHITE, sw=4))
    save(out, "brand/tapland_logo.svg", s, "The Tapland wordmark: curtain logo, intro video, intro scene under the video.")


INTRO = dict(W=1920, H=1080, cx=960, cy=486, rays=12, ray_half_deg=7.5)


def _intro_sky(s):
    W, H, cx, cy = INTRO["W"], INTRO["H"], INTRO["cx"], INTRO["cy"]
    return [
        rect(0, 0, W, H, fill=s.radial(cx, cy, 1440, [(0, WHITE), (0.35, lighter(YELLOW, 0.4)), (1, ORANGE)]), stroke=None),
        rect(0, 0, W, H, fill=s.radial(cx, cy, 540, [(0, WHITE, 0.7), (1, WHITE, 0)]), stroke=None),
    ]


def _intro_rays(cx, cy, R):
    rays = []
    n, h = INTRO["rays"], INTRO["ray_half_deg"]
    for i in range(n):
        a0 = math.radians(i * 360 / n - h)
        a1 = math.radians(i * 360 / n + h)
        rays.append(poly_d([(cx, cy), (cx + R * math.cos(a0), cy + R * math.sin(a0)), (cx + R * math.cos(a1), cy + R * math.sin(a1))]))
    return g([path(d, fill=WHITE, stroke=None) for d in rays], opacity=0.35)


def make_intro_background(out):
    W, H, cx, cy = INTRO["W"], INTRO["H"], INTRO["cx"], INTRO["cy"]
    s = Svg(W, H)
    s.add(_intro_sky(s))
    s.add(_intro_rays(cx, cy, 2400))
    save(out, "brand/intro_background.svg", s, "Intro scene background under the video: the video's last frame without the logo (sunburst centred at 45% height).")

    s = Svg(W, H)
    s.add(_intro_sky(s))
    save(out, "brand/intro_sky.svg", s, "Intro video layer: the sky glow without rays.")

    # Square so that it can turn about its centre and still cover the frame.
    S = 2400
    s = Svg(S, S)
    s.add(_intro_rays(S / 2, S / 2, S / 2 * 1.05))
    save(out, "brand/intro_rays.svg", s, "Intro video layer: twelve light rays, turned about the centre by the video.")


def make_curtain(out):
    W, H = 1920, 1080
    s = Svg(W, H)
    s.add(rect(0, 0, W, H, fill=s.linear(0, 0, 0, H, [(0, lighter(SKY, 0.2)), (0.55, lighter(LILAC, 0.25)), (1, PINK)]), stroke=None))
    # Soft horizontal waves: they survive being stretched to a portrait screen.
    bands = [(260, lighter(SKY, 0.55), 0.55, 0), (520, lighter(LILAC, 0.55), 0.45, 1.3), (800, lighter(PINK, 0.5), 0.5, 2.4)]
    for y, col, op, ph in bands:
        top = [(i * W / 24, y + 34 * math.sin(i * 0.9 + ph)) for i in range(25)]
        bottom = [(i * W / 24, y + 120 + 26 * math.sin(i * 0.7 + ph + 1.0)) for i in range(24, -1, -1)]
        s.add(path(smooth_d(top + bottom, close=True, tension=0.8), fill=col, stroke=None, opacity=op))
    save(out, "curtain/curtain_background.svg", s, "Full-screen image of the scene-change curtain (stretches to any screen; waves only, no round shapes).")


# --- menu ------------------------------------------------------------------------------


def cloud(cx, cy, s=1.0, colour=WHITE, op=1.0):
    circles = [(-70, 10, 46), (-20, -22, 58), (40, -8, 50), (84, 16, 36), (0, 22, 44), (-40, 26, 36), (50, 28, 34)]
    return g("".join(circle(cx + x * s, cy + y * s, r * s, fill=colour, stroke=None) for x, y, r in circles), opacity=op)


def make_menu_background(out):
    W, H = 1080, 1920
    s = Svg(W, H)
    s.add(rect(0, 0, W, H, fill=s.linear(0, 0, 0, H, [(0, SKY), (0.6, lighter(LILAC, 0.55)), (1, lighter(PINK, 0.2))]), stroke=None))
    rnd = random.Random(11)
    for i in range(26):
        x, y = rnd.uniform(0, W), rnd.uniform(0, H * 0.85)
        r = rnd.uniform(18, 70)
        s.add(circle(x, y, r, fill=WHITE, stroke=None, opacity=0.22))
    s.add(cloud(220, 210, 1.3), cloud(860, 420, 1.0), cloud(150, 860, 0.8), cloud(920, 1180, 0.9))
    for i in range(16):
        x, y = rnd.uniform(40, W - 40), rnd.uniform(80, H * 0.8)
        col = rnd.choice([YELLOW, WHITE, PINK, MINT])
        s.add(path(star_d(x, y, 26, 10, n=4, rot=rnd.uniform(-90, -60)), fill=col, stroke=None, opacity=0.8))
    # Rolling hills at the foot of the menu.
    s.add(path(smooth_d([(-60, 1760), (260, 1640), (620, 1700), (900, 1610), (1160, 1680), (1160, 1980), (-60, 1980)]), fill=lighter(MINT, 0.35), stroke=None))
    s.add(path(smooth_d([(-60, 1830), (300, 1740), (700, 1800), (1160, 1740), (1160, 1980), (-60, 1980)]), fill=MINT, stroke=None))
    save(out, "menu/menu_background.svg", s, "Main menu background (portrait reference screen), behind the scroll view.")


def card(s, size, top_col, bottom_col, rx=64):
    fill = s.linear(0, 0, 0, size, [(0, top_col), (1, bottom_col)])
    o = OUTLINE / 2 + 2
    return rect(o, o, size - 2 * o, size - 2 * o, rx, fill=fill)


def card_gloss(size, rx=64):
    o = OUTLINE + 14
    return path(
        "M%d %d Q%d %d %d %d" % (o, size * 0.42, o, o, size * 0.42, o),
        stroke=WHITE,
        sw=14,
        opacity=0.6,
    )


def make_icons(out):
    S = 360
    # Whack-a-Hamster: a hamster popping out of a pipe, the hammer above.
    s = Svg(S, S)
    s.add(card(s, S, SKY, lighter(SKY, 0.7)))
    o = OUTLINE / 2 + 2
    rx = 64
    ground = smooth_d([(o, 272), (120, 246), (250, 262), (S - o, 240)], close=False)
    ground += " L%s %s A%d %d 0 0 1 %s %s L%s %s A%d %d 0 0 1 %s %s Z" % (
        num(S - o), num(S - o - rx), rx, rx, num(S - o - rx), num(S - o), num(o + rx), num(S - o), rx, rx, num(o), num(S - o - rx))
    s.add(path(ground, fill=MINT, stroke=None))
    k = 0.74
    rim = (172, 252)
    body_len = 96
    s.add(g(A.pipe_back(), tr(*rim, s=k)))
    s.add(g(A.hamster("orange"), tr(rim[0], rim[1] + 72 * k, s=k)))
    s.add(g(A.pipe_front(body_len=body_len, tufts=False), tr(*rim, s=k)))
    s.add(g(A.hammer(), tr(282, 84, s=0.42, rot=-35)))
    s.add(path(star_d(62, 80, 24, 10, n=4), fill=YELLOW, sw=4))
    s.add(path(star_d(96, 122, 12, 5, n=4), fill=WHITE, sw=3))
    s.add(rect(o, o, S - 2 * o, S - 2 * o, 64, fill=None))
    s.add(card_gloss(S))
    save(out, "menu/icon_whack_a_hamster.svg", s, "Menu icon of MgWhackAHamsterLandscape (rounded card).")

    # Test game: a neutral stack of toy shapes.
    s = Svg(S, S)
    s.add(card(s, S, lighter(LILAC, 0.3), lighter(PINK, 0.3)))
    s.add(s.shadow(180, 300, 120, 20, 0.3))
    s.add(rect(70, 190, 110, 110, 22, fill=MINT))
    s.add(rect(86, 202, 30, 16, 8, fill=lighter(MINT, 0.6), stroke=None))
    s.add(path("M250 180 L310 298 L190 298 Z", fill=SKY, sw=OUTLINE))
    s.add(path("M250 180 L310 298 L190 298 Z", fill=None, stroke=NAVY, sw=OUTLINE))
    s.add(circle(160, 130, 62, fill=CORAL))
    s.add(ellipse(138, 106, 16, 22, fill=lighter(CORAL, 0.55), stroke=None, transform="rotate(35 138 106)"))
    s.add(path(star_d(270, 92, 42, 19), fill=YELLOW, sw=5))
    s.add(card_gloss(S))
    save(out, "menu/icon_test_game.svg", s, "Menu icon of the fixture test game (neutral shapes).")


def round_button(s, size, colour):
    c = size / 2
    r = c - OUTLINE / 2 - 4
    return "".join(
        [
            s.shadow(c, c + r * 0.9, r * 0.8, r * 0.16, 0.35),
            circle(c, c, r, fill=colour),
            path(
                "M%s %s A%s %s 0 0 1 %s %s" % (num(c - r * 0.62), num(c - r * 0.1), num(r * 0.66), num(r * 0.66), num(c - r * 0.05), num(c - r * 0.66)),
                stroke=lighter(colour, 0.6),
                sw=10,
            ),
        ]
    )


def make_buttons(out):
    S = 160
    s = Svg(S, S)
    s.add(round_button(s, S, CORAL))
    house = "M80 40 L120 76 L110 76 L110 116 L50 116 L50 76 L40 76 Z"
    s.add(path(house, fill=WHITE, sw=5))
    s.add(rect(70, 90, 20, 26, 6, fill=ORANGE, sw=4))
    save(out, "menu/button_home.svg", s, "Home button: back to the main menu from a minigame (160 px = 1.6 units).")

    s = Svg(S, S)
    s.add(round_button(s, S, ORANGE))
    arrow = "M42 80 L80 44 L80 66 L118 66 L118 94 L80 94 L80 116 Z"
    s.add(path(arrow, fill=WHITE, sw=5))
    save(out, "menu/button_back.svg", s, "Back button (the global back button of minigame scenes; 160 px = 1.6 units).")


# --- Whack-a-Hamster -------------------------------------------------------------------------

WH = "whack_a_hamster"


def flower(cx, cy, r, petal):
    petals = "".join(
        circle(cx + r * 0.75 * math.cos(math.radians(a)), cy + r * 0.75 * math.sin(math.radians(a)), r * 0.55, fill=petal, sw=3)
        for a in range(-90, 270, 72)
    )
    return petals + circle(cx, cy, r * 0.45, fill=YELLOW, sw=3)


def make_whack_background(out):
    W, H = 1920, 1080
    s = Svg(W, H)
    s.add(rect(0, 0, W, H, fill=s.linear(0, 0, 0, 520, [(0, SKY), (1, lighter(SKY, 0.75))]), stroke=None))
    s.add(circle(1690, 150, 150, fill=YELLOW, stroke=None, opacity=0.35))
    s.add(circle(1690, 150, 96, fill=YELLOW, stroke=None))
    s.add(cloud(300, 150, 1.2), cloud(900, 100, 0.9), cloud(1300, 230, 0.75))
    s.add(path(smooth_d([(-80, 470), (300, 330), (700, 440), (1100, 340), (1500, 430), (2000, 330), (2000, 700), (-80, 700)]), fill=mix(MINT, SKY, 0.45), stroke=None))
    # Fence along the back of the field.
    fence_y = 455
    pick = []
    for x in range(-20, W + 40, 70):
        pick.append(path("M%d %d L%d %d L%d %d L%d %d L%d %d Z" % (x, fence_y + 80, x, fence_y, x + 21, fence_y - 22, x + 42, fence_y, x + 42, fence_y + 80), fill=WHITE, stroke=mix(SKY, NAVY, 0.45), sw=4))
    s.add(rect(-10, fence_y + 16, W + 20, 16, 0, fill=WHITE, stroke=mix(SKY, NAVY, 0.45), sw=4))
    s.add(pick)
    s.add(rect(-10, fence_y + 50, W + 20, 16, 0, fill=WHITE, stroke=mix(SKY, NAVY, 0.45), sw=4))
    field = s.linear(0, 520, 0, H, [(0, lighter(MINT, 0.3)), (1, mix(MINT, NAVY, 0.08))])
    s.add(path(smooth_d([(-80, 540), (500, 500), (1000, 530), (1500, 495), (2000, 530), (2000, 1200), (-80, 1200)]), fill=field, stroke=None))
    # Mown stripes for depth.
    for i, y in enumerate((640, 800, 980)):
        s.add(path(smooth_d([(-80, y), (600, y - 30), (1300, y + 10), (2000, y - 25), (2000, y + 60 + 20 * i), (1300, y + 90 + 20 * i), (600, y + 50 + 20 * i), (-80, y + 80 + 20 * i)]), fill=lighter(MINT, 0.45), stroke=None, opacity=0.5))
    rnd = random.Random(5)
    spots = [(90, 640), (250, 980), (1800, 660), (1650, 990), (980, 1030), (520, 600), (1380, 590), (60, 880), (1870, 860), (760, 1010), (1200, 1040)]
    for x, y in spots:
        s.add(flower(x + rnd.uniform(-20, 20), y + rnd.uniform(-10, 10), rnd.uniform(14, 20), rnd.choice([PINK, WHITE, CORAL, LILAC])))
    for x, y in ((170, 720), (1750, 760), (420, 900), (1500, 910), (880, 600)):
        s.add(A.grass_tuft(x, y, 90, colour=mix(MINT, NAVY, 0.12)))
    save(out, WH + "/whack_background.svg", s, "Garden field behind the pipes (landscape reference screen); the object the bomb shakes.")


def make_pipes(out):
    # Both halves share one canvas: put them at the same position, back below and front
    # above whatever rises out of the pipe.
    x0, y0, x1, y1 = -160, -48, 160, 372
    W, H = x1 - x0, y1 - y0
    s = Svg(W, H)
    s.add(g(A.pipe_back(), tr(-x0, -y0)))
    save(out, WH + "/whack_pipe_back.svg", s, "Pipe, back half: rim top and dark hole; draws behind the hamster.")
    s = Svg(W, H)
    sh = s.shadow(0, A.PIPE["body_len"] + 10, 170, 26, 0.3)
    s.add(g(A.pipe_front(shadow=sh), tr(-x0, -y0)))
    save(out, WH + "/whack_pipe_front.svg", s, "Pipe, front half: front lip and body with grass at its foot; draws in front of the hamster.")
    return (-x0, -y0), (W, H)


def make_hamster_parts(out):
    rows = []
    for fur, col in A.FURS.items():
        for name, (frag, bbox) in (
            ("body", A.hamster_body(col)),
            ("head", A.hamster_head(col)),
            ("ear_left", A.hamster_ear(col, -1)),
            ("ear_right", A.hamster_ear(col, 1)),
        ):
            s, centre = part_file(frag, bbox)
            rel = "%s/hamster/hamster_%s_%s.svg" % (WH, name, fur)
            save(out, rel, s, "Hamster %s, %s fur." % (name.replace("_", " "), fur))
            rows.append((rel, centre))
    for name, maker, at in (
        ("eye_open", A.eye_open, A.EYE_L),
        ("eye_dizzy", A.eye_dizzy, A.EYE_L),
        ("mouth_smile", A.mouth_smile, A.MOUTH),
        ("mouth_dizzy", A.mouth_dizzy, A.MOUTH),
        ("paw", A.paw, A.PAW_L),
        ("dizzy_stars", A.dizzy_stars, A.STARS),
    ):
        frag, bbox = maker(0, 0)
        s, centre = part_file(frag, bbox)
        rel = "%s/hamster/hamster_%s.svg" % (WH, name)
        save(out, rel, s, "Hamster %s (all furs)." % name.replace("_", " "))
        rows.append((rel, (at[0] + centre[0], at[1] + centre[1])))
    return rows


def make_props(out):
    s = Svg(180, 180)
    s.add(A.tomato(90, 96))
    save(out, WH + "/whack_tomato.svg", s, "Tomato trap body (child 0 of the tomato); the tomato's centre is 0.06 units below the image's centre.")

    s = Svg(220, 250)
    s.add(A.bomb(96, 156))
    save(out, WH + "/whack_bomb.svg", s, "Bomb trap body (child 0 of the bomb); the body (1.5 units across) is centred (-0.14, -0.31) units from the image's centre.")

    s = Svg(240, 240)
    burst = star_d(120, 120, 112, 70, n=12, rot=-90)
    s.add(path(burst, fill=ORANGE, sw=OUTLINE))
    s.add(path(star_d(120, 120, 78, 48, n=10, rot=-72), fill=YELLOW, sw=5))
    s.add(circle(120, 120, 30, fill=WHITE, stroke=None))
    save(out, WH + "/whack_bomb_hit.svg", s, "Bomb hit look (child 1 of the bomb): the flash shown as it goes off.")

    s = Svg(260, 380)
    s.add(A.hammer(130, 64))
    save(out, WH + "/whack_hammer.svg", s, "Hammer; its head's centre is 1.26 units above the sprite's centre.")

    # Drawn white (with a lighter rim) so the code's red tint gives the colour.
    s = Svg(1400, 1000)
    rnd = random.Random(21)

    def splat(cx, cy, r, lobes, seed, sx=1.2):
        """A blob of round lobes: three points on each lobe's rim, one in each valley."""
        rr = random.Random(seed)
        step = 2 * math.pi / lobes
        pts = []
        for j in range(lobes):
            a = j * step + rr.uniform(-0.1, 0.1)
            k = 1.05 + rr.uniform(0.0, 0.25)
            for da, kk in ((-0.28, 0.93), (0.0, 1.0), (0.28, 0.93)):
                pts.append((cx + r * k * kk * math.cos(a + da * step) * sx, cy + r * k * kk * math.sin(a + da * step)))
            v = a + 0.5 * step
            pts.append((cx + r * 0.82 * math.cos(v) * sx, cy + r * 0.82 * math.sin(v)))
        return smooth_d(pts)

    s.add(path(splat(700, 470, 330, 11, 7), fill="#d9d9d9", stroke=None))
    s.add(path(splat(690, 455, 230, 9, 9), fill=WHITE, stroke=None))
    for x, l in ((560, 170), (700, 250), (850, 140)):
        s.add(rect(x - 24, 640, 48, l, 24, fill="#d9d9d9", stroke=None))
        s.add(circle(x, 640 + l, 32, fill="#d9d9d9", stroke=None))
    for i in range(14):
        a = 2 * math.pi * i / 14 + rnd.uniform(-0.15, 0.15)
        dist = rnd.uniform(480, 560)
        x = 700 + dist * math.cos(a) * 1.15
        y = 470 + dist * math.sin(a) * 0.8
        r = rnd.uniform(16, 36)
        x = min(max(x, r + 4), 1400 - r - 4)
        y = min(max(y, r + 4), 1000 - r - 4)
        s.add(circle(x, y, r, fill="#d9d9d9", stroke=None))
    save(out, WH + "/whack_tomato_splash.svg", s, "Tomato splash over the scene; drawn white, tinted red (252, 28, 59) and faded by the code.")

    s = Svg(360, 150)
    s.add(s.shadow(180, 138, 150, 10, 0.3))
    s.add(rect(6, 8, 348, 124, 62, fill=WHITE))
    s.add(path("M62 30 L300 30", stroke=lighter(SKY, 0.5), sw=12))
    s.add(circle(70, 70, 54, fill=YELLOW))
    head = A.hamster_ear(ORANGE, -1)[0] + A.hamster_ear(ORANGE, 1)[0] + A.hamster_head(ORANGE)[0]
    head += A.eye_open(*A.EYE_L)[0] + A.eye_open(*A.EYE_R)[0] + A.mouth_smile(*A.MOUTH)[0]
    s.add(g(head, tr(70, 70 + 150 * 0.4, s=0.4)))
    s.add(rect(6, 8, 348, 124, 62, fill=None))
    save(out, WH + "/whack_score_panel.svg", s, "Score panel; the score label sits over its right part, x -0.4 to +1.6 units from its centre.")


def make_particles(out):
    red = "#fc1c3b"
    s = Svg(48, 64)
    s.add(path("M24 4 C34 22 44 32 44 42 C44 54 35 60 24 60 C13 60 4 54 4 42 C4 32 14 22 24 4 Z", fill=red, stroke=None))
    s.add(ellipse(16, 42, 5, 9, fill=lighter(red, 0.45), stroke=None))
    save(out, WH + "/whack_particle_drop.svg", s, "Splash drop particle (tomato splash).")

    s = Svg(64, 64)
    s.add(path(star_d(32, 32, 30, 9, n=4), fill=YELLOW, stroke=None))
    s.add(circle(32, 32, 8, fill=WHITE, stroke=None))
    save(out, WH + "/whack_particle_spark.svg", s, "Spark particle (explosion).")

    s = Svg(96, 96)
    puff = [(48, 56, 30), (28, 56, 20), (68, 58, 20), (40, 36, 22), (60, 38, 18)]
    s.add("".join(circle(x, y, r, fill=mix(WHITE, NAVY, 0.12), stroke=None) for x, y, r in puff))
    s.add("".join(circle(x - 3, y - 3, r - 4, fill=WHITE, stroke=None) for x, y, r in puff))
    save(out, WH + "/whack_particle_smoke.svg", s, "Smoke puff particle (explosion); light grey, tintable.")

    s = Svg(64, 64)
    s.add(path(star_d(32, 34, 28, 13), fill=YELLOW, sw=4))
    s.add(path(star_d(27, 29, 9, 4.5), fill=WHITE, stroke=None, opacity=0.8))
    save(out, WH + "/whack_particle_star.svg", s, "Star particle (hits, explosion).")


def make_tutorial(out, pipe_origin, pipe_size):
    # Pointing hand: the finger tip is the touch point.
    s = Svg(180, 240)
    col = WHITE
    hand = [("rect", (50, 10, 42, 140, 21)), ("rect", (40, 104, 112, 98, 36))]
    parts = [outlined(hand, col)]
    for x in (92, 112, 132):
        parts.append(rect(x - 4, 92, 28, 40, 14, fill=col))
    parts.append(rect(28, 140, 84, 36, 18, fill=col))
    parts.append(rect(52, 190, 92, 42, 14, fill=CORAL))
    parts.append(path("M62 26 L62 76", stroke=lighter(SKY, 0.3), sw=8))
    s.add(g(parts, "rotate(-12 90 200)"))
    tip = (71 - 90, 12 - 200)
    a = math.radians(-12)
    tipx = 90 + tip[0] * math.cos(a) - tip[1] * math.sin(a)
    tipy = 200 + tip[0] * math.sin(a) + tip[1] * math.cos(a)
    save(out, WH + "/whack_tutorial_hand.svg", s, "Tutorial pointing hand; the finger tip is at (%s, %s) units from the sprite's centre." % (num((tipx - 90) / 100), num((120 - tipy) / 100)))

    s = Svg(170, 170)
    s.add(circle(85, 85, 62, fill=WHITE, stroke=None, opacity=0.35))
    s.add(circle(85, 85, 62, fill=None, stroke=NAVY, sw=22))
    s.add(circle(85, 85, 62, fill=None, stroke=WHITE, sw=10))
    save(out, WH + "/whack_tutorial_tap_ring.svg", s, "Tutorial tap ring shown under the finger tip.")

    # A hamster up out of its pipe, as one picture, for the tutorial figure.
    W, H = pipe_size
    ox, oy = pipe_origin
    s = Svg(W, H + 200)
    s.add(g(A.pipe_back(), tr(ox, oy + 200)))
    s.add(g(A.hamster("orange"), tr(ox, oy + 200 + 72)))
    sh = s.shadow(0, A.PIPE["body_len"] + 10, 170, 26, 0.3)
    s.add(g(A.pipe_front(shadow=sh), tr(ox, oy + 200)))
    save(out, WH + "/whack_tutorial_hamster.svg", s, "Tutorial figure: a hamster up in its pipe, as one picture.")


# --- fixture game ---------------------------------------------------------------------------


def make_fixture(out):
    W, H = 1920, 1080
    s = Svg(W, H)
    s.add(rect(0, 0, W, H, fill=s.linear(0, 0, 0, H, [(0, lighter(YELLOW, 0.5)), (1, lighter(ORANGE, 0.4))]), stroke=None))
    for i in range(9):
        s.add(circle(120 + i * 210, 540 + 380 * math.sin(i * 1.7), 60 + 25 * (i % 3), fill=WHITE, stroke=None, opacity=0.3))
    save(out, "fixture/fixture_background.svg", s, "Background of the fixture test game (landscape).")

    s = Svg(220, 220)
    s.add(circle(110, 110, 100, fill=CORAL))
    s.add(circle(110, 110, 70, fill=WHITE))
    s.add(circle(110, 110, 40, fill=CORAL))
    s.add(circle(110, 110, 14, fill=YELLOW, sw=4))
    s.add(path("M48 78 A68 68 0 0 1 84 40", stroke=lighter(CORAL, 0.6), sw=10))
    save(out, "fixture/fixture_target.svg", s, "Tappable target of the fixture test game (2.2 units across).")


# --- manifest -------------------------------------------------------------------------------


def write_manifest(out, hamster_rows, pipe_origin, pipe_size):
    lines = [
        "# Sprites",
        "",
        "Generated by `tools/content/make_sprites.py` (do not edit the SVGs by hand; change the",
        "script and run it again). Sizes are reference pixels: 100 px = 1 world unit, so a sprite",
        "drawn at its own size on a reference screen (1920x1080 landscape, 1080x1920 portrait)",
        "is width/100 by height/100 units. A sprite's name in content is its path here without",
        "`.svg`, e.g. `sprite:whack_a_hamster/tomato`. Positions below assume the pivot at the",
        "image centre, y up, in world units.",
        "",
    ]
    folder = None
    for f, name, w, h, use in sorted(MANIFEST):
        if f != folder:
            folder = f
            lines += ["", "## %s/" % f, "", "| File | Size (px) | Use |", "|---|---|---|"]
        lines.append("| `%s` | %dx%d | %s |" % (name, w, h, use))
    ox, oy = pipe_origin
    W, H = pipe_size
    rim_up = (H / 2 - oy) / 100
    hole_front = A.PIPE["hole_ry"] + 2  # lowest point of the hole's front edge below the rim
    ham_top = min(b[1] for b in (A.hamster_ear(ORANGE, -1)[1], A.hamster_head(ORANGE)[1]))
    ham_down = (hole_front - ham_top + 6) / 100
    tomato_down = (hole_front - A.TOMATO_TOP + 2) / 100  # tomato centre below the rim
    tomato_img = tomato_down - 0.06  # the tomato sits 6 px below its image's centre
    bomb_down = (hole_front - A.BOMB_BODY_TOP) / 100  # body just hidden when down
    bomb_img = bomb_down - 0.31  # the bomb sits 31 px below its image's centre
    lw = 1152  # the logo spans 60% of the width in the intro
    lines += [
        "",
        "## Intro scene still",
        "",
        "The intro video's last frame is this picture, so that hiding the video at its end",
        "shows no jump: `intro_background` filling the landscape screen (at (0, 0), 19.2 by",
        "10.8 units) with `tapland_logo` over it at (0, %s), scale %s (%s units wide)." % (
            num((INTRO["H"] / 2 - INTRO["cy"]) / 100), "%.3f" % (lw / LOGO_SIZE[0]), num(lw / 100)),
        "`intro_sky` and `intro_rays` are the layers the video turns; scenes need not use them.",
        "",
        "## Whack-a-Hamster layout",
        "",
        "- Pipes: `whack_pipe_back` and `whack_pipe_front` share one %dx%d canvas; place both" % (W, H),
        "  at the same position, the back half below and the front half above the objects that",
        "  rise out of that pipe. The rim's centre is %.2f units above the sprites' centre; the" % rim_up,
        "  hole is %.2f units wide. Suggested sorting orders: holes 0 to 2 (back row) pipe back" % (2 * A.PIPE["hole_rx"] / 100),
        "  40, objects 44, pipe front 46; holes 3 and up (front row) pipe back 48, objects 50,",
        "  pipe front 52. Example field: back row rims at y 0.3, x -6, 0, 6; front row rims at",
        "  y -2.3, x -3, 3.",
        "- Hamster: its root (bottom middle of the body) is hidden when %.2f units below the" % ham_down,
        "  rim's centre. Put the hole position there and the pipe sprites at hole + (0, %.2f)." % (ham_down - rim_up),
        "  The rise of 2.0 units then shows the head with the paws resting on the rim.",
        "- Tomato: with its image centre %.2f units below the rim's centre it is hidden; after" % tomato_img,
        "  its rise of 2.0 it sits on the rim.",
        "- Bomb: it rises only 1.3 units. With its image centre %.2f units below the rim's centre" % bomb_img,
        "  its body is hidden and only the fuse peeks out of the hole; once up the body shows",
        "  above the lip but for its bottom %.2f units." % (bomb_down - 1.3 + (-A.BOMB_BODY_TOP / 100) - hole_front / 100),
        "- Hammer: `whack_hammer` hangs from its head; offset the sprite by (0, -1.26) under the",
        "  hammer object so that the object's position and turning point are the head's centre.",
        "- Hamster parts are drawn around the root; the offsets below are where each image's",
        "  centre goes relative to the root (units, y up), i.e. the attachment offsets of a",
        "  skeleton whose bones all sit at the root. Draw order, back to front: ear_left,",
        "  ear_right, body, head, eye (left), eye (right), mouth, paw (left), paw (right),",
        "  dizzy_stars. Eyes and paws are one image used twice: the right eye is at",
        "  (%s, %s) and the right paw at (%s, %s). Furs are skins: swap body, head and ears." % (
            num(A.EYE_R[0] / 100), num(-A.EYE_R[1] / 100), num(A.PAW_R[0] / 100), num(-A.PAW_R[1] / 100)),
        "",
        "| Part | Image centre from root (units) |",
        "|---|---|",
    ]
    seen = set()
    for rel, (cx, cy) in hamster_rows:
        base = os.path.basename(rel)[:-4]
        for fur in A.FURS:
            base = base.replace("_" + fur, "_<fur>")
        if base in seen:
            continue
        seen.add(base)
        lines.append("| `hamster/%s` | (%s, %s) |" % (base, num(cx / 100), num(-cy / 100)))
    lines += [
        "",
        "Furs: %s." % ", ".join("`%s`" % f for f in A.FURS),
        "",
        "Sprite names must be unique by file stem across `content/sprites` (a bare name finds",
        "any folder); this script checks that when it runs.",
        "",
    ]
    with open(os.path.join(out, "README.md"), "w") as f:
        f.write("\n".join(lines))


OWNED = ("brand", "curtain", "menu", WH, "fixture")


def clean(out):
    """Removes the SVGs this script owns, so renamed or dropped art does not linger."""
    for folder in OWNED:
        for dirpath, _, files in os.walk(os.path.join(out, folder)):
            for f in files:
                if f.endswith(".svg"):
                    os.remove(os.path.join(dirpath, f))


def check_unique_stems(out):
    seen, clashes = {}, []
    for dirpath, _, files in os.walk(out):
        for f in files:
            stem, ext = os.path.splitext(f)
            if ext not in (".svg", ".png"):
                continue
            rel = os.path.relpath(os.path.join(dirpath, f), out)
            if stem in seen and os.path.splitext(seen[stem])[1] == ext:
                clashes.append("%s and %s" % (seen[stem], rel))
            seen.setdefault(stem, rel)
    for c in clashes:
        print("error: sprite name used twice: " + c, file=sys.stderr)
    return not clashes


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", default=os.path.join(ROOT, "content", "sprites"))
    args = ap.parse_args()
    out = args.out
    clean(out)
    make_logo(out)
    make_intro_background(out)
    make_curtain(out)
    make_menu_background(out)
    make_icons(out)
    make_buttons(out)
    make_whack_background(out)
    origin, size = make_pipes(out)
    rows = make_hamster_parts(out)
    make_props(out)
    make_particles(out)
    make_tutorial(out, origin, size)
    make_fixture(out)
    write_manifest(out, rows, origin, size)
    print("wrote %d sprites under %s" % (len(MANIFEST), out))
    if not check_unique_stems(out):
        sys.exit(1)


if __name__ == "__main__":
    main()
