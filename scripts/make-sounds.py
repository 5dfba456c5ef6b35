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
import random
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



# ---- Waveforms. Each takes a phase in cycles and gives a value in [-1, 1].


def sine(phase):
    """The pure tone: a rumble under the big explosion."""
    return math.sin(2.0 * math.pi * phase)


def triangle(phase):
    """Softer than a square, brighter than a sine: the bass voice."""
    return 4.0 * abs(phase - math.floor(phase + 0.5)) - 1.0


def mellow_square(phase):
    """A square wave's first three odd harmonics: the chiptune colour
    without the harsh edges of a true square."""
    x = 2.0 * math.pi * phase
    return (math.sin(x) + math.sin(3 * x) / 3 + math.sin(5 * x) / 5) / 1.1


def glide(start_hz, end_hz, seconds, shape=mellow_square, volume=0.5):
    """A tone whose pitch slides exponentially from start_hz to end_hz. The
    phase is accumulated, so the slide has no jumps."""
    count = round(seconds * SAMPLE_RATE)
    ratio = end_hz / start_hz
    phase = 0.0
    out = []
    for i in range(count):
        out.append(volume * shape(phase))
        phase += start_hz * ratio ** (i / count) / SAMPLE_RATE
    return out


def noise(seconds, smoothing=0.0, volume=0.5, seed=1):
    """White noise through a one-pole low-pass filter: smoothing 0 is white,
    values towards 1 give a duller rumble. Seeded, so every run writes the
    same file."""
    generator = random.Random(seed)
    level = 0.0
    out = []
    for _ in range(round(seconds * SAMPLE_RATE)):
        level = smoothing * level + (1.0 - smoothing) * generator.uniform(-1.0, 1.0)
        out.append(level)
    return scale_to(out, volume)


# ---- Shaping and mixing.


def decay(samples, half_life):
    """Fades exponentially, halving every half_life seconds."""
    rate = math.log(2.0) / (half_life * SAMPLE_RATE)
    return [s * math.exp(-rate * i) for i, s in enumerate(samples)]


def pluck(samples, half_life=0.15, attack=0.004, release=0.02):
    """A short rise, an exponential fall and a final ramp that ends exactly
    at zero: notes shaped this way join, and loop, without a click whatever
    their pitch."""
    count = len(samples)
    rise = max(1, round(attack * SAMPLE_RATE))
    tail = min(max(1, round(release * SAMPLE_RATE)), count)
    out = decay(samples, half_life)
    for i in range(min(rise, count)):
        out[i] *= i / rise
    for i in range(tail):
        out[count - 1 - i] *= i / tail
    return out


def mix(*tracks):
    """Adds tracks sample by sample; the shorter ones are padded with silence."""
    length = max(len(track) for track in tracks)
    return [sum(track[i] for track in tracks if i < len(track)) for i in range(length)]


def scale_to(samples, peak):
    """Scales so that the loudest sample is peak (of full scale)."""
    loudest = max(abs(s) for s in samples)
    return [s * peak / loudest for s in samples] if loudest > 0 else list(samples)


# ---- Notes and tunes.

NOTE_NAMES = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def pitch(name):
    """The frequency of a note name such as "A4" (440 Hz), "F#3" or "Bb2"."""
    semitone = NOTE_NAMES[name[0]]
    semitone += name.count("#") - name.count("b")
    octave = int(name.lstrip("ABCDEFG#b"))
    midi = 12 * (octave + 1) + semitone
    return 440.0 * 2.0 ** ((midi - 69) / 12)


def voice(shape, volume, half_life):
    """An instrument: makes one plucked note of a frequency and length."""

    def play(frequency, seconds):
        count = round(seconds * SAMPLE_RATE)
        wave_samples = [volume * shape(frequency * i / SAMPLE_RATE) for i in range(count)]
        return pluck(wave_samples, half_life)

    return play


LEAD = voice(mellow_square, 0.5, 0.25)
BASS = voice(triangle, 0.6, 0.4)


def part(score, step_samples, instrument):
    """Plays a score of "note:steps" words ("-" is a rest), each step
    step_samples long. Whole samples per step keep every bar, and so the
    loop, exactly the same length in every voice."""
    out = []
    for word in score.split():
        if word == "|":  # bar line, for the reader
            continue
        name, steps = word.split(":")
        count = int(steps) * step_samples
        if name == "-":
            out += [0.0] * count
        else:
            out += instrument(pitch(name), count / SAMPLE_RATE)
    return out


def arpeggio(names, seconds_each, instrument=LEAD):
    """Notes one after another, each seconds_each long."""
    out = []
    for name in names:
        out += instrument(pitch(name), seconds_each)
    return out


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


# ---- The game's sound effects.


def laser(start_hz, end_hz, seconds):
    """A zap: a fast downward slide that dies away."""
    return pluck(glide(start_hz, end_hz, seconds), half_life=seconds / 3)


def explosion(seconds, smoothing, half_life, rumble_hz=None):
    """A noise burst that decays; a big one gets a falling rumble under it."""
    burst = noise(seconds, smoothing)
    if rumble_hz:
        burst = mix(burst, glide(rumble_hz, rumble_hz / 3, seconds, sine, 0.6))
    return pluck(burst, half_life, attack=0.002, release=0.05)


def fanfare():
    """Three quick pickup notes and a held chord, over a bass root."""
    step = 2646  # 0.12 s
    top = part("G4:1 C5:1 E5:1 G5:4", step, LEAD)
    harmony = part("-:3 E5:4", step, LEAD)
    bass = part("C3:3 C3:4", step, BASS)
    return mix(top, harmony, bass)


# ---- The game's music: four bars each, every note plucked to zero, so each
# file loops without a seam.


def start_music():
    """Calm, in A minor: Am, F, C, G."""
    step = 5292  # an eighth note, 0.24 s: 7.68 s in all
    melody = part(
        "E5:2 C5:1 A4:1 E5:2 D5:2 | C5:3 A4:1 F4:4 | E4:2 G4:2 C5:2 E5:2 | D5:6 -:2",
        step, LEAD)
    bass = part(
        "A2:2 A3:2 A2:2 A3:2 | F2:2 F3:2 F2:2 F3:2 | C3:2 C4:2 C3:2 C4:2 | G2:2 G3:2 G2:2 G3:2",
        step, BASS)
    return mix(melody, bass)


def game_music():
    """Driving, in E minor: Em, C, D, B."""
    step = 3969  # an eighth note, 0.18 s: 5.76 s in all
    melody = part(
        "E5:1 B4:1 G4:1 B4:1 E5:2 F#5:1 G5:1 | E5:1 C5:1 G4:1 C5:1 E5:4"
        " | F#5:1 D5:1 A4:1 D5:1 F#5:2 G5:1 A5:1 | B5:2 A5:1 G5:1 F#5:2 D#5:2",
        step, LEAD)
    bass = part(
        "E2:1 E3:1 E2:1 E3:1 E2:1 E3:1 E2:1 E3:1 | C2:1 C3:1 C2:1 C3:1 C2:1 C3:1 C2:1 C3:1"
        " | D2:1 D3:1 D2:1 D3:1 D2:1 D3:1 D2:1 D3:1 | B1:1 B2:1 B1:1 B2:1 B1:1 B2:1 B1:1 B2:1",
        step, BASS)
    return mix(melody, bass)


def boss_music():
    """Tense, in D minor, over a creeping chromatic bass."""
    step = 3528  # an eighth note, 0.16 s: 5.12 s in all
    melody = part(
        "D5:1 -:1 D5:1 F5:1 G#5:2 A5:2 | D5:1 -:1 D5:1 F5:1 E5:2 C#5:2"
        " | D5:1 -:1 D5:1 F5:1 G#5:2 A5:2 | Bb5:2 A5:2 G#5:2 E5:2",
        step, LEAD)
    bass = part(
        "D2:1 D2:1 D3:1 D2:1 D2:1 D2:1 D3:1 D2:1 | Eb2:1 Eb2:1 Eb3:1 Eb2:1 C#2:1 C#2:1 C#3:1 C#2:1"
        " | D2:1 D2:1 D3:1 D2:1 D2:1 D2:1 D3:1 D2:1 | Bb1:1 Bb1:1 Bb2:1 Bb1:1 A1:1 A1:1 A2:1 A1:1",
        step, BASS)
    return mix(melody, bass)


# File (relative to the project root) -> how to make its samples.
OUTPUTS = {
    # A short effect for the audio tests.
    "tests/data/beep.wav": lambda: fade(tone(880, 0.1), 0.005),
    # One second that loops cleanly: A3, C#4, E4, A4, E4, a fifth of a second each.
    "tests/data/tune.wav": lambda: notes([220, 275, 330, 440, 330], 0.2),
    # The game's effects, at moderate volume (peaks well below full scale).
    "sounds/fire.wav": lambda: scale_to(laser(1800, 300, 0.15), 0.35),
    "sounds/enemy-fire.wav": lambda: scale_to(laser(700, 150, 0.18), 0.3),
    "sounds/game-over-new.wav": lambda: scale_to(
        arpeggio(["G4", "E4", "C4"], 0.28) + LEAD(pitch("G3"), 0.9), 0.5),
    "sounds/powerup.wav": lambda: scale_to(arpeggio(["C5", "E5", "G5", "C6", "E6"], 0.07), 0.4),
    "sounds/explosion.wav": lambda: scale_to(explosion(0.5, 0.6, 0.12), 0.45),
    "sounds/new-wave.wav": lambda: scale_to(fanfare(), 0.45),
    "sounds/boss-explode.wav": lambda: scale_to(explosion(1.6, 0.85, 0.4, rumble_hz=110), 0.55),
    # The game's music, quieter than the effects so these stay audible.
    "sounds/start-music.wav": lambda: scale_to(start_music(), 0.4),
    "sounds/game-music.wav": lambda: scale_to(game_music(), 0.35),
    "sounds/boss-music.wav": lambda: scale_to(boss_music(), 0.35),
}


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    for name, make in OUTPUTS.items():
        path = os.path.join(root, name)
        write_wav(path, make())
        print(f"{name}: {os.path.getsize(path)} bytes")


if __name__ == "__main__":
    main()
