"""The roulette's prizes in the toy hub: the balloon (drawn white, tinted by the game), the
animal bubble and its five animals, four sweets for the candy rain, the hungry eater and
its hint, the reward star, the piñata whole and broken, five bouncy balls and the pop
spark.
"""

import math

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
    star_d,
    tr,
)

FOLDER = "hub_prizes"

BROWN = "#b9835a"
CREAM = "#fff4dc"


def _eyes(s, cx, cy, gap, r=11):
    for sx in (-1, 1):
        s.add(circle(cx + sx * gap, cy, r, fill=NAVY, stroke=None))
        s.add(circle(cx + sx * gap + r * 0.35, cy - r * 0.4, r * 0.35, fill=WHITE, stroke=None))


def _smile(s, cx, cy, w=20):
    s.add(path("M%s %s Q%s %s %s %s" % (cx - w, cy, cx, cy + w * 0.8, cx + w, cy), fill="none", sw=5))


def _cheeks(s, cx, cy, gap):
    for sx in (-1, 1):
        s.add(ellipse(cx + sx * gap, cy, 12, 8, fill=PINK, stroke=None, opacity=0.8))


def balloon(sheet):
    s = Svg(160, 230)
    # White so that the tint is the balloon's colour; the knot and string stay dark.
    s.add(path("M80 176 C78 196 90 206 80 228", fill="none", sw=4))
    s.add(path("M80 10 C124 10 150 46 150 88 C150 134 112 170 80 174 C48 170 10 134 10 88 "
               "C10 46 36 10 80 10 Z", fill=WHITE, sw=OUTLINE))
    s.add(path("M70 174 L90 174 L84 184 L76 184 Z", fill=WHITE, sw=4))
    s.add(ellipse(52, 60, 14, 26, fill=WHITE, stroke=None, opacity=0.9, transform="rotate(-20 52 60)"))
    s.add(ellipse(52, 60, 9, 18, fill=mix(WHITE, SKY, 0.1), stroke=None, transform="rotate(-20 52 60)"))
    sheet.save("prize_balloon.svg", s, "A prize balloon (1.6 x 2.3 units), white: the game tints it.")


def bubble(sheet):
    s = Svg(240, 240)
    fill = s.radial(150, 90, 150, [(0, WHITE, 0.35), (0.7, SKY, 0.35), (1, mix(SKY, LILAC, 0.4), 0.6)])
    s.add(circle(120, 120, 112, fill=fill, stroke=mix(SKY, NAVY, 0.35), sw=5))
    s.add(path("M58 70 C72 48 98 36 122 36", fill="none", stroke=WHITE, sw=12,
               opacity=0.85))
    s.add(circle(176, 176, 9, fill=WHITE, stroke=None, opacity=0.7))
    sheet.save("prize_bubble.svg", s, "An animal's bubble (2.4 units across); the animal sits inside.")


def _animal_sheet(sheet, name, use, draw):
    s = Svg(170, 170)
    draw(s)
    sheet.save("prize_animal_%s.svg" % name, s, use)


def _cow(s):
    for sx in (-1, 1):
        s.add(path("M%s 52 C%s 34 %s 26 %s 20" % (85 + sx * 40, 85 + sx * 52, 85 + sx * 62, 85 + sx * 58),
                   fill=CREAM, sw=5))
        s.add(ellipse(85 + sx * 60, 66, 20, 11, fill=WHITE, sw=5, transform="rotate(%d %d 66)" % (sx * 20, 85 + sx * 60)))
    s.add(ellipse(85, 86, 56, 58, fill=WHITE, sw=OUTLINE))
    s.add(path("M40 60 C52 48 70 56 66 72 C60 84 44 80 40 60 Z", fill=NAVY, stroke=None))
    s.add(ellipse(85, 124, 40, 24, fill=PINK, sw=5))
    for sx in (-1, 1):
        s.add(ellipse(85 + sx * 16, 124, 6, 8, fill=shade(PINK, 0.4), stroke=None))
    _eyes(s, 85, 82, 22)


def _duck(s):
    s.add(circle(85, 82, 60, fill=YELLOW, sw=OUTLINE))
    s.add(path("M70 24 C74 10 86 8 88 22", fill=YELLOW, sw=5))
    s.add(path("M52 108 C62 96 108 96 118 108 C110 126 60 126 52 108 Z", fill=ORANGE, sw=5))
    s.add(path("M58 108 L112 108", fill="none", stroke=shade(ORANGE, 0.4), sw=4))
    _eyes(s, 85, 72, 24)
    _cheeks(s, 85, 94, 42)


def _cat(s):
    for sx in (-1, 1):
        s.add(path("M%s 60 L%s 14 L%s 46 Z" % (85 + sx * 52, 85 + sx * 50, 85 + sx * 14), fill=ORANGE, sw=5))
        s.add(path("M%s 50 L%s 26 L%s 46 Z" % (85 + sx * 44, 85 + sx * 44, 85 + sx * 24), fill=PINK, stroke=None))
    s.add(ellipse(85, 92, 62, 54, fill=ORANGE, sw=OUTLINE))
    for sx in (-1, 1):
        s.add(path("M%s 104 L%s 98 M%s 112 L%s 114" % (85 + sx * 30, 85 + sx * 62, 85 + sx * 30, 85 + sx * 62),
                   fill="none", sw=3))
    s.add(path("M78 102 L92 102 L85 110 Z", fill=PINK, sw=3))
    s.add(path("M85 110 Q76 122 68 114 M85 110 Q94 122 102 114", fill="none", sw=4))
    _eyes(s, 85, 84, 24)


def _dog(s):
    s.add(ellipse(85, 88, 56, 56, fill=lighter(BROWN, 0.35), sw=OUTLINE))
    for sx in (-1, 1):
        s.add(ellipse(85 + sx * 56, 82, 18, 38, fill=BROWN, sw=5, transform="rotate(%d %d 82)" % (sx * 14, 85 + sx * 56)))
    s.add(ellipse(85, 116, 34, 24, fill=CREAM, sw=4))
    s.add(ellipse(85, 104, 13, 9, fill=NAVY, stroke=None))
    s.add(path("M85 112 L85 122 M72 124 Q85 134 98 124", fill="none", sw=4))
    s.add(path("M92 128 C92 142 104 142 104 128 Z", fill=CORAL, sw=3))
    _eyes(s, 85, 76, 24)


def _sheep(s):
    for i in range(10):
        a = 2 * math.pi * i / 10
        s.add(circle(85 + 52 * math.cos(a), 82 + 48 * math.sin(a), 24, fill=WHITE, sw=5))
    s.add(circle(85, 82, 52, fill=WHITE, stroke=None))
    for sx in (-1, 1):
        s.add(ellipse(85 + sx * 40, 92, 16, 9, fill=NAVY, stroke=None, transform="rotate(%d %d 92)" % (sx * 30, 85 + sx * 40)))
    s.add(ellipse(85, 100, 30, 38, fill=mix(NAVY, LILAC, 0.35), sw=5))
    s.add(path("M76 122 Q85 130 94 122", fill="none", stroke=WHITE, sw=4))
    _eyes(s, 85, 94, 14, r=8)


ANIMALS = [
    ("cow", "The cow in its bubble (1.7 units).", _cow),
    ("duck", "The duck in its bubble.", _duck),
    ("cat", "The cat in its bubble.", _cat),
    ("dog", "The dog in its bubble.", _dog),
    ("sheep", "The sheep in its bubble.", _sheep),
]


def sweets(sheet):
    s = Svg(120, 80)
    for sx in (-1, 1):
        s.add(path("M%s 40 L%s 14 L%s 66 Z" % (60 + sx * 24, 60 + sx * 56, 60 + sx * 56), fill=PINK, sw=4))
    s.add(ellipse(60, 40, 30, 26, fill=CORAL, sw=5))
    s.add(path("M42 30 Q60 18 78 30", fill="none", stroke=lighter(CORAL, 0.6), sw=6))
    sheet.save("prize_food_candy.svg", s, "A wrapped sweet falling in the candy rain (1.2 units).")

    s = Svg(90, 130)
    s.add(rect(40, 70, 10, 58, rx=4, fill=WHITE, sw=4))
    s.add(circle(45, 45, 40, fill=YELLOW, sw=5))
    for r, c in ((30, CORAL), (19, WHITE), (9, CORAL)):
        s.add(circle(45, 45, r, fill="none", stroke=c, sw=6))
    sheet.save("prize_food_lollipop.svg", s, "A lollipop in the candy rain.")

    s = Svg(110, 110)
    s.add(path("M18 58 L30 104 L80 104 L92 58 Z", fill=SKY, sw=5))
    for x in (38, 55, 72):
        s.add(path("M%d 62 L%d 100" % (x, x - 2 + (x - 55) // 10), fill="none", stroke=shade(SKY, 0.3), sw=3))
    s.add(path("M12 60 C8 36 30 20 55 20 C80 20 102 36 98 60 C90 68 20 68 12 60 Z", fill=PINK, sw=5))
    s.add(circle(55, 14, 10, fill=CORAL, sw=4))
    for x, y, c in ((34, 40, YELLOW), (58, 34, MINT), (76, 46, WHITE), (46, 52, LILAC)):
        s.add(rect(x, y, 9, 4, rx=2, fill=c, stroke=None, transform="rotate(30 %d %d)" % (x, y)))
    sheet.save("prize_food_cupcake.svg", s, "A cupcake in the candy rain.")

    s = Svg(110, 110)
    s.add(circle(55, 55, 48, fill=mix(ORANGE, BROWN, 0.4), sw=5))
    s.add(path("M12 52 C16 22 40 10 55 10 C80 10 98 26 98 52 C90 44 84 60 74 54 C64 48 56 64 46 56 "
               "C36 48 26 62 12 52 Z", fill=LILAC, sw=4))
    s.add(circle(55, 55, 15, fill=WHITE, sw=5))
    for x, y, c in ((32, 30, YELLOW), (70, 24, MINT), (84, 42, WHITE), (44, 22, CORAL)):
        s.add(rect(x, y, 9, 4, rx=2, fill=c, stroke=None, transform="rotate(-25 %d %d)" % (x, y)))
    sheet.save("prize_food_donut.svg", s, "A doughnut in the candy rain.")


def eater(sheet):
    s = Svg(300, 240)
    s.add(s.shadow(150, 226, 110, 12))
    s.add(path("M30 140 C20 60 80 20 150 20 C220 20 280 60 270 140 C264 200 220 222 150 222 "
               "C80 222 36 200 30 140 Z", fill=MINT, sw=OUTLINE))
    for sx in (-1, 1):
        s.add(ellipse(150 + sx * 104, 196, 28, 18, fill=shade(MINT, 0.15), sw=5))
    # The wide open mouth the sweets fall into.
    s.add(path("M70 104 C90 86 210 86 230 104 C224 176 76 176 70 104 Z", fill=shade(CORAL, 0.35), sw=5))
    s.add(path("M100 150 C120 132 180 132 200 150 C186 166 114 166 100 150 Z", fill=CORAL, stroke=None))
    for x in (104, 134, 166, 196):
        s.add(path("M%d 98 L%d 112 L%d 98 Z" % (x - 9, x, x + 9), fill=WHITE, sw=3))
    _eyes(s, 150, 58, 46, r=15)
    _cheeks(s, 150, 86, 92)
    sheet.save("prize_eater.svg", s, "The hungry eater of the candy rain (3 units); its mouth is the catcher.")

    s = Svg(260, 130)
    for sx in (-1, 1):
        s.add(path("M%d 65 L%d 40 L%d 90 Z" % (130 + sx * 120, 130 + sx * 86, 130 + sx * 86), fill=YELLOW, sw=5))
    s.add(path("M112 20 C112 8 128 8 128 20 L128 62 C136 54 150 56 150 68 L150 104 C150 118 140 126 126 126 "
               "L110 126 C98 126 88 118 84 106 L76 80 C72 70 84 64 92 72 L100 82 L112 82 Z",
               fill=WHITE, sw=5))
    sheet.save("prize_eater_hint.svg", s, "The hint over the eater until the child first drags: a hand between two arrows.")

    s = Svg(120, 120)
    s.add(path(star_d(60, 62, 54, 24), fill=YELLOW, sw=5))
    s.add(path(star_d(60, 62, 30, 13), fill=lighter(YELLOW, 0.6), stroke=None))
    sheet.save("prize_point.svg", s, "The reward star that rises from the eater's mouth.")


def _pinata_body(s, colours):
    stripes = [CORAL, YELLOW, MINT, SKY, LILAC, PINK]
    s.add(path("M60 150 L60 226 M96 150 L96 226 M196 150 L196 226 M232 150 L232 226", fill="none", sw=16,
               stroke=NAVY))
    s.add(path("M60 150 L60 222 M96 150 L96 222 M196 150 L196 222 M232 150 L232 222", fill="none", sw=9,
               stroke=YELLOW))
    body = "M40 86 C40 70 56 62 72 62 L230 62 C246 62 256 72 256 90 L256 140 C256 156 244 164 228 164 L68 164 C52 164 40 156 40 140 Z"
    s.add(path(body, fill=colours[0], sw=OUTLINE))
    for i, y in enumerate(range(76, 160, 18)):
        s.add(path("M46 %d L250 %d" % (y, y), fill="none", stroke=stripes[i % len(stripes)], sw=10))
    s.add(path("M256 96 C276 96 286 112 282 130", fill="none", sw=10, stroke=NAVY))
    # Head and ears.
    s.add(path("M40 86 C24 80 14 60 20 40 C26 20 52 14 66 26 C78 36 78 58 72 66 Z", fill=colours[1], sw=OUTLINE))
    for x in (26, 50):
        s.add(path("M%d 30 L%d 0 L%d 28 Z" % (x, x + 6, x + 16), fill=colours[1], sw=5))
    s.add(circle(40, 42, 8, fill=NAVY, stroke=None))
    s.add(circle(43, 39, 3, fill=WHITE, stroke=None))
    s.add(path("M22 62 Q30 70 40 66", fill="none", sw=4))


def pinata(sheet):
    s = Svg(300, 240)
    s.add(path("M150 0 L150 62", fill="none", sw=4))
    _pinata_body(s, [ORANGE, PINK])
    sheet.save("prize_pinata.svg", s, "The piñata donkey hanging on its string (3 x 2.4 units).")

    s = Svg(300, 240)
    s.add(path("M150 0 L150 40", fill="none", sw=4))
    # Two halves with a zigzag crack, the sweets showing.
    s.add(g(path("M40 86 C40 70 56 62 72 62 L150 62 L136 84 L156 104 L134 126 L150 164 L68 164 "
                 "C52 164 40 156 40 140 Z", fill=ORANGE, sw=OUTLINE), tr(-14, 10, rot=-8)))
    s.add(g(path("M150 62 L230 62 C246 62 256 72 256 90 L256 140 C256 156 244 164 228 164 L150 164 L134 126 "
                 "L156 104 L136 84 Z", fill=ORANGE, sw=OUTLINE), tr(18, 16, rot=9)))
    for x, y, c in ((140, 140, CORAL), (160, 120, YELLOW), (150, 170, MINT), (132, 110, LILAC)):
        s.add(circle(x, y, 10, fill=c, sw=3))
    sheet.save("prize_pinata_broken.svg", s, "The piñata broken open (same frame as prize_pinata).")


BALL_LOOKS = [
    ("beach", [CORAL, WHITE, SKY, YELLOW]),
    ("star", [LILAC, YELLOW]),
    ("dots", [MINT, WHITE]),
    ("stripe", [ORANGE, WHITE]),
    ("swirl", [PINK, CORAL]),
]


def balls(sheet):
    for name, cols in BALL_LOOKS:
        s = Svg(120, 120)
        s.add(circle(60, 60, 54, fill=cols[0], sw=OUTLINE))
        if name == "beach":
            for i, c in enumerate(cols[1:]):
                a = math.radians(120 * i - 90)
                x, y = 60 + 54 * math.cos(a), 60 + 54 * math.sin(a)
                s.add(path("M60 60 L%s %s A54 54 0 0 1 %s %s Z" % (
                    x, y, 60 + 54 * math.cos(a + 1.05), 60 + 54 * math.sin(a + 1.05)), fill=c, stroke=None))
            s.add(circle(60, 60, 54, fill="none", sw=OUTLINE))
            s.add(circle(60, 60, 10, fill=WHITE, sw=4))
        elif name == "star":
            s.add(path(star_d(60, 62, 32, 14), fill=cols[1], sw=4))
        elif name == "dots":
            for x, y in ((40, 40), (80, 44), (58, 80), (30, 74), (88, 80)):
                s.add(circle(x, y, 9, fill=cols[1], stroke=None))
        elif name == "stripe":
            s.add(path("M8 52 C40 40 80 40 112 52 L112 68 C80 56 40 56 8 68 Z", fill=cols[1], stroke=None))
            s.add(circle(60, 60, 54, fill="none", sw=OUTLINE))
        else:
            for r in (34, 16):
                s.add(circle(60, 60, r, fill="none", stroke=cols[1], sw=8))
        s.add(ellipse(40, 36, 12, 8, fill=WHITE, stroke=None, opacity=0.6, transform="rotate(-30 40 36)"))
        sheet.save("prize_ball_%s.svg" % name, s, "A bouncy ball of the ball prize (1.2 units).")


def spark(sheet):
    s = Svg(48, 48)
    s.add(path(star_d(24, 24, 22, 9, n=4, rot=0), fill=WHITE, stroke=None))
    sheet.save("prize_spark.svg", s, "One spark of a balloon's pop (tinted by the effect).")


def make(sheet):
    balloon(sheet)
    bubble(sheet)
    for name, use, draw in ANIMALS:
        _animal_sheet(sheet, name, use, draw)
    sweets(sheet)
    eater(sheet)
    pinata(sheet)
    balls(sheet)
    spark(sheet)
