"""Interface icons: coin, chest, lock, bot, the twelve avatars and the five tab icons.

Sizes are chosen so that a whole multiple fits each icon's largest use: the coin (12) is shown
at 12, 24 and 48; the lock (12) at 24; the chest (16) at 24 and 32; the bot mark (10) over a
28-unit avatar; avatars (20) at 24 to 40; tab icons (24) at 48.
"""

import os
import sys

from raster import INK, Canvas

WHITE = (250, 248, 238)
BLACK = (34, 28, 36)
GOLD = (244, 190, 60)
GOLD_LT = (255, 232, 130)
GOLD_DK = (172, 112, 28)
PINK = (244, 150, 170)


def from_rows(rows, palette):
    """A sprite from a hand-placed pixel map; '.' is transparent."""
    c = Canvas(len(rows[0]), len(rows), 1)
    for y, row in enumerate(rows):
        for x, ch in enumerate(row):
            if ch != ".":
                c.px[y, x] = tuple(palette[ch]) + (255,)
    return c


def coin():
    # Drawn pixel by pixel: a round coin needs a hand-placed outline at 12 pixels.
    return from_rows([
        "....####....",
        "..##YYYY##..",
        ".#YLLYYYYY#.",
        ".#YLYYDYYD#.",
        "#YLYYDLYYYD#",
        "#YLYYDLYYYD#",
        "#YYYYDLYYYD#",
        "#YYYYDLYYYD#",
        ".#YYYDDYYD#.",
        ".#YYYYYYDD#.",
        "..##DDDD##..",
        "....####....",
    ], {"#": INK[:3], "Y": GOLD, "L": GOLD_LT, "D": GOLD_DK})


def chest():
    c = Canvas(16, 16, 1)
    wood, wood_dk = (160, 90, 40), (110, 58, 28)
    c.fill(wood, [("rect", 1, 7, 15, 15)])
    c.fill(wood, [("ellipse", 8, 7, 7, 5), ("rect", 1, 6, 15, 8)])
    c.plain(wood_dk, [("rect", 2, 8, 14, 9)])
    c.fill(GOLD, [("rect", 4, 2, 6, 15), ("rect", 10, 2, 12, 15)], outline=None)
    c.fill(GOLD, [("rect", 6, 7, 10, 12)])
    c.plain(BLACK, [("rect", 7.5, 9, 8.5, 11)])
    c.plain(GOLD_LT, [("rect", 2, 4, 3, 5)])
    return c


def lock():
    c = Canvas(12, 12, 1)
    steel, steel_lt = (150, 156, 176), (210, 214, 230)
    c.fill(steel, [("line", [(3.5, 7), (3.5, 2.5), (8.5, 2.5), (8.5, 7)], 3)])
    c.fill(GOLD, [("rect", 1, 5, 11, 12)])
    c.plain(GOLD_LT, [("rect", 2, 6, 10, 7)])
    c.plain(BLACK, [("rect", 5, 8, 7, 10)])
    c.plain(steel_lt, [("rect", 3, 1, 4, 3)])
    return c


def bot():
    c = Canvas(10, 10, 1)
    metal, eye = (120, 200, 230), (250, 80, 80)
    c.plain(INK[:3], [("rect", 4.5, 0, 5.5, 2)])
    c.fill(metal, [("rect", 1, 2, 9, 9)])
    c.plain(eye, [("rect", 3, 4, 4, 6), ("rect", 6, 4, 7, 6)])
    c.plain(INK[:3], [("rect", 3, 7, 7, 8)])
    return c


# -- avatars -------------------------------------------------------------------------------

def _tile(bg):
    c = Canvas(20, 20, 1)
    c.fill(bg, [("rect", 0, 0, 20, 20)])
    return c


def _eyes(c, y=9, gap=3, colour=BLACK, shine=True):
    for x in (10 - gap - 1, 10 + gap):
        c.plain(colour, [("rect", x, y, x + 1, y + 2)])
        if shine:
            c.dot(x, y, WHITE)


def _cat():
    c = _tile((90, 120, 200))
    fur = (240, 150, 60)
    c.fill(fur, [("poly", [(3, 9), (4, 2), (8, 6)]), ("poly", [(17, 9), (16, 2), (12, 6)]),
                 ("ellipse", 10, 12, 7, 6)])
    c.plain(PINK, [("rect", 5, 5, 6, 7), ("rect", 14, 5, 15, 7)])
    _eyes(c, 10)
    c.plain(PINK, [("rect", 9, 13, 11, 14)])
    c.plain(BLACK, [("pline", [(2, 13), (6, 14)]), ("pline", [(14, 14), (18, 13)])])
    return c


def _dog():
    c = _tile((120, 190, 120))
    fur, ear = (214, 170, 110), (130, 84, 50)
    c.fill(fur, [("ellipse", 10, 11, 6.5, 7)])
    c.fill(ear, [("ellipse", 3.5, 10, 2.5, 5), ("ellipse", 16.5, 10, 2.5, 5)])
    c.fill(WHITE, [("ellipse", 10, 14, 3.5, 3)], outline=None)
    _eyes(c, 9)
    c.plain(BLACK, [("rect", 9, 12, 11, 14)])
    c.plain((230, 80, 90), [("rect", 9.5, 15, 11, 17)])
    return c


def _fox():
    c = _tile((60, 70, 120))
    fur = (230, 100, 40)
    c.fill(fur, [("poly", [(2, 2), (8, 7), (4, 10)]), ("poly", [(18, 2), (12, 7), (16, 10)]),
                 ("poly", [(2, 8), (18, 8), (10, 18)])])
    c.fill(WHITE, [("poly", [(4, 11), (9, 12), (10, 17)]), ("poly", [(16, 11), (11, 12), (10, 17)])],
           outline=None)
    _eyes(c, 10, gap=3)
    c.plain(BLACK, [("rect", 9, 16, 11, 18)])
    return c


def _bear():
    c = _tile((200, 170, 100))
    fur, muzzle = (110, 70, 44), (190, 150, 110)
    c.fill(fur, [("circle", 4, 5, 3), ("circle", 16, 5, 3), ("ellipse", 10, 11.5, 7.5, 7)])
    c.plain(muzzle, [("ellipse", 10, 14, 3.5, 2.6)])
    _eyes(c, 9, gap=3)
    c.plain(BLACK, [("rect", 9, 12, 11, 14)])
    return c


def _rabbit():
    c = _tile((240, 170, 190))
    fur = WHITE
    c.fill(fur, [("ellipse", 6.5, 5, 2, 5.5), ("ellipse", 13.5, 5, 2, 5.5), ("ellipse", 10, 13, 6.5, 5.5)])
    c.plain(PINK, [("rect", 6, 2, 7, 8), ("rect", 13, 2, 14, 8)])
    _eyes(c, 12, gap=2, colour=(200, 40, 70))
    c.plain(PINK, [("rect", 9, 15, 11, 16)])
    return c


def _panda():
    c = _tile((110, 180, 100))
    c.fill(BLACK, [("circle", 4, 5, 3), ("circle", 16, 5, 3)])
    c.fill(WHITE, [("ellipse", 10, 11.5, 7.5, 7)])
    c.plain(BLACK, [("ellipse", 6.5, 10.5, 2.5, 2.5), ("ellipse", 13.5, 10.5, 2.5, 2.5)])
    c.dot(7, 10, WHITE)
    c.dot(13, 10, WHITE)
    c.plain(BLACK, [("rect", 9, 14, 11, 15)])
    return c


def _frog():
    c = _tile((90, 150, 220))
    skin = (110, 196, 80)
    c.fill(skin, [("circle", 5, 6, 3.5), ("circle", 15, 6, 3.5), ("ellipse", 10, 13, 8, 5.5)])
    c.plain(WHITE, [("circle", 5, 6, 2), ("circle", 15, 6, 2)])
    c.plain(BLACK, [("rect", 5, 5, 6, 7), ("rect", 14, 5, 15, 7)])
    c.plain((40, 100, 40), [("pline", [(5, 14), (8, 16), (12, 16), (15, 14)])])
    c.plain((240, 120, 130), [("rect", 3, 12, 5, 13), ("rect", 15, 12, 17, 13)])
    return c


def _owl():
    c = _tile((60, 50, 100))
    feather, belly = (150, 100, 60), (220, 190, 140)
    c.fill(feather, [("poly", [(3, 3), (7, 6), (3, 8)]), ("poly", [(17, 3), (13, 6), (17, 8)]),
                     ("ellipse", 10, 11.5, 7.5, 7.5)])
    c.plain(belly, [("ellipse", 10, 15, 4, 3)])
    c.fill(GOLD_LT, [("circle", 6.5, 9, 3), ("circle", 13.5, 9, 3)])
    c.plain(BLACK, [("rect", 6, 8, 8, 10), ("rect", 13, 8, 15, 10)])
    c.plain(GOLD, [("poly", [(9, 11), (11, 11), (10, 14)])])
    return c


def _tiger():
    c = _tile((230, 220, 150))
    fur = (240, 140, 40)
    c.fill(fur, [("circle", 4, 5, 2.5), ("circle", 16, 5, 2.5), ("ellipse", 10, 11.5, 7.5, 7)])
    c.plain(WHITE, [("ellipse", 10, 14.5, 4, 2.5)])
    c.plain(BLACK, [("rect", 9, 5, 11, 7), ("rect", 4, 9, 6, 10), ("rect", 14, 9, 16, 10),
                    ("rect", 3, 12, 5, 13), ("rect", 15, 12, 17, 13)])
    _eyes(c, 9, gap=2)
    c.plain(BLACK, [("rect", 9, 13, 11, 14)])
    return c


def _penguin():
    c = _tile((150, 210, 240))
    c.fill(BLACK, [("ellipse", 10, 11, 7.5, 8)])
    c.plain(WHITE, [("ellipse", 7.5, 11, 3, 4), ("ellipse", 12.5, 11, 3, 4), ("ellipse", 10, 14, 4, 3)])
    _eyes(c, 9, gap=2)
    c.plain((250, 170, 40), [("poly", [(8, 12), (12, 12), (10, 14)])])
    return c


def _girl():
    c = _tile((230, 120, 140))
    hair, skin = (40, 30, 50), (250, 210, 170)
    c.fill(hair, [("circle", 10, 3.5, 3), ("ellipse", 10, 11, 7.5, 7.5)])
    c.fill(skin, [("ellipse", 10, 12.5, 5.5, 5.5)], outline=None)
    c.plain(hair, [("rect", 4.5, 7, 15.5, 9)])
    _eyes(c, 11, gap=2)
    c.plain((240, 130, 130), [("rect", 5, 14, 6, 15), ("rect", 14, 14, 15, 15)])
    c.plain((200, 60, 70), [("rect", 9, 15, 11, 16)])
    c.plain((220, 50, 60), [("rect", 12, 2, 15, 4)])
    return c


def _scholar():
    c = _tile((140, 200, 180))
    hat, skin, beard = BLACK, (244, 200, 160), (90, 80, 80)
    c.fill(skin, [("ellipse", 10, 12, 5.5, 6)])
    c.fill(hat, [("rect", 1, 6, 19, 8), ("rect", 6, 1, 14, 7)])
    _eyes(c, 11, gap=2, shine=False)
    c.plain(beard, [("poly", [(8, 15), (12, 15), (10, 19)])])
    c.plain(BLACK, [("pline", [(3, 8), (6, 18)]), ("pline", [(17, 8), (14, 18)])])
    return c


AVATARS = [_cat, _dog, _fox, _bear, _rabbit, _panda, _frog, _owl, _tiger, _penguin, _girl, _scholar]


# -- tab icons -------------------------------------------------------------------------------

def nav_play():  # two cards in a fan
    c = Canvas(24, 24, 1)
    red, cream = (200, 36, 48), (243, 230, 196)
    from motifs import rot
    c.fill(red, [("poly", rot([(3, 5), (13, 5), (13, 21), (3, 21)], 8, 13, -0.3))])
    c.fill(cream, [("poly", rot([(10, 3), (20, 3), (20, 19), (10, 19)], 15, 11, 0.25))])
    c.fill((150, 26, 40), [("poly", rot([(12, 5), (18, 5), (18, 17), (12, 17)], 15, 11, 0.25))], outline=None)
    c.fill((244, 84, 56), [("circle", 15, 10, 2.5)])
    c.fill((60, 150, 80), [("ellipse", 15, 15, 3, 1.5)])
    return c


def nav_rooms():  # a small card table seen from the front
    c = Canvas(24, 24, 1)
    felt, wood = (46, 140, 84), (150, 90, 44)
    c.fill(wood, [("rect", 4, 14, 7, 23), ("rect", 17, 14, 20, 23)])
    c.fill(felt, [("ellipse", 12, 11, 11, 5)])
    c.fill(wood, [("rect", 1, 11, 23, 15)])
    c.fill(felt, [("ellipse", 12, 10, 9.5, 3.5)], outline=None)
    c.fill((243, 230, 196), [("rect", 8, 8, 11, 11), ("rect", 13, 8, 16, 11)])
    c.fill(GOLD, [("circle", 12, 4, 3)])
    return c


def nav_quests():  # a scroll with a tick
    c = Canvas(24, 24, 1)
    paper, paper_dk = (240, 226, 186), (200, 176, 130)
    c.fill(paper, [("rect", 4, 3, 20, 21)])
    c.fill(paper_dk, [("rect", 2, 1, 22, 5), ("rect", 2, 19, 22, 23)])
    for y in (8, 12, 16):
        c.plain((150, 120, 90), [("rect", 10, y, 18, y + 1)])
        c.plain(BLACK, [("rect", 6, y - 1, 9, y + 2)])
    c.plain((60, 180, 80), [("pline", [(6, 8), (7, 9), (10, 5)])])
    return c


def nav_rank():  # a trophy
    c = Canvas(24, 24, 1)
    c.fill(GOLD, [("poly", [(5, 2), (19, 2), (17, 12), (12, 15), (7, 12)])])
    c.fill(GOLD, [("ellipse", 4, 6, 3, 4), ("ellipse", 20, 6, 3, 4)])
    c.plain((0, 0, 0, 0), [("ellipse", 4, 6, 1, 2), ("ellipse", 20, 6, 1, 2)])
    c.fill(GOLD, [("poly", [(5, 2), (19, 2), (17, 12), (12, 15), (7, 12)])])
    c.fill(GOLD_DK, [("rect", 10, 14, 14, 18)])
    c.fill((120, 70, 40), [("rect", 6, 18, 18, 23)])
    c.plain(GOLD_LT, [("rect", 8, 4, 10, 10)])
    c.plain(GOLD_LT, [("rect", 9, 20, 15, 21)])
    return c


def nav_more():  # three dots on a round badge
    c = Canvas(24, 24, 1)
    c.fill((110, 120, 190), [("circle", 12, 12, 10)])
    for x in (6, 12, 18):
        c.fill(WHITE, [("circle", x, 12, 2.2)])
    return c


ICONS = {"coin": coin, "chest": chest, "lock": lock, "bot": bot, "nav_play": nav_play,
         "nav_rooms": nav_rooms, "nav_quests": nav_quests, "nav_rank": nav_rank, "nav_more": nav_more}


def main(assets_dir):
    out = os.path.join(assets_dir, "ui")
    os.makedirs(out, exist_ok=True)
    for name, fn in ICONS.items():
        fn().image().save(os.path.join(out, name + ".png"), optimize=True)
    for i, fn in enumerate(AVATARS):
        fn().image().save(os.path.join(out, "avatar_%d.png" % i), optimize=True)


if __name__ == "__main__":
    main(sys.argv[1])
