"""A contact sheet of every card at both sizes, the backs and every interface icon, for looking
over the art at a glance. Written to a build folder, never to the repository."""

import glob
import os
import sys

from PIL import Image, ImageDraw

BG = (26, 20, 64, 255)
LABEL = (200, 196, 220, 255)


def main(assets_dir, out_path, zoom=2):
    cards_dir = os.path.join(assets_dir, "cards")
    normal = sorted(glob.glob(os.path.join(cards_dir, "c*.png")))
    high = sorted(glob.glob(os.path.join(cards_dir, "h*.png")))
    icons = sorted(glob.glob(os.path.join(assets_dir, "ui", "*.png")))
    per_row = 13  # a month per column, thirteen columns with the bonus
    gap = 6
    cell_n = (60 * zoom + gap, 96 * zoom + gap + 10)
    cell_h = (120 + gap, 192 + gap + 10)
    rows_n = (len(normal) + 1 + per_row - 1) // per_row
    rows_h = (len(high) + 1 + per_row - 1) // per_row
    width = max(per_row * cell_n[0], per_row * cell_h[0]) + gap
    icon_row = 60 * zoom // 2 + 16
    height = gap + rows_n * cell_n[1] + gap + rows_h * cell_h[1] + gap + icon_row * 2 + gap
    sheet = Image.new("RGBA", (width, height), BG)

    def place(paths, cell, top, z):
        for i, p in enumerate(paths):
            img = Image.open(p).convert("RGBA")
            img = img.resize((img.width * z, img.height * z), Image.NEAREST)
            x = gap + (i % per_row) * cell[0]
            y = top + (i // per_row) * cell[1]
            sheet.alpha_composite(img, (x, y + 10))
            labels.append((x, y + 1, os.path.splitext(os.path.basename(p))[0]))

    labels = []
    back_n = [p for p in normal if os.path.basename(p) == "back.png"]
    faces_n = [p for p in normal if p not in back_n]
    place(faces_n + back_n, cell_n, gap, zoom)
    top_h = gap + rows_n * cell_n[1] + gap
    back_h = [p for p in high if os.path.basename(p) == "hback.png"]
    faces_h = [p for p in high if p not in back_h]
    place(faces_h + back_h, cell_h, top_h, 1)
    top_i = top_h + rows_h * cell_h[1] + gap
    x = gap
    y = top_i
    for p in icons:
        img = Image.open(p).convert("RGBA")
        z = max(1, 48 // max(img.width, 1))
        img = img.resize((img.width * z, img.height * z), Image.NEAREST)
        if x + img.width + gap > width:
            x, y = gap, y + icon_row
        sheet.alpha_composite(img, (x, y + 10))
        labels.append((x, y + 1, os.path.splitext(os.path.basename(p))[0]))
        x += max(img.width, 64) + gap
    draw = ImageDraw.Draw(sheet)
    for lx, ly, text in labels:
        draw.text((lx, ly - 2), text, fill=LABEL)
    os.makedirs(os.path.dirname(os.path.abspath(out_path)), exist_ok=True)
    sheet.save(out_path)


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
