#!/usr/bin/env python3
"""Writes the game's small sound clips into assets/audio/ (or --out DIR).

Every clip is synthesised here from a few lines of maths, so the sounds are ours and the files
can be made again byte for byte: a test runs this script into a temporary folder and compares
the result with the committed files. Format: RIFF/WAVE, 16-bit PCM, mono or stereo, 22050 Hz,
with the canonical 44-byte header that the engine's reader and writer use.
"""
import argparse
import math
import os
import struct

RATE = 22050


class Noise:
    """A small linear congruential generator: the same numbers on every machine and version."""

    def __init__(self, seed):
        self.state = seed & 0xFFFFFFFF

    def next(self):
        self.state = (self.state * 1664525 + 1013904223) & 0xFFFFFFFF
        return self.state / 2147483648.0 - 1.0  # [-1, 1)


def envelope(i, n, attack, release):
    """Linear fade in over `attack` samples and out over `release` samples."""
    gain = 1.0
    if attack > 0 and i < attack:
        gain = i / attack
    if release > 0 and i >= n - release:
        gain = min(gain, (n - 1 - i) / release)
    return gain


def to_pcm(samples):
    out = []
    for s in samples:
        v = int(round(max(-1.0, min(1.0, s)) * 32767))
        out.append(v)
    return out


def wav_bytes(channels, pcm):
    data = struct.pack("<%dh" % len(pcm), *pcm)
    block = channels * 2
    header = struct.pack("<4sI4s4sIHHIIHH4sI", b"RIFF", 36 + len(data), b"WAVE", b"fmt ", 16, 1,
                         channels, RATE, RATE * block, block, 16, b"data", len(data))
    return header + data


def tone(freq, seconds, volume=0.5, attack=0.005, release=0.03):
    n = int(seconds * RATE)
    a, r = int(attack * RATE), int(release * RATE)
    return [volume * envelope(i, n, a, r) * math.sin(2 * math.pi * freq * i / RATE)
            for i in range(n)]


def beep():
    return tone(880.0, 0.15)


def beep_low():
    return tone(440.0, 0.2)


def till():
    """The checkout "ka-ching": a drawer click, then a bright bell that rings out."""
    n = int(0.9 * RATE)
    noise = Noise(7)
    out = []
    for i in range(n):
        t = i / RATE
        s = 0.0
        if t < 0.03:  # the "ka": a short noise burst over a low knock
            s += 0.5 * noise.next() * (1 - t / 0.03) + 0.4 * math.sin(2 * math.pi * 150 * t)
        if t >= 0.08:  # the "ching": bell partials, the high ones dying first
            u = t - 0.08
            for freq, amp, decay in ((2093.0, 0.35, 3.0), (2637.0, 0.25, 4.0),
                                     (3136.0, 0.2, 5.5), (4186.0, 0.12, 8.0)):
                s += amp * math.exp(-decay * u) * math.sin(2 * math.pi * freq * u)
            s *= min(1.0, u / 0.002)
        out.append(s * envelope(i, n, 0, int(0.02 * RATE)))
    return out


def footstep(seed, darkness):
    """A heel click: a noise burst through a one-pole low-pass, decaying fast."""
    n = int(0.12 * RATE)
    noise = Noise(seed)
    out, low = [], 0.0
    for i in range(n):
        t = i / RATE
        low += darkness * (noise.next() - low)
        thump = math.sin(2 * math.pi * (90 + 30 * darkness) * t)
        out.append((0.8 * low + 0.3 * thump) * math.exp(-45 * t))
    return out


NOTES = {"A2": 110.0, "C3": 130.81, "D3": 146.83, "E3": 164.81, "F3": 174.61, "G3": 196.0,
         "A3": 220.0, "C4": 261.63, "D4": 293.66, "E4": 329.63, "F4": 349.23, "G4": 392.0,
         "A4": 440.0, "C5": 523.25}


def triangle(phase):
    p = phase % 1.0
    return 4 * p - 1 if p < 0.5 else 3 - 4 * p


def music_1():
    """A bright three-second shop loop: a bass line under an arpeggio, 120 beats a minute."""
    beat = RATE // 2
    bass = ["A2", "A2", "F3", "F3", "C3", "C3"]
    arp = ["A3", "C4", "E4", "C4", "F3", "A3", "C4", "A3", "C4", "E4", "G4", "E4"]
    n = beat * len(bass)
    out = [0.0] * n
    for k, name in enumerate(bass):
        f = NOTES[name]
        for i in range(beat):
            t = i / RATE
            out[k * beat + i] += 0.30 * triangle(f * t) * math.exp(-2.0 * t) * envelope(i, beat, 40, 200)
    half = beat // 2
    for k, name in enumerate(arp):
        f = NOTES[name]
        for i in range(half):
            t = i / RATE
            out[k * half + i] += 0.22 * math.sin(2 * math.pi * f * t) * math.exp(-6.0 * t) * envelope(i, half, 20, 120)
    return out


def music_2():
    """A slow, uneasy stereo drone for the night: detuned pairs drifting between the ears."""
    n = int(1.6 * RATE)
    left, right = [], []
    for i in range(n):
        t = i / RATE
        # Whole cycles over the loop's length keep the seam silent.
        swell = 0.5 - 0.5 * math.cos(2 * math.pi * t / 1.6)
        l = 0.25 * math.sin(2 * math.pi * 110.0 * t) + 0.12 * math.sin(2 * math.pi * 165.0 * t)
        r = 0.25 * math.sin(2 * math.pi * 112.5 * t) + 0.12 * math.sin(2 * math.pi * 163.75 * t)
        left.append(l * (0.4 + 0.6 * swell))
        right.append(r * (1.0 - 0.6 * swell))
    return [v for pair in zip(left, right) for v in pair]


def door_creak():
    """A hinge creak: stick-slip pulses whose rate wanders like a door moved by hand."""
    n = int(1.2 * RATE)
    noise = Noise(99)
    out, phase = [], 0.0
    for i in range(n):
        t = i / RATE
        rate = 180 + 90 * math.sin(2 * math.pi * 0.9 * t) + 40 * math.sin(2 * math.pi * 3.1 * t)
        phase += rate / RATE
        pulse = math.exp(-8.0 * (phase % 1.0))  # each slip rings and dies
        grit = 0.15 * noise.next()
        out.append(0.5 * (pulse - 0.3 + grit) * envelope(i, n, int(0.05 * RATE), int(0.15 * RATE)))
    return out


def ambience_hum():
    """Mains hum of the shop's fridges: 60 Hz and its harmonics, a two-second seamless loop."""
    n = 2 * RATE
    noise = Noise(3)
    out = []
    for i in range(n):
        t = i / RATE
        s = (0.18 * math.sin(2 * math.pi * 60 * t) + 0.10 * math.sin(2 * math.pi * 120 * t) +
             0.05 * math.sin(2 * math.pi * 180 * t) + 0.02 * noise.next())
        out.append(s)
    return out


def hit(seed, pitch):
    """A body hit: a dull low thud under a short burst of dark noise, the player's grunt of pain."""
    n = int(0.35 * RATE)
    noise = Noise(seed)
    out, low = [], 0.0
    for i in range(n):
        t = i / RATE
        low += 0.25 * (noise.next() - low)
        thud = math.sin(2 * math.pi * (70 * pitch) * t * (1 - 0.6 * t))
        grunt = 0.25 * math.sin(2 * math.pi * 180 * pitch * t + 2 * math.sin(2 * math.pi * 9 * t))
        s = 0.7 * thud * math.exp(-14 * t) + 0.6 * low * math.exp(-30 * t)
        s += grunt * math.exp(-6 * t) * min(1.0, t / 0.03)
        out.append(s * envelope(i, n, 0, int(0.04 * RATE)))
    return out


def heartbeat():
    """One "lub-dub" of a heart, low and close, a second long so it loops at 60 beats a minute."""
    n = RATE
    out = [0.0] * n
    for start, freq, amp in ((0.0, 55.0, 0.8), (0.18, 48.0, 0.6)):
        for i in range(int(0.16 * RATE)):
            t = i / RATE
            k = int(start * RATE) + i
            out[k] += amp * math.sin(2 * math.pi * freq * t) * math.exp(-22 * t) * min(1.0, t / 0.004)
    return out


CLIPS = {
    "beep.wav": (1, beep),
    "beep_low.wav": (1, beep_low),
    "till.wav": (1, till),
    "footstep_1.wav": (1, lambda: footstep(11, 0.35)),
    "footstep_2.wav": (1, lambda: footstep(23, 0.45)),
    "footstep_3.wav": (1, lambda: footstep(37, 0.30)),
    "footstep_4.wav": (1, lambda: footstep(51, 0.55)),
    "music_1.wav": (1, music_1),
    "music_2.wav": (2, music_2),
    "door_creak.wav": (1, door_creak),
    "ambience_hum.wav": (1, ambience_hum),
    "hit_1.wav": (1, lambda: hit(61, 1.0)),
    "hit_2.wav": (1, lambda: hit(73, 0.85)),
    "heartbeat.wav": (1, heartbeat),
}


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(root, "assets", "audio"))
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    for name, (channels, make) in CLIPS.items():
        with open(os.path.join(args.out, name), "wb") as f:
            f.write(wav_bytes(channels, to_pcm(make())))


if __name__ == "__main__":
    main()
