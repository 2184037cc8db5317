"""Fishing's art: the pond in its meadow, the water's ripples, the fish's parts in seven
skins and three faces (content/skeletons/fish.json hangs them on its bones), the fish's
shadow, the rod with its reel, the lure, the catch ring, the basket's back and front,
the particles and the game's menu icon.

Pivots: every fish part is drawn so that the point its bone turns about sits at a known
place in the image; FISH_PARTS gives, for each, the image centre relative to that point
in world units, which is what the skeleton's attachments use. ROD gives the rod's tip,
reel and grip relative to the rod sprite's centre (the scene hangs the lure at the tip).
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
    smooth_d,
    star_d,
    tr,
)

FOLDER = "fishing"

GRASS = "#8fdc7a"
GRASS_DARK = "#5fbf63"
WATER = "#5fb8f0"
WICKER = "#e0a75e"

# Skin: body colour, fin colour, pattern, pattern colour.
SKINS = [
    ("Ali", CORAL, YELLOW, "stripes", WHITE),
    ("Bop", YELLOW, ORANGE, "spots", ORANGE),
    ("Chip", MINT, SKY, "freckles", shade(MINT, 0.35)),
    ("Dora", PINK, LILAC, "stripes", LILAC),
    ("Fin", SKY, WHITE, "belly", WHITE),
    ("Flo", LILAC, PINK, "spots", PINK),
    ("Reyi", ORANGE, YELLOW, "crown", YELLOW),
]

# Fish part stem -> image centre relative to its bone's pivot, units (x right, y up).
FISH_PARTS = {}
# Rod points relative to the rod sprite's centre, units.
ROD = {}


def _part(sheet, stem, w, h, px, py, frags, use):
    s = Svg(w, h)
    s.add(frags)
    sheet.save("fish/%s.svg" % stem, s, use)
    FISH_PARTS[stem] = ((w / 2 - px) / 100.0, (py - h / 2) / 100.0)


def fish_body(colour, pattern, pcol):
    """The body in a 220 x 160 box, facing left, centred at (110, 80)."""
    out = [ellipse(110, 80, 98, 70, fill=colour)]
    if pattern == "stripes":
        for x in (100, 140):
            out.append(path("M%d 18 Q%d 80 %d 142" % (x, x + 16, x), stroke=pcol, sw=14))
    elif pattern == "spots":
        for x, y, r in ((120, 50, 11), (150, 80, 9), (125, 108, 10), (170, 56, 7), (95, 118, 6)):
            out.append(circle(x, y, r, fill=pcol, stroke=None))
    elif pattern == "freckles":
        for x, y in ((110, 60), (130, 72), (150, 58), (140, 96), (165, 84), (120, 100)):
            out.append(circle(x, y, 4.5, fill=pcol, stroke=None))
    elif pattern == "belly":
        out.append(path("M30 96 Q110 150 196 96 Q110 128 30 96 Z", fill=pcol, stroke=None))
    elif pattern == "crown":
        out.append(path("M118 30 Q160 70 118 130", stroke=pcol, sw=12))
    out.append(ellipse(80, 44, 30, 12, fill=lighter(colour, 0.6), stroke=None, opacity=0.8))
    # The outline again, over the pattern, so that stripes end at the edge.
    out.append(ellipse(110, 80, 98, 70, stroke=NAVY))
    return out


def fish_tail(colour):
    """The tail in a 120 x 140 box; its bone turns at (14, 70), where it meets the body."""
    d = "M14 70 Q60 40 104 12 Q92 70 104 128 Q60 100 14 70 Z"
    return [path(d, fill=colour), path("M40 70 L88 40 M40 70 L88 100", stroke=shade(colour, 0.2), sw=5)]


def fish_fin(colour, crown=False):
    """The top fin in a 130 x 80 box; its bone turns at (65, 70), on the body's back."""
    if crown:
        d = "M14 72 L26 18 L48 50 L65 8 L82 50 L104 18 L116 72 Z"
    else:
        d = "M14 72 Q40 10 110 20 Q100 48 116 72 Z"
    return [path(d, fill=colour)]


def face(kind):
    """The face in a 120 x 110 box; its bone is at (60, 55): an eye above, a mouth below."""
    out = []
    if kind == "idle":
        out += [circle(62, 40, 20, fill=WHITE), circle(56, 42, 10, fill=NAVY, stroke=None),
                circle(52, 37, 4, fill=WHITE, stroke=None),
                path("M22 80 Q36 92 52 82", stroke=NAVY, sw=6)]
    elif kind == "happy":
        out += [path("M44 44 Q62 20 80 44", stroke=NAVY, sw=7),
                path("M16 74 Q40 104 64 76 Z", fill=CORAL),
                ellipse(84, 70, 12, 7, fill=PINK, stroke=None, opacity=0.9)]
    else:  # worried: wide eye, small pupil, slanted brow, wavy mouth
        out += [circle(62, 44, 22, fill=WHITE), circle(60, 48, 6, fill=NAVY, stroke=None),
                path("M40 14 L80 22", stroke=NAVY, sw=6),
                path("M18 86 Q26 78 34 86 Q42 94 50 86", stroke=NAVY, sw=5)]
    return out


def make_fish(sheet):
    for name, colour, fin, pattern, pcol in SKINS:
        low = name.lower()
        _part(sheet, "fish_body_%s" % low, 220, 160, 110, 80, fish_body(colour, pattern, pcol), "Fish body, skin %s (bone: body)." % name)
        _part(sheet, "fish_tail_%s" % low, 120, 140, 14, 70, fish_tail(fin), "Fish tail, skin %s (bone: tail)." % name)
        _part(sheet, "fish_fin_%s" % low, 130, 80, 65, 70, fish_fin(fin, pattern == "crown"), "Fish top fin, skin %s (bone: fin)." % name)
    for kind in ("idle", "happy", "worried"):
        _part(sheet, "fish_face_%s" % kind, 120, 110, 60, 55, face(kind), "Fish face, %s (bone: face; every skin)." % kind)
    s = Svg(240, 90)
    s.add(s.shadow(120, 45, 110, 36, alpha=0.35))
    sheet.save("fish_shadow.svg", s, "A fish's shadow in the water (2.4 units across).")


def make_pond(sheet):
    W, H = 2400, 1560
    s = Svg(W, H)
    s.add(rect(0, 0, W, H, fill=s.linear(0, 0, 0, H, [(0, lighter(GRASS, 0.35)), (1, GRASS_DARK)]), stroke=None))
    # The pond: centre (1050, 860) in pixels, which is (-1.5, -0.8) in the scene.
    cx, cy = 1050, 860
    s.add(ellipse(cx, cy + 18, 690, 370, fill=shade(GRASS_DARK, 0.15), stroke=None))
    s.add(ellipse(cx, cy, 680, 360, fill="#d8c08a", stroke=NAVY))
    s.add(ellipse(cx, cy + 6, 650, 334, fill=s.radial(cx, cy, 680, [(0, lighter(WATER, 0.3)), (1, shade(WATER, 0.15))]), stroke=None))
    for x, y, r in ((cx - 560, cy - 250, 30), (cx + 600, cy + 180, 38), (cx - 300, cy + 330, 26), (cx + 420, cy - 300, 24)):
        s.add(ellipse(x, y, r * 1.4, r, fill="#c9d3dd"))
    # Reeds and flowers round the pond.
    for x, y in ((cx - 700, cy - 120), (cx - 660, cy + 60), (cx + 690, cy - 60), (cx + 250, cy - 380), (cx - 250, cy + 380)):
        for k, dx in enumerate((-18, 0, 18)):
            s.add(path("M%d %d Q%d %d %d %d" % (x + dx, y, x + dx * 2, y - 90, x + dx * 1.5, y - 150 - 20 * k), stroke=shade(GRASS_DARK, 0.2), sw=10))
        s.add(ellipse(x, y - 150, 12, 34, fill="#b07a4a"))
    for x, y, c in ((300, 300, PINK), (1900, 240, YELLOW), (2050, 600, WHITE), (260, 1300, LILAC), (1700, 1400, PINK), (2150, 1250, YELLOW), (900, 230, WHITE)):
        s.add(path(star_d(x, y, 26, 12, 5), fill=c, sw=4), circle(x, y, 8, fill=ORANGE, stroke=None))
    # Lily pads.
    for x, y, r in ((cx - 420, cy - 180, 48), (cx + 380, cy + 210, 56), (cx + 520, cy - 120, 40)):
        s.add(path("M%d %d A%d %d 0 1 1 %d %d L%d %d Z" % (x + r, y, r, r * 0.7, x + r * 0.7, y - r * 0.5, x, y), fill=lighter(GRASS_DARK, 0.2)))
    sheet.save("fishing_pond.svg", s, "The pond in its meadow (the 1920x1080 frame with 240 px more on every side; the pond's centre is (-1.5, -0.8)).")

    s = Svg(1240, 620)
    for i, (x, y, w) in enumerate(((180, 150, 120), (520, 90, 160), (900, 170, 130), (300, 330, 150), (700, 300, 120), (1050, 380, 110), (160, 470, 100), (520, 520, 150), (880, 500, 120))):
        s.add(path("M%d %d Q%d %d %d %d" % (x - w / 2, y, x, y - 24, x + w / 2, y), stroke=WHITE, sw=8, opacity=0.55))
        s.add(path("M%d %d Q%d %d %d %d" % (x - w / 3, y + 22, x, y + 6, x + w / 3, y + 22), stroke=WHITE, sw=6, opacity=0.4))
    sheet.save("fishing_ripples.svg", s, "Ripples on the water; they sway over the resting fish.")


def make_rod(sheet):
    W, H = 420, 300
    s = Svg(W, H)
    tip, grip0, grip1 = (40, 30), (300, 212), (380, 268)
    s.add(path("M%d %d L%d %d" % (tip + grip1), stroke=NAVY, sw=22))
    s.add(path("M%d %d L%d %d" % (tip + grip1), stroke="#c98a4b", sw=10))
    s.add(path("M%d %d L%d %d" % (grip0 + grip1), stroke=NAVY, sw=34))
    s.add(path("M%d %d L%d %d" % (grip0 + grip1), stroke=CORAL, sw=22))
    s.add(circle(tip[0], tip[1], 9, fill=YELLOW))
    sheet.save("fishing_rod.svg", s, "The fishing rod, grip at the bottom right, tip at the top left (ROD in the module gives the points).")
    ROD["tip"] = ((tip[0] - W / 2) / 100.0, (H / 2 - tip[1]) / 100.0)
    ROD["reel"] = ((292 - W / 2) / 100.0, (H / 2 - 196) / 100.0)
    ROD["grip"] = ((340 - W / 2) / 100.0, (H / 2 - 240) / 100.0)

    s = Svg(90, 90)
    s.add(circle(45, 45, 38, fill=SKY), circle(45, 45, 12, fill=WHITE))
    for a in range(0, 360, 90):
        s.add(g(path("M45 33 L45 12", stroke=NAVY, sw=6), "rotate(%d 45 45)" % a))
    s.add(circle(45, 14, 7, fill=YELLOW, sw=4))
    sheet.save("fishing_reel.svg", s, "The reel; it spins on its hinge while a fish is reeled in.")

    s = Svg(90, 140)
    s.add(path("M45 84 L45 108 Q45 130 28 124", stroke="#8d9aa8", sw=7))
    s.add(circle(45, 50, 32, fill=WHITE))
    s.add(path("M13 50 A32 32 0 0 1 77 50 Z", fill=CORAL))
    s.add(circle(45, 14, 8, fill=YELLOW, sw=4))
    sheet.save("fishing_lure.svg", s, "The lure: a bobber with the hook below; the line ties on at its top (0.56 above its centre).")

    s = Svg(120, 120)
    s.add(circle(60, 60, 50, stroke=WHITE, sw=10), circle(60, 60, 50, stroke=YELLOW, sw=5))
    sheet.save("fishing_ring.svg", s, "The catch ring that closes in on a fish under the hook.")


def make_basket(sheet):
    W, H = 360, 240
    s = Svg(W, H)
    s.add(ellipse(180, 70, 170, 46, fill=shade(WICKER, 0.35)))
    sheet.save("fishing_basket_back.svg", s, "The basket's inside (behind the little fish).")
    s = Svg(W, H)
    body = "M12 70 Q180 126 348 70 L318 220 Q180 250 42 220 Z"
    s.add(path(body, fill=WICKER))
    for y in (110, 150, 190):
        s.add(path("M%d %d Q180 %d %d %d" % (22 + (y - 70) * 0.2, y, y + 40, 338 - (y - 70) * 0.2, y), stroke=shade(WICKER, 0.25), sw=5))
    for x in (90, 180, 270):
        s.add(path("M%d 100 L%d 228" % (x, x + (x - 180) * -0.08), stroke=shade(WICKER, 0.2), sw=4))
    s.add(path("M12 70 Q180 126 348 70", stroke=NAVY, sw=12))
    s.add(path("M12 70 Q180 126 348 70", stroke=lighter(WICKER, 0.3), sw=6))
    sheet.save("fishing_basket_front.svg", s, "The basket's front (over the little fish; its rim is 0.5 above its centre).")


def make_particles(sheet):
    s = Svg(40, 52)
    s.add(path("M20 2 Q38 30 32 40 A14 14 0 0 1 8 40 Q2 30 20 2 Z", fill=WHITE, stroke=None))
    s.add(ellipse(15, 34, 4, 7, fill="#dde8f0", stroke=None))
    sheet.save("fishing_drop.svg", s, "A water drop particle, white (tinted by the effect).")
    s = Svg(48, 48)
    s.add(path(star_d(24, 24, 22, 9, 5), fill=WHITE, stroke=None))
    sheet.save("fishing_star.svg", s, "A star particle, white (tinted by the effect).")
    s = Svg(40, 40)
    s.add(circle(20, 20, 15, stroke=WHITE, sw=5), circle(14, 14, 4, fill=WHITE, stroke=None))
    sheet.save("fishing_bubble.svg", s, "A bubble particle, white (tinted by the effect).")


def icon_fish(s, cx, cy, colour, k=1.0):
    s.add(g(fish_tail(colour) + [], tr(cx + 80 * k, cy - 70 * k, s=k)))
    s.add(g(fish_body(colour, "stripes", WHITE), tr(cx - 110 * k, cy - 80 * k, s=k)))
    s.add(g(face("happy"), tr(cx - 100 * k, cy - 70 * k, s=k)))


def make_icon(sheet):
    s = Svg(360, 360)
    s.add(A.card(s, 360, SKY, WATER))
    s.add(ellipse(180, 290, 150, 40, fill=lighter(WATER, 0.3), stroke=None))
    s.add(path("M320 40 L230 150", stroke=NAVY, sw=14), path("M320 40 L230 150", stroke="#c98a4b", sw=6))
    s.add(path("M230 150 L230 186", stroke=NAVY, sw=3))
    icon_fish(s, 180, 238, CORAL, 0.9)
    for x, y in ((70, 110), (100, 70), (290, 250)):
        s.add(path("M%d %d Q%d %d %d %d Q%d %d %d %d" % (x, y, x + 12, y - 22, x, y - 34, x - 12, y - 22, x, y), fill=WHITE, stroke=None, opacity=0.9))
    s.add(A.card_gloss(360))
    sheet.save("icon_fishing.svg", s, "Menu icon of MgFishingLandscape (rounded card).")


def make(sheet):
    make_pond(sheet)
    make_fish(sheet)
    make_rod(sheet)
    make_basket(sheet)
    make_particles(sheet)
    make_icon(sheet)


def notes():
    lines = ["### Fishing parts", "", "Image centre relative to the part's bone, in units (the skeleton's attachment x, y):", "", "| Part | x | y |", "|---|---|---|"]
    for stem, (x, y) in FISH_PARTS.items():
        lines.append("| `fish/%s` | %.2f | %.2f |" % (stem, x, y))
    lines += ["", "Rod points relative to the rod sprite's centre, units: " + ", ".join("%s (%.2f, %.2f)" % (k, x, y) for k, (x, y) in ROD.items()), ""]
    return lines
