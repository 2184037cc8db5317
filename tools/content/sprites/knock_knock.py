"""Knock Knock's art: the house front with its doorway, the door leaf and frame, the
doorbell, four tappable decorations (two flower pots, the mailbox, the lamp), the puffs,
the tomato splash, the six hamster visitors' parts and the game's menu icon.

The visitors are hamsters (art_parts) in six furs, each with its own face and, for two of
them, a prop; their parts are cropped around the hamster root like Whack-a-Hamster's, and
tools/content/knock_knock_rig.py builds the six skeletons from VISITOR_PARTS.
"""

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
    star_d,
    tr,
)
from sprite_sheet import part_file

FOLDER = "knock_knock"

# World layout (units, y up), shared with the scene: the door leaf is LEAF_W x LEAF_H
# centred at (0, LEAF_Y); the background is BG_W x BG_H px centred on the origin.
LEAF_W, LEAF_H, LEAF_Y = 400, 660, -0.84
BG_W, BG_H = 2400, 1560
WALL = mix(YELLOW, WHITE, 0.35)
DOOR = CORAL
WOOD = mix(ORANGE, NAVY, 0.2)

# (visitor, slot, file stem, centre x, centre y in root px, y down): read by the rig.
VISITOR_PARTS = []

VISITORS = [
    # fur, eyes, mouth, prop
    (ORANGE, "open", "smile", None),
    (YELLOW, "wide", "oh", None),
    (LILAC, "lids", "flat", None),
    (PINK, "sleepy", "yawn", "nightcap"),
    (mix(ORANGE, NAVY, 0.3), "angry", "grit", None),
    (mix(WHITE, NAVY, 0.22), "angry", "grin", "tomato"),
]


def _px(x, y):
    """World units to background px (y down, origin top-left)."""
    return BG_W / 2 + x * 100, BG_H / 2 - y * 100


def make_background(sheet):
    s = Svg(BG_W, BG_H)
    s.add(rect(0, 0, BG_W, BG_H, fill=s.linear(0, 0, 0, 420, [(0, SKY), (1, lighter(SKY, 0.5))]), stroke=None))
    s.add(A.cloud(*_px(-8.5, 6.6), s=1.2), A.cloud(*_px(6.5, 6.9), s=0.9))
    # The wall, its siding, the eave.
    top = _px(0, 5.9)[1]
    floor = _px(0, -4.14)[1]
    s.add(rect(0, top, BG_W, floor - top, fill=WALL, stroke=None))
    for i in range(int((floor - top) // 70)):
        y = top + 70 * (i + 1)
        s.add(path("M0 %d L%d %d" % (y, BG_W, y), stroke=mix(WALL, ORANGE, 0.25), sw=4))
    s.add(rect(-20, top - 60, BG_W + 40, 90, 20, fill=CORAL))
    for i in range(26):
        s.add(path("M%d %d q48 50 96 0" % (i * 96 - 20, top + 30), fill=shade(CORAL, 0.12), sw=5))
    # Windows with curtains and sills.
    for wx in (-6.3, 6.3):
        x0, y0 = _px(wx - 1.3, 2.4)
        s.add(rect(x0 - 16, y0 - 16, 292, 272, 18, fill=WHITE))
        s.add(rect(x0, y0, 260, 240, 10, fill=s.linear(0, y0, 0, y0 + 240, [(0, lighter(SKY, 0.3)), (1, SKY)])))
        s.add(path("M%d %d l0 240 M%d %d l260 0" % (x0 + 130, y0, x0, y0 + 120), stroke=WHITE, sw=12))
        for side in (0, 1):
            cx = x0 + (18 if side == 0 else 242)
            d = -1 if side else 1
            s.add(path("M%d %d l%d 0 q%d 120 %d 200 l%d 0 z" % (cx - d * 18, y0, d * 70, -d * 30, -d * 30, -d * 22),
                       fill=PINK, sw=4))
        s.add(rect(x0 - 36, y0 + 250, 332, 34, 10, fill=WOOD))
    # The doorway: a dark hall with a floor, behind the leaf.
    dx0, dy0 = _px(-LEAF_W / 200, LEAF_Y + LEAF_H / 200)
    s.add(rect(dx0, dy0, LEAF_W, LEAF_H, fill=s.linear(0, dy0, 0, dy0 + LEAF_H, [(0, NAVY), (1, mix(NAVY, LILAC, 0.35))]), stroke=None))
    s.add(rect(dx0, dy0 + LEAF_H - 120, LEAF_W, 120, fill=mix(NAVY, ORANGE, 0.3), stroke=None))
    # The porch: boards, a mat before the door, bushes at the sides.
    s.add(rect(0, floor, BG_W, BG_H - floor, fill=WOOD, stroke=None))
    for i in range(8):
        y = floor + 40 + 60 * i
        s.add(path("M0 %d L%d %d" % (y, BG_W, y), stroke=shade(WOOD, 0.25), sw=5))
    s.add(rect(floor * 0 + BG_W / 2 - 260, floor + 10, 520, 70, 30, fill=MINT))
    s.add(path("M%d %d l440 0" % (BG_W / 2 - 220, floor + 45), stroke=lighter(MINT, 0.5), sw=8))
    for bx in (-10.2, 10.2):
        x, y = _px(bx, -4.3)
        for ox, r in ((-110, 110), (0, 150), (120, 115)):
            s.add(circle(x + ox, y - r * 0.55, r, fill=mix(MINT, NAVY, 0.2)))
        s.add(circle(x - 20, y - 160, 40, fill=lighter(MINT, 0.35), stroke=None))
    sheet.save("kk_background.svg", s, "Background of MgKnockKnockLandscape: the house front (24 x 15.6 units), doorway at the middle.")


def make_door(sheet):
    s = Svg(LEAF_W + 12, LEAF_H + 12)
    o = 6
    s.add(rect(o, o, LEAF_W, LEAF_H, 14, fill=DOOR))
    for (x, y, w, h) in ((50, 60, 300, 180), (50, 300, 130, 300), (220, 300, 130, 300)):
        s.add(rect(o + x, o + y, w, h, 12, fill=shade(DOOR, 0.12), sw=5))
        s.add(path("M%d %d l%d 0" % (o + x + 14, o + y + 16, w - 28), stroke=lighter(DOOR, 0.45), sw=6))
    # A round window, the knocker ring and the knob.
    s.add(circle(o + 200, o + 150, 62, fill=lighter(SKY, 0.2)))
    s.add(path("M%d %d q30 -24 60 0" % (o + 160, o + 130), stroke=WHITE, sw=8))
    s.add(circle(o + 200, o + 280, 30, fill="none", stroke=YELLOW, sw=12))
    s.add(circle(o + 200, o + 280, 30, fill="none", stroke=NAVY, sw=3))
    s.add(circle(o + 340, o + 380, 24, fill=YELLOW), circle(o + 334, o + 372, 8, fill=WHITE, stroke=None))
    sheet.save("kk_door_leaf.svg", s, "The door leaf (4 x 6.6 units; its centre is the leaf object's origin).")

    fw, fh = LEAF_W + 120, LEAF_H + 80
    s = Svg(fw, fh)
    x0, y0 = 60, 80
    s.add(path("M0 %d L0 20 Q0 0 20 0 L%d 0 Q%d 0 %d 20 L%d %d L%d %d L%d %d L%d %d L%d %d Z"
               % (fh, fw - 20, fw, fw, fw, fh, fw - x0, fh, fw - x0, y0, x0, y0, x0, fh),
               fill=WHITE))
    s.add(path("M14 %d L14 30 M%d 30 L%d %d" % (fh, fw - 14, fw - 14, fh), stroke=mix(WHITE, SKY, 0.6), sw=8))
    s.add(rect(fw / 2 - 70, 14, 140, 44, 16, fill=YELLOW))
    s.add(circle(fw / 2 - 30, 36, 8, fill=NAVY, stroke=None), circle(fw / 2 + 30, 36, 8, fill=NAVY, stroke=None))
    sheet.save("kk_door_frame.svg", s, "The door frame (5.2 x 7.4 units), open in the middle; bottom edge on the porch.")


def make_bell(sheet):
    s = Svg(160, 200)
    s.add(s.shadow(84, 110, 70, 90, 0.25))
    s.add(rect(12, 10, 136, 180, 40, fill=WHITE))
    s.add(circle(80, 92, 50, fill=YELLOW), circle(80, 92, 34, fill=lighter(YELLOW, 0.5), stroke=None))
    s.add(path("M62 78 q18 -16 36 0", stroke=WHITE, sw=8))
    s.add(rect(52, 152, 56, 18, 8, fill=SKY, sw=4))
    sheet.save("kk_bell.svg", s, "The doorbell (1.6 x 2 units).")


def _pot(s, colour, petals):
    s.add(s.shadow(80, 212, 70, 12))
    s.add(path("M22 110 L138 110 L120 210 L40 210 Z", fill=colour))
    s.add(rect(12, 96, 136, 30, 10, fill=lighter(colour, 0.3)))
    return s


def make_decorations(sheet):
    s = _pot(Svg(160, 220), CORAL, PINK)
    sheet.save("kk_pot_left.svg", s, "Flower pot, left of the door (tappable).")
    s = _pot(Svg(160, 220), SKY, YELLOW)
    sheet.save("kk_pot_right.svg", s, "Flower pot, right of the door (tappable).")
    for name, petal in (("kk_flower_pink", PINK), ("kk_flower_yellow", YELLOW)):
        s = Svg(160, 200)
        s.add(path("M80 200 C76 150 86 120 80 80", stroke=mix(MINT, NAVY, 0.3), sw=10))
        s.add(path("M80 160 q-40 -20 -50 -50 q40 0 50 40 z", fill=MINT, sw=4))
        for i in range(6):
            a = i * 60
            s.add(g(ellipse(0, -30, 20, 30, fill=petal, sw=5), "translate(80 70) rotate(%d)" % a))
        s.add(circle(80, 70, 20, fill=YELLOW if petal != YELLOW else ORANGE))
        sheet.save(name + ".svg", s, "Flower swaying in its pot (pivot at its stem's foot).")
    s = Svg(200, 300)
    s.add(rect(88, 130, 24, 170, 6, fill=WOOD))
    s.add(path("M20 140 L20 70 Q20 20 100 20 Q180 20 180 70 L180 140 Z", fill=SKY))
    s.add(path("M40 130 L40 75 Q40 40 100 40", stroke=lighter(SKY, 0.5), sw=8))
    s.add(rect(150, 40, 12, 70, 4, fill=CORAL), rect(150, 40, 40, 26, 4, fill=CORAL))
    s.add(rect(60, 80, 80, 14, 6, fill=NAVY, stroke=None))
    sheet.save("kk_mailbox.svg", s, "The mailbox on its post (tappable).")
    s = Svg(160, 240)
    s.add(path("M80 0 L80 40", stroke=NAVY, sw=8))
    s.add(path("M30 60 L130 60 L110 40 L50 40 Z", fill=NAVY))
    s.add(rect(40, 60, 80, 120, 16, fill=lighter(YELLOW, 0.4)))
    s.add(ellipse(80, 120, 26, 40, fill=YELLOW, stroke=None))
    s.add(path("M30 180 L130 180 L110 210 L50 210 Z", fill=NAVY))
    s.add(circle(80, 224, 14, fill=NAVY, stroke=None))
    sheet.save("kk_lamp.svg", s, "The porch lamp hanging on the wall (tappable, it sways; pivot at its hook).")


def make_effects(sheet):
    s = Svg(80, 80)
    for x, y, r in ((40, 46, 26), (22, 40, 16), (58, 38, 18), (40, 26, 18)):
        s.add(circle(x, y, r, fill=WHITE, stroke=None))
    s.add(circle(34, 34, 8, fill=mix(WHITE, SKY, 0.6), stroke=None, opacity=0.9))
    sheet.save("kk_puff.svg", s, "Puff particle: a small white cloud.")
    s = Svg(400, 400)
    s.add(path("M200 60 C260 40 300 110 340 120 C390 130 370 200 330 220 C370 270 330 340 270 320 "
               "C240 380 160 370 150 320 C90 350 40 290 80 240 C30 210 40 140 100 140 C100 80 160 60 200 60 Z",
               fill=WHITE, stroke=None))
    for x, y, r in ((360, 70, 22), (60, 90, 16), (350, 340, 18), (50, 330, 24), (200, 20, 14)):
        s.add(circle(x, y, r, fill=WHITE, stroke=None))
    s.add(ellipse(170, 150, 40, 24, fill=mix(WHITE, NAVY, 0.1), stroke=None))
    sheet.save("kk_tomato_splat.svg", s, "Tomato splat over the screen (drawn white; the particles tint it red).")
    s = Svg(60, 80)
    s.add(path("M30 4 C40 30 56 44 56 56 C56 72 44 78 30 78 C16 78 4 72 4 56 C4 44 20 30 30 4 Z", fill=WHITE, stroke=None))
    sheet.save("kk_drop.svg", s, "Tomato drop particle (white; tinted red).")


# --- visitors -------------------------------------------------------------------------


def _eyes(kind, cx, cy):
    """Both eyes of a face kind at (cx, cy) for the left one, mirrored for the right."""
    if kind == "open":
        return A.eye_open(cx, cy)
    if kind == "wide":
        frag = circle(cx, cy, 26, fill=WHITE, sw=5) + circle(cx, cy + 2, 14, fill=NAVY, stroke=None) + circle(cx + 5, cy - 4, 5, fill=WHITE, stroke=None)
        return frag, (cx - 30, cy - 30, cx + 30, cy + 30)
    if kind == "lids":
        frag = A.eye_open(cx, cy)[0] + path("M%s %s Q%s %s %s %s Z" % (cx - 22, cy - 2, cx, cy - 34, cx + 22, cy - 2), fill=LILAC, sw=4)
        return frag, (cx - 26, cy - 32, cx + 26, cy + 28)
    if kind == "sleepy":
        frag = path("M%s %s Q%s %s %s %s" % (cx - 18, cy, cx, cy + 14, cx + 18, cy), stroke=NAVY, sw=6)
        return frag, (cx - 22, cy - 6, cx + 22, cy + 16)
    # angry: an eye under a slanted brow (the brow's slant is mirrored for the right eye)
    frag = A.eye_open(cx, cy + 4)[0] + path("M%s %s L%s %s" % (cx - 22, cy - 30, cx + 22, cy - 18), stroke=NAVY, sw=9)
    return frag, (cx - 28, cy - 36, cx + 28, cy + 32)


def _mouth(kind, cx, cy):
    if kind == "smile":
        return A.mouth_smile(cx, cy)
    if kind == "oh":
        return ellipse(cx, cy + 2, 12, 15, fill=NAVY, stroke=None) + ellipse(cx, cy + 8, 7, 5, fill=CORAL, stroke=None), (cx - 15, cy - 16, cx + 15, cy + 20)
    if kind == "flat":
        return path("M%s %s q10 -6 20 0 q10 6 20 0" % (cx - 20, cy + 2), stroke=NAVY, sw=5), (cx - 24, cy - 6, cx + 24, cy + 10)
    if kind == "yawn":
        return ellipse(cx, cy + 6, 16, 22, fill=NAVY, stroke=None) + ellipse(cx, cy + 16, 10, 8, fill=CORAL, stroke=None), (cx - 20, cy - 20, cx + 20, cy + 32)
    if kind == "grit":
        frag = rect(cx - 22, cy - 6, 44, 20, 6, fill=WHITE, sw=4) + path("M%s %s l0 20 M%s %s l0 20 M%s %s l44 0" % (cx - 7, cy - 6, cx + 7, cy - 6, cx - 22, cy + 4), stroke=NAVY, sw=3)
        return frag, (cx - 26, cy - 10, cx + 26, cy + 18)
    frag = path("M%s %s Q%s %s %s %s Z" % (cx - 24, cy - 4, cx, cy + 30, cx + 24, cy - 4), fill=NAVY, sw=4) + path("M%s %s l36 0" % (cx - 18, cy), stroke=WHITE, sw=6)
    return frag, (cx - 28, cy - 10, cx + 28, cy + 26)


def _prop(kind):
    if kind == "nightcap":
        # It flops to the left, behind the half-open door, so nothing of it shows past the frame.
        frag = path("M96 -196 Q60 -270 -20 -290 Q-90 -300 -130 -250 L-150 -200 Q-40 -250 96 -196 Z", fill=SKY) + \
            circle(-150, -196, 22, fill=WHITE) + path("M80 -206 Q-20 -250 -120 -236", stroke=WHITE, sw=8)
        return frag, (-178, -302, 104, -170)
    # Held up over the right paw, ready to throw.
    return g(A.tomato(0, 0), tr(96, -150, s=0.62)), (44, -206, 148, -102)


def make_visitors(sheet):
    VISITOR_PARTS.clear()
    for i, (fur, eyes, mouth, prop) in enumerate(VISITORS):
        parts = [
            ("ear_left", A.hamster_ear(fur, -1)),
            ("ear_right", A.hamster_ear(fur, 1)),
            ("body", A.hamster_body(fur)),
            ("head", A.hamster_head(fur)),
            ("eye_left", _eyes(eyes, *A.EYE_L)),
            ("eye_right", _eyes(eyes, *A.EYE_R)),
            ("mouth", _mouth(mouth, *A.MOUTH)),
            ("paw_left", A.paw(*A.PAW_L)),
            ("paw_right", A.paw(*A.PAW_R)),
        ]
        if prop:
            parts.append((prop, _prop(prop)))
        for slot, (frag, bbox) in parts:
            # The paws are the same on everyone: one pair for all six.
            shared = slot.startswith("paw_")
            stem = "kk_visitor_%s" % slot if shared else "kk_visitor%d_%s" % (i, slot)
            if shared and i > 0:
                VISITOR_PARTS.append((i, slot, stem) + part_file(frag, bbox)[1])
                continue
            if slot == "eye_right" and eyes == "angry":
                cx = A.EYE_R[0]
                frag = g(frag, "translate(%s 0) scale(-1 1) translate(%s 0)" % (cx, -cx))
            s, centre = part_file(frag, bbox)
            who = "Every visitor" if shared else "Visitor %d" % i
            sheet.save("visitors/%s.svg" % stem, s, "%s: %s." % (who, slot.replace("_", " ")))
            VISITOR_PARTS.append((i, slot, stem, centre[0], centre[1]))


def make_icon(sheet):
    s = Svg(360, 360)
    s.add(A.card(s, 360, lighter(YELLOW, 0.3), ORANGE))
    s.add(rect(100, 70, 160, 260, 12, fill=NAVY))
    s.add(g(A.hamster(ORANGE), tr(180, 330, s=0.72)))
    s.add(g(rect(0, 0, 96, 260, 10, fill=DOOR) + circle(74, 140, 10, fill=YELLOW), "translate(100 70)"))
    s.add(rect(86, 56, 188, 26, 10, fill=WHITE))
    s.add(path(star_d(300, 110, 34, 15), fill=YELLOW), path(star_d(62, 180, 22, 10), fill=WHITE))
    s.add(A.card_gloss(360))
    sheet.save("icon_knock_knock.svg", s, "Menu icon of MgKnockKnockLandscape (rounded card).")


def make(sheet):
    make_background(sheet)
    make_door(sheet)
    make_bell(sheet)
    make_decorations(sheet)
    make_effects(sheet)
    make_visitors(sheet)
    make_icon(sheet)


def notes():
    return [
        "### Knock Knock",
        "",
        "The door leaf is %d x %d px, centred at (0, %s) in the landscape scene; the doorway behind it is drawn"
        % (LEAF_W, LEAF_H, LEAF_Y),
        "into `kk_background` at the same place. Visitor parts are cropped around the hamster root (the middle of",
        "the bottom of its body); the rig (`tools/content/knock_knock_rig.py`) reads their centres from this module.",
        "",
    ]
