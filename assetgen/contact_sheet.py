"""A contact sheet of every card at both sizes, the backs and every interface icon, for looking
over the art at a glance. Written to a build folder, never to the repository."""

import glob
import os
import re
import sys

from PIL import Image, ImageDraw

BG = (26, 20, 64, 255)
LABEL = (200, 196, 220, 255)
GAP = 6
LABEL_H = 10
PER_ROW = 13  # thirteen columns: a month's four cards fill a column pair of rows


def _numbered(folder, prefix):
    pattern = re.compile(r"^%s(\d+)\.png$" % prefix)
    found = [(int(m.group(1)), p) for p in glob.glob(os.path.join(folder, "*.png"))
             if (m := pattern.match(os.path.basename(p)))]
    return [p for _, p in sorted(found)]


def _icon_order(path):
    name = os.path.splitext(os.path.basename(path))[0]
    groups = ["coin", "chest", "lock", "bot"]
    if name in groups:
        return (0, groups.index(name))
    if name.startswith("avatar_"):
        return (1, int(name[7:]))
    return (2, name)


def main(assets_dir, out_path, zoom=2):
    cards = os.path.join(assets_dir, "cards")
    normal = _numbered(cards, "c") + [os.path.join(cards, "back.png")]
    high = _numbered(cards, "h") + [os.path.join(cards, "hback.png")]
    icons = sorted(glob.glob(os.path.join(assets_dir, "ui", "*.png")), key=_icon_order)

    cell_n = (60 * zoom + GAP, 96 * zoom + GAP + LABEL_H)
    cell_h = (120 + GAP, 192 + GAP + LABEL_H)
    rows_n = (len(normal) + PER_ROW - 1) // PER_ROW
    rows_h = (len(high) + PER_ROW - 1) // PER_ROW
    width = PER_ROW * max(cell_n[0], cell_h[0]) + GAP
    icon_cell = 64 + GAP
    icons_per_row = (width - GAP) // icon_cell
    icon_rows = (len(icons) + icons_per_row - 1) // icons_per_row
    top_h = GAP + rows_n * cell_n[1] + GAP
    top_i = top_h + rows_h * cell_h[1] + GAP
    height = top_i + icon_rows * (icon_cell + LABEL_H) + GAP
    sheet = Image.new("RGBA", (width, height), BG)
    draw = ImageDraw.Draw(sheet)

    def put(path, x, y, z):
        img = Image.open(path).convert("RGBA")
        img = img.resize((img.width * z, img.height * z), Image.NEAREST)
        sheet.alpha_composite(img, (x, y + LABEL_H))
        draw.text((x, y - 1), os.path.splitext(os.path.basename(path))[0], fill=LABEL)

    for i, p in enumerate(normal):
        put(p, GAP + (i % PER_ROW) * cell_n[0], GAP + (i // PER_ROW) * cell_n[1], zoom)
    for i, p in enumerate(high):
        put(p, GAP + (i % PER_ROW) * cell_h[0], top_h + (i // PER_ROW) * cell_h[1], 1)
    for i, p in enumerate(icons):
        w = Image.open(p).width
        put(p, GAP + (i % icons_per_row) * icon_cell, top_i + (i // icons_per_row) * (icon_cell + LABEL_H),
            max(1, 64 // w) if w <= 32 else 1)
    os.makedirs(os.path.dirname(os.path.abspath(out_path)), exist_ok=True)
    sheet.save(out_path)


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
