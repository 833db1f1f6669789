#!/usr/bin/env python3
"""Makes the Windows program's icons from Sorvane's own pictures, byte for byte the same on each
run: src/win32/sorvane.ico from the application icon's sizes in data/icons/hicolor, and
src/win32/help_button.ico from the help button's picture of the Linux window. Each size is
stored as the PNG it already is, which every Windows since Vista reads from an icon file.

    python3 scripts/make-windows-icons.py
"""
import pathlib
import struct

ROOT = pathlib.Path(__file__).resolve().parent.parent


def png_size(data):
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise SystemExit("not a PNG picture")
    return struct.unpack(">II", data[16:24])


def icon_file(pictures):
    """An .ico holding each PNG picture, smallest first."""
    header = struct.pack("<HHH", 0, 1, len(pictures))
    offset = 6 + 16 * len(pictures)
    entries = b""
    for data in pictures:
        width, height = png_size(data)
        # 256 is written as 0, as the format has one byte for each side.
        entries += struct.pack("<BBBBHHII", width % 256, height % 256, 0, 0, 1, 32, len(data),
                               offset)
        offset += len(data)
    return header + entries + b"".join(pictures)


def main():
    sizes = (16, 24, 32, 48, 256)
    application = [
        (ROOT / f"data/icons/hicolor/{size}x{size}/apps/sorvane.png").read_bytes()
        for size in sizes
    ]
    (ROOT / "src/win32/sorvane.ico").write_bytes(icon_file(application))
    help_button = (ROOT / "src/qt/artwork/help_button.png").read_bytes()
    (ROOT / "src/win32/help_button.ico").write_bytes(icon_file([help_button]))


if __name__ == "__main__":
    main()
