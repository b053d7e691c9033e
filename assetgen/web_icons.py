"""The web app's home-screen icons: the high-resolution card back on the table's dark felt,
scaled by whole pixels so the pixel art stays crisp.

    python3 web_icons.py ASSETS_DIR OUT_DIR   (writes icon-192.png and icon-512.png)
"""
import sys

from PIL import Image

BACKGROUND = (16, 16, 24, 255)


def icon(back, size):
    # Leave a margin for launchers that mask the icon to a circle ("maskable").
    scale = max(1, int(size * 0.8) // back.height)
    card = back.resize((back.width * scale, back.height * scale), Image.NEAREST)
    canvas = Image.new("RGBA", (size, size), BACKGROUND)
    canvas.alpha_composite(card, ((size - card.width) // 2, (size - card.height) // 2))
    return canvas


def main(assets, out):
    back = Image.open(f"{assets}/cards/back.png").convert("RGBA")
    for size in (192, 512):
        icon(back, size).save(f"{out}/icon-{size}.png", optimize=True)


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
