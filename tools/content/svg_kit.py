"""Small SVG writing kit for Tapland's sprite scripts.

Only what SDL_image's nanosvg rasteriser draws faithfully is used: paths, basic shapes,
groups with transforms and opacity, and gradients with explicit user-space coordinates
(nanosvg misreads unit-less bounding-box gradient coordinates). No <text>, <use>,
<style>, filters, masks or clip paths.
"""

import math
import random

# The game's nine colours.
CORAL = "#ff7466"
WHITE = "#ffffff"
ORANGE = "#ffa658"
YELLOW = "#ffe57a"
PINK = "#ffb1e0"
NAVY = "#34495e"
MINT = "#7bffb3"
LILAC = "#e3a0ff"
SKY = "#b8e2ff"

OUTLINE = 6  # outline width in px at reference size


def _rgb(c):
    c = c.lstrip("#")
    return tuple(int(c[i : i + 2], 16) for i in (0, 2, 4))


def mix(a, b, t):
    """Colour between a (t=0) and b (t=1)."""
    ra, rb = _rgb(a), _rgb(b)
    return "#%02x%02x%02x" % tuple(round(x + (y - x) * t) for x, y in zip(ra, rb))


def lighter(c, t=0.45):
    return mix(c, WHITE, t)


def shade(c, t=0.25):
    return mix(c, NAVY, t)


def num(v):
    if isinstance(v, str):
        return v
    s = "%.2f" % v
    s = s.rstrip("0").rstrip(".")
    return "0" if s == "-0" else s


def attrs(**kw):
    out = []
    for k, v in kw.items():
        if v is None:
            continue
        out.append('%s="%s"' % (k.rstrip("_").replace("_", "-"), num(v)))
    return (" " + " ".join(out)) if out else ""


def paint(fill=None, stroke=None, sw=None, **kw):
    if stroke is not None and sw is None:
        sw = OUTLINE
    extra = {}
    if stroke is not None:
        extra.update(stroke_linejoin="round", stroke_linecap="round")
    return dict(fill=fill if fill is not None else "none", stroke=stroke, stroke_width=sw, **extra, **kw)


def circle(cx, cy, r, fill=None, stroke=NAVY, sw=None, **kw):
    return "<circle%s/>" % attrs(cx=cx, cy=cy, r=r, **paint(fill, stroke, sw, **kw))


def ellipse(cx, cy, rx, ry, fill=None, stroke=NAVY, sw=None, **kw):
    return "<ellipse%s/>" % attrs(cx=cx, cy=cy, rx=rx, ry=ry, **paint(fill, stroke, sw, **kw))


def rect(x, y, w, h, rx=0, fill=None, stroke=NAVY, sw=None, **kw):
    return "<rect%s/>" % attrs(x=x, y=y, width=w, height=h, rx=rx or None, **paint(fill, stroke, sw, **kw))


def path(d, fill=None, stroke=NAVY, sw=None, **kw):
    return "<path%s/>" % attrs(d=d, **paint(fill, stroke, sw, **kw))


def g(children, transform=None, opacity=None):
    if isinstance(children, str):
        children = [children]
    return "<g%s>%s</g>" % (attrs(transform=transform, opacity=opacity), "".join(children))


def tr(x=0, y=0, s=None, rot=None, sx=None, sy=None):
    parts = ["translate(%s,%s)" % (num(x), num(y))]
    if rot:
        parts.append("rotate(%s)" % num(rot))
    if s is not None:
        parts.append("scale(%s)" % num(s))
    elif sx is not None or sy is not None:
        parts.append("scale(%s,%s)" % (num(sx if sx is not None else 1), num(sy if sy is not None else 1)))
    return " ".join(parts)


def poly_d(points, close=True):
    d = "M" + " L".join("%s %s" % (num(x), num(y)) for x, y in points)
    return d + (" Z" if close else "")


def smooth_d(points, close=True, tension=1.0):
    """Catmull-Rom spline through points as cubic Béziers (a closed smooth blob)."""
    n = len(points)
    if n < 3:
        return poly_d(points, close)
    d = "M%s %s" % (num(points[0][0]), num(points[0][1]))
    last = n if close else n - 1
    for i in range(last):
        p0 = points[(i - 1) % n] if (close or i > 0) else points[i]
        p1 = points[i % n]
        p2 = points[(i + 1) % n]
        p3 = points[(i + 2) % n] if (close or i + 2 < n) else p2
        c1 = (p1[0] + (p2[0] - p0[0]) * tension / 6, p1[1] + (p2[1] - p0[1]) * tension / 6)
        c2 = (p2[0] - (p3[0] - p1[0]) * tension / 6, p2[1] - (p3[1] - p1[1]) * tension / 6)
        d += " C%s %s %s %s %s %s" % tuple(num(v) for v in (*c1, *c2, *p2))
    return d + (" Z" if close else "")


def star_points(cx, cy, ro, ri, n=5, rot=-90):
    pts = []
    for i in range(2 * n):
        r = ro if i % 2 == 0 else ri
        a = math.radians(rot + i * 180.0 / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def star_d(cx, cy, ro, ri, n=5, rot=-90):
    return poly_d(star_points(cx, cy, ro, ri, n, rot))


def blob_points(cx, cy, r, n, wobble, seed, sx=1.0, sy=1.0):
    rnd = random.Random(seed)
    pts = []
    for i in range(n):
        a = 2 * math.pi * i / n
        rr = r * (1 + rnd.uniform(-wobble, wobble))
        pts.append((cx + rr * math.cos(a) * sx, cy + rr * math.sin(a) * sy))
    return pts


def outlined(shapes, fill, sw=None, stroke=NAVY):
    """Union of shapes with one outline: all outlines first, then all fills on top, so the
    inner seams vanish. shapes are (kind, args) pairs for circle/ellipse/rect/path."""
    sw = OUTLINE if sw is None else sw
    makers = {"circle": circle, "ellipse": ellipse, "rect": rect, "path": path}
    back = [makers[k](*a, fill=stroke, stroke=stroke, sw=2 * sw) for k, a in shapes]
    front = [makers[k](*a, fill=fill, stroke=None) for k, a in shapes]
    return "".join(back + front)


class Svg:
    """One SVG document with its own gradient ids."""

    def __init__(self, w, h):
        self.w, self.h = w, h
        self.defs = []
        self.body = []
        self._n = 0

    def _id(self):
        self._n += 1
        return "g%d" % self._n

    @staticmethod
    def _stops(stops):
        out = []
        for s in stops:
            off, col = s[0], s[1]
            op = s[2] if len(s) > 2 else None
            out.append("<stop%s/>" % attrs(offset=off, stop_color=col, stop_opacity=op))
        return "".join(out)

    def linear(self, x1, y1, x2, y2, stops):
        i = self._id()
        self.defs.append(
            '<linearGradient id="%s" gradientUnits="userSpaceOnUse"%s>%s</linearGradient>'
            % (i, attrs(x1=x1, y1=y1, x2=x2, y2=y2), self._stops(stops))
        )
        return "url(#%s)" % i

    def radial(self, cx, cy, r, stops):
        i = self._id()
        self.defs.append(
            '<radialGradient id="%s" gradientUnits="userSpaceOnUse"%s>%s</radialGradient>'
            % (i, attrs(cx=cx, cy=cy, r=r), self._stops(stops))
        )
        return "url(#%s)" % i

    def shadow(self, cx, cy, rx, ry, alpha=0.3):
        """Soft shadow ellipse: a radial fade squashed to rx by ry."""
        fill = self.radial(0, 0, 100, [(0, NAVY, alpha), (0.55, NAVY, alpha * 0.7), (1, NAVY, 0)])
        return g(circle(0, 0, 100, fill=fill, stroke=None), tr(cx, cy, sx=rx / 100, sy=ry / 100))

    def add(self, *frags):
        for f in frags:
            if isinstance(f, (list, tuple)):
                self.body.extend(f)
            else:
                self.body.append(f)
        return self

    def text(self):
        defs = "<defs>%s</defs>" % "".join(self.defs) if self.defs else ""
        return (
            '<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n%s\n%s\n</svg>\n'
            % (self.w, self.h, self.w, self.h, defs, "\n".join(self.body))
        )
