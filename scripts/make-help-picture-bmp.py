#!/usr/bin/python3
"""Writes the help window's picture as the Windows window draws it: src/win32/artwork/help_picture.bmp.

The picture is src/qt/artwork/help_picture.jpg (made by make-artwork.py), decoded by libjpeg with
its default settings, as the Linux window decodes it, so that both windows show the same pixels.
The Windows window then draws a 24-bit bitmap resource with no decoder of its own and nothing to
load at run time. Needs Pillow (Debian: python3-pil). Run from anywhere after make-artwork.py:
    /usr/bin/python3 scripts/make-help-picture-bmp.py
"""

from pathlib import Path

from PIL import Image

ROOT = Path(__file__).resolve().parent.parent
JPEG = ROOT / "src" / "qt" / "artwork" / "help_picture.jpg"
BMP = ROOT / "src" / "win32" / "artwork" / "help_picture.bmp"


def main():
    with Image.open(JPEG) as picture:
        picture.convert("RGB").save(BMP, format="BMP")


if __name__ == "__main__":
    main()
