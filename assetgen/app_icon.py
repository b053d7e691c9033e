"""The application icon: the Pine Crane bright fanned over a card back on the table's felt.

Drawn from the game's own card images, so run it after cards.py. The 128 and 256 pixel icons
place the normal and the high-resolution cards on whole pixels; the smaller sizes are filtered
down from the 256 one, where a pixel-exact drawing would be too small to read anyway.
"""

import os
import sys

import numpy as np
from PIL import Image

from raster import INK

FELT = (0x1D, 0x5A, 0x3A)
FELT_DARK = (0x12, 0x3E, 0x28)
SIZES = (16, 24, 32, 48, 64, 128, 256)


def felt(size, scale):
    """A rounded square of felt with an ink border and a darker rim."""
    px = np.zeros((size, size, 4), dtype=np.uint8)
    margin, radius = 4 * scale, 12 * scale
    lo, hi = margin, size - margin
    ys, xs = np.mgrid[0:size, 0:size]
    cx = np.clip(xs + 0.5, lo + radius, hi - radius)
    cy = np.clip(ys + 0.5, lo + radius, hi - radius)
    dist = np.hypot(xs + 0.5 - cx, ys + 0.5 - cy)
    inside = (xs >= lo) & (xs < hi) & (ys >= lo) & (ys < hi) & (dist <= radius)
    border = inside & (dist > radius - 2 * scale) | inside & (
        (xs < lo + 2 * scale) | (xs >= hi - 2 * scale) | (ys < lo + 2 * scale) | (ys >= hi - 2 * scale))
    rim = inside & ~border & ((ys >= hi - 8 * scale) | (dist > radius - 5 * scale) & (ys > size // 2))
    px[inside] = FELT + (255,)
    px[rim] = FELT_DARK + (255,)
    px[border] = INK
    return Image.fromarray(px, "RGBA")


def compose(cards_dir, scale):
    """The icon at 128 x scale pixels; scale 1 uses the normal cards, 2 the high-resolution ones."""
    prefix = "" if scale == 1 else "h"
    back = Image.open(os.path.join(cards_dir, prefix + "back.png")).convert("RGBA")
    crane = Image.open(os.path.join(cards_dir, prefix + "c00.png" if scale == 1 else "h00.png"))
    icon = felt(128 * scale, scale)
    icon.alpha_composite(back, (18 * scale, 10 * scale))
    icon.alpha_composite(crane.convert("RGBA"), (50 * scale, 22 * scale))
    return icon


def main(assets_dir):
    cards_dir = os.path.join(assets_dir, "cards")
    out = os.path.join(assets_dir, "icons")
    os.makedirs(out, exist_ok=True)
    large = compose(cards_dir, 2)
    for size in SIZES:
        if size == 128:
            image = compose(cards_dir, 1)
        elif size == 256:
            image = large
        else:
            image = large.resize((size, size), Image.LANCZOS)
        image.save(os.path.join(out, "drovik_%d.png" % size), optimize=True)


if __name__ == "__main__":
    main(sys.argv[1])
