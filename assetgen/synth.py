"""A small 8-bit synthesizer: square, triangle and noise voices with envelopes, pitch slides and
arpeggios, rendered with numpy and written as Ogg Vorbis through oggenc.

Everything is deterministic: noise comes from a fixed linear-feedback shift register and oggenc
gets a fixed stream serial, so the same input always gives the same file.
"""

import os
import subprocess
import tempfile
import wave

import numpy as np

RATE = 22050


def note_hz(n):
    """Frequency of MIDI note n (69 = A4 = 440 Hz)."""
    return 440.0 * 2.0 ** ((n - 69) / 12.0)


def seconds(n):
    return int(round(n * RATE))


def _phase(freq):
    """Phase in cycles for a per-sample frequency array."""
    return np.cumsum(freq / RATE)


def square(freq, duty=0.5):
    ph = _phase(freq) % 1.0
    return np.where(ph < duty, 1.0, -1.0)


def triangle(freq):
    # The NES-style triangle: 16 steps, which gives its slightly gritty tone.
    ph = _phase(freq) % 1.0
    tri = 1.0 - 4.0 * np.abs(ph - 0.5)
    return np.round(tri * 7.5) / 7.5


_NOISE_CACHE = {}


def _lfsr_bits(count, short):
    key = (count, short)
    if key not in _NOISE_CACHE:
        reg = 1
        tap = 6 if short else 1
        out = np.empty(count, dtype=np.float64)
        for i in range(count):
            bit = (reg ^ (reg >> tap)) & 1
            reg = (reg >> 1) | (bit << 14)
            out[i] = 1.0 if reg & 1 else -1.0
        _NOISE_CACHE[key] = out
    return _NOISE_CACHE[key]


def noise(freq, short=False):
    """Shift-register noise clocked at `freq` (per-sample array): high clock = hiss, low = rumble."""
    steps = np.floor(_phase(freq)).astype(np.int64)
    bits = _lfsr_bits(32767 if not short else 93, short)
    return bits[steps % len(bits)]


def envelope(n, attack=0.002, decay=None, sustain=1.0, release=0.02):
    """Linear attack, exponential-ish decay to `sustain`, linear release at the very end.

    Always starts and ends at zero so sounds never click.
    """
    t = np.arange(n) / RATE
    env = np.ones(n)
    a = max(seconds(attack), 1)
    env[:a] = np.linspace(0.0, 1.0, a, endpoint=False)
    if decay:
        tail = t[a:] - t[a] if a < n else t[:0]
        env[a:] = sustain + (1.0 - sustain) * np.exp(-tail / decay)
    r = min(max(seconds(release), 1), n)
    env[n - r:] *= np.linspace(1.0, 0.0, r)
    return env


def slide(n, f0, f1, curve=1.0):
    """Per-sample frequency going from f0 to f1 (geometric, shaped by `curve`)."""
    x = np.linspace(0.0, 1.0, n) ** curve
    return f0 * (f1 / f0) ** x


def arpeggio(n, base_hz, semis, step):
    """Per-sample frequency cycling through `semis` offsets every `step` seconds."""
    idx = (np.arange(n) // max(seconds(step), 1)) % len(semis)
    offs = np.array(semis, dtype=np.float64)[idx]
    return base_hz * 2.0 ** (offs / 12.0)


def steps_freq(notes, step):
    """Per-sample frequency playing each MIDI note of `notes` for `step` seconds, once through."""
    per = seconds(step)
    return np.concatenate([np.full(per, note_hz(m)) for m in notes])


def mix(n, *parts):
    """Sums (offset_samples, signal) parts into a buffer of n samples."""
    out = np.zeros(n)
    for off, sig in parts:
        end = min(n, off + len(sig))
        if end > off:
            out[off:end] += sig[: end - off]
    return out


def normalise(sig, peak=0.8):
    m = np.max(np.abs(sig))
    return sig * (peak / m) if m > 0 else sig


def write_ogg(path, sig, serial, quality=2):
    """Writes a mono signal in -1..1 as Ogg Vorbis; `serial` fixes the stream id for determinism."""
    pcm = np.clip(np.round(sig * 32767.0), -32767, 32767).astype("<i2")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        wav_path = os.path.join(tmp, "in.wav")
        with wave.open(wav_path, "wb") as w:
            w.setnchannels(1)
            w.setsampwidth(2)
            w.setframerate(RATE)
            w.writeframes(pcm.tobytes())
        subprocess.run(
            ["oggenc", "-Q", "-q", str(quality), "--serial", str(serial), "-o", path, wav_path],
            check=True,
        )
