"""Little Blocks' art: the playroom, six block characters (bodies with their toppers) and
the face parts they share (content/skeletons/little_block.json hangs them on its bones),
and the game's menu icon.

A block's body is 1.6 x 1.6 units; its skeleton's root is the middle of its bottom edge.
Every face part is drawn centred on its own image, so the skeleton's attachment sits at
the part's bone with no offset; FACE below gives the bones' places (units, y up, from the
root), which the rig script reads so the art and the bones cannot disagree.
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

FOLDER = "little_blocks"

# Body image: the 160 px block with room above it for the topper.
BODY_W, BODY_H, BODY_TOP = 200, 250, 80  # the block's top edge is BODY_TOP px down
BLOCK = 160
# The body attachment's centre relative to the root, in units.
BODY_OFFSET = (0.0, (BODY_TOP + BLOCK - BODY_H / 2) / 100.0)

# Bone places, units from the root.
FACE = {
    "eye_left": (-0.36, 0.96),
    "eye_right": (0.36, 0.96),
    "brow_left": (-0.36, 1.26),
    "brow_right": (0.36, 1.26),
    "mouth": (0.0, 0.5),
    "cheek_left": (-0.6, 0.62),
    "cheek_right": (0.6, 0.62),
}

# The six characters: skin name, body colour, topper.
CHARACTERS = [
    ("coral", CORAL, "antenna"),
    ("orange", ORANGE, "cat_ears"),
    ("yellow", YELLOW, "crown"),
    ("mint", MINT, "sprout"),
    ("sky", SKY, "bear_ears"),
    ("lilac", LILAC, "bow"),
]


def topper(kind, colour, cx, top):
    """What sits on a block's head, drawn above its top edge at y `top`."""
    if kind == "antenna":
        return [path("M%d %d Q%d %d %d %d" % (cx, top + 4, cx - 6, top - 30, cx + 8, top - 48), stroke=NAVY, sw=6),
                circle(cx + 8, top - 56, 14, fill=YELLOW),
                circle(cx + 4, top - 60, 4, fill=WHITE, stroke=None)]
    if kind == "cat_ears":
        out = []
        for s in (-1, 1):
            x = cx + s * 48
            out.append(path("M%d %d L%d %d L%d %d Z" % (x - 26, top + 6, x + s * 6, top - 42, x + 26, top + 6), fill=colour))
            out.append(path("M%d %d L%d %d L%d %d Z" % (x - 12, top + 2, x + s * 4, top - 22, x + 12, top + 2), fill=PINK, stroke=None))
        return out
    if kind == "crown":
        d = "M%d %d L%d %d L%d %d L%d %d L%d %d L%d %d L%d %d Z" % (
            cx - 44, top + 6, cx - 48, top - 34, cx - 22, top - 12, cx, top - 44,
            cx + 22, top - 12, cx + 48, top - 34, cx + 44, top + 6)
        return [path(d, fill="#ffd24a"), circle(cx, top - 44, 6, fill=CORAL, sw=4),
                circle(cx - 48, top - 34, 5, fill=SKY, sw=4), circle(cx + 48, top - 34, 5, fill=SKY, sw=4)]
    if kind == "sprout":
        leaf = "#3cc26a"
        return [path("M%d %d L%d %d" % (cx, top + 4, cx, top - 26), stroke=NAVY, sw=6),
                path("M%d %d Q%d %d %d %d Q%d %d %d %d Z" % (cx, top - 24, cx - 30, top - 56, cx - 56, top - 36, cx - 30, top - 14, cx, top - 24), fill=leaf),
                path("M%d %d Q%d %d %d %d Q%d %d %d %d Z" % (cx, top - 24, cx + 24, top - 62, cx + 52, top - 48, cx + 34, top - 18, cx, top - 24), fill=lighter(leaf, 0.3))]
    if kind == "bear_ears":
        out = []
        for s in (-1, 1):
            out.append(circle(cx + s * 52, top - 6, 24, fill=colour))
            out.append(circle(cx + s * 52, top - 6, 11, fill=lighter(PINK, 0.2), stroke=None))
        return out
    if kind == "bow":
        return [path("M%d %d Q%d %d %d %d Q%d %d %d %d Z" % (cx, top - 14, cx - 40, top - 52, cx - 50, top - 14, cx - 40, top + 20, cx, top - 14), fill=PINK),
                path("M%d %d Q%d %d %d %d Q%d %d %d %d Z" % (cx, top - 14, cx + 40, top - 52, cx + 50, top - 14, cx + 40, top + 20, cx, top - 14), fill=PINK),
                circle(cx, top - 14, 12, fill=lighter(PINK, 0.4))]
    raise ValueError(kind)


def block_body(colour, kind, cx, top, size=BLOCK):
    """A rounded block with a highlight and a darker base band; its topper behind the top."""
    x0 = cx - size / 2
    out = topper(kind, colour, cx, top)
    out.append(rect(x0, top, size, size, 30, fill=colour))
    # Darker base and a soft highlight: flat fills inside the outline.
    out.append(path("M%d %d L%d %d Q%d %d %d %d L%d %d Q%d %d %d %d Z" % (
        x0 + 4, top + size - 34, x0 + size - 4, top + size - 34, x0 + size - 4, top + size - 4,
        x0 + size - 30, top + size - 4, x0 + 30, top + size - 4, x0 + 4, top + size - 4, x0 + 4, top + size - 34),
        fill=shade(colour, 0.12), stroke=None))
    out.append(path("M%d %d Q%d %d %d %d" % (x0 + 20, top + 70, x0 + 20, top + 20, x0 + 70, top + 20),
                    stroke=lighter(colour, 0.6), sw=12, opacity=0.9))
    out.append(rect(x0, top, size, size, 30, fill=None))
    return out


def part(sheet, stem, w, h, frags, use):
    s = Svg(w, h)
    s.add(frags)
    sheet.save("block/%s.svg" % stem, s, use)


def make_blocks(sheet):
    for name, colour, kind in CHARACTERS:
        s = Svg(BODY_W, BODY_H)
        s.add(block_body(colour, kind, BODY_W / 2, BODY_TOP))
        sheet.save("block/block_body_%s.svg" % name, s,
                   "Body of the %s block (%s on top); the block's bottom edge is 0.1 units above the image's bottom." % (name, kind.replace("_", " ")))

    # Eyes: white, shut for a blink, squeezed (pressed-eyes), and the pupils.
    part(sheet, "block_eye_open", 60, 60, [circle(30, 30, 23, fill=WHITE)], "Open eye, white (the pupil is its own slot).")
    part(sheet, "block_eye_shut", 60, 40, [path("M8 16 Q30 34 52 16", stroke=NAVY, sw=7)], "Eye shut for a blink.")
    part(sheet, "block_eye_pressed_left", 60, 50, [path("M12 8 L46 25 L12 42", stroke=NAVY, sw=8)], "Left eye squeezed shut (>), pressed-eyes.")
    part(sheet, "block_eye_pressed_right", 60, 50, [path("M48 8 L14 25 L48 42", stroke=NAVY, sw=8)], "Right eye squeezed shut (<), pressed-eyes.")
    part(sheet, "block_pupil", 30, 30, [circle(15, 15, 11, fill=NAVY, stroke=None), circle(11, 11, 4, fill=WHITE, stroke=None)], "Pupil, moved by the eye constraint.")
    part(sheet, "block_pupil_star", 40, 40, [path(star_d(20, 21, 17, 8), fill="#ffd24a", sw=4)], "Star pupil (awesomed).")
    # Brows.
    part(sheet, "block_brow", 60, 30, [path("M10 18 Q30 6 50 18", stroke=NAVY, sw=7)], "Eyebrow, gently raised.")
    part(sheet, "block_brow_up", 60, 36, [path("M8 26 Q28 2 52 14", stroke=NAVY, sw=7)], "Eyebrow lifted high (different-face).")
    # Mouths.
    part(sheet, "block_mouth_smile", 80, 44, [path("M14 12 Q40 40 66 12", stroke=NAVY, sw=7)], "Small smile (idle).")
    part(sheet, "block_mouth_grin", 90, 64,
         [path("M10 10 L80 10 Q80 56 45 56 Q10 56 10 10 Z", fill="#b0384a"),
          path("M26 44 Q45 30 64 44 Q56 54 45 54 Q34 54 26 44 Z", fill=CORAL, stroke=None)],
         "Open grin with a tongue (awesomed).")
    part(sheet, "block_mouth_oh", 60, 60, [ellipse(30, 30, 16, 20, fill="#b0384a")], "Round surprised mouth (different-face).")
    part(sheet, "block_mouth_teeth", 100, 56,
         [path("M8 10 L92 10 Q88 48 50 48 Q12 48 8 10 Z", fill=WHITE),
          path("M30 12 L30 44 M50 12 L50 48 M70 12 L70 44", stroke=mix(NAVY, WHITE, 0.55), sw=4),
          path("M8 10 L92 10 Q88 48 50 48 Q12 48 8 10 Z", fill=None)],
         "Wide grin showing teeth (teeth-face).")
    part(sheet, "block_mouth_giggle", 80, 60,
         [path("M12 14 Q40 4 68 14 Q66 52 40 52 Q14 52 12 14 Z", fill="#b0384a"),
          path("M24 40 Q40 30 56 40 Q50 50 40 50 Q30 50 24 40 Z", fill=CORAL, stroke=None)],
         "Giggling open mouth (pressed-eyes).")
    part(sheet, "block_cheek", 50, 32, [ellipse(25, 16, 18, 11, fill=PINK, stroke=None, opacity=0.85)], "Rosy cheek.")


def make_background(sheet):
    # The 1920x1080 frame with 240 px more on every side.
    W, H = 2400, 1560
    s = Svg(W, H)
    floor_y = H // 2 + 470  # world y -4.7
    s.add(rect(0, 0, W, H, fill=s.linear(0, 0, 0, floor_y, [(0, "#d8f0ff"), (1, "#fff6e0")]), stroke=None))
    # Wallpaper: soft stars and dots.
    for i in range(10):
        for j in range(7):
            x, y = 120 + i * 240 + (120 if j % 2 else 0), 100 + j * 190
            if y > floor_y - 120:
                continue
            if (i + j) % 2:
                s.add(path(star_d(x, y, 26, 12), fill=WHITE, stroke=None, opacity=0.8))
            else:
                s.add(circle(x, y, 14, fill=lighter(PINK, 0.4), stroke=None, opacity=0.8))
    # A window with a cloud, and a shelf with toys, high on the wall.
    s.add(rect(1500, 350, 420, 330, 30, fill=s.linear(0, 350, 0, 680, [(0, SKY), (1, lighter(SKY, 0.6))])))
    s.add(A.cloud(1680, 480, 0.8))
    s.add(path("M1710 356 L1710 676 M1504 516 L1916 516", stroke=NAVY, sw=10))
    s.add(rect(1500, 350, 420, 330, 30, fill=None, sw=12))
    s.add(rect(680, 550, 520, 30, 10, fill=ORANGE))
    for k, (x, col) in enumerate(((760, CORAL), (900, MINT), (1040, LILAC))):
        s.add(circle(x, 500 - 10 * (k % 2), 42, fill=col))
        s.add(circle(x - 14, 486 - 10 * (k % 2), 10, fill=WHITE, stroke=None, opacity=0.7))
    # Skirting and a wooden floor with planks.
    s.add(rect(0, floor_y - 36, W, 40, fill=WHITE))
    wood = "#f0b77a"
    s.add(rect(0, floor_y, W, H - floor_y, fill=s.linear(0, floor_y, 0, H, [(0, wood), (1, shade(wood, 0.2))]), stroke=None))
    s.add(path("M0 %d L%d %d" % (floor_y, W, floor_y), stroke=NAVY, sw=6))
    for j, y in enumerate(range(floor_y + 80, H, 80)):
        s.add(path("M0 %d L%d %d" % (y, W, y), stroke=shade(wood, 0.3), sw=4, opacity=0.6))
        for x in range(140 + (j % 2) * 160, W, 320):
            s.add(path("M%d %d L%d %d" % (x, y - 80, x, y), stroke=shade(wood, 0.3), sw=4, opacity=0.6))
    # A round rug in the middle of the floor.
    s.add(ellipse(W / 2, floor_y + 90, 640, 70, fill=lighter(LILAC, 0.3), opacity=0.9))
    s.add(ellipse(W / 2, floor_y + 90, 560, 48, fill=None, stroke=WHITE, sw=8, opacity=0.8))
    sheet.save("block_playroom.svg", s, "The playroom behind the blocks: the 1920x1080 frame with 240 px more on every side; the floor's top is 470 px under the middle.")


def face(cx, base, k, look="idle"):
    """A block face for the icon, the block's bottom at `base`, k px per unit / 100."""
    def at(name):
        x, y = FACE[name]
        return cx + x * 100 * k, base - y * 100 * k

    out = []
    for side in ("left", "right"):
        x, y = at("eye_" + side)
        out.append(circle(x, y, 23 * k, fill=WHITE, sw=6 * k))
        out.append(circle(x + 4 * k, y - 2 * k, 11 * k, fill=NAVY, stroke=None))
        x, y = at("cheek_" + side)
        out.append(ellipse(x, y, 16 * k, 10 * k, fill=PINK, stroke=None, opacity=0.85))
    x, y = at("mouth")
    if look == "grin":
        out.append(path("M%f %f L%f %f Q%f %f %f %f Q%f %f %f %f Z" % (
            x - 34 * k, y - 18 * k, x + 34 * k, y - 18 * k, x + 34 * k, y + 24 * k, x, y + 24 * k,
            x - 34 * k, y + 24 * k, x - 34 * k, y - 18 * k), fill="#b0384a", sw=6 * k))
    else:
        out.append(path("M%f %f Q%f %f %f %f" % (x - 26 * k, y - 10 * k, x, y + 18 * k, x + 26 * k, y - 10 * k), stroke=NAVY, sw=7 * k))
    return out


def make_icon(sheet):
    S = 360
    s = Svg(S, S)
    s.add(A.card(s, S, lighter(SKY, 0.2), "#fff6e0"))
    s.add(rect(12, 300, S - 24, 48, 20, fill="#f0b77a", stroke=None))
    k = 0.78
    size = BLOCK * k
    stack = [(120, 318, CORAL, "antenna", "smile"), (120, 318 - size, SKY, "bear_ears", "grin"), (250, 318, MINT, "sprout", "grin")]
    # Drawn top-down last so the upper block covers the topper under it.
    for cx, base, col, kind, look in sorted(stack, key=lambda b: -b[1]):
        s.add(g(block_body(col, kind, 0, -BLOCK), tr(cx, base, s=k)))
        s.add(face(cx, base, k, look))
    s.add(path(star_d(300, 70, 22, 8, n=4), fill=YELLOW, stroke=None))
    s.add(path(star_d(250, 130, 12, 4, n=4), fill=WHITE, stroke=None))
    o = 5
    s.add(rect(o, o, S - 2 * o, S - 2 * o, 64, fill=None))
    s.add(A.card_gloss(S))
    sheet.save("icon_little_blocks.svg", s, "Menu icon of MgLittleBlocksLandscape (rounded card).")


def make(sheet):
    make_background(sheet)
    make_blocks(sheet)
    make_icon(sheet)
