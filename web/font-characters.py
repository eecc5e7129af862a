#!/usr/bin/env python3
"""Writes the characters the browser's UI font must keep, one UTF-8 text, for pyftsubset --text-file.

Every character written in the game's data files (the string tables of every language, the texts in
templates and scenes), and every letter a keyboard layout types straight into the page for a name at
sign-in: printable ASCII, Latin-1 and Latin Extended-A, Greek and Cyrillic. (A page's canvas gets no
input-method text, so no other Chinese characters can be typed there.)

font-characters.py OUTPUT ASSET_FOLDER
"""
import pathlib
import sys


# Printable ASCII, Latin-1 and Latin Extended-A, Greek and Coptic, Cyrillic.
TYPED_RANGES = [(0x20, 0x7E), (0xA0, 0x17F), (0x370, 0x3FF), (0x400, 0x4FF)]


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: font-characters.py OUTPUT ASSET_FOLDER")
    output, assets = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
    characters = {chr(code) for first, last in TYPED_RANGES for code in range(first, last + 1)}
    for data in sorted(assets.rglob("*.json")):
        try:
            characters |= set(data.read_text(encoding="utf-8"))
        except (OSError, UnicodeDecodeError) as error:
            sys.exit(f"{data}: cannot be read as UTF-8 text ({error})")
    characters -= {"\n", "\r", "\t"}
    output.write_text("".join(sorted(characters)), encoding="utf-8")


if __name__ == "__main__":
    main()
