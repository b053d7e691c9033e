"""Reusable drawing pieces for the card art: flowers, leaves, birds, ribbons."""

import math

from raster import INK


def rot(points, cx, cy, angle):
    ca, sa = math.cos(angle), math.sin(angle)
    return [(cx + (x - cx) * ca - (y - cy) * sa, cy + (x - cx) * sa + (y - cy) * ca)
            for x, y in points]


def lens(cx, cy, length, width, angle):
    """A pointed leaf shape centred on (cx, cy), its long axis at `angle` (radians, 0 = right)."""
    pts = []
    for i in range(12):
        t = i / 12 * 2 * math.pi
        x = math.cos(t) * length / 2
        y = math.sin(t) * width / 2 * abs(math.sin(t)) ** 0.3
        pts.append((cx + x, cy + y))
    return ("poly", rot(pts, cx, cy, angle))


def blossom(c, cx, cy, r, petal, centre, petals=5, turn=-math.pi / 2):
    """A round-petalled flower: `petals` discs round a centre dot."""
    ops = [("circle", cx, cy, r * 0.55)]
    for i in range(petals):
        a = turn + i * 2 * math.pi / petals
        ops.append(("circle", cx + math.cos(a) * r * 0.5, cy + math.sin(a) * r * 0.5, r * 0.5))
    c.fill(petal, ops)
    c.plain(centre, [("circle", cx, cy, max(r * 0.22, 0.75))])


def star_leaf(cx, cy, r, points=5, inner=0.45, turn=-math.pi / 2):
    """A pointed star, used for maple leaves and sparkles."""
    pts = []
    for i in range(points * 2):
        a = turn + i * math.pi / points
        rr = r if i % 2 == 0 else r * inner
        pts.append((cx + math.cos(a) * rr, cy + math.sin(a) * rr))
    return ("poly", pts)


def ribbon(c, colour, x, y, length=50, width=10, tilt=0.12):
    """A hanging ribbon strip with a notched tail; returns its centre line for marks."""
    top_l, top_r = (x, y), (x + width, y)
    dx = math.tan(tilt) * length
    bot_l, bot_r = (x + dx, y + length), (x + width + dx, y + length)
    notch = (x + dx + width / 2, y + length - 5)
    c.fill(colour, [("poly", [top_l, top_r, bot_r, notch, bot_l])])
    if c.hi:  # a sheen down the ribbon's left edge
        sheen = tuple(min(255, v + 60) for v in colour[:3])
        c.plain(sheen, [("pline", [(x + 1.5, y + 5), (x + 1.5 + dx * 0.85, y + length - 8)])])
    # A knot band across the top, as a ribbon tied to a branch.
    c.fill(colour, [("poly", [(x - 2, y), (x + width + 2, y), (x + width + 2 + dx * 0.08, y + 4),
                              (x - 2 + dx * 0.08, y + 4)])])
    return (x + width / 2, y + 7), (x + width / 2 + dx * 0.8, y + length * 0.8)


def poem_marks(c, start, end, colour):
    """The written marks of a poem ribbon: a column of short strokes along the ribbon."""
    (x0, y0), (x1, y1) = start, end
    count = 7 if c.hi else 4
    for i in range(count):
        t = (i + 0.5) / count
        x, y = x0 + (x1 - x0) * t, y0 + (y1 - y0) * t
        if c.hi:
            # Glyph-like strokes: alternate a bar and a hooked stroke.
            if i % 2 == 0:
                c.plain(colour, [("pline", [(x - 2, y - 1), (x + 2, y - 1)]),
                                 ("pline", [(x, y - 2.5), (x, y + 2)])])
            else:
                c.plain(colour, [("pline", [(x - 1.5, y - 2), (x + 1.5, y - 2), (x + 1, y + 2)]),
                                 ("pline", [(x - 2, y + 0.5), (x + 0.5, y + 0.5)])])
        else:
            c.plain(colour, [("rect", x - 1, y - 1.5, x + 2, y + 0.5)])


def bird(c, cx, cy, size, body, wing, head=None, beak=(240, 190, 60), facing=1, wing_up=True):
    """A simple side-on bird: body, head, beak, tail and a wing; `facing` 1 = right, -1 = left."""
    f = facing
    s = size
    head = head or body
    tail = [(cx - f * s * 0.5, cy), (cx - f * s * 1.15, cy - s * 0.2), (cx - f * s * 1.1, cy + s * 0.25)]
    c.fill(body, [("poly", tail), ("ellipse", cx, cy, s * 0.6, s * 0.38)])
    c.fill(head, [("circle", cx + f * s * 0.55, cy - s * 0.3, s * 0.28)])
    bx = cx + f * s * 0.8
    c.fill(beak, [("poly", [(bx, cy - s * 0.4), (bx + f * s * 0.35, cy - s * 0.28), (bx, cy - s * 0.18)])],
           outline=None)
    if wing_up:
        w = [(cx - f * s * 0.3, cy - s * 0.1), (cx + f * s * 0.25, cy - s * 0.1),
             (cx - f * s * 0.1, cy - s * 1.0), (cx - f * s * 0.55, cy - s * 0.9)]
    else:
        w = [(cx - f * s * 0.35, cy - s * 0.05), (cx + f * s * 0.25, cy - s * 0.12),
             (cx - f * s * 0.6, cy + s * 0.25)]
    c.fill(wing, [("poly", w)])
    c.dot(cx + f * s * 0.6, cy - s * 0.35, INK)


def flyer(c, cx, cy, size, body, wing, facing=-1):
    """A bird in flight seen from the side: long body, neck stretched forward, wings in a V."""
    f, k = facing, size
    c.fill(wing, [("poly", [(cx - f * k * 0.2, cy - k * 0.05), (cx - f * k * 0.8, cy - k * 0.85),
                            (cx - f * k * 0.2, cy - k * 1.0), (cx + f * k * 0.35, cy - k * 0.05)])])
    c.fill(body, [lens(cx, cy, k * 1.5, k * 0.42, 0.0),
                  ("line", [(cx + f * k * 0.5, cy - k * 0.05), (cx + f * k * 0.95, cy - k * 0.2)], max(k * 0.16, 1)),
                  ("circle", cx + f * k * 1.0, cy - k * 0.22, k * 0.17)])
    c.fill(wing, [("poly", [(cx - f * k * 0.15, cy + k * 0.02), (cx + f * k * 0.3, cy - k * 0.8),
                            (cx + f * k * 0.75, cy - k * 0.7), (cx + f * k * 0.35, cy + k * 0.05)])])
    bx = cx + f * k * 1.15
    c.fill((240, 190, 60), [("poly", [(bx, cy - k * 0.3), (bx + f * k * 0.25, cy - k * 0.2), (bx, cy - k * 0.14)])],
           outline=None)


def plume(x0, y0, x1, y1, width):
    """A long pointed feather or leaf from (x0, y0) to (x1, y1)."""
    length = math.hypot(x1 - x0, y1 - y0)
    return lens((x0 + x1) / 2, (y0 + y1) / 2, length, width, math.atan2(y1 - y0, x1 - x0))
