"""The sprite scripts' shared frame: where a folder's SVGs are written and what the
manifest (content/sprites/README.md) says of each.

Each module in tools/content/sprites/ draws one folder of content/sprites (a game's art,
the menu's, the brand's) and describes it to a `Sheet`; make_sprites.py runs them all and
writes the manifest from their rows and notes, so that it is never written by hand.
"""

import math
import os

from svg_kit import Svg, g, tr


class Sheet:
    """One folder's sprites: save() writes a file under the folder and keeps its row."""

    def __init__(self, out, folder, rows):
        self.out = out
        self.folder = folder
        self.rows = rows  # (folder, file, w, h, use) of every module, shared

    def save(self, rel, svg, use):
        """Writes svg as <folder>/<rel>; `use` is the manifest's line on it."""
        full = os.path.join(self.out, self.folder, rel)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w") as f:
            f.write(svg.text())
        sub, name = os.path.split(os.path.join(self.folder, rel))
        self.rows.append((sub, name, svg.w, svg.h, use))


def part_file(frag, bbox):
    """An SVG holding one fragment drawn in root coordinates, cropped to bbox; also the
    centre of the crop in those coordinates."""
    x0, y0, x1, y1 = (math.floor(bbox[0]), math.floor(bbox[1]), math.ceil(bbox[2]), math.ceil(bbox[3]))
    s = Svg(x1 - x0, y1 - y0)
    s.add(g(frag, tr(-x0, -y0)))
    centre = ((x0 + x1) / 2, (y0 + y1) / 2)
    return s, centre
