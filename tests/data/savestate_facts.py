"""The savestate's facts as the tests keep them in this folder, for the Python scripts."""

import os

HERE = os.path.dirname(os.path.abspath(__file__))


def rows(name):
    """The rows of a facts file, comments and blank lines left out, each split into words."""
    with open(os.path.join(HERE, name), encoding="utf-8") as facts:
        for line in facts:
            words = line.split("#", 1)[0].split()
            if words:
                yield words


def inventory():
    """Each inventory field's name: (kind, offset, width), from inventory_offsets.txt."""
    return {
        name: (kind, int(offset), int(width))
        for kind, name, offset, width in rows("inventory_offsets.txt")
    }


def party(image):
    """Puts party.txt's bytes into the bytearray image and returns it."""
    spots = inventory()
    for place, *values in rows("party.txt"):
        if place[0] in "cm" and "+" in place:
            base = 256 if place[0] == "c" else 768
            number, relative = place[1:].split("+")
            offset = base + 64 * (int(number) - 1) + int(relative)
        else:
            offset = spots[place][1]
        image[offset : offset + len(values)] = bytes(int(v, 16) for v in values)
    return image
