"""Dancing Elf's art: the disco stage, the elf's parts (content/skeletons/elf.json hangs
them on its bones), the six pads in their off and on looks, the disco ball with its
mirror tiles, the sparkle and the game's menu icon.

Pivots: every elf part is drawn so that the point its bone turns about sits at a known
place in the image; ELF_PARTS below gives, for each, the image centre relative to that
point in world units, which is what the skeleton's attachments use.
"""

import math
import random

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

FOLDER = "dancing_elf"

GREEN = "#3cc26a"
RED = "#ff5a5f"
SKIN = "#ffd9b8"
SILVER = "#dfe7f2"
VIOLET = "#6f56c9"

# Pad looks: colour and symbol, in pad order (the loops in content/music/elf_pads follow it).
PADS = [
    ("drums", CORAL, "drum"),
    ("clap", ORANGE, "star"),
    ("bass", YELLOW, "heart"),
    ("chords", MINT, "note"),
    ("bells", SKY, "bell"),
    ("arp", LILAC, "diamond"),
]

# Elf part: (file stem, width, height, pivot x, pivot y) in pixels; the pivot is where its
# bone turns. The attachment offset is centre - pivot, y up, in units.
ELF_PARTS = {}


def _part(sheet, stem, w, h, px, py, frags, use):
    s = Svg(w, h)
    s.add(frags)
    sheet.save("elf/%s.svg" % stem, s, use)
    ELF_PARTS[stem] = ((w / 2 - px) / 100.0, (py - h / 2) / 100.0)


def elf_face():
    """The elf's face in a 260 x 170 box: round, pointed ears, big eyes, rosy cheeks."""
    return [
        path("M78 92 L14 48 L70 120 Z", fill=SKIN),
        path("M182 92 L246 48 L190 120 Z", fill=SKIN),
        path("M70 80 L36 62 L72 104 Z", fill=PINK, stroke=None),
        path("M190 80 L224 62 L188 104 Z", fill=PINK, stroke=None),
        circle(130, 96, 66, fill=SKIN),
        ellipse(104, 88, 13, 17, fill=NAVY, stroke=None),
        ellipse(156, 88, 13, 17, fill=NAVY, stroke=None),
        circle(108, 82, 5, fill=WHITE, stroke=None),
        circle(160, 82, 5, fill=WHITE, stroke=None),
        ellipse(88, 116, 14, 9, fill=PINK, stroke=None, opacity=0.8),
        ellipse(172, 116, 14, 9, fill=PINK, stroke=None, opacity=0.8),
        circle(130, 106, 9, fill=mix(SKIN, CORAL, 0.35), sw=4),
    ]


def make_elf(sheet):
    # Leg: hip at the top, a striped legging and a curled shoe with a bell, toe to the right.
    w, h, px, py = 110, 190, 45, 14
    f = [rect(25, 10, 40, 130, 18, fill=WHITE)]
    for y in range(26, 136, 26):
        f.append(rect(25 + OUTLINE / 2, y, 40 - OUTLINE, 12, fill=RED, stroke=None))
    f.append(path("M20 150 Q20 128 48 128 Q78 128 88 146 Q96 134 100 122 Q108 150 88 172 Q60 184 32 178 Q18 172 20 150 Z", fill=GREEN))
    f.append(circle(100, 118, 8, fill=YELLOW, sw=4))
    _part(sheet, "elf_leg", w, h, px, py, f, "Elf leg (legging and curled shoe); the hip is 0.14 units under the top.")

    # Body: the tunic with its zigzag hem, belt and fur collar; hips on the belt line.
    w, h, px, py = 190, 180, 95, 128
    hem = "M52 18 L138 18 L172 140 L158 164 L140 146 L122 168 L104 146 L86 168 L68 146 L50 168 L32 146 L18 164 Z"
    f = [path(hem, fill=GREEN)]
    f.append(path("M60 30 Q95 50 130 30", stroke=lighter(GREEN, 0.5), sw=6, fill=None))
    f.append(rect(30, 112, 130, 24, 6, fill=NAVY))
    f.append(rect(80, 108, 30, 32, 6, fill=YELLOW, sw=4))
    f.append(ellipse(95, 18, 50, 16, fill=WHITE))
    for x in (95,):
        for y in (62, 88):
            f.append(circle(x, y, 7, fill=YELLOW, sw=3))
    _part(sheet, "elf_body", w, h, px, py, f, "Elf tunic; its bone (the hips) is on the belt, the neck 1.1 units above.")

    # Upper arm: a sleeve hanging from the shoulder.
    w, h, px, py = 70, 100, 35, 14
    f = [rect(14, 6, 42, 84, 20, fill=GREEN)]
    _part(sheet, "elf_arm_upper", w, h, px, py, f, "Elf upper arm (sleeve); the shoulder is at the top, the elbow 0.62 below it.")

    # Forearm: sleeve, yellow cuff and a mitten hand.
    w, h, px, py = 80, 120, 40, 12
    f = [rect(19, 4, 42, 56, 18, fill=GREEN), rect(15, 52, 50, 18, 8, fill=YELLOW, sw=4), circle(40, 88, 22, fill=SKIN), ellipse(22, 80, 9, 13, fill=SKIN)]
    _part(sheet, "elf_arm_lower", w, h, px, py, f, "Elf forearm with cuff and hand; the elbow is at the top.")

    # Head: round face, pointed ears, big eyes, rosy cheeks; the neck at the chin.
    w, h, px, py = 260, 170, 130, 160
    f = elf_face()
    _part(sheet, "elf_head", w, h, px, py, f, "Elf head with pointed ears; its bone is the neck, under the chin.")

    # Mouths, on their own slot: a smile while idle, an open grin while dancing.
    w, h, px, py = 70, 44, 35, 22
    _part(sheet, "elf_mouth_smile", w, h, px, py, [path("M14 14 Q35 38 56 14", fill=None, sw=6)], "Elf mouth: a smile (idle).")
    _part(sheet, "elf_mouth_open", w, h, px, py, [path("M12 10 Q35 46 58 10 Z", fill=RED), path("M24 26 Q35 36 46 26", fill=PINK, stroke=None)], "Elf mouth: an open grin (dancing).")

    # Hat: a red cone flopping to the right with a white brim and pompom; its bone sits
    # on the brim's middle.
    w, h, px, py = 220, 210, 100, 180
    f = [
        path("M34 176 Q44 80 118 40 Q170 14 196 54 Q160 48 150 90 Q156 130 168 176 Z", fill=RED),
        rect(22, 160, 160, 40, 20, fill=WHITE),
        circle(194, 56, 20, fill=WHITE),
    ]
    _part(sheet, "elf_hat", w, h, px, py, f, "Elf hat; its bone is in the brim's middle.")


def pad_symbol(kind, cx, cy, r, fill, stroke):
    if kind == "drum":
        return [ellipse(cx, cy + r * 0.2, r * 0.8, r * 0.55, fill=fill, stroke=stroke, sw=5), ellipse(cx, cy - r * 0.15, r * 0.8, r * 0.3, fill=lighter(fill, 0.5), stroke=stroke, sw=5)]
    if kind == "star":
        return [path(star_d(cx, cy, r, r * 0.45), fill=fill, stroke=stroke, sw=5)]
    if kind == "heart":
        d = "M%f %f C%f %f %f %f %f %f C%f %f %f %f %f %f Z" % (
            cx, cy + r * 0.8, cx - r * 1.3, cy, cx - r * 0.5, cy - r * 1.0, cx, cy - r * 0.35,
            cx + r * 0.5, cy - r * 1.0, cx + r * 1.3, cy, cx, cy + r * 0.8)
        return [path(d, fill=fill, stroke=stroke, sw=5)]
    if kind == "note":
        return [
            rect(cx + r * 0.05, cy - r * 0.9, r * 0.18, r * 1.3, fill=fill, stroke=stroke, sw=4),
            path("M%f %f Q%f %f %f %f" % (cx + r * 0.2, cy - r * 0.9, cx + r * 0.8, cy - r * 0.6, cx + r * 0.6, cy - r * 0.1), fill=None, stroke=stroke, sw=8),
            ellipse(cx - r * 0.2, cy + r * 0.45, r * 0.42, r * 0.32, fill=fill, stroke=stroke, sw=5),
        ]
    if kind == "bell":
        d = "M%f %f Q%f %f %f %f L%f %f L%f %f L%f %f Q%f %f %f %f Z" % (
            cx, cy - r * 0.9, cx + r * 0.75, cy - r * 0.8, cx + r * 0.7, cy + r * 0.2,
            cx + r * 0.95, cy + r * 0.6, cx - r * 0.95, cy + r * 0.6, cx - r * 0.7, cy + r * 0.2,
            cx - r * 0.75, cy - r * 0.8, cx, cy - r * 0.9)
        return [circle(cx, cy + r * 0.75, r * 0.2, fill=fill, stroke=stroke, sw=4), path(d, fill=fill, stroke=stroke, sw=5)]
    # diamond
    return [path("M%f %f L%f %f L%f %f L%f %f Z" % (cx, cy - r, cx + r * 0.75, cy, cx, cy + r, cx - r * 0.75, cy), fill=fill, stroke=stroke, sw=5)]


def make_pads(sheet):
    # Base (child 0): the plinth the pad sits on. 2.4 x 1.0 units.
    s = Svg(240, 100)
    s.add(s.shadow(120, 70, 112, 24, 0.35))
    s.add(ellipse(120, 50, 110, 38, fill=shade(VIOLET, 0.3)))
    sheet.save("elf_pad_base.svg", s, "Pad base (child 0 of every pad), drawn under its top.")
    for name, col, kind in PADS:
        for look in ("off", "on"):
            s = Svg(240, 200)
            top = mix(col, "#c5c9d6", 0.55) if look == "off" else col
            side = shade(top, 0.25)
            s.add(ellipse(120, 118, 106, 60, fill=side))
            s.add(ellipse(120, 98, 106, 60, fill=top))
            if look == "on":
                s.add(ellipse(92, 78, 40, 16, fill=WHITE, stroke=None, opacity=0.55))
            sym = WHITE if look == "on" else lighter(top, 0.35)
            s.add(pad_symbol(kind, 120, 96, 36, sym, NAVY))
            use = "Pad %s, %s look (child %d): %s top with a %s." % (name, look, 1 if look == "off" else 2, "a dim" if look == "off" else "a bright", kind)
            sheet.save("elf_pad_%s_%s.svg" % (name, look), s, use)
        # The on marker (child 3): a glow in the pad's colour with rays, behind the top.
        s = Svg(320, 280)
        glow = s.radial(160, 140, 150, [(0, WHITE, 0.95), (0.45, col, 0.9), (0.75, col, 0.5), (1, col, 0)])
        s.add(circle(160, 140, 150, fill=glow, stroke=None))
        for i in range(8):
            a = math.radians(i * 45 + 22.5)
            x, y = 160 + math.cos(a) * 128, 140 + math.sin(a) * 110
            s.add(path(star_d(x, y, 14, 5, n=4), fill=WHITE, stroke=None, opacity=0.9))
        sheet.save("elf_pad_%s_glow.svg" % name, s, "Pad %s on-marker (child 3): a glow in its colour with little stars, behind the pad." % name)


def make_disco(sheet):
    s = Svg(220, 220)
    body = s.radial(80, 76, 130, [(0, WHITE), (0.5, SILVER), (1, "#8f9bb8")])
    s.add(circle(110, 110, 100, fill=body))
    sheet.save("disco_ball_body.svg", s, "Disco ball body (2 units across); its mirror tiles spin on it.")
    s = Svg(24, 420)
    s.add(rect(8, 0, 8, 420, fill=NAVY, stroke=None))
    sheet.save("disco_ball_cord.svg", s, "Cord the disco ball hangs from (4.2 units long).")
    s = Svg(60, 26)
    s.add(rect(22, 0, 16, 14, 3, fill="#8f9bb8", sw=3))
    sheet.save("disco_ball_cap.svg", s, "Cap on the disco ball's top.")
    for name, col in (("tile", "#b9c6dc"), ("tile_bright", WHITE), ("tile_pink", PINK), ("tile_sky", SKY)):
        s = Svg(30, 26)
        s.add(rect(2, 2, 26, 22, 4, fill=col, stroke="#7f8aa6", sw=2))
        s.add(rect(6, 5, 9, 5, 2, fill=WHITE, stroke=None, opacity=0.8))
        sheet.save("disco_%s.svg" % name, s, "Disco ball mirror tile (%s)." % name.replace("_", " "))
    s = Svg(80, 80)
    s.add(path(star_d(40, 40, 38, 9, n=4), fill=WHITE, stroke=None))
    s.add(circle(40, 40, 9, fill=WHITE, stroke=None))
    sheet.save("disco_sparkle.svg", s, "Sparkle particle (the destellos), white, tinted by the effect.")


def make_background(sheet):
    W, H = 2400, 1500  # the 1920x1080 reference frame with room on every side
    s = Svg(W, H)
    s.add(rect(0, 0, W, H, fill=s.linear(0, 0, 0, H, [(0, "#5b47b8"), (0.55, "#9a7fe0"), (1, LILAC)]), stroke=None))
    r = random.Random(15)
    for _ in range(40):
        x, y = r.uniform(40, W - 40), r.uniform(30, 700)
        s.add(path(star_d(x, y, r.uniform(8, 18), 4, n=4), fill=WHITE, stroke=None, opacity=r.uniform(0.4, 0.9)))
    # Light beams from the ball.
    for i, col in enumerate((PINK, SKY, YELLOW, MINT, PINK, SKY)):
        a = -60 + i * 24
        x = 1200 + math.tan(math.radians(a)) * 1100
        s.add(path("M1200 330 L%f 1500 L%f 1500 Z" % (x - 90, x + 90), fill=col, stroke=None, opacity=0.16))
    # Curtains at the sides.
    for side in (0, 1):
        x0 = 0 if side == 0 else W
        k = 1 if side == 0 else -1
        d = "M%f 0 L%f 0 Q%f 500 %f 1100 L%f 1100 Z" % (x0, x0 + k * 420, x0 + k * 250, x0 + k * 330, x0)
        s.add(path(d, fill=CORAL, stroke=shade(CORAL, 0.3), sw=8))
        for j in range(1, 4):
            s.add(path("M%f 0 Q%f 550 %f 1100" % (x0 + k * j * 100, x0 + k * (j * 70), x0 + k * j * 80), fill=None, stroke=shade(CORAL, 0.2), sw=6))
    # The dance floor: bright tiles in perspective.
    y0, y1 = 1000, 1500
    cols = [PINK, SKY, YELLOW, MINT, ORANGE, LILAC]
    rows = 5
    for rr in range(rows):
        ya = y0 + (y1 - y0) * (rr / rows) ** 1.3
        yb = y0 + (y1 - y0) * ((rr + 1) / rows) ** 1.3
        wa, wb = 700 + 1300 * rr / rows, 700 + 1300 * (rr + 1) / rows
        n = 10
        for c in range(n):
            xa0, xa1 = 1200 - wa + 2 * wa * c / n, 1200 - wa + 2 * wa * (c + 1) / n
            xb0, xb1 = 1200 - wb + 2 * wb * c / n, 1200 - wb + 2 * wb * (c + 1) / n
            col = cols[(c + rr * 2) % len(cols)]
            s.add(path("M%f %f L%f %f L%f %f L%f %f Z" % (xa0, ya, xa1, ya, xb1, yb, xb0, yb), fill=lighter(col, 0.2), stroke=shade(VIOLET, 0.1), sw=4))
    s.add(rect(0, 985, W, 20, fill=shade(VIOLET, 0.2), stroke=None))
    sheet.save("elf_background.svg", s, "Disco stage behind the elf: the 1920x1080 reference frame with 240 px more on every side.")


def make_icon(sheet):
    S = 360
    s = Svg(S, S)
    s.add(A.card(s, S, "#7a62d6", LILAC))
    for i, col in enumerate((PINK, SKY, YELLOW)):
        x = 90 + i * 90
        s.add(path("M180 70 L%f 330 L%f 330 Z" % (x - 30, x + 30), fill=col, stroke=None, opacity=0.25))
    s.add(path("M180 6 L180 40", stroke=NAVY, sw=5))
    ball = s.radial(165, 55, 60, [(0, WHITE), (0.6, SILVER), (1, "#8f9bb8")])
    s.add(circle(180, 72, 36, fill=ball))
    for dx in (-18, 0, 18):
        for dy in (-16, 0, 16):
            s.add(rect(180 + dx - 6, 72 + dy - 5, 12, 10, 2, fill=WHITE if (dx + dy) % 32 == 0 else SKY, stroke=None, opacity=0.9))
    # The elf's head under its hat, waving.
    s.add(g(elf_face() + [
        path("M108 126 Q130 160 152 126 Z", fill=RED),
        path("M70 44 Q84 -30 150 -50 Q196 -60 214 -20 Q176 -24 170 10 Q172 30 190 44 Z", fill=RED),
        rect(62, 30, 140, 34, 17, fill=WHITE),
        circle(214, -22, 18, fill=WHITE),
    ], tr(180 - 130 * 0.95, 150, s=0.95)))
    for i, (_, col, _k) in enumerate(PADS[:3]):
        s.add(ellipse(92 + i * 88, 318, 36, 16, fill=col))
    s.add(path(star_d(300, 130, 18, 6, n=4), fill=WHITE, stroke=None))
    s.add(path(star_d(60, 150, 12, 4, n=4), fill=YELLOW, stroke=None))
    o = OUTLINE / 2 + 2
    s.add(rect(o, o, S - 2 * o, S - 2 * o, 64, fill=None))
    s.add(A.card_gloss(S))
    sheet.save("icon_dancing_elf.svg", s, "Menu icon of MgDancingElfLandscape (rounded card).")


def make(sheet):
    make_background(sheet)
    make_elf(sheet)
    make_pads(sheet)
    make_disco(sheet)
    make_icon(sheet)


def notes():
    lines = ["### Dancing Elf parts", "", "Image centre relative to the part's bone, in units (the skeleton's attachment x, y):", "", "| Part | x | y |", "|---|---|---|"]
    for stem, (x, y) in ELF_PARTS.items():
        lines.append("| `elf/%s` | %.2f | %.2f |" % (stem, x, y))
    return lines
