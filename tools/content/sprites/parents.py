"""The parents folder: the menu's small grown-ups button, the parental gate's panel and
keys, and the parents' corner's buttons. No words: the labels draw the text.
"""

from svg_kit import CORAL, LILAC, MINT, NAVY, SKY, WHITE, YELLOW, Svg, circle, lighter, path, rect

FOLDER = "parents"


def round_key(s, size, colour):
    c = size / 2
    r = c - 8
    s.add(s.shadow(c, c + r * 0.9, r * 0.8, r * 0.14, 0.3))
    s.add(circle(c, c, r, fill=colour))
    s.add(path("M%.1f %.1f A%.1f %.1f 0 0 1 %.1f %.1f" % (c - r * 0.6, c - r * 0.1, r * 0.64, r * 0.64, c - r * 0.05, c - r * 0.64),
               stroke=lighter(colour, 0.6), sw=8))


def make(sheet):
    # The menu's grown-ups button: a quiet lilac disc with a small padlock.
    S = 150
    s = Svg(S, S)
    round_key(s, S, lighter(LILAC, 0.35))
    s.add(path("M58 70 L58 56 A17 17 0 0 1 92 56 L92 70", fill="none", sw=8))
    s.add(rect(46, 68, 58, 44, 10, fill=YELLOW, sw=6))
    s.add(circle(75, 88, 6, fill=NAVY, stroke=None))
    sheet.save("button_parents.svg", s, "Menu: the grown-ups button in the top-right corner (150 px), opens the parental gate.")

    # Panels: a white card with a soft sky edge; stretched by the UI image.
    for name, w, h, use in [("panel_gate", 920, 1240, "Parental gate panel (920 x 1240)."),
                            ("panel_corner", 920, 1240, "Parents' corner panel (920 x 1240).")]:
        s = Svg(w, h)
        s.add(s.shadow(w / 2, h - 20, w * 0.45, 18, 0.25))
        s.add(rect(10, 10, w - 20, h - 40, 60, fill=WHITE, sw=8))
        s.add(rect(34, 34, w - 68, 150, 40, fill=lighter(SKY, 0.3), stroke=None))
        sheet.save(name + ".svg", s, use)

    # The strip the three white number words stand on.
    s = Svg(820, 150)
    s.add(rect(6, 6, 808, 138, 69, fill=NAVY, sw=6))
    sheet.save("words_strip.svg", s, "Parental gate: the strip behind the three number words (820 x 150).")

    # A keypad key (its digit is a label).
    s = Svg(200, 200)
    round_key(s, 200, SKY)
    sheet.save("key.svg", s, "Parental gate keypad key (200 px = 2 units).")

    # The close button: coral disc with a white cross.
    s = Svg(150, 150)
    round_key(s, 150, CORAL)
    s.add(path("M52 52 L98 98 M98 52 L52 98", stroke=WHITE, sw=16))
    sheet.save("button_close.svg", s, "Close button of the gate and the parents' corner (150 px).")

    # Wide buttons of the parents' corner (music, languages): mint and sky pills.
    for name, colour in [("pill_mint", MINT), ("pill_sky", SKY)]:
        s = Svg(640, 160)
        s.add(s.shadow(320, 150, 290, 10, 0.25))
        s.add(rect(8, 8, 624, 136, 68, fill=colour, sw=6))
        s.add(rect(40, 24, 400, 22, 11, fill=lighter(colour, 0.6), stroke=None))
        sheet.save(name + ".svg", s, "Parents' corner button (640 x 160).")
