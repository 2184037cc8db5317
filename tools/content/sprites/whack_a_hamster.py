"""Whack-a-Hamster's art: the garden field, the pipes, the hamster's parts (one per fur),
the traps, the hammer, the effects, the tutorial figure and the game's menu icon.
"""

import math
import os
import random

import art_parts as A
from sprite_sheet import part_file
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
    num,
    outlined,
    path,
    rect,
    smooth_d,
    star_d,
    tr,
)

FOLDER = "whack_a_hamster"
_MADE = {}  # what make() drew that notes() describes


def flower(cx, cy, r, petal):
    petals = "".join(
        circle(cx + r * 0.75 * math.cos(math.radians(a)), cy + r * 0.75 * math.sin(math.radians(a)), r * 0.55, fill=petal, sw=3)
        for a in range(-90, 270, 72)
    )
    return petals + circle(cx, cy, r * 0.45, fill=YELLOW, sw=3)


def make_whack_background(sheet):
    # The 1920x1080 reference frame sits in the middle of a larger picture, so that wider
    # (up to 2:1 of view) and taller (up to 4:3) screens, and the bomb's shake, still see
    # garden and not the camera's background.
    W, H = 1920, 1080
    MX, MY = 240, 240
    s = Svg(W + 2 * MX, H + 2 * MY)
    s.add(rect(0, 0, W + 2 * MX, H + 2 * MY, fill=s.linear(0, 0, 0, 520 + MY, [(0, SKY), (1, lighter(SKY, 0.75))]), stroke=None))
    scene = []
    scene.append(circle(1690, 150, 150, fill=YELLOW, stroke=None, opacity=0.35))
    scene.append(circle(1690, 150, 96, fill=YELLOW, stroke=None))
    scene.append(A.cloud(300, 150, 1.2) + A.cloud(900, 100, 0.9) + A.cloud(1300, 230, 0.75) + A.cloud(-120, 20, 0.8) + A.cloud(2050, 330, 0.7))
    scene.append(path(smooth_d([(-MX - 80, 400), (-80, 470), (300, 330), (700, 440), (1100, 340), (1500, 430), (2000, 330), (W + MX + 80, 420), (W + MX + 80, 700), (-MX - 80, 700)]), fill=mix(MINT, SKY, 0.45), stroke=None))
    # Fence along the back of the field.
    fence_y = 455
    pick = []
    for x in range(-MX - 20, W + MX + 40, 70):
        pick.append(path("M%d %d L%d %d L%d %d L%d %d L%d %d Z" % (x, fence_y + 80, x, fence_y, x + 21, fence_y - 22, x + 42, fence_y, x + 42, fence_y + 80), fill=WHITE, stroke=mix(SKY, NAVY, 0.45), sw=4))
    scene.append(rect(-MX - 10, fence_y + 16, W + 2 * MX + 20, 16, 0, fill=WHITE, stroke=mix(SKY, NAVY, 0.45), sw=4))
    scene.extend(pick)
    scene.append(rect(-MX - 10, fence_y + 50, W + 2 * MX + 20, 16, 0, fill=WHITE, stroke=mix(SKY, NAVY, 0.45), sw=4))
    # The field's gradient is drawn in the picture's own coordinates (outside the group).
    field = s.linear(0, 520 + MY, 0, H + 2 * MY, [(0, lighter(MINT, 0.3)), (1, mix(MINT, NAVY, 0.1))])
    field_pts = [(-MX - 80, 560), (-80, 540), (500, 500), (1000, 530), (1500, 495), (2000, 530), (W + MX + 80, 520), (W + MX + 80, H + MY + 80), (-MX - 80, H + MY + 80)]
    s.add(g(scene, transform=tr(MX, MY)))
    s.add(path(smooth_d([(x + MX, y + MY) for x, y in field_pts]), fill=field, stroke=None))
    front = []
    # Mown stripes for depth.
    for i, y in enumerate((640, 800, 980, 1160)):
        front.append(path(smooth_d([(-MX - 80, y), (600, y - 30), (1300, y + 10), (W + MX + 80, y - 25), (W + MX + 80, y + 60 + 20 * i), (1300, y + 90 + 20 * i), (600, y + 50 + 20 * i), (-MX - 80, y + 80 + 20 * i)]), fill=lighter(MINT, 0.45), stroke=None, opacity=0.5))
    rnd = random.Random(5)
    spots = [(90, 640), (250, 980), (1800, 660), (1650, 990), (980, 1030), (520, 600), (1380, 590), (60, 880), (1870, 860), (760, 1010), (1200, 1040),
             (-150, 700), (-120, 1020), (2080, 720), (2060, 1060), (400, 1200), (1100, 1220), (1600, 1180), (-60, 1250), (1980, 1240)]
    for x, y in spots:
        front.append(flower(x + rnd.uniform(-20, 20), y + rnd.uniform(-10, 10), rnd.uniform(14, 20), rnd.choice([PINK, WHITE, CORAL, LILAC])))
    for x, y in ((170, 720), (1750, 760), (420, 900), (1500, 910), (880, 600), (-160, 860), (2060, 900), (700, 1170), (1400, 1250)):
        front.append(A.grass_tuft(x, y, 90, colour=mix(MINT, NAVY, 0.12)))
    s.add(g(front, transform=tr(MX, MY)))
    sheet.save("whack_background.svg", s, "Garden field behind the pipes: the 1920x1080 reference frame with 240 px of garden on every side; the object the bomb shakes.")


def make_pipes(sheet):
    # Both halves share one canvas: put them at the same position, back below and front
    # above whatever rises out of the pipe.
    x0, y0, x1, y1 = -160, -48, 160, 372
    W, H = x1 - x0, y1 - y0
    s = Svg(W, H)
    s.add(g(A.pipe_back(), tr(-x0, -y0)))
    sheet.save("whack_pipe_back.svg", s, "Pipe, back half: rim top and dark hole; draws behind the hamster.")
    s = Svg(W, H)
    sh = s.shadow(0, A.PIPE["body_len"] + 10, 170, 26, 0.3)
    s.add(g(A.pipe_front(shadow=sh), tr(-x0, -y0)))
    sheet.save("whack_pipe_front.svg", s, "Pipe, front half: front lip and body with grass at its foot; draws in front of the hamster.")
    return (-x0, -y0), (W, H)


def make_hamster_parts(sheet):
    rows = []
    for fur, col in A.FURS.items():
        for name, (frag, bbox) in (
            ("body", A.hamster_body(col)),
            ("head", A.hamster_head(col)),
            ("ear_left", A.hamster_ear(col, -1)),
            ("ear_right", A.hamster_ear(col, 1)),
        ):
            s, centre = part_file(frag, bbox)
            rel = "hamster/hamster_%s_%s.svg" % (name, fur)
            sheet.save(rel, s, "Hamster %s, %s fur." % (name.replace("_", " "), fur))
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
        rel = "hamster/hamster_%s.svg" % name
        sheet.save(rel, s, "Hamster %s (all furs)." % name.replace("_", " "))
        rows.append((rel, (at[0] + centre[0], at[1] + centre[1])))
    return rows


def make_props(sheet):
    s = Svg(180, 180)
    s.add(A.tomato(90, 96))
    sheet.save("whack_tomato.svg", s, "Tomato trap body (child 0 of the tomato); the tomato's centre is 0.06 units below the image's centre.")

    s = Svg(220, 250)
    s.add(A.bomb(96, 156))
    sheet.save("whack_bomb.svg", s, "Bomb trap body (child 0 of the bomb); the body (1.5 units across) is centred (-0.14, -0.31) units from the image's centre.")

    s = Svg(240, 240)
    burst = star_d(120, 120, 112, 70, n=12, rot=-90)
    s.add(path(burst, fill=ORANGE, sw=OUTLINE))
    s.add(path(star_d(120, 120, 78, 48, n=10, rot=-72), fill=YELLOW, sw=5))
    s.add(circle(120, 120, 30, fill=WHITE, stroke=None))
    sheet.save("whack_bomb_hit.svg", s, "Bomb hit look (child 1 of the bomb): the flash shown as it goes off.")

    s = Svg(260, 380)
    s.add(A.hammer(130, 64))
    sheet.save("whack_hammer.svg", s, "Hammer; its head's centre is 1.26 units above the sprite's centre.")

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
    sheet.save("whack_tomato_splash.svg", s, "Tomato splash over the scene; drawn white, tinted red (252, 28, 59) and faded by the code.")

    s = Svg(360, 150)
    s.add(s.shadow(180, 138, 150, 10, 0.3))
    s.add(rect(6, 8, 348, 124, 62, fill=WHITE))
    s.add(path("M62 30 L300 30", stroke=lighter(SKY, 0.5), sw=12))
    s.add(circle(70, 70, 54, fill=YELLOW))
    head = A.hamster_ear(ORANGE, -1)[0] + A.hamster_ear(ORANGE, 1)[0] + A.hamster_head(ORANGE)[0]
    head += A.eye_open(*A.EYE_L)[0] + A.eye_open(*A.EYE_R)[0] + A.mouth_smile(*A.MOUTH)[0]
    s.add(g(head, tr(70, 70 + 150 * 0.4, s=0.4)))
    s.add(rect(6, 8, 348, 124, 62, fill=None))
    sheet.save("whack_score_panel.svg", s, "Score panel; the score label sits over its right part, x -0.4 to +1.6 units from its centre.")


def make_particles(sheet):
    red = "#fc1c3b"
    s = Svg(48, 64)
    s.add(path("M24 4 C34 22 44 32 44 42 C44 54 35 60 24 60 C13 60 4 54 4 42 C4 32 14 22 24 4 Z", fill=red, stroke=None))
    s.add(ellipse(16, 42, 5, 9, fill=lighter(red, 0.45), stroke=None))
    sheet.save("whack_particle_drop.svg", s, "Splash drop particle (tomato splash).")

    s = Svg(64, 64)
    s.add(path(star_d(32, 32, 30, 9, n=4), fill=YELLOW, stroke=None))
    s.add(circle(32, 32, 8, fill=WHITE, stroke=None))
    sheet.save("whack_particle_spark.svg", s, "Spark particle (explosion).")

    s = Svg(96, 96)
    puff = [(48, 56, 30), (28, 56, 20), (68, 58, 20), (40, 36, 22), (60, 38, 18)]
    s.add("".join(circle(x, y, r, fill=mix(WHITE, NAVY, 0.12), stroke=None) for x, y, r in puff))
    s.add("".join(circle(x - 3, y - 3, r - 4, fill=WHITE, stroke=None) for x, y, r in puff))
    sheet.save("whack_particle_smoke.svg", s, "Smoke puff particle (explosion); light grey, tintable.")

    s = Svg(64, 64)
    s.add(path(star_d(32, 34, 28, 13), fill=YELLOW, sw=4))
    s.add(path(star_d(27, 29, 9, 4.5), fill=WHITE, stroke=None, opacity=0.8))
    sheet.save("whack_particle_star.svg", s, "Star particle (hits, explosion).")


def make_tutorial(sheet, pipe_origin, pipe_size):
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
    sheet.save("whack_tutorial_hand.svg", s, "Tutorial pointing hand; the finger tip is at (%s, %s) units from the sprite's centre." % (num((tipx - 90) / 100), num((120 - tipy) / 100)))

    s = Svg(170, 170)
    s.add(circle(85, 85, 62, fill=WHITE, stroke=None, opacity=0.35))
    s.add(circle(85, 85, 62, fill=None, stroke=NAVY, sw=22))
    s.add(circle(85, 85, 62, fill=None, stroke=WHITE, sw=10))
    sheet.save("whack_tutorial_tap_ring.svg", s, "Tutorial tap ring shown under the finger tip.")

    # A hamster up out of its pipe, as one picture, for the tutorial figure.
    W, H = pipe_size
    ox, oy = pipe_origin
    s = Svg(W, H + 200)
    s.add(g(A.pipe_back(), tr(ox, oy + 200)))
    s.add(g(A.hamster("orange"), tr(ox, oy + 200 + 72)))
    sh = s.shadow(0, A.PIPE["body_len"] + 10, 170, 26, 0.3)
    s.add(g(A.pipe_front(shadow=sh), tr(ox, oy + 200)))
    sheet.save("whack_tutorial_hamster.svg", s, "Tutorial figure: a hamster up in its pipe, as one picture.")


def make_icon(sheet):
    """The menu icon: a hamster popping out of a pipe, the hammer above."""
    S = 360
    s = Svg(S, S)
    s.add(A.card(s, S, SKY, lighter(SKY, 0.7)))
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
    s.add(A.card_gloss(S))
    sheet.save("icon_whack_a_hamster.svg", s, "Menu icon of MgWhackAHamsterLandscape (rounded card).")


def make(sheet):
    make_whack_background(sheet)
    origin, size = make_pipes(sheet)
    rows = make_hamster_parts(sheet)
    make_props(sheet)
    make_particles(sheet)
    make_tutorial(sheet, origin, size)
    make_icon(sheet)
    _MADE.update(hamster_rows=rows, pipe_origin=origin, pipe_size=size)


def notes():
    hamster_rows, pipe_origin, pipe_size = _MADE["hamster_rows"], _MADE["pipe_origin"], _MADE["pipe_size"]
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
    lines = [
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
    ]
    return lines
