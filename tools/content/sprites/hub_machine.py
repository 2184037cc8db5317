"""The hub's prize machine: the cabinet with its glass, gift pile, chute and tray, the claw
(carriage and two arms), the lever and the grab button, five gift looks (each shows its
prize on the paper) and the five prizes (the rocket is the hub's own rocket art): bongo
drums, a bouncing ball, a monkey with cymbals and a helicopter, and the star the drums
throw.

Layout (world units at camera size 5, as the scene places it): the cabinet's centre at
(0.1, 1.35) (it runs above the view); the glass x -2.6..2.8, y -0.4..4.3; the chute over x -2.3..-0.5 (its middle
-1.4 is where the claw drops), the tray's floor at y -2.5; the claw rests at y 3.6; the
lever turns about (0, -4.2); the grab button at (2.0, -3.2).
"""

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
    rect,
    shade,
    star_d,
    tr,
)

FOLDER = "hub_machine"

RED = "#ff5a5f"
GREY = "#dfe7f2"
STEEL = "#a9b7c6"
DARK = "#2c3e50"
VIOLET_ = "#8f6fe0"
BROWN = "#b7773d"
GIFT_COLOURS = [CORAL, YELLOW, MINT, SKY, LILAC]

# The cabinet: 600 x 1130 px, x -2.9..3.1 and y -4.3..7.0 in the world (centre (0.1, 1.35));
# its top runs above the view, so the claw's cable never shows its end.
CAB_W, CAB_H = 600, 1130
CAB_X, CAB_Y = 0.1, 1.35


def wx(x):
    return int(round((x - CAB_X) * 100 + CAB_W / 2))


def wy(y):
    return int(round(CAB_H / 2 - (y - CAB_Y) * 100))


def rrect_d(x0, y0, x1, y1, r):
    return ("M%d %d L%d %d Q%d %d %d %d L%d %d Q%d %d %d %d L%d %d Q%d %d %d %d L%d %d Q%d %d %d %d Z"
            % (x0 + r, y0, x1 - r, y0, x1, y0, x1, y0 + r, x1, y1 - r, x1, y1, x1 - r, y1,
               x0 + r, y1, x0, y1, x0, y1 - r, x0, y0 + r, x0, y0, x0 + r, y0))


def prize_mark(k, cx, cy, u):
    """A small picture of prize k on a gift (u: its size in px)."""
    if k == 0:  # rocket
        return [path("M%g %g Q%g %g %g %g L%g %g Q%g %g %g %g Z" % (cx, cy - u, cx + u * 0.5, cy - u * 0.2, cx + u * 0.35, cy + u * 0.7,
                                                                  cx - u * 0.35, cy + u * 0.7, cx - u * 0.5, cy - u * 0.2, cx, cy - u), fill=WHITE, sw=4),
                circle(cx, cy - u * 0.1, u * 0.22, fill=SKY, sw=3), path("M%g %g L%g %g L%g %g Z" % (cx - u * 0.2, cy + u * 0.7, cx, cy + u * 1.05, cx + u * 0.2, cy + u * 0.7), fill=ORANGE, sw=3)]
    if k == 1:  # drum
        return [rect(cx - u * 0.6, cy - u * 0.3, u * 1.2, u * 0.9, u * 0.15, fill=ORANGE, sw=4), ellipse(cx, cy - u * 0.3, u * 0.6, u * 0.25, fill=WHITE, sw=4)]
    if k == 2:  # ball
        return [circle(cx, cy, u * 0.7, fill=RED, sw=4), path("M%g %g Q%g %g %g %g" % (cx - u * 0.7, cy, cx, cy - u * 0.5, cx + u * 0.7, cy), stroke=WHITE, sw=6)]
    if k == 3:  # monkey face
        return [circle(cx - u * 0.6, cy - u * 0.2, u * 0.25, fill=BROWN, sw=3), circle(cx + u * 0.6, cy - u * 0.2, u * 0.25, fill=BROWN, sw=3),
                circle(cx, cy, u * 0.6, fill=BROWN, sw=4), ellipse(cx, cy + u * 0.2, u * 0.4, u * 0.3, fill="#f3d2a8", stroke=None),
                circle(cx - u * 0.2, cy - u * 0.15, u * 0.08, fill=NAVY, stroke=None), circle(cx + u * 0.2, cy - u * 0.15, u * 0.08, fill=NAVY, stroke=None)]
    return [ellipse(cx, cy + u * 0.1, u * 0.6, u * 0.4, fill=RED, sw=4), path("M%g %g L%g %g" % (cx - u * 0.8, cy - u * 0.45, cx + u * 0.8, cy - u * 0.45), stroke=NAVY, sw=5),
            circle(cx + u * 0.2, cy, u * 0.18, fill=SKY, sw=3)]


def make_cabinet(sheet):
    gx0, gx1, gy0, gy1 = wx(-2.6), wx(2.8), wy(4.3), wy(-0.4)
    tx0, tx1, ty0, ty1 = wx(-2.5), wx(-0.3), wy(-1.4), wy(-2.55)
    # Behind the claw: the glass's inside, the rail, the gift pile, the chute and the tray.
    s = Svg(CAB_W, CAB_H)
    s.add(rect(gx0, gy0, gx1 - gx0, gy1 - gy0, 0, fill=s.linear(0, gy0, 0, gy1, [(0, lighter(SKY, 0.6)), (1, lighter(SKY, 0.25))]), stroke=None))
    s.add(rect(gx0 + 10, wy(4.15), gx1 - gx0 - 20, 16, 8, fill=STEEL, sw=4))
    pile = [(0.0, -0.1, 0), (0.9, -0.05, 1), (1.8, -0.1, 2), (2.4, 0.1, 3), (0.5, 0.45, 4), (1.4, 0.5, 0), (2.1, 0.7, 1)]
    for (x, y, k) in pile:
        cx, cy = wx(x), wy(y)
        s.add(rect(cx - 40, cy - 35, 80, 70, 10, fill=GIFT_COLOURS[k], sw=5), rect(cx - 7, cy - 35, 14, 70, fill=WHITE, stroke=None))
    s.add(rect(wx(-0.5), wy(-0.4) - 6, gx1 - wx(-0.5), 20, 6, fill=GREY, sw=5))
    s.add(rect(wx(-2.3), wy(-0.4) - 4, wx(-0.5) - wx(-2.3), wy(-2.5) - wy(-0.4), 0, fill=DARK, stroke=None))
    s.add(rect(wx(-2.3) + 10, wy(-0.4) - 2, wx(-0.5) - wx(-2.3) - 20, 14, 4, fill=YELLOW, stroke=None, opacity=0.8))
    s.add(rect(tx0, ty0, tx1 - tx0, ty1 - ty0, 0, fill=shade(LILAC, 0.45), stroke=None))
    sheet.save("hub_machine_back.svg", s, "Inside the prize machine (behind the claw; same size and place as the cabinet): glass, rail, gift pile, chute, tray.")
    # The cabinet in front, with holes for the glass and the tray.
    s = Svg(CAB_W, CAB_H)
    s.add(s.shadow(300, CAB_H - 20, 290, 18, 0.3))
    body = rrect_d(10, 10, CAB_W - 10, CAB_H - 10, 40) + " " + rrect_d(gx0, gy0, gx1, gy1, 20) + " " + rrect_d(tx0, ty0, tx1, ty1, 18)
    s.add(path(body, fill=PINK, fill_rule="evenodd"))
    # The marquee over the glass: a band of lights.
    s.add(rect(40, 40, CAB_W - 80, gy0 - 80, 30, fill=lighter(PINK, 0.35), sw=6))
    for i in range(9):
        for j in range(4):
            s.add(circle(80 + i * 55, 90 + j * 55 + (20 if i % 2 else 0), 13, fill=[YELLOW, WHITE, MINT, ORANGE][(i + j) % 4], sw=4))
    s.add(rect(wx(-2.6) + 40, gy0 - 150, 380, 90, 30, fill=VIOLET_, sw=6),
          path(star_d(wx(0.1), gy0 - 105, 34, 15, 5), fill=YELLOW, sw=4))
    # The glass's rim and shine.
    s.add(path(rrect_d(gx0, gy0, gx1, gy1, 20), fill=None, stroke=NAVY, sw=6))
    s.add(path("M%d %d Q%d %d %d %d" % (gx0 + 30, gy0 + 120, gx0 + 40, gy0 + 40, gx0 + 120, gy0 + 30), stroke=WHITE, sw=12, opacity=0.6))
    s.add(path(rrect_d(tx0, ty0, tx1, ty1, 18), fill=None, stroke=NAVY, sw=6))
    # The control panel.
    s.add(rect(wx(-0.9), wy(-2.2), wx(3.0) - wx(-0.9), wy(-4.15) - wy(-2.2), 24, fill=lighter(LILAC, 0.2), sw=6))
    s.add(ellipse(wx(0), wy(-4.15), 50, 14, fill=DARK, sw=5))
    sheet.save("hub_machine_cabinet.svg", s, "The prize machine's cabinet (6 x 11.3 units, centre (0.1, 1.35); its top above the view): holes for the glass and the tray, marquee, control panel.")
    s = Svg(240, 60)
    s.add(rect(6, 6, 228, 48, 16, fill=LILAC), path("M30 20 L210 20", stroke=WHITE, sw=8, opacity=0.6))
    sheet.save("hub_machine_tray_front.svg", s, "The tray's front lip (2.4 x 0.6 units), drawn over a gift in the tray.")


def make_claw(sheet):
    s = Svg(180, 420)
    s.add(path("M90 0 L90 330", stroke=STEEL, sw=12), path("M90 0 L90 330", stroke=NAVY, sw=3))
    s.add(rect(20, 320, 140, 90, 26, fill=YELLOW), circle(90, 365, 18, fill=ORANGE, sw=5))
    sheet.save("hub_machine_hand.svg", s, "The claw's carriage with its cable (1.8 x 4.2 units; the carriage's middle 1.55 below the centre).")
    for side, sx in (("left", 1), ("right", -1)):
        s = Svg(80, 180)
        d = "M40 6 L40 160 L%d 160" % (40 + 34 * sx)
        s.add(path(d, stroke=NAVY, sw=26, fill=None), path(d, stroke=STEEL, sw=14, fill=None), circle(40, 12, 12, fill=ORANGE, sw=5))
        sheet.save("hub_machine_arm_%s.svg" % side, s, "The claw's %s arm (0.8 x 1.8 units; it turns about its top, 0.8 above its centre)." % side)


def make_controls(sheet):
    s = Svg(140, 170)
    s.add(path("M70 100 L70 160", stroke=NAVY, sw=26), path("M70 100 L70 160", stroke=STEEL, sw=14))
    s.add(circle(70, 62, 55, fill=RED), path("M40 40 Q54 20 78 18", stroke=WHITE, sw=10, opacity=0.6))
    sheet.save("hub_machine_lever.svg", s, "The lever: stick and knob (1.4 x 1.7 units; it turns about its stick's end, 0.75 below the centre; the knob's centre 0.23 above).")
    s = Svg(180, 180)
    s.add(circle(90, 98, 80, fill=shade(MINT, 0.35), stroke=None), circle(90, 88, 80, fill=MINT))
    s.add(path("M90 40 L90 70 M60 70 L120 70 M60 70 L54 118 L70 130 M120 70 L126 118 L110 130", stroke=NAVY, sw=10, fill=None))
    s.add(path("M46 60 Q56 30 90 26", stroke=WHITE, sw=10, opacity=0.6))
    sheet.save("hub_machine_button.svg", s, "The grab button (1.8 units): a claw on a green button.")


def make_gifts(sheet):
    for k, col in enumerate(GIFT_COLOURS):
        s = Svg(150, 150)
        s.add(rect(8, 30, 134, 112, 16, fill=col), rect(64, 30, 22, 112, fill=WHITE, sw=4))
        s.add(path("M75 30 Q40 -4 36 24 Q40 36 75 30 Q110 -4 114 24 Q110 36 75 30", fill=WHITE, sw=5))
        s.add(circle(75, 88, 36, fill=WHITE, sw=4), prize_mark(k, 75, 88, 26))
        sheet.save("hub_machine_gift_%d.svg" % k, s, "Gift %d (1.5 units): its paper shows prize %d." % (k, k))


def make_prizes(sheet):
    for k, col in enumerate((ORANGE, CORAL)):
        s = Svg(170, 190)
        s.add(s.shadow(85, 180, 70, 10, 0.3))
        s.add(rect(18, 50, 134, 126, 24, fill=col), path("M30 80 L140 150 M140 80 L30 150", stroke=shade(col, 0.3), sw=6))
        s.add(ellipse(85, 50, 70, 30, fill="#fff4e0"), ellipse(85, 46, 54, 18, fill=WHITE, stroke=None))
        sheet.save("hub_machine_drum_%d.svg" % k, s, "Bongo drum %d (1.7 x 1.9 units)." % k)
    s = Svg(160, 160)
    s.add(circle(80, 80, 72, fill=RED), path("M10 80 Q80 20 150 80", stroke=WHITE, sw=12, fill=None), path("M30 120 Q80 150 130 120", stroke=YELLOW, sw=10, fill=None))
    s.add(path("M40 50 Q50 30 70 26", stroke=WHITE, sw=10, opacity=0.7))
    sheet.save("hub_machine_ball.svg", s, "The bouncing ball (1.6 units across).")
    # The monkey: body and head, and two arms with their cymbals (turned about the shoulder).
    s = Svg(240, 280)
    s.add(s.shadow(120, 270, 80, 10, 0.3))
    s.add(ellipse(120, 200, 70, 70, fill=BROWN), ellipse(120, 210, 42, 46, fill="#f3d2a8", stroke=None))
    s.add(circle(40, 80, 30, fill=BROWN), circle(200, 80, 30, fill=BROWN), circle(40, 80, 16, fill="#f3d2a8", stroke=None), circle(200, 80, 16, fill="#f3d2a8", stroke=None))
    s.add(circle(120, 86, 74, fill=BROWN), ellipse(120, 104, 56, 44, fill="#f3d2a8", stroke=None))
    s.add(circle(96, 74, 12, fill=NAVY, stroke=None), circle(144, 74, 12, fill=NAVY, stroke=None), circle(100, 70, 4, fill=WHITE, stroke=None), circle(148, 70, 4, fill=WHITE, stroke=None))
    s.add(path("M96 116 Q120 136 144 116", stroke=NAVY, sw=6), path("M120 10 Q110 -4 96 6", stroke=NAVY, sw=5))
    sheet.save("hub_machine_monkey.svg", s, "The cymbal monkey's body (2.4 x 2.8 units).")
    # Each arm reaches from its shoulder (the sprite's upper inner corner) out and down to
    # the hand, which holds its cymbal by the knob: a disc centred on the hand, so that the
    # clap (the arms turned inwards about the shoulders) brings the two cymbals together in
    # front of the belly. Turning leaves a disc a disc.
    for side, sx in (("left", -1), ("right", 1)):
        s = Svg(120, 120)
        shoulder = (60 - 35 * sx, 25)
        hand = (60 + 15 * sx, 75)
        arm = "M%d %d L%d %d" % (shoulder + hand)
        s.add(path(arm, stroke=NAVY, sw=28), path(arm, stroke=BROWN, sw=16))
        s.add(circle(hand[0], hand[1], 30, fill=YELLOW, sw=5), circle(hand[0], hand[1], 19, fill=None, stroke=shade(YELLOW, 0.25), sw=3))
        s.add(path("M%d %d Q%d %d %d %d" % (hand[0] - 16 * sx, hand[1] - 18, hand[0] - 24 * sx, hand[1] - 8, hand[0] - 24 * sx, hand[1] + 4), stroke=WHITE, sw=4, opacity=0.8))
        s.add(circle(hand[0], hand[1], 12, fill=BROWN, sw=4), circle(hand[0] - 3 * sx, hand[1] - 3, 5, fill="#f3d2a8", stroke=None))
        sheet.save("hub_machine_monkey_arm_%s.svg" % side, s, "The monkey's %s arm with its cymbal in its hand (1.2 x 1.2 units; it turns about its shoulder, 0.35 up and 0.35 in from the centre; the hand 0.5 out and 0.5 down from the shoulder)." % side)
    s = Svg(300, 200)
    s.add(s.shadow(150, 192, 100, 8, 0.25))
    s.add(path("M200 100 L290 80 L290 110 L200 130 Z", fill=RED), rect(272, 60, 20, 60, 8, fill=YELLOW, sw=4))
    s.add(ellipse(130, 110, 100, 70, fill=RED), path("M70 88 Q90 56 140 56 L150 110 L70 110 Z", fill=lighter(SKY, 0.3), sw=5))
    s.add(path("M80 180 L200 180 M100 160 L100 180 M180 160 L180 180", stroke=NAVY, sw=8), rect(126, 24, 12, 20, 4, fill=STEEL, sw=3))
    sheet.save("hub_machine_helicopter.svg", s, "The helicopter's body (3 x 2 units).")
    s = Svg(320, 40)
    s.add(rect(6, 12, 308, 16, 8, fill=DARK), circle(160, 20, 12, fill=STEEL, sw=4))
    sheet.save("hub_machine_rotor.svg", s, "The helicopter's rotor (3.2 units; its spin is a squash of its width).")
    s = Svg(60, 60)
    s.add(path(star_d(30, 30, 26, 11, 5), fill=WHITE, stroke=None))
    sheet.save("hub_machine_star.svg", s, "A star the drums throw (white: the particles colour it).")


def make(sheet):
    make_cabinet(sheet)
    make_claw(sheet)
    make_controls(sheet)
    make_gifts(sheet)
    make_prizes(sheet)


def notes():
    return [
        "### The prize machine",
        "",
        "The prize machine (`hub_machine/`): cabinet and its inside centred at (0.1, 1.35); glass x -2.6..2.8, y -0.4..4.3;",
        "chute x -2.3..-0.5 (the claw drops at x -1.4), tray floor y -2.5; claw rest y 3.6, its arms",
        "turn about (+-0.8, -0.3) of the carriage; lever pivot (0, -4.2), knob (0, -3.22); grab button (2.0, -3.2).",
        "",
    ]
