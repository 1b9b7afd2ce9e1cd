#!/usr/bin/env python3
"""Synthesises the program's own button sounds into resources/Sounds: a short low click for a
button going down and a higher, shorter one for it coming up. Run it again after changing a
sound; the output is committed."""
import math
import os
import struct

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "Sounds")
RATE = 22050


def click(frequency, sweep, milliseconds, volume):
    """A sine whose pitch falls by sweep over the sound, with a fast attack and an exponential decay."""
    count = RATE * milliseconds // 1000
    samples, phase = [], 0.0
    for i in range(count):
        t = i / count
        phase += 2 * math.pi * frequency * (1 - sweep * t) / RATE
        envelope = min(1.0, i / (RATE * 0.002)) * math.exp(-5 * t)
        samples.append(round(32767 * volume * envelope * math.sin(phase)))
    return samples


def write_wave(name, samples):
    data = struct.pack("<%dh" % len(samples), *samples)
    header = b"RIFF" + struct.pack("<I", 36 + len(data)) + b"WAVE"
    header += b"fmt " + struct.pack("<IHHIIHH", 16, 1, 1, RATE, RATE * 2, 2, 16)
    header += b"data" + struct.pack("<I", len(data))
    with open(os.path.join(OUT, name), "wb") as f:
        f.write(header + data)


os.makedirs(OUT, exist_ok=True)
write_wave("BDown.wav", click(660, 0.4, 60, 0.5))
write_wave("BUp.wav", click(990, 0.3, 40, 0.35))
