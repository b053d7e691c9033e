"""The card faces and backs: c%02d.png (60 x 96) and h%02d.png (120 x 192) for every card of
data/cards.json, plus back.png and hback.png.

Each month is one function that draws its plant and, by the card's place in the month, its
subject. The same description is rasterised at both sizes, so the large card is drawn with real
one-pixel detail instead of being an enlargement of the small one.
"""

import json
import math
import os
import sys

import numpy as np

import pixfont
from motifs import bird, blossom, flyer, lens, plume, poem_marks, ribbon, star_leaf
from raster import INK, Canvas

W, H = 60, 96
GX0, GY0, GX1, GY1 = 3, 3, 57, 93  # the picture ground inside the cream border

CREAM = (243, 230, 196)
CREAM_DK = (214, 192, 150)
GROUND = (142, 26, 42)
GROUND_DK = (112, 18, 32)
RED = (230, 44, 52)
BLUE = (52, 96, 210)
GOLD = (238, 186, 58)
GOLD_LT = (252, 222, 120)
GOLD_DK = (176, 118, 30)
WHITE = (250, 248, 238)
BLACK = (34, 28, 36)


# -- frame and marks --------------------------------------------------------------------------

def frame(c, ground=GROUND):
    s = c.s
    c.px[:, :] = (0, 0, 0, 0)
    c.plain(INK[:3], [("rect", 0, 0, W, H)])
    c.plain(CREAM, [("rect", 1 / s, 1 / s, W - 1 / s, H - 1 / s)])
    c.plain(ground, [("rect", GX0, GY0, GX1, GY1)])
    if c.hi:  # a thin engraved line where border meets ground
        c.plain(CREAM_DK, [("rect", GX0 - 0.5, GY0 - 0.5, GX1 + 0.5, GY0)])
        c.plain(CREAM_DK, [("rect", GX0 - 0.5, GY1, GX1 + 0.5, GY1 + 0.5)])
        c.plain(CREAM_DK, [("rect", GX0 - 0.5, GY0, GX0, GY1)])
        c.plain(CREAM_DK, [("rect", GX1, GY0, GX1 + 0.5, GY1)])
    # Rounded corners: clear the outermost pixels and re-ink the curve.
    r = 2 * s
    for y in range(r):
        for x in range(r):
            if (r - x - 0.5) ** 2 + (r - y - 0.5) ** 2 > r * r:
                for px, py in ((x, y), (c.w - 1 - x, y), (x, c.h - 1 - y), (c.w - 1 - x, c.h - 1 - y)):
                    c.px[py, px] = (0, 0, 0, 0)
    m = c.px[:, :, 3] > 0
    c.px[Canvas.edge(m)] = INK


def ground_clip(c):
    c.clip = c.mask([("rect", GX0, GY0, GX1, GY1)])


def no_clip(c):
    c.clip = np.ones((c.h, c.w), dtype=bool)


def corner_tag(c, text, right=False, fill=CREAM, ink=INK[:3]):
    """A cream tab joined to the border at a top corner, holding a short text."""
    font = pixfont.font_for(c.hi)
    tw, th = pixfont.text_size(text, font)
    pad = 2 if c.hi else 1
    w, h = tw + 2 * pad + 1, th + 2 * pad + 1
    s = c.s
    x0 = GX1 * s - w if right else GX0 * s
    y0 = GY0 * s
    c.px[y0:y0 + h, x0:x0 + w] = fill + (255,)
    # Outline only on the sides facing the picture.
    if right:
        c.px[y0:y0 + h, x0] = INK
    else:
        c.px[y0:y0 + h, x0 + w - 1] = INK
    c.px[y0 + h - 1, x0:x0 + w] = INK
    tx = x0 + pad + (0 if right else 0)
    pixfont.draw_text(c.px, tx + (1 if right else 0), y0 + pad, text, ink + (255,), font)


def bright_mark(c):
    """The red circle of a bright card, top right."""
    cx, cy = GX1 - 6.5, GY0 + 6.5
    c.fill(CREAM, [("circle", cx, cy, 6)])
    c.fill(RED, [("circle", cx, cy, 4.2)])
    if c.hi:
        c.plain((255, 130, 120), [("circle", cx - 1.3, cy - 1.3, 1.2)])


# -- plants ---------------------------------------------------------------------------------

def pine_tree(c, x, y, scale=1.0):
    dark, mid, light, bark = (28, 88, 52), (52, 134, 70), (110, 180, 90), (112, 72, 44)
    k = scale
    c.fill(bark, [("poly", [(x - 3 * k, GY1), (x + 3 * k, GY1), (x + 2 * k, y + 10 * k),
                            (x + 8 * k, y - 6 * k), (x + 4 * k, y - 8 * k), (x - 2 * k, y + 6 * k)])])
    for (dx, dy, rx, ry) in ((-10, 4, 13, 6), (12, -8, 14, 6), (-2, -20, 11, 5)):
        cx, cy = x + dx * k, y + dy * k
        c.fill(dark, [("ellipse", cx, cy, rx * k, ry * k)])
        c.fill(mid, [("ellipse", cx, cy - 1.5 * k, rx * k * 0.8, ry * k * 0.55)], outline=None)
        if c.hi:
            for i in range(-3, 4):
                c.plain(light, [("pline", [(cx + i * rx * k / 4.5, cy - ry * k * 0.5),
                                           (cx + i * rx * k / 4.5 + 0.5, cy - ry * k * 0.1)])])


def plum_branch(c, flip=False):
    bark, petal, centre = (74, 40, 34), (252, 226, 232), (208, 40, 70)
    c.fill(bark, [("line", [(GX0, 80), (20, 64), (32, 52), (48, 30), (GX1, 20)], 3.2)])
    c.fill(bark, [("line", [(32, 52), (44, 56), (54, 52)], 2)], outline=None)
    c.fill(bark, [("line", [(20, 64), (14, 48), (16, 36)], 2)], outline=None)
    for (x, y, r) in ((16, 32, 6.5), (11, 50, 5.5), (27, 58, 6), (40, 40, 6.5), (53, 52, 5.5),
                      (50, 22, 6), (22, 74, 5.5), (34, 26, 4.5), (46, 62, 4.5)):
        blossom(c, x, y, r, petal, centre)


def cherry_tree(c, top=True):
    bark, pink, light, centre = (80, 44, 40), (246, 150, 186), (255, 208, 224), (204, 60, 100)
    c.fill(bark, [("poly", [(22, GY1), (30, GY1), (32, 50), (26, 34), (22, 36), (26, 52)])])
    for (x, y, r) in ((14, 22, 9), (30, 16, 10), (46, 22, 9), (22, 36, 8), (40, 36, 9), (10, 40, 6),
                      (50, 42, 6)):
        c.fill(pink, [("circle", x, y, r)])
    for (x, y, r) in ((14, 20, 3), (30, 14, 3.5), (46, 20, 3), (40, 34, 3), (22, 34, 3)):
        blossom(c, x, y, r, light, centre)


def wisteria(c, long=False):
    """Wisteria racemes hanging from a leafy bough; `long` lets them fall most of the card."""
    stem, purple, light = (56, 44, 60), (132, 84, 190), (196, 158, 236)
    c.fill((70, 120, 60), [("ellipse", 30, GY0 + 2, 30, 6)])
    for i, x in enumerate((10, 22, 36, 48)):
        length = (58 + (i % 2) * 16) if long else (34 + (i % 2) * 10)
        c.plain(stem, [("line", [(x, GY0 + 4), (x + 1, GY0 + length)], 1)])
        beads = 10 if long else 7
        for j in range(beads):
            y = GY0 + 8 + j * (length - 8) / beads
            r = 4.4 - j * (3.0 / beads)
            bx = x + (j % 2) * 1.2 - 0.6
            c.fill(purple if j % 2 == 0 else light, [("circle", bx, y, r)])
            if c.hi and r > 2:
                c.dot(bx - r * 0.35, y - r * 0.35, (236, 220, 250))


def iris_leaves(c, flowers=True):
    leaf, leaf_dk, petal, light, yellow = (56, 146, 74), (30, 96, 54), (92, 78, 200), (160, 150, 244), (250, 210, 70)
    for x, tilt, top in ((12, -0.15, 30), (22, 0.05, 22), (34, -0.05, 26), (46, 0.15, 32)):
        c.fill(leaf if x % 4 else leaf_dk, [("poly", [(x - 3.5, GY1), (x + 3.5, GY1),
                                                      (x + math.sin(tilt) * 60, top)])])
    if flowers:
        for (x, y) in ((16, 24), (40, 20), (30, 40)):
            c.fill(petal, [("poly", [(x - 7, y - 2), (x, y + 7), (x + 7, y - 2), (x, y + 1)]),
                           ("ellipse", x, y - 4, 2.6, 5)])
            c.fill(light, [("ellipse", x - 4, y + 1, 2.2, 3.5), ("ellipse", x + 4, y + 1, 2.2, 3.5)])
            c.plain(yellow, [("rect", x - 0.5, y - 1, x + 1, y + 2)])


def peony(c, x, y, r):
    red, pink, light, leaf = (214, 52, 96), (244, 120, 150), (255, 190, 204), (48, 120, 60)
    for a in (0.6, 2.5, 4.2):
        c.fill(leaf, [lens(x + math.cos(a) * r * 1.2, y + math.sin(a) * r * 1.1, r * 1.3, r * 0.7, a)])
    c.fill(red, [("circle", x, y, r)])
    c.fill(pink, [("circle", x, y - r * 0.1, r * 0.7)])
    c.fill(light, [("circle", x, y - r * 0.2, r * 0.38)])
    if c.hi:
        for a in range(6):
            ang = a * math.pi / 3
            c.plain(red, [("pline", [(x + math.cos(ang) * r * 0.4, y - r * 0.1 + math.sin(ang) * r * 0.4),
                                     (x + math.cos(ang) * r * 0.65, y - r * 0.1 + math.sin(ang) * r * 0.65)])])


def clover(c, low=False):
    """Arching fronds of bush clover hanging from the top, leaves and magenta flower sprays."""
    stem, flower, flower_lt, leaf, leaf_dk = (90, 50, 50), (206, 60, 150), (244, 140, 206), (108, 168, 76), (62, 118, 56)
    fronds = ((GX0 - 2, 8, 1.0), (16, 4, 0.9), (34, 6, 1.05)) if not low else ((GX0 - 2, 4, 0.7), (30, 2, 0.75))
    for k, (x0, y0, reach) in enumerate(fronds):
        pts = [(x0 + t * 1.5, y0 + 46 * reach * math.sin(t / 30 * math.pi * 0.85)) for t in range(0, 34, 2)]
        c.plain(stem, [("line", pts, 1.2)])
        for i, (x, y) in enumerate(pts[1:]):
            if i % 3 == 2:
                c.fill(flower if (i + k) % 2 else flower_lt, [("circle", x - 1, y + 3, 2.8), ("circle", x + 2, y + 5, 2.2)])
            else:
                side = 1 if i % 2 else -1
                c.fill(leaf if (i + k) % 2 else leaf_dk, [lens(x + side * 2, y + 2, 8, 4, 1.57 + side * 0.7)])


def pampas_hill(c):
    """The black hill of the eighth month, its crest off centre, with pale pampas grass."""
    hill, hill_lt, grass = (40, 30, 44), (66, 54, 70), (232, 226, 196)
    crest = [(GX0 - 1, 70), (10, 60), (20, 52), (28, 49), (36, 52), (46, 60), (GX1 + 1, 64)]
    c.fill(hill, [("poly", crest + [(GX1 + 1, GY1 + 1), (GX0 - 1, GY1 + 1)])])
    c.plain(hill_lt, [("line", [(14, 72), (26, 66), (40, 72)], 1), ("line", [(8, 84), (22, 80), (36, 86)], 1)])
    blades = 11 if c.hi else 7
    for i in range(blades):
        t = i / (blades - 1)
        x = GX0 + 2 + t * (GX1 - GX0 - 4)
        # Follow the crest so every blade starts on the hill.
        y = 70 - 21 * (1 - abs(t - 0.45) / 0.55) if t < 1 else 64
        c.plain(grass, [("pline", [(x, y + 4), (x + 1, y - 6), (x + 4, y - 11)])])


def chrysanthemum(c, x, y, r, colour=(250, 208, 60), centre=(224, 120, 40)):
    petals = 14 if c.hi else 10
    ops = [("circle", x, y, r * 0.55)]
    for i in range(petals):
        a = i * 2 * math.pi / petals
        ops.append(("ellipse", x + math.cos(a) * r * 0.65, y + math.sin(a) * r * 0.65, r * 0.32, r * 0.32))
    c.fill(colour, ops)
    c.fill(centre, [("circle", x, y, r * 0.32)], outline=None)
    if c.hi:
        c.plain((255, 240, 160), [("circle", x - r * 0.1, y - r * 0.1, r * 0.1)])


def chrysanthemum_plant(c, tall=True):
    leaf = (58, 128, 62)
    c.plain((40, 90, 50), [("line", [(30, GY1), (30, 34)], 1.5), ("line", [(30, 70), (16, 50)], 1.2),
                           ("line", [(30, 60), (44, 42)], 1.2)])
    for (x, y, a) in ((22, 78, 2.6), (38, 74, 0.4), (24, 60, 2.8), (36, 56, 0.3)):
        c.fill(leaf, [lens(x, y, 12, 7, a)])
    if tall:
        chrysanthemum(c, 30, 28, 11)
    chrysanthemum(c, 15, 46, 8)
    chrysanthemum(c, 45, 40, 8)


def maple_leaf(c, x, y, r, colour, angle=0.0):
    pts = star_leaf(x, y, r, points=5, inner=0.5, turn=-math.pi / 2 + angle)[1]
    c.fill(colour, [("poly", pts)])
    c.plain((110, 50, 30), [("pline", [(x, y), (x + math.sin(angle) * -r * 0.2, y + r * 0.9)])])


def maple_tree(c, leaves=None):
    colours = [(240, 120, 40), (252, 200, 60), (226, 70, 40), (248, 160, 50)]
    c.fill((86, 50, 36), [("line", [(GX0, 30), (20, 36), (36, 28), (GX1, 34)], 2.5)])
    c.plain((86, 50, 36), [("line", [(20, 36), (18, 50)], 1.5), ("line", [(36, 28), (40, 14)], 1.5)])
    spots = leaves or ((12, 20, 7), (28, 18, 6), (44, 20, 7), (18, 52, 7), (40, 44, 6), (52, 42, 6),
                       (10, 42, 5), (30, 40, 5))
    for i, (x, y, r) in enumerate(spots):
        maple_leaf(c, x, y, r, colours[i % 4], angle=(i % 3 - 1) * 0.3)


def paulownia(c, stalks=3, golden=False):
    leaf, leaf_lt = ((196, 150, 40), (250, 214, 110)) if golden else ((36, 70, 54), (70, 118, 82))
    flower, flower_lt = (156, 102, 196), (236, 210, 80)
    for (x, y, r) in ((16, 76, 13), (44, 76, 13), (30, 66, 12)):
        c.fill(leaf, [("ellipse", x, y, r, r * 0.75), ("poly", [(x - 3, y - r * 0.6), (x, y - r * 1.05),
                                                               (x + 3, y - r * 0.6)])])
        c.plain(leaf_lt, [("pline", [(x, y - r * 0.6), (x, y + r * 0.6)]),
                          ("pline", [(x, y), (x - r * 0.5, y - r * 0.3)]),
                          ("pline", [(x, y), (x + r * 0.5, y - r * 0.3)])])
    spots = {3: ((18, 24), (30, 16), (42, 24)), 2: ((22, 20), (40, 28))}.get(stalks, ())
    for (x, top) in spots:
        c.plain((80, 60, 50), [("line", [(x, 58), (x, top)], 1)])
        for j in range(4):
            y = top + 4 + j * 8
            c.fill(flower, [("circle", x - 3, y, 2.8), ("circle", x + 3, y + 3, 2.8)])
            c.plain(flower_lt, [("circle", x - 3, y, 1)])


def willow(c, left=True):
    green, green_lt = (86, 158, 70), (150, 206, 100)
    xs = (8, 16, 24) if left else (36, 44, 52)
    for i, x in enumerate(xs):
        pts = [(x + math.sin(t / 9) * 3, GY0 + t) for t in range(0, 60 - i * 6, 4)]
        c.plain((60, 90, 50), [("line", pts, 0.7)])
        for j, (px, py) in enumerate(pts[1:]):
            c.fill(green if j % 2 else green_lt, [lens(px + 2, py, 6, 2.4, 1.1 + (j % 2) * 0.5)])


def rain(c, dense=1.0):
    drop = (150, 188, 240)
    count = int((14 if c.hi else 10) * dense)
    for i in range(count):
        x = GX0 + 2 + (i * 37) % (GX1 - GX0 - 4)
        y = GY0 + 4 + (i * 23) % 70
        c.plain(drop, [("pline", [(x, y), (x - 2, y + 6)])])


# -- months ---------------------------------------------------------------------------------
# Each takes the canvas and the card's place within its month (0 to 3).

def month_1(c, slot):
    if slot == 0:  # crane and the rising sun
        c.fill((244, 84, 56), [("circle", 30, 30, 16)])
        if c.hi:
            c.plain((252, 140, 90), [("circle", 25, 25, 4)])
        pine_tree(c, 14, 74, 0.6)
        # The crane stands on one leg, neck raised.
        white, black, red = WHITE, BLACK, (232, 30, 40)
        c.fill(white, [("ellipse", 38, 66, 11, 7), ("poly", [(28, 64), (22, 70), (30, 70)])])
        c.fill(black, [("poly", [(22, 68), (29, 64), (30, 70), (24, 73)])])
        c.fill(black, [("line", [(45, 62), (47, 50), (44, 42)], 2.6)])
        c.fill(white, [("circle", 45, 41, 3)])
        c.plain(red, [("circle", 45, 39.5, 1.5)])
        c.fill((240, 190, 60), [("poly", [(47, 40), (54, 42), (47, 43)])], outline=None)
        c.plain(black, [("line", [(38, 73), (38, 88)], 1), ("line", [(38, 88), (35, 90)], 1)])
        c.dot(46, 40.5, INK)
    elif slot == 1:
        pine_tree(c, 28, 64)
        start, end = ribbon(c, RED, 20, 14, length=52)
        poem_marks(c, start, end, CREAM)
    else:
        pine_tree(c, 30, 58 if slot == 2 else 52, 1.1)


def month_2(c, slot):
    plum_branch(c)
    if slot == 0:  # the bush warbler on the branch
        bird(c, 24, 66, 12, (150, 172, 60), (96, 124, 40), head=(168, 188, 70), facing=1, wing_up=False)
        c.plain((236, 226, 120), [("ellipse", 26, 70, 5, 2)])
    elif slot == 1:
        start, end = ribbon(c, RED, 24, 22, length=52, tilt=-0.1)
        poem_marks(c, start, end, CREAM)


def month_3(c, slot):
    cherry_tree(c)
    if slot == 0:  # the viewing curtain
        red, gold, purple = (206, 34, 56), GOLD, (96, 56, 130)
        c.fill(purple, [("rect", GX0, 50, GX1, 55)])
        for i in range(6):
            x = GX0 + i * 9
            col = [red, CREAM, gold][i % 3]
            c.fill(col, [("poly", [(x, 55), (x + 9, 55), (x + 9 + (i % 2), GY1), (x - (i % 2), GY1)])])
        for i in range(7):
            c.fill(gold, [("circle", GX0 + 1 + i * 9, 53, 2)])
        if c.hi:
            for i in range(6):
                x = GX0 + i * 9 + 4.5
                c.plain((140, 20, 40) if i % 3 == 1 else (250, 240, 210),
                        [("pline", [(x - 2, 66), (x, 70), (x + 2, 66)]),
                         ("pline", [(x - 2, 78), (x, 82), (x + 2, 78)])])
    elif slot == 1:
        start, end = ribbon(c, RED, 26, 40, length=46, tilt=0.08)
        poem_marks(c, start, end, CREAM)
    else:
        if slot == 3:
            c.fill((246, 150, 186), [("circle", 44, 62, 6), ("circle", 14, 70, 5)])


def month_4(c, slot):
    wisteria(c, long=slot >= 2)
    if slot == 0:  # cuckoo in flight under a crescent moon
        c.fill((250, 222, 100), [("circle", 44, 58, 8)])
        c.plain(GROUND, [("circle", 48, 55, 7)])
        flyer(c, 28, 76, 13, (64, 64, 90), (100, 100, 130), facing=1)
    elif slot == 1:
        ribbon(c, RED, 26, 36, length=48, tilt=0.1)


def month_5(c, slot):
    iris_leaves(c)
    if slot == 0:  # the plank bridge over the iris pond
        wood, wood_lt = (150, 98, 50), (204, 150, 80)
        for (x0, y0, x1, y1) in ((GX0, 62, 32, 78), (28, 78, GX1, 64)):
            c.fill(wood, [("line", [(x0, y0), (x1, y1)], 8)])
            c.plain(wood_lt, [("line", [(x0, y0 - 2), (x1, y1 - 2)], 1.5)])
            steps = 6 if c.hi else 4
            for k in range(1, steps):
                t = k / steps
                x, y = x0 + (x1 - x0) * t, y0 + (y1 - y0) * t
                c.plain(INK[:3], [("pline", [(x - 1.5, y - 3.5), (x + 1.5, y + 3.5)])])
    elif slot == 1:
        ribbon(c, RED, 24, 42, length=44, tilt=-0.08)


def month_6(c, slot):
    if slot == 0:  # butterflies over the peony
        peony(c, 30, 70, 12)
        for (x, y, k) in ((19, 26, 1.4), (42, 42, 1.1)):
            yellow, blue = (250, 210, 60), (80, 130, 230)
            c.fill(yellow, [lens(x - 5 * k, y - 3 * k, 10 * k, 7 * k, -0.7), lens(x + 5 * k, y - 3 * k, 10 * k, 7 * k, 0.7)])
            c.fill(blue, [lens(x - 4 * k, y + 4 * k, 7 * k, 5 * k, 0.6), lens(x + 4 * k, y + 4 * k, 7 * k, 5 * k, -0.6)])
            c.fill(BLACK, [("ellipse", x, y, 1.3 * k, 6 * k)], outline=None)
            c.plain(BLACK, [("pline", [(x, y - 6 * k), (x - 3 * k, y - 10 * k)]),
                            ("pline", [(x, y - 6 * k), (x + 3 * k, y - 10 * k)])])
    elif slot == 1:
        peony(c, 30, 72, 11)
        ribbon(c, BLUE, 24, 14, length=44)
    else:
        peony(c, 30 if slot == 2 else 22, 46 if slot == 2 else 52, 14)
        if slot == 3:
            peony(c, 44, 78, 8)


def month_7(c, slot):
    clover(c, low=slot == 0)
    if slot == 0:  # the boar charging through the clover
        brown, dark, snout, tusk = (130, 86, 52), (74, 46, 32), (200, 130, 110), (244, 236, 206)
        c.plain(dark, [("rect", 15, 78, 19, 90), ("rect", 36, 78, 40, 90)])
        c.fill(brown, [("ellipse", 27, 72, 16, 10),
                       ("poly", [(38, 63), (50, 68), (55, 75), (51, 81), (38, 80)])])
        c.plain(dark, [("rect", 20, 79, 24, 90), ("rect", 42, 79, 46, 89)])
        c.fill(dark, [("poly", [(13, 66), (26, 61), (42, 62), (30, 66), (16, 69)])], outline=None)
        c.fill(dark, [("poly", [(41, 64), (44, 57), (47, 65)])])
        c.fill(snout, [("rect", 52, 73, 56, 79)])
        c.fill(tusk, [("poly", [(50, 78), (54, 71), (53, 79)])], outline=None)
        c.plain(dark, [("line", [(11, 70), (8, 67)], 1)])
        c.dot(48, 70, INK)
        c.plain(INK[:3], [("rect", 15, 89, 24, 90), ("rect", 36, 89, 46, 90)])
    elif slot == 1:
        ribbon(c, RED, 28, 36, length=48, tilt=0.12)


def month_8(c, slot):
    if slot == 0:  # the full moon over the pampas hill
        c.fill((252, 242, 206), [("circle", 30, 34, 17)])
        if c.hi:
            c.plain((236, 220, 176), [("circle", 24, 30, 3), ("circle", 36, 40, 2.5), ("circle", 34, 27, 1.5)])
    pampas_hill(c)
    if slot >= 2:  # tall plumes of pampas grass against the red sky
        for i, (x, top) in enumerate(((12, 30), (22, 22), (36, 26), (48, 34))):
            c.plain((232, 226, 196), [("pline", [(x, 56), (x + 1, top + 8), (x + 4, top)])])
            c.fill((232, 226, 196), [lens(x + 4, top + 3, 9, 3.5, 1.2 + 0.1 * i)])
    if slot == 1:  # geese in formation
        for (x, y, k) in ((22, 20, 10), (40, 30, 9), (26, 42, 8)):
            flyer(c, x, y, k, (60, 50, 66), (176, 166, 176), facing=-1)


def month_9(c, slot):
    if slot == 0:  # the sake cup
        chrysanthemum_plant(c, tall=False)
        lacquer, inner = (232, 52, 48), (120, 20, 30)
        # A shallow lacquered cup tipped towards the viewer, its gold mark inside.
        c.fill(GOLD, [("poly", [(22, 40), (38, 40), (41, 50), (19, 50)])])
        c.fill(lacquer, [("ellipse", 30, 32, 22, 13)])
        c.fill(inner, [("ellipse", 30, 29, 19, 9)], outline=None)
        c.plain((250, 120, 100), [("pline", [(14, 38), (22, 42), (38, 42), (46, 38)])])
        c.fill(GOLD, [("rect", 25, 23, 35, 35)], outline=None)
        c.plain(inner, [("rect", 27, 25, 33, 26), ("rect", 29.5, 24, 30.5, 34), ("rect", 27, 28.5, 33, 29.5),
                        ("rect", 26, 32, 34, 33)])
    elif slot == 1:
        chrysanthemum_plant(c)
        ribbon(c, BLUE, 34, 42, length=44, tilt=0.05)
    else:
        chrysanthemum_plant(c, tall=slot == 2)
        if slot == 3:
            chrysanthemum(c, 30, 22, 7, colour=(250, 244, 230), centre=(230, 190, 60))


def month_10(c, slot):
    if slot == 0:  # the deer under the maple
        maple_tree(c, leaves=((12, 18, 7), (30, 16, 6), (46, 20, 7), (52, 40, 5), (8, 38, 5)))
        brown, light = (176, 112, 60), (236, 210, 160)
        c.fill(brown, [("ellipse", 30, 66, 14, 8), ("poly", [(38, 62), (44, 44), (50, 46), (46, 64)])])
        c.fill(brown, [("ellipse", 48, 44, 5, 3.5)])
        c.plain((88, 56, 36), [("line", [(46, 41), (42, 32), (38, 30)], 1), ("line", [(42, 32), (44, 28)], 1),
                               ("line", [(49, 41), (52, 32), (56, 30)], 1)])
        c.plain(brown, [("rect", 20, 72, 23, 90), ("rect", 36, 72, 39, 90)])
        c.plain(INK[:3], [("rect", 20, 89, 23, 90), ("rect", 36, 89, 39, 90)])
        for (x, y) in ((24, 63), (30, 61), (34, 66), (26, 68)):
            c.plain(light, [("rect", x, y, x + 1.5, y + 1.5)])
        c.dot(49, 43, INK)
    elif slot == 1:
        maple_tree(c)
        ribbon(c, BLUE, 26, 36, length=48, tilt=0.06)
    else:
        maple_tree(c)
        if slot == 3:
            for (x, y, r) in ((14, 78, 6), (44, 72, 6), (30, 84, 5)):
                maple_leaf(c, x, y, r, (240, 120, 40), 0.4)


def month_11(c, slot):
    if slot == 0:  # the phoenix rising over the paulownia
        paulownia(c, stalks=0)
        green, gold, red, blue = (60, 176, 96), GOLD, (230, 60, 50), (70, 120, 230)
        # Tail plumes sweeping from the body down to the left, each with an eye at its tip.
        for i, col in enumerate((blue, red, green, gold)):
            x1, y1 = 6 + i * 5, 82 - i * 4
            c.fill(col, [plume(28, 46, x1, y1, 7 - i * 0.8)])
            c.fill(GOLD_LT, [("circle", x1 + 2.5, y1 - 3, 1.8)])
        # Wings raised behind the body.
        c.fill(green, [("poly", [(28, 40), (20, 16), (34, 22), (40, 36)])])
        c.fill(blue, [("poly", [(34, 38), (44, 14), (54, 24), (42, 42)])])
        c.fill(gold, [("ellipse", 34, 44, 11, 7)])
        c.fill(red, [("line", [(42, 42), (47, 32), (45, 24)], 3.2)])
        c.fill(gold, [("circle", 45, 22, 3.6)])
        c.fill(red, [("poly", [(42, 19), (44, 12), (47, 19)])], outline=None)
        c.fill(GOLD_DK, [("poly", [(48, 21), (53, 23), (48, 24)])], outline=None)
        c.dot(46, 21, INK)
    elif slot == 1:  # the double junk, the paulownia in its golden colouring
        paulownia(c, stalks=3, golden=True)
    else:
        paulownia(c, stalks=3 if slot == 2 else 2)


def month_12(c, slot):
    if slot == 0:  # the rain man with his umbrella, and the frog
        willow(c, left=False)
        rain(c, 0.8)
        yellow, robe, skin = (244, 204, 60), (40, 40, 70), (240, 200, 160)
        c.fill(yellow, [("poly", [(6, 40), (16, 26), (30, 22), (40, 30), (44, 40)])])
        if c.hi:
            c.plain(GOLD_DK, [("pline", [(25, 23), (25, 40)]), ("pline", [(25, 23), (14, 40)]),
                              ("pline", [(25, 23), (36, 40)])])
        c.plain(INK[:3], [("line", [(25, 40), (27, 62)], 0.8)])
        c.fill(skin, [("circle", 28, 45, 4)])
        c.dot(29.5, 44.5, INK)
        if c.hi:
            c.dot(27, 44.5, INK)
        c.fill(robe, [("poly", [(20, 50), (36, 50), (40, 84), (16, 84)])])
        c.fill((210, 70, 60), [("rect", 18, 60, 38, 63)], outline=None)
        c.plain(BLACK, [("rect", 18, 84, 23, 88), ("rect", 33, 84, 38, 88)])
        c.fill((80, 170, 70), [("ellipse", 48, 84, 6, 4), ("circle", 45, 80, 2.5), ("circle", 51, 80, 2.5)])
        c.dot(45, 80, INK)
        c.dot(51, 80, INK)
    elif slot == 1:  # the swallow
        willow(c, left=True)
        rain(c, 0.6)
        blue, white, red = (30, 34, 70), WHITE, (220, 50, 50)
        c.fill(blue, [("poly", [(14, 64), (30, 50), (44, 52), (36, 58), (22, 70), (10, 78), (18, 66)])])
        c.fill(blue, [("poly", [(28, 54), (40, 40), (48, 30), (42, 46), (38, 54)])])
        c.fill(white, [("ellipse", 36, 56, 6, 3)], outline=None)
        c.fill(blue, [("circle", 46, 52, 3.5)])
        c.plain(red, [("rect", 45, 54, 48, 56)])
        c.fill(GOLD, [("poly", [(49, 51), (53, 52), (49, 53)])], outline=None)
        c.dot(47, 51, WHITE)
    elif slot == 2:  # the odd ribbon, striped so it is not mistaken for a set
        willow(c, left=True)
        rain(c, 0.6)
        ribbon(c, RED, 30, 30, length=50, tilt=0.05)
        for k in range(3):
            y = 44 + k * 12
            c.plain(BLACK, [("rect", 30.5 + k * 0.6, y, 40 + k * 0.6, y + 2)])
    else:  # lightning and the thunder drum
        c.fill((56, 46, 66), [("circle", 18, 24, 10), ("circle", 32, 20, 12), ("circle", 46, 26, 9),
                              ("rect", 10, 24, 52, 32)])
        c.fill((250, 214, 60), [("poly", [(30, 30), (22, 52), (30, 50), (24, 74), (40, 44), (32, 46), (38, 30)])])
        c.fill((206, 60, 44), [("circle", 44, 74, 9)])
        c.fill(GOLD, [("circle", 44, 74, 4.5)])
        c.plain(INK[:3], [("pline", [(44, 70), (44, 78)]), ("pline", [(40, 74), (48, 74)])])
        rain(c, 0.8)


MONTHS = {1: month_1, 2: month_2, 3: month_3, 4: month_4, 5: month_5, 6: month_6, 7: month_7,
          8: month_8, 9: month_9, 10: month_10, 11: month_11, 12: month_12}


# -- bonus cards and back -------------------------------------------------------------------

def bonus(c, value, variant):
    frame(c, ground=GOLD)
    ground_clip(c)
    # A sunburst of lighter rays behind the mark.
    for i in range(12):
        a = i * math.pi / 6 + variant * 0.13
        if i % 2 == 0:
            c.plain(GOLD_LT, [("poly", [(30, 48), (30 + math.cos(a) * 60, 48 + math.sin(a) * 60),
                                        (30 + math.cos(a + 0.26) * 60, 48 + math.sin(a + 0.26) * 60)])])
    if variant == 0:
        c.fill((255, 244, 180), [star_leaf(30, 24, 10)])
        c.fill((255, 244, 180), [star_leaf(15, 74, 6), star_leaf(45, 74, 6)])
    elif variant == 1:
        c.fill((226, 150, 40), [("circle", 30, 24, 10)])
        c.fill(GOLD_LT, [("circle", 30, 24, 6)])
        c.plain(GOLD_DK, [("rect", 28, 20, 32, 28)])
        c.fill((255, 244, 180), [star_leaf(15, 74, 5, points=4), star_leaf(45, 74, 5, points=4)])
    else:
        c.fill(RED, [("poly", [(18, 30), (18, 16), (24, 22), (30, 12), (36, 22), (42, 16), (42, 30)])])
        c.fill(GOLD_LT, [("circle", 30, 12, 2), ("circle", 18, 16, 1.8), ("circle", 42, 16, 1.8)])
        c.fill((255, 244, 180), [star_leaf(15, 74, 6), star_leaf(45, 74, 6)])
    no_clip(c)
    font = pixfont.font_for(c.hi)
    text = "+%d" % value
    big = 2 if not c.hi else 3
    tw, th = pixfont.text_size(text, font, big)
    x, y = (c.w - tw) // 2, 40 * c.s
    # A dark plate keeps the number readable on the rays.
    pad = c.s * 2
    c.px[y - pad:y + th + pad, x - pad:x + tw + pad] = INK
    c.px[y - pad + 1:y + th + pad - 1, x - pad + 1:x + tw + pad - 1] = (120, 30, 40, 255)
    pixfont.draw_text(c.px, x, y, text, (255, 236, 140, 255), font, big)
    bw, bh = pixfont.text_size("BONUS", font)
    pixfont.draw_text(c.px, (c.w - bw) // 2, y + th + pad + 3 * c.s, "BONUS", INK, font)


def back(c):
    c.px[:, :] = (0, 0, 0, 0)
    red, dark, light = (196, 30, 40), (150, 18, 30), (224, 70, 70)
    c.plain(INK[:3], [("rect", 0, 0, W, H)])
    c.plain(red, [("rect", 1 / c.s, 1 / c.s, W - 1 / c.s, H - 1 / c.s)])
    c.plain(dark, [("rect", 4, 4, W - 4, H - 4)])
    c.plain(red, [("rect", 5, 5, W - 5, H - 5)])
    step = 4 if c.hi else 6
    for y in range(6 * c.s, (H - 6) * c.s, step):
        for x in range(6 * c.s + (y // step % 2) * step // 2, (W - 6) * c.s, step):
            c.px[y, x] = dark + (255,)
    c.fill(dark, [("poly", [(30, 30), (46, 48), (30, 66), (14, 48)])], outline=None)
    c.fill(light, [("poly", [(30, 36), (40, 48), (30, 60), (20, 48)])], outline=None)
    c.fill(red, [("circle", 30, 48, 4)], outline=None)
    r = 2 * c.s
    for y in range(r):
        for x in range(r):
            if (r - x - 0.5) ** 2 + (r - y - 0.5) ** 2 > r * r:
                for px, py in ((x, y), (c.w - 1 - x, y), (x, c.h - 1 - y), (c.w - 1 - x, c.h - 1 - y)):
                    c.px[py, px] = (0, 0, 0, 0)
    m = c.px[:, :, 3] > 0
    c.px[Canvas.edge(m)] = INK


# -- assembling ------------------------------------------------------------------------------

def draw_card(card, scale, slot):
    c = Canvas(W, H, scale)
    if card.get("bonus"):
        bonus(c, int(card.get("pi", 2)), slot)
        return c.image()
    month = int(card["month"])
    frame(c)
    ground_clip(c)
    MONTHS[month](c, slot)
    # The second plain junk card of a month is the mirror image of the first.
    if card.get("kind") == "pi" and int(card.get("pi", 1)) == 1 and slot == 3:
        c.flip_region(GX0, GY0, GX1, GY1)
    no_clip(c)
    corner_tag(c, str(month))
    if card.get("kind") == "gwang":
        bright_mark(c)
    if int(card.get("pi", 1)) >= 2:
        corner_tag(c, "x2", right=True, fill=(252, 222, 120))
    return c.image()


def load_cards(data_dir):
    with open(os.path.join(data_dir, "cards.json"), encoding="utf-8") as f:
        return json.load(f)["cards"]


def main(assets_dir, data_dir):
    out = os.path.join(assets_dir, "cards")
    os.makedirs(out, exist_ok=True)
    cards = load_cards(data_dir)
    seen = {}
    for card in cards:
        key = int(card["month"]) if not card.get("bonus") else "bonus"
        slot = seen.get(key, 0)
        seen[key] = slot + 1
        cid = int(card["id"])
        draw_card(card, 1, slot).save(os.path.join(out, "c%02d.png" % cid), optimize=True)
        draw_card(card, 2, slot).save(os.path.join(out, "h%02d.png" % cid), optimize=True)
    for name, scale in (("back", 1), ("hback", 2)):
        c = Canvas(W, H, scale)
        back(c)
        c.image().save(os.path.join(out, name + ".png"), optimize=True)


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
