"""The game's 8-bit sound effects, one function per effect file stem."""

import os
import subprocess
import sys

import numpy as np

from synth import (RATE, arpeggio, envelope, mix, noise, note_hz, seconds, slide, square,
                   steps_freq, triangle, write_ogg)


def _tone(wave_fn, freq, **env):
    return wave_fn(freq) * envelope(len(freq), **env)


def _sq(duty):
    return lambda f: square(f, duty)


def _notes(notes, step, duty=0.5, gap=0.0, release=0.015, decay=None, sustain=1.0):
    """A run of separate square notes, `step` seconds apart, each with its own envelope."""
    per = seconds(step)
    parts = []
    for i, m in enumerate(notes):
        length = per - seconds(gap)
        f = np.full(length, note_hz(m))
        parts.append((i * per, _tone(_sq(duty), f, release=release, decay=decay, sustain=sustain)))
    return mix(per * len(notes) + seconds(0.02), *parts)


def select():  # every button press and the turn clock: a short crisp blip
    n = seconds(0.045)
    return _tone(_sq(0.25), slide(n, 1760, 1320), decay=0.02, sustain=0.2, release=0.01)


def select_alt():  # picking a card: two quick rising notes
    return _notes([88, 93], 0.04, duty=0.25, release=0.01)


def confirm():  # a choice accepted: bright major arpeggio
    return _notes([72, 76, 79, 84], 0.06, duty=0.25, decay=0.08, sustain=0.5)


def confirm_alt():
    return _notes([79, 84], 0.08, duty=0.125, decay=0.1, sustain=0.4)


def cancel():  # going back: falling fourth
    return _notes([81, 76], 0.07, duty=0.5, decay=0.06, sustain=0.4)


def cancel_alt():  # refused: low double buzz
    one = _tone(_sq(0.5), np.full(seconds(0.09), 155.0), release=0.01)
    return mix(seconds(0.24), (0, one), (seconds(0.13), one)) * 0.8


def bump():  # a card put down: soft low thud with a tap of noise
    n = seconds(0.09)
    body = _tone(triangle, slide(n, 260, 90), decay=0.04, sustain=0.0, release=0.01)
    tap = _tone(noise, np.full(seconds(0.02), 9000.0), release=0.015) * 0.35
    return mix(n, (0, body), (0, tap))


def hit_2():  # a card slapped onto the floor: sharp crack
    n = seconds(0.12)
    crack = _tone(noise, slide(n, 12000, 3000), decay=0.025, sustain=0.0, release=0.01)
    thump = _tone(_sq(0.5), slide(n, 180, 70), decay=0.03, sustain=0.0, release=0.01) * 0.5
    return mix(n, (0, crack), (0, thump))


def hit_4():  # shaking three cards: a rattle of three knocks
    knock = _tone(noise, np.full(seconds(0.07), 6000.0), decay=0.02, sustain=0.0, release=0.01)
    low = _tone(triangle, slide(seconds(0.07), 320, 160), decay=0.03, sustain=0.0, release=0.01)
    hit = knock * 0.7 + low * 0.6
    return mix(seconds(0.36), (0, hit), (seconds(0.11), hit * 0.85), (seconds(0.22), hit))


def launch_1():  # the pile's top card flipped: quick upward flick
    n = seconds(0.13)
    sweep = _tone(_sq(0.125), slide(n, 320, 1400, 0.7), decay=0.06, sustain=0.1, release=0.02)
    air = _tone(noise, slide(n, 2000, 11000), decay=0.05, sustain=0.0, release=0.02) * 0.3
    return mix(n, (0, sweep), (0, air))


def launch_3():  # junk stolen: a swipe up and away
    n = seconds(0.28)
    up = np.concatenate([slide(n // 2, 300, 1800, 0.6), slide(n - n // 2, 1800, 900, 1.5)])
    sweep = _tone(_sq(0.25), up, decay=0.12, sustain=0.3, release=0.04)
    air = _tone(noise, slide(n, 3000, 12000), decay=0.1, sustain=0.0, release=0.03) * 0.25
    return mix(n, (0, sweep), (0, air))


def land():  # cards captured: a satisfying two-tone "tuck"
    tuck = _tone(noise, np.full(seconds(0.03), 7000.0), release=0.02) * 0.4
    chime = _notes([79, 86], 0.06, duty=0.25, decay=0.06, sustain=0.3)
    return mix(len(chime), (0, tuck), (0, chime))


def coin_1():  # one coin: the classic two-note ping
    n1, n2 = seconds(0.06), seconds(0.3)
    a = _tone(_sq(0.25), np.full(n1, note_hz(83)), release=0.005)
    b = _tone(_sq(0.25), np.full(n2, note_hz(88)), decay=0.1, sustain=0.0, release=0.02)
    return np.concatenate([a, b])


def coin_3():  # a shower of coins
    ping = coin_1()
    parts = [(seconds(0.11 * i), ping * (1.0 - 0.12 * i)) for i in range(5)]
    return mix(seconds(0.11 * 4) + len(ping), *parts)


def powerup_2():  # GO: a rising, energetic arpeggio
    n = seconds(0.48)
    base = slide(n, note_hz(60), note_hz(72))
    f = base * arpeggio(n, 1.0, [0, 4, 7, 12], 0.03)
    return _tone(_sq(0.25), f, decay=0.3, sustain=0.3, release=0.05)


def powerup_3():  # a special play: shimmering rise
    n = seconds(0.6)
    base = slide(n, note_hz(67), note_hz(84))
    lead = _tone(_sq(0.125), base * arpeggio(n, 1.0, [0, 7, 12, 16], 0.025), decay=0.3,
                 sustain=0.3, release=0.08)
    under = _tone(triangle, base / 2, decay=0.3, sustain=0.2, release=0.08) * 0.6
    return mix(n, (0, lead), (0, under))


def powerup_4():  # STOP: rising run settling on a firm chord
    run = _notes([60, 64, 67, 72, 76], 0.05, duty=0.25)
    n = seconds(0.45)
    chord = _tone(_sq(0.5), arpeggio(n, note_hz(72), [0, 4, 7], 0.02), decay=0.2, sustain=0.2,
                  release=0.06)
    return mix(len(run) + n, (0, run), (seconds(0.25), chord))


def hurt_2():  # ppeok: a deflating downward buzz
    n = seconds(0.32)
    f = slide(n, 700, 140, 0.8)
    return _tone(_sq(0.5), f * (1 + 0.03 * np.sign(np.sin(np.arange(n) * 2 * np.pi * 30 / RATE))),
                 decay=0.2, sustain=0.2, release=0.04)


def hurt_3():  # a lost round: four sinking notes
    notes = [67, 66, 65, 64]
    out = _notes(notes[:3], 0.22, duty=0.5, decay=0.15, sustain=0.5, release=0.03)
    n = seconds(0.6)
    last = np.full(n, note_hz(notes[3])) * (1 + 0.012 * np.sin(np.arange(n) * 2 * np.pi * 6 / RATE))
    return np.concatenate([out, _tone(_sq(0.5), last, decay=0.3, sustain=0.3, release=0.1)])


def explosion_3():  # a bomb: noise falling into a long rumble
    n = seconds(1.1)
    boom = _tone(noise, slide(n, 9000, 300, 0.5), decay=0.3, sustain=0.0, release=0.1)
    low = _tone(triangle, slide(n, 110, 40), decay=0.25, sustain=0.0, release=0.1) * 0.7
    return mix(n, (0, boom), (0, low))


def _chord_voice(notes, dur, duty):
    n = seconds(dur)
    return sum(_tone(_sq(duty), np.full(n, note_hz(m)), decay=dur * 0.6, sustain=0.3, release=0.05)
               for m in notes) / len(notes)


def fanfare_1():  # a won round: a short triumphant fanfare
    lead = [(72, 0.12), (72, 0.12), (72, 0.12), (77, 0.36), (81, 0.24), (79, 0.12), (84, 0.7)]
    parts, t = [], 0
    for m, d in lead:
        parts.append((t, _tone(_sq(0.25), np.full(seconds(d) - seconds(0.015), note_hz(m)),
                               decay=0.25, sustain=0.6, release=0.02)))
        t += seconds(d)
    bass = [(53, 0.72), (57, 0.24), (55, 0.12), (48, 0.7)]
    tb = 0
    for m, d in bass:
        parts.append((tb, _tone(triangle, np.full(seconds(d) - seconds(0.01), note_hz(m)),
                                release=0.02) * 0.7))
        tb += seconds(d)
    parts.append((t - seconds(0.7), _chord_voice([76, 79], 0.7, 0.5) * 0.5))
    return mix(t + seconds(0.05), *parts)


def levelup():  # a level gained: climbing scale into a sparkling chord
    scale = _notes([72, 74, 76, 77, 79, 81, 83, 84], 0.06, duty=0.25)
    n = seconds(0.8)
    spark = _tone(_sq(0.125), arpeggio(n, note_hz(84), [0, 4, 7, 12, 16], 0.035), decay=0.35,
                  sustain=0.1, release=0.08)
    bed = _tone(triangle, np.full(n, note_hz(60)), decay=0.4, sustain=0.2, release=0.08) * 0.6
    return mix(len(scale) + n, (0, scale), (len(scale) - seconds(0.02), spark),
               (len(scale) - seconds(0.02), bed))


def bounce():  # dealing: a light springy boing
    n = seconds(0.16)
    f = np.concatenate([slide(n // 3, 220, 620, 0.6), slide(n - n // 3, 620, 380)])
    return _tone(triangle, f, decay=0.08, sustain=0.1, release=0.02) * 0.9 + \
        _tone(_sq(0.125), f * 2, decay=0.04, sustain=0.0, release=0.02) * 0.25


EFFECTS = [select, select_alt, confirm, confirm_alt, cancel, cancel_alt, bump, hit_2, hit_4,
           launch_1, launch_3, land, coin_1, coin_3, powerup_2, powerup_3, powerup_4, hurt_2,
           hurt_3, explosion_3, fanfare_1, levelup, bounce]


# Every effect is made to the same loudness: the RMS of its decoded file within LEVEL_TOLERANCE_DB
# of LEVEL_DB, its decoded peaks below CEILING. A peaky effect (a knock, a rumble) whose peaks
# would pass the ceiling at that loudness has them rounded off by a soft knee instead.
LEVEL_DB = -13.0
LEVEL_TOLERANCE_DB = 1.0
CEILING = 0.89  # -1 dBFS: Vorbis overshoots the square waves' edges, so stay clear of full scale
KNEE = 0.5


def _rms(sig):
    return float(np.sqrt(np.mean(sig ** 2))) if len(sig) else 0.0


def _soft_limit(sig, limit):
    """Linear up to KNEE x limit, then bending smoothly towards `limit`, which it never reaches."""
    knee = KNEE * limit
    span = limit - knee
    mag = np.abs(sig)
    bent = knee + span * np.tanh((mag - knee) / span)
    return np.sign(sig) * np.where(mag > knee, bent, mag)


def _decoded(path):
    raw = subprocess.run(["oggdec", "--quiet", "--raw", "--output", "-", path], check=True,
                         stdout=subprocess.PIPE).stdout
    return np.frombuffer(raw, dtype="<i2").astype(np.float64) / 32767.0


def _level(sig, limit):
    """`sig` scaled to LEVEL_DB RMS, its peaks held under `limit`."""
    target = 10 ** (LEVEL_DB / 20)
    out = sig
    for _ in range(8):  # the limiter takes a little loudness back: scale again
        gain = target / max(_rms(out), 1e-9)
        out = out * gain
        if np.max(np.abs(out)) > limit:
            out = _soft_limit(out, limit)
    return out


def write_levelled(path, sig, serial):
    """Writes the effect at the common level, checked on the decoded file: where the encoder's
    overshoot lifts a peak past the ceiling, the limit comes down by that much and it is written
    again."""
    limit = CEILING
    for _ in range(10):
        write_ogg(path, _level(sig, limit), serial)
        decoded = _decoded(path)
        peak = float(np.max(np.abs(decoded)))
        if peak < CEILING:
            return 20 * np.log10(_rms(decoded)), 20 * np.log10(peak)
        limit *= 0.97 * CEILING / peak
    raise SystemExit("%s: its peaks stay above the ceiling" % path)


def main(out_root):
    folder = os.path.join(out_root, "sfx", "8bit")
    for serial, fn in enumerate(EFFECTS, start=1000):
        rms_db, peak_db = write_levelled(os.path.join(folder, fn.__name__ + ".ogg"), fn(), serial)
        if abs(rms_db - LEVEL_DB) > LEVEL_TOLERANCE_DB:
            raise SystemExit("%s: RMS %.1f dB, wanted %.1f" % (fn.__name__, rms_db, LEVEL_DB))


if __name__ == "__main__":
    main(sys.argv[1])
