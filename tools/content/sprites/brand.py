"""The brand folder: the Tapland wordmark and the intro's picture and video layers."""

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
    g,
    lighter,
    num,
    path,
    poly_d,
    rect,
    star_d,
    tr,
)

FOLDER = "brand"


LOGO_SIZE = [0, 0]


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


def make_logo(sheet):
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
    sheet.save("tapland_logo.svg", s, "The Tapland wordmark: curtain logo, intro video, intro scene under the video.")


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


def make_intro_background(sheet):
    W, H, cx, cy = INTRO["W"], INTRO["H"], INTRO["cx"], INTRO["cy"]
    s = Svg(W, H)
    s.add(_intro_sky(s))
    s.add(_intro_rays(cx, cy, 2400))
    sheet.save("intro_background.svg", s, "Intro scene background under the video: the video's last frame without the logo (sunburst centred at 45% height).")

    s = Svg(W, H)
    s.add(_intro_sky(s))
    sheet.save("intro_sky.svg", s, "Intro video layer: the sky glow without rays.")

    # Square so that it can turn about its centre and still cover the frame.
    S = 2400
    s = Svg(S, S)
    s.add(_intro_rays(S / 2, S / 2, S / 2 * 1.05))
    sheet.save("intro_rays.svg", s, "Intro video layer: twelve light rays, turned about the centre by the video.")


def make(sheet):
    make_logo(sheet)
    make_intro_background(sheet)


def notes():
    lw = 1152  # the logo spans 60% of the width in the intro
    return [
        "",
        "## Intro scene still",
        "",
        "The intro video's last frame is this picture, so that hiding the video at its end",
        "shows no jump: `intro_background` filling the landscape screen (at (0, 0), 19.2 by",
        "10.8 units) with `tapland_logo` over it at (0, %s), scale %s (%s units wide)." % (
            num((INTRO["H"] / 2 - INTRO["cy"]) / 100), "%.3f" % (lw / LOGO_SIZE[0]), num(lw / 100)),
        "`intro_sky` and `intro_rays` are the layers the video turns; scenes need not use them.",
    ]
