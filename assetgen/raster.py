"""Hard-edged shape drawing for pixel art.

Shapes are described in the units of the normal-size image and rasterised at a whole scale
without antialiasing. Each filled shape gets a one-pixel dark outline on its inner edge, so the
high-resolution art has the same thin outline as the normal one and real extra detail rather
than doubled pixels.
"""

import numpy as np
from PIL import Image, ImageDraw

INK = (26, 16, 32, 255)


def rgba(c):
    return tuple(c) + (255,) if len(c) == 3 else tuple(c)


class Canvas:
    def __init__(self, width, height, scale):
        self.s = scale
        self.w = width * scale
        self.h = height * scale
        self.px = np.zeros((self.h, self.w, 4), dtype=np.uint8)
        self.clip = np.ones((self.h, self.w), dtype=bool)

    @property
    def hi(self):
        return self.s > 1

    # -- masks -------------------------------------------------------------------------------

    def mask(self, ops):
        """Union of the shapes in `ops`, as a boolean array; coordinates in normal units."""
        img = Image.new("1", (self.w, self.h), 0)
        d = ImageDraw.Draw(img)
        s = self.s
        for op in ops:
            kind = op[0]
            if kind == "ellipse":
                _, cx, cy, rx, ry = op
                box = [round((cx - rx) * s), round((cy - ry) * s),
                       round((cx + rx) * s) - 1, round((cy + ry) * s) - 1]
                if box[2] >= box[0] and box[3] >= box[1]:
                    d.ellipse(box, fill=1)
            elif kind == "circle":
                _, cx, cy, r = op
                box = [round((cx - r) * s), round((cy - r) * s),
                       round((cx + r) * s) - 1, round((cy + r) * s) - 1]
                if box[2] >= box[0] and box[3] >= box[1]:
                    d.ellipse(box, fill=1)
            elif kind == "rect":
                _, x0, y0, x1, y1 = op
                d.rectangle([round(x0 * s), round(y0 * s), round(x1 * s) - 1, round(y1 * s) - 1],
                            fill=1)
            elif kind == "poly":
                pts = [(round(x * s), round(y * s)) for x, y in op[1]]
                d.polygon(pts, fill=1)
            elif kind == "line":
                pts = [(round(x * s), round(y * s)) for x, y in op[1]]
                d.line(pts, fill=1, width=max(1, round(op[2] * s)))
            elif kind == "pline":  # a line exactly one pixel wide at every scale
                pts = [(round(x * s), round(y * s)) for x, y in op[1]]
                d.line(pts, fill=1, width=1)
            else:
                raise ValueError(kind)
        return np.array(img, dtype=bool)

    @staticmethod
    def edge(m):
        """Pixels of `m` with a 4-neighbour outside it."""
        inner = m.copy()
        inner[1:, :] &= m[:-1, :]
        inner[:-1, :] &= m[1:, :]
        inner[:, 1:] &= m[:, :-1]
        inner[:, :-1] &= m[:, 1:]
        return m & ~inner

    # -- painting ----------------------------------------------------------------------------

    def paint(self, m, colour):
        self.px[m & self.clip] = rgba(colour)

    def fill(self, colour, ops, outline=INK):
        """Fills the union of `ops`; `outline` (or None) rings it one pixel wide."""
        m = self.mask(ops)
        self.paint(m, colour)
        if outline is not None:
            self.paint(self.edge(m), outline)
        return m

    def plain(self, colour, ops):
        return self.fill(colour, ops, outline=None)

    def dot(self, x, y, colour):
        """One pixel at normal units (x, y), whatever the scale."""
        px, py = int(x * self.s), int(y * self.s)
        if 0 <= px < self.w and 0 <= py < self.h and self.clip[py, px]:
            self.px[py, px] = rgba(colour)

    def flip_region(self, x0, y0, x1, y1):
        """Mirrors the rectangle (normal units) left to right."""
        s = self.s
        region = self.px[y0 * s:y1 * s, x0 * s:x1 * s]
        self.px[y0 * s:y1 * s, x0 * s:x1 * s] = region[:, ::-1].copy()

    def image(self):
        return Image.fromarray(self.px, "RGBA")
