"""The fixture test game's art: background, target and menu icon. The fixture is a scene
of the tests only (not in the shipped build list or on the menu).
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
    lighter,
    path,
    rect,
    star_d,
)

FOLDER = "fixture"


def make_fixture(sheet):
    W, H = 1920, 1080
    s = Svg(W, H)
    s.add(rect(0, 0, W, H, fill=s.linear(0, 0, 0, H, [(0, lighter(YELLOW, 0.5)), (1, lighter(ORANGE, 0.4))]), stroke=None))
    for i in range(9):
        s.add(circle(120 + i * 210, 540 + 380 * math.sin(i * 1.7), 60 + 25 * (i % 3), fill=WHITE, stroke=None, opacity=0.3))
    sheet.save("fixture_background.svg", s, "Background of the fixture test game (landscape).")

    s = Svg(220, 220)
    s.add(circle(110, 110, 100, fill=CORAL))
    s.add(circle(110, 110, 70, fill=WHITE))
    s.add(circle(110, 110, 40, fill=CORAL))
    s.add(circle(110, 110, 14, fill=YELLOW, sw=4))
    s.add(path("M48 78 A68 68 0 0 1 84 40", stroke=lighter(CORAL, 0.6), sw=10))
    sheet.save("fixture_target.svg", s, "Tappable target of the fixture test game (2.2 units across).")


def make_icon(sheet):
    """The menu icon: a neutral stack of toy shapes."""
    S = 360
    s = Svg(S, S)
    s.add(A.card(s, S, lighter(LILAC, 0.3), lighter(PINK, 0.3)))
    s.add(s.shadow(180, 300, 120, 20, 0.3))
    s.add(rect(70, 190, 110, 110, 22, fill=MINT))
    s.add(rect(86, 202, 30, 16, 8, fill=lighter(MINT, 0.6), stroke=None))
    s.add(path("M250 180 L310 298 L190 298 Z", fill=SKY, sw=OUTLINE))
    s.add(path("M250 180 L310 298 L190 298 Z", fill=None, stroke=NAVY, sw=OUTLINE))
    s.add(circle(160, 130, 62, fill=CORAL))
    s.add(ellipse(138, 106, 16, 22, fill=lighter(CORAL, 0.55), stroke=None, transform="rotate(35 138 106)"))
    s.add(path(star_d(270, 92, 42, 19), fill=YELLOW, sw=5))
    s.add(A.card_gloss(S))
    sheet.save("icon_test_game.svg", s, "Menu icon of the fixture test game (neutral shapes).")


def make(sheet):
    make_fixture(sheet)
    make_icon(sheet)
