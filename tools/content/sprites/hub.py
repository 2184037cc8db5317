"""The toy hub's art: the car (the rollabo) with its seven glasses and five wheels, the
phone with its face parts, the DJ deck and its discs, the roulette (five 72-degree
segments showing prize types 0 to 4 in order, counter-clockwise from the top), the rocket
on its pad, the prize machine, the hub's buttons, the ground and clouds, the particles
and the six menu icons (one per toy).

The roulette's pointer turns about the image centre and points up at rotation 0; segment
k spans k*72 to (k+1)*72 degrees counter-clockwise from the top, so a turn of k*72 + 36
stops in its middle.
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
    path,
    poly_d,
    rect,
    shade,
    star_d,
    tr,
)

FOLDER = "hub"

RED = "#ff5a5f"
BLUE = "#5aa8ff"
GREEN = "#3cc26a"
TEAL = "#4fd1c5"
VIOLET = "#8f6fe0"
GREY = "#dfe7f2"
DARK = "#2c3e50"

# Prize types of the roulette's segments, in order: balloons, candies, pinata, balls,
# animals; each with its segment colour.
SEGMENTS = [("balloons", CORAL), ("candies", YELLOW), ("pinata", MINT), ("balls", SKY), ("animals", LILAC)]
WHEEL_COLOURS = [NAVY, CORAL, GREEN, VIOLET, ORANGE]
DISC_COLOURS = [CORAL, YELLOW, MINT, SKY, LILAC]


# --- the car -------------------------------------------------------------------------

CAR_W, CAR_H = 900, 420


def car_body(s, ox=0, oy=0):
    """The car's body in a 900 x 420 box: a round red car whose windscreen is its face
    (the glasses sit over the eyes at (450, 150))."""
    f = []
    f.append(s.shadow(ox + 450, oy + 400, 430, 26, 0.25))
    f.append(path("M%d %d Q%d %d %d %d L%d %d Q%d %d %d %d L%d %d Q%d %d %d %d Z" % (
        ox + 60, oy + 330, ox + 40, oy + 200, ox + 170, oy + 190,
        ox + 250, oy + 40, ox + 450, oy + 10, ox + 650, oy + 40,
        ox + 730, oy + 190, ox + 860, oy + 200, ox + 840, oy + 330), fill=RED))
    f.append(rect(ox + 40, oy + 250, 820, 110, 50, fill=RED))
    # Windscreen face.
    f.append(path("M%d %d Q%d %d %d %d Q%d %d %d %d Z" % (
        ox + 270, oy + 200, ox + 450, oy + 20, ox + 630, oy + 200, ox + 450, oy + 230, ox + 270, oy + 200),
        fill=lighter(SKY, 0.4)))
    f.append(circle(ox + 380, oy + 150, 34, fill=WHITE, sw=5))
    f.append(circle(ox + 520, oy + 150, 34, fill=WHITE, sw=5))
    f.append(circle(ox + 388, oy + 155, 16, fill=NAVY, stroke=None))
    f.append(circle(ox + 528, oy + 155, 16, fill=NAVY, stroke=None))
    f.append(circle(ox + 393, oy + 149, 5, fill=WHITE, stroke=None))
    f.append(circle(ox + 533, oy + 149, 5, fill=WHITE, stroke=None))
    f.append(path("M%d %d Q%d %d %d %d" % (ox + 410, oy + 196, ox + 450, oy + 218, ox + 490, oy + 196), stroke=NAVY, sw=6))
    # Headlights, bumper, gloss.
    f.append(circle(ox + 110, oy + 270, 34, fill=YELLOW, sw=5))
    f.append(circle(ox + 790, oy + 270, 34, fill=YELLOW, sw=5))
    f.append(rect(ox + 300, oy + 300, 300, 34, 17, fill=GREY, sw=5))
    f.append(path("M%d %d Q%d %d %d %d" % (ox + 200, oy + 220, ox + 230, oy + 150, ox + 290, oy + 110), stroke=WHITE, sw=12, opacity=0.55))
    # Wheel arches.
    f.append(ellipse(ox + 210, oy + 360, 104, 40, fill=shade(RED, 0.35), stroke=None))
    f.append(ellipse(ox + 690, oy + 360, 104, 40, fill=shade(RED, 0.35), stroke=None))
    return f


def wheel(s, k, cx=80, cy=80, r=70):
    col = WHEEL_COLOURS[k]
    f = [circle(cx, cy, r, fill=DARK)]
    f.append(circle(cx, cy, r * 0.62, fill=col, sw=5))
    if k == 0:
        f.append(circle(cx, cy, r * 0.25, fill=GREY, sw=4))
    elif k == 1:
        f.append(path(star_d(cx, cy, r * 0.5, r * 0.22, 5), fill=YELLOW, sw=4))
    elif k == 2:
        for a in range(0, 360, 60):
            x, y = cx + r * 0.4 * math.cos(math.radians(a)), cy + r * 0.4 * math.sin(math.radians(a))
            f.append(circle(x, y, r * 0.1, fill=WHITE, stroke=None))
        f.append(circle(cx, cy, r * 0.16, fill=WHITE, sw=4))
    elif k == 3:
        f.append(path("M%d %d C%d %d %d %d %d %d C%d %d %d %d %d %d Z" % (
            cx, cy + r * 0.38, cx - r * 0.6, cy - r * 0.05, cx - r * 0.25, cy - r * 0.5, cx, cy - r * 0.18,
            cx + r * 0.25, cy - r * 0.5, cx + r * 0.6, cy - r * 0.05, cx, cy + r * 0.38), fill=PINK, sw=4))
    else:
        for i in range(6):
            a = math.radians(i * 60)
            f.append(path("M%d %d L%d %d" % (cx, cy, cx + r * 0.55 * math.cos(a), cy + r * 0.55 * math.sin(a)), stroke=WHITE, sw=8))
        f.append(circle(cx, cy, r * 0.18, fill=YELLOW, sw=4))
    return f


def glasses(k, ox=0, oy=0):
    """Glasses k in a 360 x 140 box; the lenses' centres 140 apart at y 70."""
    L, R, y = ox + 110, ox + 250, oy + 70
    f = []
    if k == 0:  # round glasses
        f += [circle(L, y, 52, fill=WHITE, sw=9, opacity=0.5), circle(R, y, 52, fill=WHITE, sw=9, opacity=0.5)]
        f.append(path("M%d %d Q%d %d %d %d" % (L + 52, y, ox + 180, y - 20, R - 52, y), stroke=NAVY, sw=9))
    elif k == 1:  # dark sunglasses
        for c in (L, R):
            f.append(path("M%d %d L%d %d Q%d %d %d %d Q%d %d %d %d Z" % (c - 62, y - 36, c + 62, y - 36, c + 62, y + 40, c, y + 44, c - 62, y + 40, c - 62, y - 36), fill=DARK))
        f.append(rect(L, y - 42, R - L, 14, 6, fill=DARK))
    elif k == 2:  # heart glasses
        for c in (L, R):
            f.append(path("M%d %d C%d %d %d %d %d %d C%d %d %d %d %d %d Z" % (c, y + 50, c - 90, y - 10, c - 40, y - 70, c, y - 26, c + 40, y - 70, c + 90, y - 10, c, y + 50), fill=PINK, sw=7))
        f.append(path("M%d %d L%d %d" % (L + 40, y - 20, R - 40, y - 20), stroke=NAVY, sw=8))
    elif k == 3:  # star glasses
        for c in (L, R):
            f.append(path(star_d(c, y + 4, 68, 32, 5), fill=YELLOW, sw=7))
        f.append(path("M%d %d L%d %d" % (L + 30, y - 6, R - 30, y - 6), stroke=NAVY, sw=8))
    elif k == 4:  # ski goggles
        f.append(rect(L - 80, y - 44, R - L + 160, 92, 46, fill=ORANGE, sw=8))
        f.append(rect(L - 62, y - 30, R - L + 124, 64, 32, fill=lighter(SKY, 0.2), sw=5))
        f.append(path("M%d %d L%d %d" % (L - 30, y - 14, L + 10, y - 14), stroke=WHITE, sw=8, opacity=0.7))
    elif k == 5:  # square nerd glasses
        for c in (L, R):
            f.append(rect(c - 56, y - 42, 112, 84, 14, fill=WHITE, sw=12, opacity=0.5))
        f.append(path("M%d %d L%d %d" % (L + 56, y - 8, R - 56, y - 8), stroke=NAVY, sw=12))
    else:  # party glasses with a moustache
        for c in (L, R):
            f.append(ellipse(c, y, 60, 44, fill=MINT, sw=8))
            f.append(ellipse(c, y, 30, 22, fill=WHITE, stroke=None, opacity=0.6))
        f.append(path("M%d %d L%d %d" % (L + 56, y, R - 56, y), stroke=NAVY, sw=8))
        f.append(path("M%d %d Q%d %d %d %d Q%d %d %d %d Q%d %d %d %d Q%d %d %d %d Z" % (
            ox + 180, y + 60, ox + 130, y + 44, ox + 110, y + 68, ox + 150, y + 84, ox + 180, y + 70,
            ox + 210, y + 84, ox + 250, y + 68, ox + 230, y + 44, ox + 180, y + 60), fill=DARK, sw=4))
    return f


def make_car(sheet):
    s = Svg(CAR_W, CAR_H)
    s.add(car_body(s))
    sheet.save("hub_car_body.svg", s, "The car (rollabo): 9 x 4.2 units; its eyes at (-0.7, 0.6) and (0.7, 0.6) from the centre.")
    for k in range(5):
        s = Svg(160, 160)
        s.add(wheel(s, k))
        sheet.save("hub_wheel_%d.svg" % k, s, "Car wheel %d of 5 (1.6 units across)." % k)
    for k in range(7):
        s = Svg(360, 170 if k == 6 else 140)
        s.add(glasses(k))
        sheet.save("hub_glasses_%d.svg" % k, s, "Car glasses %d of 7; the lenses 1.4 units apart." % k)


# --- background, ground, buttons ----------------------------------------------------

def make_scenery(sheet):
    s = Svg(4400, 800)
    s.add(rect(0, 60, 4400, 740, fill=s.linear(0, 60, 0, 800, [(0, "#8ee07a"), (0.5, "#5cbf5a"), (1, "#4aa84a")]), stroke=None))
    s.add(rect(0, 150, 4400, 170, fill="#7d8ea3", stroke=None))
    for x in range(40, 4400, 260):
        s.add(rect(x, 226, 140, 18, 9, fill=WHITE, stroke=None, opacity=0.85))
    for x in range(80, 4400, 330):
        s.add(A.grass_tuft(x, 80, 60, "#4aa84a", seed=x))
    sheet.save("hub_ground.svg", s, "The road and grass under the car, 44 x 8 units (every screen shape and zoom); the road's middle 1.65 units below the centre.")
    s = Svg(4400, 700)
    for i, (x, y, k) in enumerate([(300, 200, 1.1), (1100, 120, 0.8), (1700, 300, 1.3), (2500, 150, 0.9), (3200, 260, 1.2), (4000, 140, 0.9)]):
        s.add(A.cloud(x, y, k, op=0.9))
    sheet.save("hub_clouds.svg", s, "Clouds over the hub, 44 units wide.")

    def button(name, col, icon, use):
        s = Svg(170, 170)
        s.add(circle(85, 90, 76, fill=shade(col, 0.3), stroke=None))
        s.add(circle(85, 82, 76, fill=col))
        s.add(icon)
        s.add(path("M40 60 Q50 30 85 24", stroke=WHITE, sw=9, opacity=0.6))
        sheet.save(name, s, use)

    button("hub_button_next.svg", ORANGE, path("M62 46 L122 82 L62 118 Z", fill=WHITE, sw=7),
           "Next toy button (1.7 units); mirrored for back.")
    button("hub_button_call.svg", GREEN,
           path("M52 60 Q48 48 60 44 L74 42 L82 66 L72 74 Q84 98 100 108 L110 98 L132 108 L128 122 Q122 132 110 130 Q62 118 52 60 Z", fill=WHITE, sw=6),
           "The phone's call button (1.7 units).")
    button("hub_button_stop.svg", RED, rect(56, 54, 58, 58, 10, fill=WHITE, sw=6), "The DJ deck's stop button (1.7 units).")
    button("hub_button_close.svg", SKY,
           [circle(76, 74, 32, fill=WHITE, sw=8), path("M98 98 L128 128", stroke=NAVY, sw=16), path("M62 74 L90 74", stroke=NAVY, sw=8)],
           "Close view button: a magnifier zooming out (1.7 units).")
    button("hub_button_glasses.svg", LILAC, [g(glasses(1), tr(85 - 0.4 * 180, 82 - 0.4 * 70, s=0.4))],
           "Changes the car's glasses (1.7 units).")
    button("hub_button_wheels.svg", YELLOW, [g(wheel(None, 1, 0, 0, 44), tr(85, 82))], "Changes the car's wheels (1.7 units).")
    button("hub_button_color.svg", MINT,
           [circle(60, 70, 20, fill=CORAL, sw=4), circle(104, 64, 20, fill=SKY, sw=4), circle(82, 106, 20, fill=YELLOW, sw=4)],
           "Changes the background colour (1.7 units).")


# --- the phone ----------------------------------------------------------------------

def make_phone(sheet):
    s = Svg(340, 360)
    s.add(s.shadow(170, 344, 140, 14, 0.3))
    s.add(path("M120 30 L110 4", stroke=NAVY, sw=10), circle(108, 6, 10, fill=YELLOW, sw=5))
    s.add(rect(30, 24, 280, 320, 56, fill=BLUE))
    s.add(rect(58, 52, 224, 170, 34, fill=lighter(SKY, 0.5), sw=5))
    for i in range(3):
        for j in range(2):
            s.add(circle(110 + i * 60, 256 + j * 46, 17, fill=[CORAL, YELLOW, MINT][i], sw=4))
    s.add(path("M60 40 Q80 30 110 30", stroke=WHITE, sw=9, opacity=0.6))
    sheet.save("hub_phone_body.svg", s, "The phone (3.4 x 3.6 units); its face screen centred 0.43 units above the centre.")

    def part(name, frags, use, w=200, h=80):
        s = Svg(w, h)
        s.add(frags)
        sheet.save(name, s, use)

    L, R, y = 50, 150, 40
    part("hub_eyes_open.svg", [circle(L, y, 26, fill=WHITE, sw=5), circle(R, y, 26, fill=WHITE, sw=5),
                               circle(L + 4, y + 4, 13, fill=NAVY, stroke=None), circle(R + 4, y + 4, 13, fill=NAVY, stroke=None),
                               circle(L + 8, y - 2, 4, fill=WHITE, stroke=None), circle(R + 8, y - 2, 4, fill=WHITE, stroke=None)],
         "Phone eyes, open.")
    part("hub_eyes_closed.svg", [path("M%d %d Q%d %d %d %d" % (c - 24, y, c, y + 20, c + 24, y), stroke=NAVY, sw=8) for c in (L, R)],
         "Phone eyes, closed (resting).")
    part("hub_eyes_happy.svg", [path("M%d %d Q%d %d %d %d" % (c - 24, y + 10, c, y - 22, c + 24, y + 10), stroke=NAVY, sw=8) for c in (L, R)],
         "Phone eyes, laughing.")
    part("hub_eyes_hit.svg", [path("M%d %d L%d %d L%d %d" % (L - 20, y - 18, L + 18, y, L - 20, y + 18), stroke=NAVY, sw=8),
                              path("M%d %d L%d %d L%d %d" % (R + 20, y - 18, R - 18, y, R + 20, y + 18), stroke=NAVY, sw=8)],
         "Phone eyes, squeezed shut (hit).")
    part("hub_eyes_sleepy.svg", [g([path("M%d %d L%d %d" % (c - 26, y, c + 26, y), stroke=NAVY, sw=8),
                                    path("M%d %d Q%d %d %d %d" % (c - 20, y + 4, c, y + 18, c + 20, y + 4), fill=NAVY, stroke=None)]) for c in (L, R)],
         "Phone eyes, sleepy.")
    part("hub_eyes_xd.svg", [g([path("M%d %d L%d %d M%d %d L%d %d" % (c - 18, y - 18, c + 18, y + 18, c + 18, y - 18, c - 18, y + 18), stroke=NAVY, sw=9)]) for c in (L, R)],
         "Phone eyes, XD.")
    M = 100
    part("hub_mouth_smile.svg", [path("M%d 20 Q%d 64 %d 20" % (M - 40, M, M + 40), stroke=NAVY, sw=8)], "Phone mouth, smiling.")
    part("hub_mouth_talk.svg", [ellipse(M, 36, 30, 26, fill=shade(CORAL, 0.35)), ellipse(M, 48, 16, 10, fill=PINK, stroke=None)],
         "Phone mouth, open (talking).")
    part("hub_mouth_laugh.svg", [path("M%d 14 L%d 14 Q%d 84 %d 14 Z" % (M - 54, M + 54, M, M - 54), fill=shade(CORAL, 0.35)),
                                 ellipse(M, 54, 22, 12, fill=PINK, stroke=None)], "Phone mouth, laughing.")
    part("hub_mouth_ouch.svg", [ellipse(M, 40, 20, 28, fill=shade(CORAL, 0.35))], "Phone mouth, ouch.")
    part("hub_mouth_small.svg", [ellipse(M, 36, 12, 8, fill=shade(CORAL, 0.35), sw=5)], "Phone mouth, small (sleepy).")
    part("hub_mouth_grin.svg", [path("M%d 16 L%d 16 Q%d 76 %d 16 Z" % (M - 50, M + 50, M, M - 50), fill=WHITE, sw=6),
                                path("M%d 30 L%d 30" % (M - 40, M + 40), stroke=NAVY, sw=4)], "Phone mouth, big grin.")
    part("hub_mouth_tongue.svg", [path("M%d 20 Q%d 50 %d 20" % (M - 40, M, M + 40), stroke=NAVY, sw=8),
                                  path("M%d 30 Q%d 76 %d 30 Z" % (M - 20, M, M + 20), fill=PINK)], "Phone mouth, tongue out.")
    s = Svg(80, 80)
    s.add(path("M20 12 L56 4 L56 52", stroke=NAVY, sw=8), circle(20, 56, 14, fill=NAVY, stroke=None), circle(50, 54, 12, fill=NAVY, stroke=None))
    s.add(path("M20 12 L20 56", stroke=NAVY, sw=8))
    sheet.save("hub_note.svg", s, "A music note particle (DJ deck, phone ring).")


# --- DJ deck -------------------------------------------------------------------------

def disc(k, cx=80, cy=80, r=74):
    col = DISC_COLOURS[k]
    f = [circle(cx, cy, r, fill=DARK)]
    for rr in (0.86, 0.72):
        f.append(circle(cx, cy, r * rr, fill=None, stroke="#4b5d70", sw=3))
    f.append(circle(cx, cy, r * 0.42, fill=col, sw=4))
    if k == 0:
        f.append(path(star_d(cx, cy, r * 0.3, r * 0.14, 5), fill=WHITE, stroke=None))
    elif k == 1:
        f.append(path("M%d %d C%d %d %d %d %d %d C%d %d %d %d %d %d Z" % (
            cx, cy + r * 0.24, cx - r * 0.4, cy - r * 0.02, cx - r * 0.16, cy - r * 0.32, cx, cy - r * 0.12,
            cx + r * 0.16, cy - r * 0.32, cx + r * 0.4, cy - r * 0.02, cx, cy + r * 0.24), fill=WHITE, stroke=None))
    elif k == 2:
        f.append(path(poly_d([(cx, cy - r * 0.28), (cx + r * 0.28, cy + r * 0.2), (cx - r * 0.28, cy + r * 0.2)]), fill=WHITE, stroke=None))
    elif k == 3:
        f.append(rect(cx - r * 0.22, cy - r * 0.22, r * 0.44, r * 0.44, 4, fill=WHITE, stroke=None))
    else:
        f.append(circle(cx, cy, r * 0.24, fill=WHITE, stroke=None))
    f.append(circle(cx, cy, r * 0.07, fill=DARK, stroke=None))
    f.append(path("M%d %d Q%d %d %d %d" % (cx - r * 0.7, cy - r * 0.2, cx - r * 0.6, cy - r * 0.6, cx - r * 0.2, cy - r * 0.72), stroke=WHITE, sw=6, opacity=0.4))
    return f


def make_dj(sheet):
    s = Svg(600, 200)
    s.add(rect(10, 40, 580, 150, 30, fill=VIOLET))
    s.add(rect(30, 56, 540, 20, 10, fill=lighter(VIOLET, 0.4), stroke=None))
    s.add(circle(170, 110, 72, fill=DARK, sw=5), circle(170, 110, 20, fill=GREY, sw=4))
    for i, col in enumerate([CORAL, YELLOW, MINT, SKY]):
        s.add(rect(330 + i * 56, 92, 34, 70, 12, fill=DARK, stroke=None), rect(330 + i * 56, 110 + (i % 2) * 20, 34, 20, 8, fill=col, sw=4))
    s.add(path("M250 44 L290 14 L300 60", stroke=GREY, sw=10))
    sheet.save("hub_dj_deck.svg", s, "The DJ deck on the car (6 x 2 units); the turntable 1.3 units left of the centre, 0.1 above.")
    for k in range(5):
        s = Svg(160, 160)
        s.add(disc(k))
        sheet.save("hub_disc_%d.svg" % k, s, "DJ disc %d (song %d), 1.6 units across." % (k, k))
    s = Svg(500, 700)
    s.add(path("M220 0 L280 0 L500 700 L0 700 Z", fill=s.linear(0, 0, 0, 700, [(0, YELLOW, 0.7), (1, YELLOW, 0.0)]), stroke=None))
    sheet.save("hub_dj_light.svg", s, "The disco light's beam (5 x 7 units, fading down).")
    s = Svg(20, 1000)
    s.add(rect(6, 0, 8, 1000, fill=GREY, stroke=None))
    sheet.save("hub_dj_cord.svg", s, "The disco ball's cord (10 units long).")


# --- roulette ------------------------------------------------------------------------

def prize_icon(k, cx, cy, u):
    """Prize type k's little picture, u ~ its half size."""
    if k == 0:  # balloons
        return [path("M%d %d L%d %d" % (cx - u * 0.3, cy + u * 0.3, cx - u * 0.2, cy + u * 1.0), stroke=NAVY, sw=3),
                path("M%d %d L%d %d" % (cx + u * 0.4, cy + u * 0.2, cx + u * 0.1, cy + u * 1.0), stroke=NAVY, sw=3),
                ellipse(cx - u * 0.35, cy - u * 0.2, u * 0.42, u * 0.52, fill=RED, sw=4),
                ellipse(cx + u * 0.4, cy - u * 0.3, u * 0.42, u * 0.52, fill=BLUE, sw=4)]
    if k == 1:  # candies
        return [path(poly_d([(cx - u, cy - u * 0.4), (cx - u * 0.45, cy), (cx - u, cy + u * 0.4)]), fill=PINK, sw=4),
                path(poly_d([(cx + u, cy - u * 0.4), (cx + u * 0.45, cy), (cx + u, cy + u * 0.4)]), fill=PINK, sw=4),
                circle(cx, cy, u * 0.55, fill=RED, sw=4),
                path("M%d %d Q%d %d %d %d" % (cx - u * 0.3, cy - u * 0.2, cx, cy + u * 0.3, cx + u * 0.3, cy - u * 0.2), stroke=WHITE, sw=5)]
    if k == 2:  # pinata (a star)
        return [path(star_d(cx, cy, u * 0.95, u * 0.45, 5), fill=ORANGE, sw=4),
                path("M%d %d L%d %d" % (cx - u * 0.5, cy, cx + u * 0.5, cy), stroke=PINK, sw=6)]
    if k == 3:  # balls
        return [circle(cx - u * 0.35, cy + u * 0.25, u * 0.45, fill=ORANGE, sw=4), circle(cx + u * 0.4, cy - u * 0.2, u * 0.45, fill=GREEN, sw=4),
                path("M%d %d Q%d %d %d %d" % (cx + u * 0.05, cy - u * 0.2, cx + u * 0.4, cy - u * 0.4, cx + u * 0.75, cy - u * 0.2), stroke=WHITE, sw=4)]
    # animals: a bubble with a little cat face
    return [circle(cx, cy, u * 0.85, fill=lighter(SKY, 0.5), sw=4, opacity=0.95),
            path("M%d %d L%d %d L%d %d Z" % (cx - u * 0.42, cy - u * 0.15, cx - u * 0.34, cy - u * 0.58, cx - u * 0.08, cy - u * 0.32), fill=ORANGE, sw=3),
            path("M%d %d L%d %d L%d %d Z" % (cx + u * 0.42, cy - u * 0.15, cx + u * 0.34, cy - u * 0.58, cx + u * 0.08, cy - u * 0.32), fill=ORANGE, sw=3),
            circle(cx, cy, u * 0.45, fill=ORANGE, sw=4),
            circle(cx - u * 0.16, cy - u * 0.05, u * 0.07, fill=NAVY, stroke=None), circle(cx + u * 0.16, cy - u * 0.05, u * 0.07, fill=NAVY, stroke=None)]


def at(cx, cy, r, deg):
    """The point r from (cx, cy) at deg counter-clockwise from the top (SVG y down)."""
    a = math.radians(deg)
    return cx - r * math.sin(a), cy - r * math.cos(a)


def wheel_art(s, cx, cy, R):
    f = [circle(cx, cy, R + 34, fill=ORANGE), circle(cx, cy, R + 6, fill=WHITE, stroke=None)]
    for k, (_, col) in enumerate(SEGMENTS):
        a0, a1 = k * 72, (k + 1) * 72
        x0, y0 = at(cx, cy, R, a0)
        x1, y1 = at(cx, cy, R, a1)
        # Counter-clockwise on screen is a negative sweep in SVG's y-down frame.
        f.append(path("M%.1f %.1f L%.1f %.1f A%d %d 0 0 0 %.1f %.1f Z" % (cx, cy, x0, y0, R, R, x1, y1), fill=col, sw=5))
        px, py = at(cx, cy, R * 0.62, k * 72 + 36)
        f += prize_icon(k, px, py, R * 0.2)
    for i in range(20):
        x, y = at(cx, cy, R + 20, i * 18)
        f.append(circle(x, y, 9, fill=YELLOW if i % 2 else WHITE, stroke=None))
    return f


def make_roulette(sheet):
    s = Svg(800, 800)
    s.add(s.shadow(400, 420, 380, 380, 0.2))
    s.add(wheel_art(s, 400, 400, 330))
    sheet.save("hub_roulette_wheel.svg", s, "The roulette (8 units across): segment k (prize type k) spans k*72..k*72+72 degrees counter-clockwise from the top.")
    s = Svg(800, 800)
    s.add(path("M400 60 L440 300 L400 360 L360 300 Z", fill=RED, sw=7))
    s.add(circle(400, 110, 12, fill=WHITE, stroke=None, opacity=0.7))
    sheet.save("hub_roulette_arrow.svg", s, "The roulette's pointer: turns about the image centre, points up at rotation 0.")
    s = Svg(220, 220)
    s.add(circle(110, 116, 96, fill=shade(CORAL, 0.3), stroke=None), circle(110, 106, 96, fill=CORAL))
    s.add(path(star_d(110, 106, 56, 26, 5), fill=YELLOW, sw=6))
    s.add(path("M60 70 Q72 40 110 32", stroke=WHITE, sw=10, opacity=0.6))
    sheet.save("hub_roulette_center.svg", s, "The spin button in the roulette's centre (2.2 units).")
    s = Svg(1000, 1000)
    s.add(path(star_d(500, 500, 500, 330, 16), fill=s.radial(500, 500, 500, [(0, YELLOW, 0.9), (1, YELLOW, 0.0)]), stroke=None))
    sheet.save("hub_roulette_blaze.svg", s, "The win blaze behind the roulette (10 units).")
    s = Svg(300, 300)
    s.add(circle(150, 150, 140, fill=s.radial(150, 150, 140, [(0, WHITE, 0.95), (0.5, YELLOW, 0.7), (1, YELLOW, 0)]), stroke=None))
    sheet.save("hub_roulette_highlight.svg", s, "The win glow at the pointer's tip (3 units).")
    s = Svg(40, 60)
    s.add(rect(4, 4, 32, 52, 6, fill=WHITE, stroke=None))
    sheet.save("hub_confetti.svg", s, "A confetti piece (tinted by the particles).")


# --- rocket, prize machine, guacamole -------------------------------------------------

def rocket(ox=0, oy=0):
    f = [path("M%d %d L%d %d L%d %d Z" % (ox + 40, oy + 300, ox + 70, oy + 220, ox + 60, oy + 340), fill=CORAL),
         path("M%d %d L%d %d L%d %d Z" % (ox + 160, oy + 300, ox + 130, oy + 220, ox + 140, oy + 340), fill=CORAL),
         path("M%d %d Q%d %d %d %d Q%d %d %d %d L%d %d Q%d %d %d %d Z" % (
             ox + 100, oy + 10, ox + 170, oy + 100, ox + 150, oy + 320, ox + 100, oy + 335, ox + 50, oy + 320,
             ox + 60, oy + 330, ox + 30, oy + 100, ox + 100, oy + 10), fill=WHITE),
         path("M%d %d Q%d %d %d %d Q%d %d %d %d Z" % (ox + 100, oy + 10, ox + 150, oy + 60, ox + 158, oy + 100, ox + 100, oy + 92, ox + 42, oy + 100), fill=RED),
         circle(ox + 100, oy + 170, 34, fill=SKY, sw=8), circle(ox + 90, oy + 160, 9, fill=WHITE, stroke=None),
         rect(ox + 62, oy + 316, 76, 30, 8, fill=GREY)]
    return f


def make_rocket_and_machine(sheet):
    s = Svg(200, 360)
    s.add(rocket())
    sheet.save("hub_rocket.svg", s, "The rocket (2 x 3.6 units); a tap launches it.")
    s = Svg(140, 220)
    s.add(path("M20 0 Q70 260 120 0 Z", fill=ORANGE, sw=5), path("M44 0 Q70 160 96 0 Z", fill=YELLOW, stroke=None))
    sheet.save("hub_rocket_flame.svg", s, "The rocket's flame (under it).")
    s = Svg(600, 260)
    s.add(rect(40, 150, 520, 80, 20, fill=GREY), rect(80, 60, 40, 100, 8, fill="#a9b7c6"), rect(480, 60, 40, 100, 8, fill="#a9b7c6"))
    for x in range(80, 540, 80):
        s.add(rect(x, 180, 40, 20, 6, fill=YELLOW if (x // 80) % 2 else DARK, stroke=None))
    sheet.save("hub_launch_pad.svg", s, "The rocket's launch pad (6 x 2.6 units).")
    s = Svg(560, 820)
    s.add(s.shadow(280, 800, 260, 20, 0.3))
    s.add(rect(40, 40, 480, 760, 40, fill=PINK), rect(70, 70, 420, 380, 24, fill=lighter(SKY, 0.55), sw=6))
    s.add(path("M280 70 L280 190", stroke=GREY, sw=10), path("M240 200 Q280 170 320 200 L310 250 M250 250 L240 200", stroke=GREY, sw=10, fill=None))
    for i, col in enumerate([CORAL, YELLOW, MINT, SKY, LILAC, ORANGE]):
        s.add(circle(130 + (i % 3) * 150, 400 - (i // 3) * 70, 40, fill=col, sw=5))
    s.add(rect(70, 480, 420, 120, 20, fill=VIOLET), circle(180, 540, 34, fill=RED, sw=5), rect(330, 510, 80, 60, 12, fill=DARK))
    s.add(rect(200, 640, 160, 110, 16, fill=DARK), path("M90 100 Q110 80 150 80", stroke=WHITE, sw=10, opacity=0.6))
    sheet.save("hub_machine.svg", s, "The prize machine (5.6 x 8.2 units, scenery for now).")
    s = Svg(300, 140)
    s.add(ellipse(150, 80, 140, 52, fill=shade("#8b5a2b", 0.2)), ellipse(150, 86, 112, 36, fill=DARK, stroke=None))
    sheet.save("hub_guac_hole.svg", s, "A hole of the whack game on the zoomed car.")
    s = Svg(200, 240)
    s.add(ellipse(100, 130, 86, 104, fill=GREEN), ellipse(100, 150, 62, 76, fill="#d9f58a", stroke=None), circle(100, 170, 34, fill="#8b5a2b", sw=5))
    s.add(circle(76, 96, 12, fill=NAVY, stroke=None), circle(124, 96, 12, fill=NAVY, stroke=None), path("M84 120 Q100 134 116 120", stroke=NAVY, sw=5))
    sheet.save("hub_guac_avocado.svg", s, "An avocado peeking out of the whack game (scenery for now).")


# --- menu icons -----------------------------------------------------------------------

def make_icons(sheet):
    def icon(name, top, bottom, art, use):
        s = Svg(360, 360)
        s.add(A.card(s, 360, top, bottom))
        s.add(art(s))
        s.add(A.card_gloss(360))
        sheet.save(name, s, use)

    def phone(s):
        return [rect(90, 70, 180, 220, 40, fill=BLUE), rect(110, 90, 140, 110, 24, fill=lighter(SKY, 0.5), sw=5),
                g(glasses(0), tr(180 - 0.45 * 180, 140 - 0.45 * 70, s=0.45)),
                path("M150 170 Q180 190 210 170", stroke=NAVY, sw=6),
                circle(140, 240, 14, fill=CORAL, sw=4), circle(180, 240, 14, fill=YELLOW, sw=4), circle(220, 240, 14, fill=MINT, sw=4)]

    def dj(s):
        return [g(disc(0, 0, 0, 110), tr(180, 170)), g(rocket_note(), tr(250, 70))]

    def rocket_note():
        return [path("M20 12 L56 4 L56 52 M20 12 L20 56", stroke=NAVY, sw=8), circle(20, 56, 14, fill=NAVY, stroke=None), circle(50, 54, 12, fill=NAVY, stroke=None)]

    def guac(s):
        return [ellipse(180, 260, 130, 44, fill=DARK), g([ellipse(100, 130, 86, 104, fill=GREEN), ellipse(100, 150, 62, 76, fill="#d9f58a", stroke=None),
                                                      circle(76, 96, 12, fill=NAVY, stroke=None), circle(124, 96, 12, fill=NAVY, stroke=None),
                                                      path("M84 120 Q100 134 116 120", stroke=NAVY, sw=5)], tr(80, 40, s=1.0))]

    def roulette(s):
        return [g(wheel_art(s, 0, 0, 120), tr(180, 185)), path("M180 30 L196 80 L180 96 L164 80 Z", fill=RED, sw=5)]

    def rocket_icon(s):
        return [g(rocket(), tr(110, 20, s=0.9)), path(star_d(70, 90, 24, 10, 5), fill=YELLOW, sw=4), path(star_d(290, 250, 20, 8, 5), fill=YELLOW, sw=4)]

    def machine(s):
        return [rect(100, 50, 160, 260, 24, fill=PINK), rect(116, 66, 128, 120, 14, fill=lighter(SKY, 0.55), sw=5),
                circle(150, 160, 16, fill=CORAL, sw=4), circle(200, 150, 16, fill=YELLOW, sw=4), path("M180 66 L180 110", stroke=GREY, sw=6),
                rect(130, 220, 100, 50, 12, fill=VIOLET)]

    icon("icon_hub_phone.svg", SKY, WHITE, phone, "Menu icon: the hub opening on the phone.")
    icon("icon_hub_dj.svg", LILAC, WHITE, dj, "Menu icon: the hub opening on the DJ deck.")
    icon("icon_hub_guacamole.svg", MINT, WHITE, guac, "Menu icon: the hub opening on the whack game.")
    icon("icon_hub_roulette.svg", YELLOW, WHITE, roulette, "Menu icon: the hub opening on the roulette.")
    icon("icon_hub_rocket.svg", NAVY, SKY, rocket_icon, "Menu icon: the hub opening on the rocket.")
    icon("icon_hub_machine.svg", PINK, WHITE, machine, "Menu icon: the hub opening on the prize machine.")


def make(sheet):
    make_car(sheet)
    make_scenery(sheet)
    make_phone(sheet)
    make_dj(sheet)
    make_roulette(sheet)
    make_rocket_and_machine(sheet)
    make_icons(sheet)
