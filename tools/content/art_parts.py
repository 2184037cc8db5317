"""Shared character and prop drawings (flat, gradient-free fragments) used both as
sprite files of their own and inside composed pictures (menu icon, tutorial figure),
and the pieces several folders draw alike: clouds and the menu icons' rounded card.

Coordinates are reference pixels. The hamster is drawn around its root at (0, 0), the
middle of the bottom of its body, with y growing downwards as in SVG. The pipe is drawn
around the middle of its rim (0, 0).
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
    circle,
    ellipse,
    g,
    lighter,
    mix,
    num,
    path,
    rect,
    shade,
    smooth_d,
    star_d,
    tr,
)

FURS = {"orange": ORANGE, "golden": YELLOW, "lilac": LILAC}

# --- hamster ------------------------------------------------------------------------

# Where each part's own origin sits relative to the hamster root (px, y down). Part
# drawings below are made around these points, and bbox is in root coordinates.
EYE_L = (-40, -160)
EYE_R = (40, -160)
MOUTH = (0, -104)
EAR_L = (-72, -204)
EAR_R = (72, -204)
PAW_L = (-52, -72)
PAW_R = (52, -72)
STARS = (0, -250)


def _pad(b, m):
    return (b[0] - m, b[1] - m, b[2] + m, b[3] + m)


def hamster_body(fur):
    belly = mix(fur, WHITE, 0.65)
    d = "M0 0 C-60 0 -86 -22 -86 -55 C-86 -95 -50 -118 0 -118 C50 -118 86 -95 86 -55 C86 -22 60 0 0 0 Z"
    frag = "".join(
        [
            path(d, fill=fur),
            ellipse(0, -46, 50, 38, fill=belly, stroke=None),
            ellipse(-52, -70, 11, 20, fill=lighter(fur, 0.55), stroke=None, transform="rotate(25 -52 -70)"),
        ]
    )
    return frag, _pad((-86, -118, 86, 0), 4)


def hamster_head(fur):
    d = (
        "M0 -228 C66 -228 106 -192 106 -145 C106 -102 64 -78 0 -78 "
        "C-64 -78 -106 -102 -106 -145 C-106 -192 -66 -228 0 -228 Z"
    )
    nose = "M-12 -134 Q0 -141 12 -134 Q9 -123 0 -121 Q-9 -123 -12 -134 Z"
    frag = "".join(
        [
            path(d, fill=fur),
            ellipse(-52, -196, 26, 12, fill=lighter(fur, 0.55), stroke=None, transform="rotate(-28 -52 -196)"),
            ellipse(0, -112, 52, 31, fill=WHITE, stroke=None),
            ellipse(-70, -120, 20, 12, fill=PINK, stroke=None),
            ellipse(70, -120, 20, 12, fill=PINK, stroke=None),
            path(nose, fill=mix(PINK, CORAL, 0.55), sw=4),
        ]
    )
    return frag, _pad((-106, -228, 106, -78), 4)


def hamster_ear(fur, side):
    cx, cy = EAR_L if side < 0 else EAR_R
    frag = circle(cx, cy, 28, fill=fur) + circle(cx + side * 3, cy - 3, 15, fill=PINK, stroke=None)
    return frag, _pad((cx - 28, cy - 28, cx + 28, cy + 28), 4)


def eye_open(cx=0, cy=0):
    frag = "".join(
        [
            ellipse(cx, cy, 18, 24, fill=NAVY, stroke=None),
            circle(cx + 6, cy - 9, 7, fill=WHITE, stroke=None),
            circle(cx - 6, cy + 9, 3.5, fill=WHITE, stroke=None),
        ]
    )
    return frag, (cx - 20, cy - 26, cx + 20, cy + 26)


def eye_dizzy(cx=0, cy=0):
    pts = []
    turns, rmax = 2.2, 14.0
    steps = 60
    for i in range(steps + 1):
        t = i / steps
        a = t * turns * 2 * math.pi
        r = 1.5 + t * rmax
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    spiral = path("M" + " L".join("%s %s" % (num(x), num(y)) for x, y in pts), stroke=NAVY, sw=4.5)
    frag = circle(cx, cy, 21, fill=WHITE, sw=5) + spiral
    return frag, (cx - 24, cy - 24, cx + 24, cy + 24)


def mouth_smile(cx=0, cy=0):
    def p(x, y):
        return "%s %s" % (num(cx + x), num(cy + y))

    teeth = rect(cx - 9, cy - 1, 8.5, 11, 2, fill=WHITE, sw=3) + rect(cx + 0.5, cy - 1, 8.5, 11, 2, fill=WHITE, sw=3)
    line = path("M%s Q%s %s Q%s %s" % (p(-19, -4), p(-9.5, 6), p(0, -2), p(9.5, 6), p(19, -4)), stroke=NAVY, sw=5)
    return teeth + line, (cx - 23, cy - 9, cx + 23, cy + 13)


def mouth_dizzy(cx=0, cy=0):
    frag = g(
        [
            ellipse(0, 2, 13, 11, fill=NAVY, stroke=None),
            ellipse(0, 7, 8, 4.5, fill=CORAL, stroke=None),
        ],
        tr(cx, cy, rot=-8),
    )
    return frag, (cx - 16, cy - 12, cx + 16, cy + 16)


def paw(cx=0, cy=0):
    col = mix(PINK, WHITE, 0.45)
    frag = "".join(
        [
            ellipse(cx, cy, 24, 18, fill=col, sw=5),
            path("M%s %s l0 9" % (num(cx - 7), num(cy - 16)), stroke=NAVY, sw=3),
            path("M%s %s l0 9" % (num(cx + 7), num(cy - 16)), stroke=NAVY, sw=3),
        ]
    )
    return frag, (cx - 28, cy - 22, cx + 28, cy + 22)


def dizzy_stars(cx=0, cy=0):
    orbit = ellipse(cx, cy, 72, 16, fill=None, stroke=WHITE, sw=5, opacity=0.8)
    stars = "".join(
        path(star_d(cx + x, cy + y, 16, 7.5), fill=YELLOW, sw=4) for x, y in ((-62, 6), (0, -13), (60, 7))
    )
    return orbit + stars, (cx - 82, cy - 33, cx + 82, cy + 27)


def hamster(fur, look="normal"):
    """The whole hamster around its root, back to front, for composed pictures."""
    c = FURS.get(fur, fur)
    eye = eye_open if look == "normal" else eye_dizzy
    mouth = mouth_smile if look == "normal" else mouth_dizzy
    parts = [
        hamster_ear(c, -1)[0],
        hamster_ear(c, 1)[0],
        hamster_body(c)[0],
        hamster_head(c)[0],
        eye(*EYE_L)[0],
        eye(*EYE_R)[0],
        mouth(*MOUTH)[0],
        paw(*PAW_L)[0],
        paw(*PAW_R)[0],
    ]
    if look == "dizzy":
        parts.append(dizzy_stars(*STARS)[0])
    return "".join(parts)


# --- pipe -------------------------------------------------------------------------------

PIPE = dict(rim_rx=150, rim_ry=40, hole_rx=122, hole_ry=28, band=54, body_rx=130, body_len=330)


def pipe_back(colour=MINT):
    p = PIPE
    top = lighter(colour, 0.35)
    hole = NAVY
    wall = shade(colour, 0.55)
    hr, hy = p["hole_rx"], p["hole_ry"]
    back_wall = "M%s 2 A%s %s 0 0 1 %s 2 A%s %s 0 0 0 %s 2 Z" % (
        num(-hr),
        hr,
        hy,
        num(hr),
        hr,
        hy - 12,
        num(-hr),
    )
    return "".join(
        [
            ellipse(0, 0, p["rim_rx"], p["rim_ry"], fill=top),
            ellipse(0, 2, hr, hy, fill=hole, stroke=None),
            path(back_wall, fill=wall, stroke=None),
            ellipse(0, 2, hr, hy, fill=None, stroke=NAVY, sw=5),
        ]
    )


def pipe_front(colour=MINT, body_len=None, tufts=True, shadow=None):
    """What draws in front of whatever rises out of the pipe: the front half of the rim,
    the lip band and the body. shadow is an optional fragment drawn first."""
    p = PIPE
    L = p["body_len"] if body_len is None else body_len
    R, ry, hr, hy, band, br = p["rim_rx"], p["rim_ry"], p["hole_rx"], p["hole_ry"], p["band"], p["body_rx"]
    body_col = colour
    hi = lighter(colour, 0.5)
    band_col = shade(colour, 0.08)
    ring = "M%d 0 A%d %d 0 0 0 %d 0 L%d 2 A%d %d 0 0 1 %d 2 Z" % (-R, R, ry, R, hr, hr, hy, -hr)
    lip = "M%d 0 L%d %d A%d %d 0 0 0 %d %d L%d 0 A%d %d 0 0 1 %d 0 Z" % (-R, -R, band, R, ry, R, band, R, R, ry, -R)
    body = "M%d 60 L%d %d A%d 26 0 0 0 %d %d L%d 60 Z" % (-br, -br, L, br, br, L, br)
    hi_strip = "M%d 84 L%d %d L%d %d L%d 92 Z" % (-br + 22, -br + 22, L - 10, -br + 50, L - 4, -br + 50, )
    parts = [shadow or ""]
    parts.append(path(body, fill=body_col))
    parts.append(path(hi_strip, fill=hi, stroke=None))
    parts.append(path(lip, fill=band_col))
    parts.append(
        path(
            "M%d %d A%d %d 0 0 0 %d %d" % (-R + 26, band - 12, R - 8, ry - 8, -R + 60, band + 12),
            stroke=lighter(colour, 0.6),
            sw=8,
        )
    )
    parts.append(path(ring, fill=lighter(colour, 0.35)))
    if tufts:
        parts.append(grass_tuft(0, L + 12, 2 * br + 40))
    return "".join(parts)


def grass_tuft(cx, base, width, colour=None, seed=3):
    """A scalloped clump of grass standing on y=base."""
    col = colour or mix(MINT, NAVY, 0.18)
    n = max(3, int(width / 34))
    step = width / n
    x = cx - width / 2
    d = "M%s %s" % (num(x), num(base + 4))
    for i in range(n):
        r = step / 2
        lift = 10 + 8 * ((i * 7 + seed) % 3)
        d += " C%s %s %s %s %s %s" % (num(x), num(base - lift - r), num(x + step), num(base - lift - r), num(x + step), num(base + 4 if i == n - 1 else base - 4))
        x += step
    d += " Z"
    return path(d, fill=col, sw=5)


# --- props ------------------------------------------------------------------------------

# Extents of the props around their centre point (px, outline included).
TOMATO_TOP, TOMATO_BOTTOM = -101, 71
BOMB_SCALE = 1.125
BOMB_TOP, BOMB_BODY_TOP = -130 * BOMB_SCALE, -67 * BOMB_SCALE


def tomato(cx=0, cy=0):
    body = smooth_d(
        [
            (cx, cy - 62),
            (cx + 44, cy - 68),
            (cx + 78, cy - 30),
            (cx + 76, cy + 22),
            (cx + 40, cy + 62),
            (cx, cy + 68),
            (cx - 40, cy + 62),
            (cx - 76, cy + 22),
            (cx - 78, cy - 30),
            (cx - 44, cy - 68),
        ]
    )
    leaf_col = mix(MINT, NAVY, 0.22)
    leaf = path(star_d(cx, cy - 62, 36, 11, n=5, rot=-90), fill=leaf_col, sw=5)
    stem = path("M%s %s q4 -16 14 -22" % (num(cx), num(cy - 64)), stroke=NAVY, sw=13) + path(
        "M%s %s q4 -16 14 -22" % (num(cx), num(cy - 64)), stroke=leaf_col, sw=6
    )
    return "".join(
        [
            path(body, fill=CORAL),
            ellipse(cx - 38, cy - 28, 17, 24, fill=lighter(CORAL, 0.55), stroke=None, transform="rotate(30 %s %s)" % (num(cx - 38), num(cy - 28))),
            leaf,
            stem,
        ]
    )


def _bomb():
    cx = cy = 0
    body = mix(NAVY, WHITE, 0.12)
    cap = mix(NAVY, WHITE, 0.45)
    fuse_col = mix(ORANGE, NAVY, 0.35)
    fuse = "M%s %s C%s %s %s %s %s %s" % (
        num(cx + 26), num(cy - 66), num(cx + 40), num(cy - 96), num(cx + 64), num(cy - 80), num(cx + 66), num(cy - 104)
    )
    return "".join(
        [
            path(fuse, stroke=NAVY, sw=14),
            path(fuse, stroke=fuse_col, sw=7),
            g(rect(-20, -14, 40, 26, 7, fill=cap), tr(cx + 22, cy - 58, rot=30)),
            circle(cx, cy, 64, fill=body),
            ellipse(cx - 26, cy - 26, 15, 24, fill=SKY, stroke=None, opacity=0.85, transform="rotate(40 %s %s)" % (num(cx - 26), num(cy - 26))),
            path(star_d(cx + 67, cy - 107, 20, 9, n=6, rot=-90), fill=YELLOW, sw=4),
            circle(cx + 67, cy - 107, 6, fill=ORANGE, stroke=None),
        ]
    )


def bomb(cx=0, cy=0):
    """The bomb around the middle of its body; the body is 1.5 units across."""
    return g(_bomb(), tr(cx, cy, s=BOMB_SCALE))


def hammer(cx=0, cy=0):
    """Toy mallet, head centred on (cx, cy), handle hanging down."""
    handle = rect(cx - 20, cy + 40, 40, 210, 20, fill=YELLOW)
    grip = rect(cx - 24, cy + 186, 48, 70, 22, fill=ORANGE)
    head = rect(cx - 112, cy - 54, 224, 108, 40, fill=CORAL)
    band_l = rect(cx - 84, cy - 54, 30, 108, 8, fill=WHITE)
    band_r = rect(cx + 54, cy - 54, 30, 108, 8, fill=WHITE)
    shine = path(
        "M%s %s L%s %s" % (num(cx - 88), num(cy - 30), num(cx + 88), num(cy - 30)), stroke=lighter(CORAL, 0.55), sw=12
    )
    return "".join(
        [handle, grip, head, shine, band_l, band_r, rect(cx - 112, cy - 54, 224, 108, 40, fill=None)]
    )


# --- shared scenery and the menu icon card ---------------------------------------------


def cloud(cx, cy, s=1.0, colour=WHITE, op=1.0):
    """A white cloud of seven discs around (cx, cy), s times its 300 px width."""
    circles = [(-70, 10, 46), (-20, -22, 58), (40, -8, 50), (84, 16, 36), (0, 22, 44), (-40, 26, 36), (50, 28, 34)]
    return g("".join(circle(cx + x * s, cy + y * s, r * s, fill=colour, stroke=None) for x, y, r in circles), opacity=op)


def card(s, size, top_col, bottom_col, rx=64):
    """A menu icon's rounded card with a top-to-bottom gradient (s: the Svg, for it)."""
    fill = s.linear(0, 0, 0, size, [(0, top_col), (1, bottom_col)])
    o = OUTLINE / 2 + 2
    return rect(o, o, size - 2 * o, size - 2 * o, rx, fill=fill)


def card_gloss(size, rx=64):
    """The white gloss stroke in a card's top-left corner."""
    o = OUTLINE + 14
    return path(
        "M%d %d Q%d %d %d %d" % (o, size * 0.42, o, o, size * 0.42, o),
        stroke=WHITE,
        sw=14,
        opacity=0.6,
    )
