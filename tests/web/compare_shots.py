"""Compares the page's screenshots with the desktop client's of the same moments.

    compare_shots.py WEB_SHOTS NATIVE_SHOTS OUT_DIR NAME...

For each NAME ("home" matches "03_home.png" in either folder) prints the share of pixels that
differ and the largest channel difference, and writes OUT_DIR/diff_NAME.png (differing pixels in
magenta over a dimmed copy of the page's shot). Exits 1 when a NAME has no pair of shots of the
same size.
"""
import sys
from pathlib import Path

from PIL import Image, ImageChops


def find(folder, name):
    hits = sorted(Path(folder).glob(f"[0-9][0-9]_{name}.png"))
    return hits[0] if hits else None


def compare(web, native, out):
    a = Image.open(web).convert("RGB")
    b = Image.open(native).convert("RGB")
    if a.size != b.size:
        return None
    diff = ImageChops.difference(a, b)
    mask = diff.convert("L").point(lambda v: 255 if v > 0 else 0)
    differing = sum(1 for v in mask.getdata() if v)
    largest = max(hi for _, hi in diff.getextrema())
    dim = Image.blend(a, Image.new("RGB", a.size), 0.6)
    dim.paste(Image.new("RGB", a.size, (255, 0, 255)), mask=mask)
    dim.save(out)
    return differing / (a.size[0] * a.size[1]), largest


def main(web_dir, native_dir, out_dir, names):
    ok = True
    for name in names:
        web, native = find(web_dir, name), find(native_dir, name)
        if not web or not native:
            print(f"{name}: no pair of screenshots (page {web}, desktop {native})")
            ok = False
            continue
        result = compare(web, native, Path(out_dir) / f"diff_{name}.png")
        if result is None:
            print(f"{name}: sizes differ")
            ok = False
            continue
        share, largest = result
        print(f"{name}: {share * 100:.3f}% of pixels differ (largest channel difference {largest})")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4:]))
