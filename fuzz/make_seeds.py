#!/usr/bin/env python3
"""Writes the hand-made seeds of fuzz/corpus (seed-*), laid out the way FuzzedDataProvider
hands them to fuzz_savestate.cpp: strings and byte runs from the front of the input, integers
from its back, in the order the target asks for them. Keep both in step when either changes.

The byte map (the file offset and width of each buffer, and the counts of fields) comes from
the codec itself, printed by the program print_byte_map that the build makes.

Usage: fuzz/make_seeds.py PRINT_BYTE_MAP [CORPUS_DIR]   (default: the corpus folder beside this
script)
"""

import json
import pathlib
import subprocess
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent / "tests" / "data"))
import savestate_facts  # noqa: E402  the party the widget tests open too

if len(sys.argv) < 2:
    sys.exit("usage: make_seeds.py PRINT_BYTE_MAP [CORPUS_DIR]")
BYTE_MAP = json.loads(subprocess.run([sys.argv[1]], check=True, capture_output=True,
                                     text=True).stdout)
MIN_SIZE = BYTE_MAP["minimum_size"]
BUFFERS = BYTE_MAP["buffers"]  # [file offset, width], in the order the document walks them
TEXTS = BYTE_MAP["character_texts"]
MARKS = BYTE_MAP["equipped_marks"]
INVENTORY_TEXTS = BYTE_MAP["inventory_texts"]
ITEMS = BYTE_MAP["items"]
# The fuzz target's field indices, in the codec's decoding order.
FIELD = {name: i for i, name in enumerate(
    ["Name", "Class", "Level", "Experience", "ExperienceNeeded", "Strength", "Agility",
     "Intelligence", "Vitality", "Luck", "Condition", "HPc", "HPm"]
    + [f"M{k}c" for k in range(1, 9)] + [f"M{k}m" for k in range(1, 9)]
    + [f"WS{k}" for k in range(1, 5)] + [f"AS{k}" for k in range(1, 5)]
    + [f"S{l}{s}" for l in range(1, 9) for s in range(1, 4)])}


class Input:
    def __init__(self):
        self.front = bytearray()
        self.back = bytearray()  # in the order they are taken, the last byte first

    def integer(self, value, lo, hi):
        span = hi - lo
        count = (span.bit_length() + 7) // 8
        value -= lo
        self.back += bytes((value >> (8 * (count - 1 - i))) & 0xFF for i in range(count))

    def u8(self, value):
        self.integer(value, 0, 0xFF)

    def u32(self, value):
        self.integer(value, 0, 0xFFFFFFFF)

    def boolean(self, value):
        self.u8(1 if value else 0)

    def text(self, value, limit):
        raw = value.encode("utf-8", "surrogateescape") if isinstance(value, str) else value
        assert len(raw) < limit
        self.front += raw.replace(b"\\", b"\\\\") + b"\\x"  # an escape that ends the string

    def raw(self, data):
        self.front += bytes(data)

    def data(self):
        return bytes(self.front) + bytes(reversed(self.back))


def ordinary_image():
    """A party as a game leaves it: names, classes, levels, spells, equipment, items."""
    return savestate_facts.party(bytearray(((i * 7 + 3) & 0xFF) for i in range(MIN_SIZE)))


def field_bytes(image):
    return [bytes(image[o:o + w]) for o, w in BUFFERS]


def table_rows(index):
    """Rows of the table a character field looks its text up in, or None."""
    if index == FIELD["Class"]:
        return 12
    if index == FIELD["Condition"]:
        return 4
    if FIELD["WS1"] <= index <= FIELD["AS4"]:
        return 41
    if index >= FIELD["S11"]:
        return 9
    return None


def seed(text, previous, image, raw_image, extra=0, salt=0, plan=(), edits=(),
         maximum=999935, shown=1234):
    """edits: (target, field, kind, value); target 0 is the inventory, 1-4 a character;
    kind 'text' (any text), 'row' (a table row: index, or (level, index) for a field without
    a table), 'number', or 'mark' (flip a mark or item; field is its index)."""
    s = Input()
    s.text(text, 64)
    assert len(previous) == 4
    s.raw(previous)
    s.u32(maximum)
    s.u32(shown)
    s.boolean(raw_image)
    s.integer(extra, 0, 40)
    s.u8(salt)
    if raw_image:
        s.raw(bytes(image) + bytes(((i * 7 + 3) ^ salt) & 0xFF for i in range(MIN_SIZE, MIN_SIZE + extra)))
    else:
        for run in field_bytes(image):
            s.raw(run)
    s.integer(len(plan), 0, 12)
    s.raw(plan)
    s.integer(len(edits), 0, 40)
    for target, field, kind, value in edits:
        s.integer(target, 0, 4)
        texts, marks = (INVENTORY_TEXTS, ITEMS) if target == 0 else (TEXTS, MARKS)
        index = FIELD[field] if isinstance(field, str) else field
        if kind == "mark":
            s.integer(texts + index, 0, texts + marks - 1)
            continue
        s.integer(index, 0, texts + marks - 1)
        rows = table_rows(index) if target != 0 else None
        if kind == "text":
            s.integer(0, 0, 2)
            s.text(value, 24)
        elif kind == "row":
            s.integer(1, 0, 2)
            if rows is not None:
                s.integer(value, 0, rows - 1)
            else:
                level, row = value
                s.integer(level, 1, 8)
                s.integer(row, 0, 8)
        else:
            s.integer(2, 0, 2)
            s.u32(value)
    return s.data()


def build():
    ordinary = ordinary_image()
    strange = bytearray(ordinary)
    for n in range(4):  # codes no table has, letters with no code, top bits everywhere
        c, m = 256 + 64 * n, 768 + 64 * n
        strange[c:c + 6] = bytes([200, 9, 0x00, 0x7F, 0xC0, 0xFE])
        strange[c + 24:c + 32] = bytes([0xFF, 0xA9, 0x29, 0x80, 0xFF, 0x7F, 0xA8, 0x00])
        strange[c + 38] = 0xFF
        strange[m:m + 32] = bytes(range(9, 41))
    seeds = {
        "seed-ordinary-edits": seed(
            "12.5", b"\x8a\xb1\xb1\xff", ordinary, False, salt=0x5A,
            edits=[(1, "Name", "text", "Zed"), (2, "Strength", "number", 99),
                   (3, "S21", "text", "ICE "), (3, "S13", "text", "CURE"),
                   (4, "WS2", "text", "Masmune"), (4, 0, "mark", None), (1, "Class", "text", "NINJA"),
                   (2, "Condition", "text", "Poisoned"), (0, 0, "text", "999935"),
                   (0, 3, "mark", None), (1, "Level", "text", " 5 0"), (2, "HPm", "text", "1000.5")]),
        "seed-raw-ff-failed-write": seed(
            "-0.5e3", b"\xff\xff\xff\xff", b"\xff" * MIN_SIZE, True, extra=40, salt=0xFF,
            plan=bytes([0, 1 + 6 * 2, 2, 3]),
            edits=[(1, "Name", "text", "AB"), (2, "Experience", "text", "-7")]),
        "seed-raw-zero-short-writes": seed(
            "0000000000000000000000000000000000001", b"\x00\x00\x00\x00", b"\x00" * MIN_SIZE, True,
            plan=bytes([1, 7, 13, 2, 2, 0, 1, 4]),
            edits=[(0, 2, "text", "+42."), (4, "M8m", "text", "9x")]),
        "seed-unicode-name": seed(
            "Zo\u00eb\u20ac\U0001F600", b"\x8a\x8b\x8c\x8d", ordinary, False,
            plan=bytes([0] * 10 + [5]),
            edits=[(1, "Name", "text", "\u00c5sa!"), (2, "Name", "text", b"\xc3\x28\xe2\x82"),
                   (3, "Name", "text", "a'b,c.d-e"), (4, "Name", "text", "")]),
        "seed-huge-numbers": seed(
            "9" * 60, b"\x00\x00\x00\x00", ordinary, False, maximum=0, shown=0xFFFFFFFF,
            edits=[(1, "Experience", "text", "9" * 23), (1, "HPc", "number", 0xFFFFFFFF),
                   (0, 0, "text", "1" + "0" * 22), (0, 6, "number", 256),
                   (1, "M1c", "text", ".5"), (1, "M2c", "text", "0.4999999999999999999")]),
        "seed-codes-without-rows": seed(
            " \t-  3 . 25", b"\x00\x7f\x80\xfe", strange, False, salt=0x33,
            edits=[(1, "WS1", "text", "*Empty*"), (1, "AS4", "text", "ProRing"),
                   (2, "Class", "text", "?200"), (2, "S11", "text", "*NONE*"),
                   (3, 3, "mark", None), (3, 7, "mark", None), (4, "S83", "text", "XXXX"),
                   (4, "WS3", "row", 40), (4, "S52", "row", 8), (4, "Luck", "row", (6, 7)),
                   (0, 1, "row", (2, 5))]),
    }
    return seeds


def main():
    assert len(FIELD) == TEXTS, "the field names no longer match the codec's character texts"
    corpus = pathlib.Path(sys.argv[2]) if len(sys.argv) > 2 else pathlib.Path(__file__).parent / "corpus"
    corpus.mkdir(parents=True, exist_ok=True)
    for name, data in build().items():
        (corpus / name).write_bytes(data)
        print(f"{corpus / name}: {len(data)} bytes")


if __name__ == "__main__":
    main()
