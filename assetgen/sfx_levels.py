#!/usr/bin/env python3
"""Prints every sound effect's level as decoded from its packaged file: RMS and peak in dBFS, and
how far the RMS lies from the effects' middle. Fails (exit 1) when the RMS levels spread wider
than +-3 dB around their middle or a decoded sample reaches full scale.

    assetgen/sfx_levels.py [ASSETS_DIR]   (default client/assets)"""

import glob
import os
import subprocess
import sys

import numpy as np

SPREAD_DB = 3.0
FULL_SCALE = 32767


def decode(path):
    """The file's samples as 16-bit integers, decoded by oggdec as the game's decoder would."""
    raw = subprocess.run(["oggdec", "--quiet", "--raw", "--output", "-", path],
                         check=True, stdout=subprocess.PIPE).stdout
    return np.frombuffer(raw, dtype="<i2").astype(np.float64)


def level(samples):
    rms = np.sqrt(np.mean((samples / FULL_SCALE) ** 2))
    peak = np.max(np.abs(samples)) / FULL_SCALE
    return 20 * np.log10(max(rms, 1e-9)), 20 * np.log10(max(peak, 1e-9)), peak >= 1.0


def main(assets):
    files = sorted(glob.glob(os.path.join(assets, "sfx", "8bit", "*.ogg")))
    if not files:
        print("no effects under " + assets)
        return 1
    rows = []
    for path in files:
        rms, peak, clipped = level(decode(path))
        rows.append((os.path.basename(path)[:-4], rms, peak, clipped))
    middle = (max(r[1] for r in rows) + min(r[1] for r in rows)) / 2
    print("%-12s %9s %9s %9s" % ("stem", "RMS dB", "peak dB", "off dB"))
    for stem, rms, peak, clipped in rows:
        print("%-12s %9.1f %9.1f %+9.1f%s" % (stem, rms, peak, rms - middle,
                                             "  CLIPPED" if clipped else ""))
    spread = max(r[1] for r in rows) - min(r[1] for r in rows)
    print("spread %.1f dB (%d effects; at most %.1f); loudest peak %.1f dB" %
          (spread, len(rows), 2 * SPREAD_DB, max(r[2] for r in rows)))
    ok = spread <= 2 * SPREAD_DB and not any(r[3] for r in rows)
    return 0 if ok else 1


if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "client",
                                                                      "assets")))
