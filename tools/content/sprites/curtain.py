"""The curtain folder: the scene-change curtain's full-screen picture."""

import math

from svg_kit import (
    LILAC,
    PINK,
    SKY,
    Svg,
    lighter,
    path,
    rect,
    smooth_d,
)

FOLDER = "curtain"


def make_curtain(sheet):
    W, H = 1920, 1080
    s = Svg(W, H)
    s.add(rect(0, 0, W, H, fill=s.linear(0, 0, 0, H, [(0, lighter(SKY, 0.2)), (0.55, lighter(LILAC, 0.25)), (1, PINK)]), stroke=None))
    # Soft horizontal waves: they survive being stretched to a portrait screen.
    bands = [(260, lighter(SKY, 0.55), 0.55, 0), (520, lighter(LILAC, 0.55), 0.45, 1.3), (800, lighter(PINK, 0.5), 0.5, 2.4)]
    for y, col, op, ph in bands:
        top = [(i * W / 24, y + 34 * math.sin(i * 0.9 + ph)) for i in range(25)]
        bottom = [(i * W / 24, y + 120 + 26 * math.sin(i * 0.7 + ph + 1.0)) for i in range(24, -1, -1)]
        s.add(path(smooth_d(top + bottom, close=True, tension=0.8), fill=col, stroke=None, opacity=op))
    sheet.save("curtain_background.svg", s, "Full-screen image of the scene-change curtain (stretches to any screen; waves only, no round shapes).")


def make(sheet):
    make_curtain(sheet)
