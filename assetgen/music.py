"""The two looping background tracks, written for a small step sequencer with pulse, triangle and
noise voices.

Notes are mixed into a circular buffer: a tail that rings past the end of the last bar wraps onto
the start, so the loop point is seamless and never clicks.
"""

import os
import sys

import numpy as np

from synth import RATE, envelope, noise, normalise, note_hz, seconds, slide, square, triangle, write_ogg

NAMES = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}

# Chord tones (root, third, fifth) by chord name, as MIDI notes in octave 4.
CHORDS = {
    "C": (60, 64, 67), "Am": (57, 60, 64), "F": (53, 57, 60), "G": (55, 59, 62),
    "Em": (52, 55, 59), "Dm": (50, 53, 57), "E": (52, 56, 59),
}


def midi(name):
    """"C#5" -> 73."""
    pitch = NAMES[name[0]]
    rest = name[1:]
    if rest.startswith("#"):
        pitch += 1
        rest = rest[1:]
    elif rest.startswith("b"):
        pitch -= 1
        rest = rest[1:]
    return pitch + 12 * (int(rest) + 1)


def parse_line(text):
    """"E5/4 -/2 C5/2" -> [(midi or None, sixteenths), ...]."""
    out = []
    for token in text.split():
        note, length = token.split("/")
        out.append((None if note == "-" else midi(note), int(length)))
    return out


class Track:
    def __init__(self, bpm, bars):
        self.step = int(round(RATE * 60.0 / bpm / 4.0))  # samples per sixteenth
        self.bars = bars
        self.buf = np.zeros(self.step * 16 * bars)

    def add(self, step_index, sig, gain):
        n = len(self.buf)
        start = (step_index * self.step) % n
        pos = 0
        while pos < len(sig):  # wrap round the loop point
            chunk = min(len(sig) - pos, n - start)
            self.buf[start:start + chunk] += sig[pos:pos + chunk] * gain
            pos += chunk
            start = 0

    def _length(self, sixteenths, gap):
        return max(self.step * sixteenths - int(RATE * gap), 1)

    def pulse(self, step_index, note, sixteenths, duty, gain, decay=0.25, sustain=0.55):
        n = self._length(sixteenths, 0.01)
        f = np.full(n, note_hz(note))
        # A little delayed vibrato keeps long lead notes alive.
        t = np.arange(n) / RATE
        f *= 1.0 + 0.004 * np.sin(2 * np.pi * 5.5 * t) * np.clip(t / 0.3 - 0.5, 0, 1)
        sig = square(f, duty) * envelope(n, attack=0.004, decay=decay, sustain=sustain, release=0.02)
        self.add(step_index, sig, gain)

    def tri(self, step_index, note, sixteenths, gain):
        n = self._length(sixteenths, 0.008)
        sig = triangle(np.full(n, note_hz(note))) * envelope(n, attack=0.003, release=0.012)
        self.add(step_index, sig, gain)

    def kick(self, step_index, gain):
        n = seconds(0.11)
        sig = triangle(slide(n, 160, 45, 0.5)) * envelope(n, attack=0.001, decay=0.05, sustain=0.0)
        self.add(step_index, sig, gain)

    def snare(self, step_index, gain):
        n = seconds(0.12)
        sig = noise(np.full(n, 7000.0)) * envelope(n, attack=0.001, decay=0.04, sustain=0.0)
        self.add(step_index, sig, gain)

    def hat(self, step_index, gain):
        n = seconds(0.035)
        sig = noise(np.full(n, 16000.0), short=True) * envelope(n, attack=0.001, decay=0.012,
                                                                sustain=0.0)
        self.add(step_index, sig, gain)

    def melody(self, first_bar, lines, duty, gain, shift=0):
        s = first_bar * 16
        for line in lines:
            for note, length in parse_line(line):
                if note is not None:
                    self.pulse(s, note + shift, length, duty, gain)
                s += length

    def signal(self):
        return normalise(self.buf, 0.85)


def title():
    """Lobby: bright and calm, C major at 100 bpm, 24 bars (about 58 s)."""
    tr = Track(100, 24)
    a_chords = ["C", "Am", "F", "G", "C", "Am", "F", "G"]
    b_chords = ["F", "G", "Em", "Am", "F", "G", "C", "C"]
    chords = a_chords + b_chords + a_chords
    a_lead = ["E5/6 D5/2 C5/4 G4/4", "A4/6 C5/2 E5/8", "F5/4 E5/4 D5/4 C5/4", "D5/12 -/4",
              "E5/6 G5/2 E5/4 C5/4", "A4/4 C5/4 E5/4 A5/4", "G5/4 F5/4 E5/4 D5/4", "D5/8 B4/4 G4/4"]
    b_lead = ["A5/6 G5/2 F5/8", "G5/6 F5/2 D5/8", "E5/6 D5/2 B4/4 E5/4", "C5/12 -/4",
              "A4/4 C5/4 F5/4 A5/4", "B5/4 A5/4 G5/4 D5/4", "E5/8 G5/8", "C6/12 -/4"]
    tr.melody(0, a_lead, 0.25, 0.30)
    tr.melody(8, b_lead, 0.25, 0.30)
    tr.melody(16, a_lead, 0.5, 0.22)
    tr.melody(16, a_lead, 0.125, 0.10, shift=12)  # a soft octave echo on the last verse
    for bar, name in enumerate(chords):
        root, third, fifth = CHORDS[name]
        s = bar * 16
        arp = [root + 12, third + 12, fifth + 12, third + 12]
        for i in range(16):
            tr.pulse(s + i, arp[i % 4], 1, 0.125, 0.10, decay=0.05, sustain=0.2)
        for beat, note in enumerate([root - 12, root - 5, root - 12, root]):
            tr.tri(s + beat * 4, note, 3, 0.55)
        for i in range(2, 16, 4):
            tr.hat(s + i, 0.10)
    return tr.signal()


def summon():
    """Table: focused and driving, A minor at 140 bpm, 32 bars (about 55 s)."""
    tr = Track(140, 32)
    a_chords = ["Am", "Am", "F", "G", "Am", "Am", "F", "E"]
    b_chords = ["Dm", "Dm", "Am", "Am", "F", "G", "E", "E"]
    chords = a_chords + b_chords + a_chords + b_chords
    a_lead = ["A4/2 -/2 A4/2 C5/2 E5/4 D5/2 C5/2", "B4/4 C5/4 A4/8",
              "F4/2 -/2 F4/2 A4/2 C5/4 B4/2 A4/2", "G4/4 B4/4 D5/8",
              "E5/2 -/2 E5/2 D5/2 C5/4 D5/2 E5/2", "A5/4 G5/4 E5/8",
              "F5/4 E5/4 D5/4 C5/4", "B4/8 G#4/8"]
    b_lead = ["D5/4 F5/4 A5/6 G5/2", "F5/4 E5/4 D5/8", "C5/4 E5/4 A5/6 G5/2", "E5/16",
              "F5/4 A5/4 C6/4 A5/4", "B5/4 G5/4 D5/4 B4/4", "G#4/4 B4/4 E5/4 G#5/4", "B5/12 -/4"]
    tr.melody(0, a_lead, 0.5, 0.26)
    tr.melody(8, b_lead, 0.5, 0.26)
    tr.melody(16, a_lead, 0.25, 0.26, shift=12)
    tr.melody(24, b_lead, 0.25, 0.24)
    for bar, name in enumerate(chords):
        root, third, fifth = CHORDS[name]
        s = bar * 16
        arp = [root + 12, fifth + 12, third + 24, fifth + 12]
        for i in range(16):
            tr.pulse(s + i, arp[i % 4], 1, 0.125, 0.09, decay=0.04, sustain=0.15)
        for i in range(8):  # driving octave bass in eighths
            tr.tri(s + i * 2, root - 12 + (12 if i % 2 else 0), 2, 0.55)
        for beat in range(4):
            (tr.kick if beat % 2 == 0 else tr.snare)(s + beat * 4, 0.55 if beat % 2 == 0 else 0.22)
        for i in range(0, 16, 2):
            tr.hat(s + i + 1, 0.09)
    return tr.signal()


def main(out_root):
    folder = os.path.join(out_root, "music", "bgm")
    write_ogg(os.path.join(folder, "title.ogg"), title(), 2001, quality=1)
    write_ogg(os.path.join(folder, "summon.ogg"), summon(), 2002, quality=1)


if __name__ == "__main__":
    main(sys.argv[1])
