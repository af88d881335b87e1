#!/usr/bin/env python3
"""Writes res/sound/question.wav, the two-tone alert played by the QC alarm.

A soft rising pair of bell-like tones (A5 then D6), about 0.4 s in all,
16-bit mono PCM at 22050 Hz. Standard library only, deterministic output.
"""

import math
import struct
import sys
import wave
from pathlib import Path

RATE = 22050
PEAK = 0.6  # fraction of full scale

# (frequency in Hz, start in s, length in s)
TONES = [
    (880.00, 0.000, 0.200),
    (1174.66, 0.170, 0.230),
]
TOTAL_SECONDS = 0.40


def toneSample(freq: float, t: float, length: float) -> float:
    """One tone: a fundamental with a light octave, quick attack, smooth fade."""
    if t < 0.0 or t >= length:
        return 0.0
    attack = 0.008
    env = min(1.0, t / attack)
    env *= math.exp(-4.0 * t / length)
    # raised-cosine tail so the tone ends at exactly zero
    tail = 0.04
    if t > length - tail:
        env *= 0.5 * (1.0 + math.cos(math.pi * (t - (length - tail)) / tail))
    wave_ = math.sin(2.0 * math.pi * freq * t) + 0.25 * math.sin(4.0 * math.pi * freq * t)
    return env * wave_ / 1.25


def render() -> bytes:
    count = int(TOTAL_SECONDS * RATE)
    frames = bytearray()
    for i in range(count):
        t = i / RATE
        value = sum(toneSample(f, t - start, length) for f, start, length in TONES)
        value = max(-1.0, min(1.0, value * PEAK))
        frames += struct.pack("<h", int(round(value * 32767)))
    return bytes(frames)


def main() -> int:
    root = Path(__file__).resolve().parent.parent
    target = Path(sys.argv[1]) if len(sys.argv) > 1 else root / "res" / "sound" / "question.wav"
    target.parent.mkdir(parents=True, exist_ok=True)
    with wave.open(str(target), "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(render())
    print(f"wrote {target}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
