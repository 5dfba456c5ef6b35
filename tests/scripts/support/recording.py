"""Reads a recording of the engine (engine/replay/ReplayFormat.h) for the
game's scripts:

    recording.py first-press KEY FILE   the steps before the first press of KEY
    recording.py keyframes FILE         the text of every keyframe, unpacked
"""
import struct
import sys
import zlib

# The bytes of each record's fields after its tag; a keyframe's are counted
# from its header.
FIELD_BYTES = {b"K"[0]: 5, b"M"[0]: 10, b"C"[0]: 0, b"S"[0]: 8, b"R"[0]: 8, b"E"[0]: 4}


def records(data):
    """Each record as (tag, offset of its fields, steps done before it)."""
    (version,) = struct.unpack_from("<I", data, 8)
    at = 12  # magic and format version
    # The engine version, the game, the settings and, from version 3, the session.
    for _ in range(3 if version < 3 else 4):
        (size,) = struct.unpack_from("<I", data, at)
        at += 4 + size
    at += 8  # seed, keyframe interval
    steps = 0
    while at < len(data):
        tag = data[at]
        at += 1
        yield tag, at, steps
        if tag == b"F"[0]:
            (packed,) = struct.unpack_from("<I", data, at + 8)
            at += 12 + packed
            continue
        steps += tag in b"SR"
        at += FIELD_BYTES[tag]


def first_press(data, key):
    for tag, at, steps in records(data):
        if tag == b"K"[0] and struct.unpack_from("<iB", data, at) == (key, 0):
            return steps
    sys.exit("no press of key %d in the recording" % key)


def keyframes(data):
    for tag, at, _ in records(data):
        if tag == b"F"[0]:
            (packed,) = struct.unpack_from("<I", data, at + 8)
            yield zlib.decompress(data[at + 12 : at + 12 + packed]).decode()


if __name__ == "__main__":
    command, *arguments = sys.argv[1:]
    recording = open(arguments[-1], "rb").read()
    if command == "first-press":
        print(first_press(recording, int(arguments[0])))
    else:
        sys.stdout.write("".join(keyframes(recording)))
