"""The menu folder: the main menu's background and the home and back buttons. Each game's
menu icon is drawn by that game's own module, into its own folder.
"""

import random

import art_parts as A
from svg_kit import (
    CORAL,
    LILAC,
    MINT,
    ORANGE,
    OUTLINE,
    PINK,
    SKY,
    WHITE,
    YELLOW,
    Svg,
    circle,
    lighter,
    num,
    path,
    rect,
    smooth_d,
    star_d,
)

FOLDER = "menu"


def make_menu_background(sheet):
    W, H = 1080, 1920
    s = Svg(W, H)
    s.add(rect(0, 0, W, H, fill=s.linear(0, 0, 0, H, [(0, SKY), (0.6, lighter(LILAC, 0.55)), (1, lighter(PINK, 0.2))]), stroke=None))
    rnd = random.Random(11)
    for i in range(26):
        x, y = rnd.uniform(0, W), rnd.uniform(0, H * 0.85)
        r = rnd.uniform(18, 70)
        s.add(circle(x, y, r, fill=WHITE, stroke=None, opacity=0.22))
    s.add(A.cloud(220, 210, 1.3), A.cloud(860, 420, 1.0), A.cloud(150, 860, 0.8), A.cloud(920, 1180, 0.9))
    for i in range(16):
        x, y = rnd.uniform(40, W - 40), rnd.uniform(80, H * 0.8)
        col = rnd.choice([YELLOW, WHITE, PINK, MINT])
        s.add(path(star_d(x, y, 26, 10, n=4, rot=rnd.uniform(-90, -60)), fill=col, stroke=None, opacity=0.8))
    # Rolling hills at the foot of the menu.
    s.add(path(smooth_d([(-60, 1760), (260, 1640), (620, 1700), (900, 1610), (1160, 1680), (1160, 1980), (-60, 1980)]), fill=lighter(MINT, 0.35), stroke=None))
    s.add(path(smooth_d([(-60, 1830), (300, 1740), (700, 1800), (1160, 1740), (1160, 1980), (-60, 1980)]), fill=MINT, stroke=None))
    sheet.save("menu_background.svg", s, "Main menu background (portrait reference screen), behind the scroll view.")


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


def make_buttons(sheet):
    S = 160
    s = Svg(S, S)
    s.add(round_button(s, S, CORAL))
    house = "M80 40 L120 76 L110 76 L110 116 L50 116 L50 76 L40 76 Z"
    s.add(path(house, fill=WHITE, sw=5))
    s.add(rect(70, 90, 20, 26, 6, fill=ORANGE, sw=4))
    sheet.save("button_home.svg", s, "Home button: back to the main menu from a minigame (160 px = 1.6 units).")

    s = Svg(S, S)
    s.add(round_button(s, S, ORANGE))
    arrow = "M42 80 L80 44 L80 66 L118 66 L118 94 L80 94 L80 116 Z"
    s.add(path(arrow, fill=WHITE, sw=5))
    sheet.save("button_back.svg", s, "Back button (the global back button of minigame scenes; 160 px = 1.6 units).")


def make(sheet):
    make_menu_background(sheet)
    make_buttons(sheet)
