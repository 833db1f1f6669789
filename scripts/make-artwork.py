#!/usr/bin/python3
"""Draws Sorvane's two pictures and writes them to src/windows/artwork/.

- help_picture.jpg: the 32 x 32 picture of the help window (a JPEG, decoded by libjpeg at run time);
- help_button.png: the 23 x 22 picture of the main window's help button.

Both show Sorvane's motif, a listing sheet coming out of a folder. Shapes are drawn eight times
larger and scaled down, so that their edges are smoothed; the straight lines sit on whole pixels
so that they stay sharp. Needs Pillow (Debian: python3-pil). Run from anywhere:
    /usr/bin/python3 scripts/make-artwork.py
"""

from pathlib import Path

from PIL import Image, ImageDraw

SCALE = 8

# Sorvane's colours.
BUTTON_FACE = (240, 240, 240)
FOLDER_BACK = (214, 150, 46)
FOLDER_FRONT = (242, 186, 76)
FOLDER_EDGE = (150, 98, 24)
PAPER = (255, 255, 255)
PAPER_EDGE = (112, 124, 140)
INK = (31, 78, 121)
INK_LIGHT = (120, 160, 200)
HELP_BLUE = (31, 94, 160)
HELP_BLUE_EDGE = (18, 58, 104)

ARTWORK = Path(__file__).resolve().parent.parent / "src" / "windows" / "artwork"


class Canvas:
    """A picture drawn in pixel units on a SCALE-times larger image."""

    def __init__(self, width, height, background):
        self.width, self.height = width, height
        self.image = Image.new("RGBA", (width * SCALE, height * SCALE), background)
        self.draw = ImageDraw.Draw(self.image)

    def box(self, left, top, right, bottom):
        # [left, right) x [top, bottom) in pixels.
        return [left * SCALE, top * SCALE, right * SCALE - 1, bottom * SCALE - 1]

    def rect(self, left, top, right, bottom, fill, outline=None, radius=0):
        self.draw.rounded_rectangle(self.box(left, top, right, bottom), radius=radius * SCALE,
                                    fill=fill, outline=outline, width=SCALE if outline else 0)

    def polygon(self, points, fill, outline=None):
        scaled = [(x * SCALE, y * SCALE) for x, y in points]
        self.draw.polygon(scaled, fill=fill, outline=outline, width=SCALE if outline else 0)

    def ellipse(self, left, top, right, bottom, fill, outline=None):
        self.draw.ellipse(self.box(left, top, right, bottom), fill=fill, outline=outline,
                          width=SCALE if outline else 0)

    def result(self):
        return self.image.resize((self.width, self.height), Image.LANCZOS)


def listing_sheet(canvas, left, top, right, bottom, rows):
    """A sheet of paper with a folded corner and listing lines: (y, length) for each row."""
    fold = 4
    canvas.polygon([(left, top), (right - fold, top), (right, top + fold), (right, bottom),
                    (left, bottom)], fill=PAPER, outline=PAPER_EDGE)
    canvas.polygon([(right - fold, top), (right - fold, top + fold), (right, top + fold)],
                   fill=(220, 226, 234), outline=PAPER_EDGE)
    for y, length in rows:
        canvas.rect(left + 2, y, left + 3, y + 1, fill=INK_LIGHT)
        canvas.rect(left + 4, y, left + 4 + length, y + 1, fill=INK)


def help_picture():
    canvas = Canvas(32, 32, BUTTON_FACE + (255,))
    # The folder's back and its tab.
    canvas.rect(2, 5, 13, 10, fill=FOLDER_BACK, outline=FOLDER_EDGE, radius=1.5)
    canvas.rect(2, 7, 30, 28, fill=FOLDER_BACK, outline=FOLDER_EDGE, radius=1.5)
    # The listing coming out of it.
    listing_sheet(canvas, 7, 2, 26, 22, [(6, 12), (9, 9), (12, 11), (15, 7)])
    # The folder's front, leaning forward over the sheet.
    canvas.polygon([(4, 15), (31, 15), (29, 28), (2, 28)], fill=FOLDER_FRONT,
                   outline=FOLDER_EDGE)
    return canvas.result().convert("RGB")


# A question mark drawn pixel by pixel, sharper at this size than any font.
QUESTION_MARK = [
    ".###.",
    "#...#",
    "....#",
    "...#.",
    "..#..",
    "..#..",
    ".....",
    "..#..",
]


def help_button():
    canvas = Canvas(23, 22, (0, 0, 0, 0))
    listing_sheet(canvas, 2, 1, 16, 19, [(5, 8), (8, 6), (11, 7), (14, 4)])
    canvas.ellipse(10, 8, 22, 20, fill=HELP_BLUE, outline=HELP_BLUE_EDGE)
    image = canvas.result()
    pixels = image.load()
    for row, line in enumerate(QUESTION_MARK):
        for column, mark in enumerate(line):
            if mark == "#":
                pixels[14 + column, 10 + row] = PAPER + (255,)
    return image


def main():
    ARTWORK.mkdir(parents=True, exist_ok=True)
    # Full-resolution colour (no chroma subsampling) keeps the thin lines clean at 32 pixels.
    help_picture().save(ARTWORK / "help_picture.jpg", "JPEG", quality=95, subsampling=0,
                        optimize=True)
    help_button().save(ARTWORK / "help_button.png", "PNG", optimize=True)


if __name__ == "__main__":
    main()
