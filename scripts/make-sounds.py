#!/usr/bin/env python3
"""Synthesises the project's sound and music files: short mono 16-bit WAV.

Every file is made here from a few generators, so the repository holds no
recorded audio and the output is the same on every machine. Run from
anywhere; paths in OUTPUTS are relative to the project root:

    python3 scripts/make-sounds.py

To add a file, add a row to OUTPUTS.
"""

import math
import os
import struct
import wave

SAMPLE_RATE = 22050
PEAK = 32767


def tone(frequency, seconds, volume=0.5):
    """A sine wave of the given frequency (Hz) and length."""
    count = round(seconds * SAMPLE_RATE)
    step = 2.0 * math.pi * frequency / SAMPLE_RATE
    return [volume * math.sin(step * i) for i in range(count)]


def fade(samples, seconds):
    """Ramps the first and last `seconds` linearly, so the sound starts and
    stops without a click."""
    ramp = min(round(seconds * SAMPLE_RATE), len(samples) // 2)
    out = list(samples)
    for i in range(ramp):
        gain = i / ramp
        out[i] *= gain
        out[-1 - i] *= gain
    return out


def is_whole(number):
    return abs(number - round(number)) < 1e-9


def notes(frequencies, seconds_each, volume=0.5):
    """One tone after another. Each note must be a whole number of samples
    holding a whole number of periods: every note then starts and ends at
    phase zero, so the joins, and the loop back to the start, are seamless."""
    count = seconds_each * SAMPLE_RATE
    if not is_whole(count):
        raise ValueError(f"{seconds_each} s is not a whole number of samples")
    samples = []
    for frequency in frequencies:
        if not is_whole(frequency * round(count) / SAMPLE_RATE):
            raise ValueError(f"{frequency} Hz does not fit {seconds_each} s in whole periods")
        samples += tone(frequency, seconds_each, volume)
    return samples


def write_wav(path, samples):
    """Writes samples in [-1, 1] as mono 16-bit PCM."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    frames = b"".join(
        struct.pack("<h", round(max(-1.0, min(1.0, s)) * PEAK)) for s in samples
    )
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(SAMPLE_RATE)
        out.writeframes(frames)


# File (relative to the project root) -> how to make its samples.
OUTPUTS = {
    # A short effect for the audio tests.
    "tests/data/beep.wav": lambda: fade(tone(880, 0.1), 0.005),
    # One second that loops cleanly: A3, C#4, E4, A4, E4, a fifth of a second each.
    "tests/data/tune.wav": lambda: notes([220, 275, 330, 440, 330], 0.2),
}


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    for name, make in OUTPUTS.items():
        path = os.path.join(root, name)
        write_wav(path, make())
        print(f"{name}: {os.path.getsize(path)} bytes")


if __name__ == "__main__":
    main()
