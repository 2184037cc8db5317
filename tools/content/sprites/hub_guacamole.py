"""The hub's whack game on the zoomed car: the bed of six holes on the car's roof (three
behind, three in front, drawn as three layers the characters rise between), the six
looks of a character (bomb, tomato, two moles, a balloon that is tinted in the game,
an avocado), the knocked-flat mole, the hammer, the tomato's splat, the car's face in
the whack game ("happy-hit", "bomb") and the particles of the bursts.

Layout, world units at camera size 5: hole centres x -3.3, 0, 3.3; the back row's rims
at y 1.9, the front row's at y 0.6. A character's rest position is 0.95 under its rim;
it rises 1.5.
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

FOLDER = "hub_guacamole"

W = 1000  # the bed's width in px: x -5..5
HOLE_X = (-330, 0, 330)  # px from the middle
HOLE_RX, HOLE_RY = 92, 30
SOIL = "#6b4226"
HOLE_DARK = "#3a2414"
LEAF = "#5cbf5a"
LEAF_DARK = "#3f9a45"
AVOCADO = "#7bc043"
AVOCADO_FLESH = "#e6f59a"
WOOD = "#f0a35e"
WINDSCREEN = lighter(SKY, 0.4)


def lip_top(y, rims):
    """A path's top edge at y that dips under each hole's front half (rims: x centres)."""
    d = "M0 %d" % y
    for cx in rims:
        x = W / 2 + cx
        d += " L%d %d A%d %d 0 0 0 %d %d" % (x - HOLE_RX, y, HOLE_RX, HOLE_RY, x + HOLE_RX, y)
    return d + " L%d %d" % (W, y)


def make_bed(sheet):
    # The back: the bed's far edge, a hedge of leaves, and the back row's holes (the
    # characters of that row draw over it).
    s = Svg(W, 130)
    s.add(rect(10, 30, W - 20, 96, 40, fill=LEAF))
    for i in range(11):
        s.add(circle(20 + i * 96, 40, 40, fill=LEAF_DARK if i % 2 else LEAF))
    for cx in HOLE_X:
        s.add(ellipse(W / 2 + cx, 90, HOLE_RX, HOLE_RY, fill=HOLE_DARK, sw=6))
    sheet.save("guac_bed_back.svg", s, "The bed's far side and the back row's three holes (10 x 1.3 units; hole centres 0.9 below its top edge).")
    # The middle: the ground between the rows, in front of the back row and behind the
    # front row; its top edge is the back holes' front lips.
    h = 180
    s = Svg(W, h)
    body = lip_top(2, HOLE_X) + " L%d %d L0 %d Z" % (W, h - 2, h - 2)
    s.add(path(body, fill=mix(LEAF, SOIL, 0.15)))
    for cx in HOLE_X:
        x = W / 2 + cx
        s.add(path("M%d 2 A%d %d 0 0 0 %d 2" % (x - HOLE_RX, HOLE_RX, HOLE_RY, x + HOLE_RX), stroke=lighter(SOIL, 0.3), sw=12))
    for i, x in enumerate(range(90, W, 170)):
        s.add(A.grass_tuft(x, 78 + 14 * (i % 2), 40, LEAF_DARK, seed=x))
    for cx in HOLE_X:
        s.add(ellipse(W / 2 + cx, 130, HOLE_RX, HOLE_RY, fill=HOLE_DARK, sw=6))
    sheet.save("guac_bed_mid.svg", s, "The ground between the rows (10 x 1.8 units): the back holes' lips on top, the front row's holes 1.3 below them.")
    # The front: the bed's box, in front of everything; its top edge is the front holes' lips.
    h = 190
    s = Svg(W, h)
    s.add(path(lip_top(2, HOLE_X) + " L%d %d Q%d %d %d %d L40 %d Q0 %d 0 %d Z" % (W, h - 50, W, h - 4, W - 40, h - 4, h - 4, h - 4, h - 50), fill=WOOD))
    for cx in HOLE_X:
        x = W / 2 + cx
        s.add(path("M%d 2 A%d %d 0 0 0 %d 2" % (x - HOLE_RX, HOLE_RX, HOLE_RY, x + HOLE_RX), stroke=lighter(WOOD, 0.35), sw=12))
    # Avocado halves painted on the box.
    for k, x in enumerate((140, 410, 590, 860)):
        y = 120
        s.add(g([ellipse(0, 0, 34, 42, fill=AVOCADO, sw=5), ellipse(0, 6, 24, 30, fill=AVOCADO_FLESH, stroke=None),
                 circle(0, 12, 13, fill=shade(WOOD, 0.45), sw=4)], tr(x, y, rot=-15 if k % 2 else 15)))
    s.add(path("M30 %d L%d %d" % (h - 22, W - 30, h - 22), stroke=shade(WOOD, 0.2), sw=8, opacity=0.6))
    sheet.save("guac_bed_front.svg", s, "The bed's box on the car's roof (10 x 1.9 units), in front of everything: the front holes' lips on top.")


# --- the characters: 1.6 units across, their middle at the image centre ------------------


def mole_body(fur, s):
    f = []
    f.append(path(smooth_d([(80, 12), (128, 30), (146, 90), (142, 170), (18, 170), (14, 90), (32, 30)]), fill=fur))
    f.append(ellipse(80, 122, 42, 40, fill=lighter(fur, 0.45), stroke=None))
    return f


def mole_face(eyes="open"):
    f = []
    if eyes == "open":
        f.append(g(A.eye_open(0, 0)[0], tr(58, 70, s=0.8)))
        f.append(g(A.eye_open(0, 0)[0], tr(102, 70, s=0.8)))
    f.append(ellipse(80, 96, 16, 12, fill=PINK, sw=5))
    f.append(circle(62, 108, 8, fill=lighter(CORAL, 0.4), stroke=None, opacity=0.8))
    f.append(circle(98, 108, 8, fill=lighter(CORAL, 0.4), stroke=None, opacity=0.8))
    f.append(path("M66 112 Q80 124 94 112", stroke=NAVY, sw=5))
    f.append(rect(73, 114, 14, 12, 3, fill=WHITE, sw=3))
    # Paws on the rim.
    f.append(ellipse(38, 150, 22, 14, fill=PINK, sw=5))
    f.append(ellipse(122, 150, 22, 14, fill=PINK, sw=5))
    return f


def make_characters(sheet):
    mole = "#a0704a"
    s = Svg(160, 180)
    s.add(mole_body(mole, s), mole_face())
    sheet.save("guac_mole.svg", s, "The mole: the character template's own look and look 2 (1.6 x 1.8 units).")
    s = Svg(160, 180)
    s.add(mole_body("#8d8f9c", s), mole_face())
    s.add(path("M28 48 Q30 4 80 4 Q130 4 132 48 Z", fill=YELLOW), rect(16, 42, 128, 16, 8, fill=ORANGE), circle(80, 26, 12, fill=WHITE, sw=4))
    sheet.save("guac_mole_hat.svg", s, "Look 3: a grey mole in a yellow hard hat (1.6 x 1.8 units).")
    s = Svg(160, 180)
    f = [path(smooth_d([(80, 70), (130, 84), (150, 140), (140, 172), (20, 172), (10, 140), (30, 84)]), fill=mole),
         ellipse(80, 140, 46, 26, fill=lighter(mole, 0.45), stroke=None),
         g(A.eye_dizzy(0, 0)[0], tr(56, 112, s=0.7)), g(A.eye_dizzy(0, 0)[0], tr(104, 112, s=0.7)),
         ellipse(80, 132, 14, 10, fill=PINK, sw=5), path("M64 150 Q80 140 96 150", stroke=NAVY, sw=5),
         g(A.dizzy_stars(0, 0)[0], tr(80, 52, s=0.8)),
         ellipse(36, 166, 24, 10, fill=PINK, sw=5), ellipse(124, 166, 24, 10, fill=PINK, sw=5)]
    # Raised so that the flattened mole shows above the rim, where a mole's paws rest.
    s.add(g(f, tr(0, -25)))
    sheet.save("guac_mole_beaten.svg", s, "The mole knocked flat, dizzy under its stars (1.6 x 1.8 units).")

    s = Svg(170, 180)
    s.add(g(A._bomb(), tr(78, 110, s=0.9)))
    s.add(g(A.eye_open(0, 0)[0], tr(58, 110, s=0.7)), g(A.eye_open(0, 0)[0], tr(96, 110, s=0.7)))
    s.add(path("M62 134 Q77 146 92 134", stroke=WHITE, sw=5))
    sheet.save("guac_bomb.svg", s, "Look 0: the bomb with a lit fuse (1.7 x 1.8 units).")

    s = Svg(170, 170)
    s.add(g(A.tomato(0, 0), tr(85, 92, s=1.0)))
    s.add(g(A.eye_open(0, 0)[0], tr(64, 92, s=0.7)), g(A.eye_open(0, 0)[0], tr(106, 92, s=0.7)))
    s.add(g(A.mouth_smile(0, 0)[0], tr(85, 122, s=0.9)))
    sheet.save("guac_tomato.svg", s, "Look 1: the tomato (1.7 units); it splats.")

    # The balloon is light grey and white so that the game's tint gives its colour.
    s = Svg(160, 190)
    s.add(path("M80 150 Q70 166 84 176 Q96 186 80 190", stroke=NAVY, sw=4))
    s.add(path(smooth_d([(80, 6), (134, 30), (148, 82), (124, 132), (80, 150), (36, 132), (12, 82), (26, 30)]), fill="#f4f4f4"))
    s.add(path("M72 148 L88 148 L84 158 L76 158 Z", fill="#e0e0e0", sw=4))
    s.add(ellipse(50, 50, 14, 24, fill=WHITE, stroke=None, transform="rotate(25 50 50)"))
    s.add(g(A.eye_open(0, 0)[0], tr(62, 76, s=0.7)), g(A.eye_open(0, 0)[0], tr(100, 76, s=0.7)))
    s.add(path("M64 102 Q81 118 98 102", stroke=NAVY, sw=5))
    sheet.save("guac_balloon.svg", s, "Look 4: a balloon, drawn white: the game tints it one of five colours; it pops in confetti (1.6 x 1.9 units).")

    s = Svg(160, 190)
    s.add(path(smooth_d([(80, 6), (118, 26), (132, 86), (148, 140), (120, 184), (40, 184), (12, 140), (28, 86), (42, 26)]), fill=AVOCADO))
    s.add(path(smooth_d([(80, 26), (106, 42), (114, 94), (128, 140), (108, 168), (52, 168), (32, 140), (46, 94), (54, 42)]), fill=AVOCADO_FLESH, stroke=None))
    s.add(circle(80, 128, 30, fill="#9c6b3c", sw=5), ellipse(70, 118, 8, 10, fill=lighter("#9c6b3c", 0.4), stroke=None))
    s.add(g(A.eye_open(0, 0)[0], tr(62, 72, s=0.65)), g(A.eye_open(0, 0)[0], tr(98, 72, s=0.65)))
    s.add(path("M68 92 Q80 102 92 92", stroke=NAVY, sw=5))
    sheet.save("guac_avocado.svg", s, "Look 5: an avocado; it bursts into guacamole (1.6 x 1.9 units).")


def make_tools(sheet):
    # The hammer lies along x with its head on the left; the handle's end (the point it
    # swings about) is 1.55 units right of the head's middle.
    s = Svg(230, 150)
    s.add(g(A.hammer(0, 0), tr(45, 75, s=0.6, rot=-90)))
    sheet.save("guac_hammer.svg", s, "The hammer, head on the left; the scene turns it about the handle's end, 0.9 right of its middle.")
    # The splat is white: the game tints it red and fades it out.
    s = Svg(240, 170)
    pts = []
    for i in range(18):
        a = 2 * math.pi * i / 18
        r = (92 if i % 2 == 0 else 58) * (1.0 + 0.12 * math.sin(i * 2.3))
        pts.append((120 + r * math.cos(a), 85 + 0.7 * r * math.sin(a)))
    s.add(path(smooth_d(pts), fill=WHITE, stroke="#d8d8d8", sw=5))
    for x, y, r in ((26, 30, 12), (214, 36, 10), (206, 140, 14), (30, 142, 9)):
        s.add(circle(x, y, r, fill=WHITE, stroke="#d8d8d8", sw=4))
    s.add(ellipse(96, 66, 26, 12, fill="#ececec", stroke=None))
    sheet.save("guac_splat.svg", s, "The tomato's splat, drawn white (the game shows it red and fades it over 3 s); 2.4 x 1.7 units.")


def make_face(sheet):
    """Overlays for the zoomed car's face (its eyes 1.4 apart, 0.6 above the body's middle;
    its mouth at the middle): each first covers the body's own eyes or mouth."""
    def cover_eyes(s):
        s.add(circle(50, 50, 42, fill=WINDSCREEN, stroke=None), circle(190, 50, 42, fill=WINDSCREEN, stroke=None))

    s = Svg(240, 100)
    cover_eyes(s)
    for x in (50, 190):
        s.add(path("M%d 62 Q%d 22 %d 62" % (x - 30, x, x + 30), stroke=NAVY, sw=10))
    sheet.save("guac_face_eyes_happy.svg", s, "The car's happy eyes (closed arcs), over its own eyes.")
    s = Svg(240, 100)
    cover_eyes(s)
    for x in (50, 190):
        s.add(g(A.eye_dizzy(0, 0)[0], tr(x, 50, s=1.5)))
    sheet.save("guac_face_eyes_dizzy.svg", s, "The car's dizzy eyes after a bomb, over its own eyes.")
    s = Svg(160, 90)
    s.add(rect(20, 0, 120, 40, 16, fill=WINDSCREEN, stroke=None))
    s.add(path("M30 18 Q80 30 130 18 Q124 84 80 84 Q36 84 30 18 Z", fill=NAVY), path("M52 66 Q80 52 108 66 Q96 80 80 80 Q64 80 52 66 Z", fill=CORAL, stroke=None))
    sheet.save("guac_face_mouth_happy.svg", s, "The car's big laughing mouth, over its own smile.")
    s = Svg(160, 90)
    s.add(rect(20, 0, 120, 40, 16, fill=WINDSCREEN, stroke=None))
    s.add(ellipse(80, 46, 26, 32, fill=NAVY), ellipse(80, 62, 14, 10, fill=CORAL, stroke=None))
    sheet.save("guac_face_mouth_oh.svg", s, "The car's startled 'oh' after a bomb, over its own smile.")
    s = Svg(420, 200)
    for x, y, r in ((70, 60, 46), (120, 40, 34), (320, 140, 50), (370, 110, 30), (200, 170, 28)):
        s.add(circle(x, y, r, fill="#4a4a55", stroke=None, opacity=0.55))
    sheet.save("guac_face_soot.svg", s, "Soot smudges over the car's face after a bomb.")


def make_particles(sheet):
    s = Svg(60, 60)
    s.add(path(star_d(30, 31, 27, 12, 5), fill=YELLOW, sw=4))
    sheet.save("guac_particle_star.svg", s, "A star of the mole's hit.")
    s = Svg(50, 50)
    s.add(circle(25, 25, 21, fill=WHITE, stroke="#dddddd", sw=3))
    sheet.save("guac_particle_blob.svg", s, "A round white drop, tinted by each burst (bomb smoke and fire, tomato, guacamole).")
    s = Svg(40, 30)
    s.add(rect(4, 4, 32, 22, 6, fill=WHITE, stroke=None))
    sheet.save("guac_particle_confetti.svg", s, "A confetti piece of the balloon's pop, tinted.")


def make(sheet):
    make_bed(sheet)
    make_characters(sheet)
    make_tools(sheet)
    make_face(sheet)
    make_particles(sheet)
