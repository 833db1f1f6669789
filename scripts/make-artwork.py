#!/usr/bin/python3
"""Draws Sorvane's pictures and writes them where the program and its installation take them.

- src/qt/artwork/help_picture.jpg: the 32 x 32 picture of the help window (a JPEG, decoded
  by libjpeg at run time);
- src/qt/artwork/help_button.png: the 23 x 22 picture of the main window's help button;
- data/icons/hicolor/*/apps/sorvane.png and scalable/apps/sorvane.svg: the application's icon,
  the help window's picture on a transparent ground, at the sizes of the icon theme.

All show Sorvane's motif, a listing sheet coming out of a folder, drawn on a grid of 32 units.
Shapes are drawn eight times larger and scaled down, so that their edges are smoothed; at 32
pixels the straight lines sit on whole pixels so that they stay sharp. The SVG draws the same
shapes. Needs Pillow (Debian: python3-pil). Run from anywhere:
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

ROOT = Path(__file__).resolve().parent.parent
ARTWORK = ROOT / "src" / "qt" / "artwork"
ICONS = ROOT / "data" / "icons" / "hicolor"
ICON_SIZES = [16, 22, 24, 32, 48, 64, 128, 256]


class Canvas:
    """A picture drawn in grid units on a SCALE-times larger image; `unit` pixels a unit."""

    def __init__(self, width, height, background, unit=1):
        self.size = (round(width * unit), round(height * unit))
        self.scale = SCALE * unit
        self.image = Image.new("RGBA", (round(width * self.scale), round(height * self.scale)),
                               background)
        self.draw = ImageDraw.Draw(self.image)

    def box(self, left, top, right, bottom):
        # [left, right) x [top, bottom) in units.
        return [left * self.scale, top * self.scale, right * self.scale - 1,
                bottom * self.scale - 1]

    def line(self, outline):
        return round(self.scale) if outline else 0

    def rect(self, left, top, right, bottom, fill, outline=None, radius=0):
        self.draw.rounded_rectangle(self.box(left, top, right, bottom), radius=radius * self.scale,
                                    fill=fill, outline=outline, width=self.line(outline))

    def polygon(self, points, fill, outline=None):
        scaled = [(x * self.scale, y * self.scale) for x, y in points]
        self.draw.polygon(scaled, fill=fill, outline=outline, width=self.line(outline))

    def ellipse(self, left, top, right, bottom, fill, outline=None):
        self.draw.ellipse(self.box(left, top, right, bottom), fill=fill, outline=outline,
                          width=self.line(outline))

    def result(self):
        return self.image.resize(self.size, Image.LANCZOS)


def svg_colour(colour):
    return "#%02x%02x%02x" % colour[:3]


class Svg_canvas:
    """The same shapes as Canvas, written as SVG in grid units; outlines one unit wide, inside
    the shape as Canvas draws them."""

    def __init__(self, width, height):
        self.width, self.height = width, height
        self.elements = []

    @staticmethod
    def paint(fill, outline):
        paint = 'fill="%s"' % svg_colour(fill)
        if outline:
            paint += ' stroke="%s" stroke-width="1" stroke-linejoin="round"' % svg_colour(outline)
        return paint

    def rect(self, left, top, right, bottom, fill, outline=None, radius=0):
        inset = 0.5 if outline else 0
        self.elements.append(
            '<rect x="%g" y="%g" width="%g" height="%g" rx="%g" %s/>'
            % (left + inset, top + inset, right - left - 2 * inset, bottom - top - 2 * inset,
               max(radius - inset, 0), self.paint(fill, outline)))

    def polygon(self, points, fill, outline=None):
        self.elements.append('<polygon points="%s" %s/>' % (
            " ".join("%g,%g" % point for point in points), self.paint(fill, outline)))

    def result(self):
        return ('<?xml version="1.0" encoding="UTF-8"?>\n'
                '<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" '
                'viewBox="0 0 %d %d">\n  %s\n</svg>\n'
                % (self.width, self.height, self.width, self.height,
                   "\n  ".join(self.elements)))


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


def folder_with_listing(canvas):
    """Sorvane's motif on the 32-unit grid."""
    # The folder's back and its tab.
    canvas.rect(2, 5, 13, 10, fill=FOLDER_BACK, outline=FOLDER_EDGE, radius=1.5)
    canvas.rect(2, 7, 30, 28, fill=FOLDER_BACK, outline=FOLDER_EDGE, radius=1.5)
    # The listing coming out of it.
    listing_sheet(canvas, 7, 2, 26, 22, [(6, 12), (9, 9), (12, 11), (15, 7)])
    # The folder's front, leaning forward over the sheet.
    canvas.polygon([(4, 15), (31, 15), (29, 28), (2, 28)], fill=FOLDER_FRONT,
                   outline=FOLDER_EDGE)


def help_picture():
    canvas = Canvas(32, 32, BUTTON_FACE + (255,))
    folder_with_listing(canvas)
    return canvas.result().convert("RGB")


def application_icon(size):
    canvas = Canvas(32, 32, (0, 0, 0, 0), unit=size / 32)
    folder_with_listing(canvas)
    return canvas.result()


def scalable_application_icon():
    canvas = Svg_canvas(32, 32)
    folder_with_listing(canvas)
    return canvas.result()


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
    for size in ICON_SIZES:
        folder = ICONS / ("%dx%d" % (size, size)) / "apps"
        folder.mkdir(parents=True, exist_ok=True)
        application_icon(size).save(folder / "sorvane.png", "PNG", optimize=True)
    scalable = ICONS / "scalable" / "apps"
    scalable.mkdir(parents=True, exist_ok=True)
    (scalable / "sorvane.svg").write_text(scalable_application_icon(), encoding="utf-8")


if __name__ == "__main__":
    main()
