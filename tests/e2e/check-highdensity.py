#!/usr/bin/python3
"""Checks a screenshot of Kestra at twice the pixel density: the layout is twice its size in
device pixels, the calendar's edge is sharp, and the painted controls are drawn at the device's
resolution rather than enlarged.
Usage: check-highdensity.py <screenshot.png> <client left> <client top>"""

import subprocess
import sys

SILVER = (192, 192, 192)
WHITE = (255, 255, 255)
SCALE = 2


def read_image(path):
    """The screenshot as rows of (r, g, b), through imagemagick's plain PPM."""
    data = subprocess.run(["convert", path, "-depth", "8", "ppm:-"], check=True,
                          capture_output=True).stdout
    fields = data.split(maxsplit=4)
    if fields[0] != b"P6":
        sys.exit("FAIL: not a PPM image")
    width, height = int(fields[1]), int(fields[2])
    pixels = fields[4]
    return width, height, lambda x, y: tuple(pixels[3 * (y * width + x):3 * (y * width + x) + 3])


def close(colour, reference, tolerance=6):
    return all(abs(a - b) <= tolerance for a, b in zip(colour, reference))


def odd_run_share(pixel, left, top, width, height):
    """Of the runs of equal pixels along the rows inside the box, the share of odd length; an
    image enlarged from half the resolution has none."""
    runs = odd = 0
    for y in range(top, top + height):
        start = left
        for x in range(left + 1, left + width + 1):
            if x < left + width and pixel(x, y) == pixel(start, y):
                continue
            if start > left and x < left + width:
                runs += 1
                odd += (x - start) % 2
            start = x
    return odd / runs if runs else 0.0


def main():
    path, origin_x, origin_y = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    width, height, pixel = read_image(path)
    failures = []

    def at(x, y):
        """The pixel at a point of the layout, in the window's own units."""
        return pixel(origin_x + round(x * SCALE), origin_y + round(y * SCALE))

    # The calendar (16, 96, 249 x 161) is twice its size: white up to its right edge, the
    # window's silver just after it.
    inside, outside = at(264.5, 100), at(265.5, 100)
    print(f"calendar's right edge: inside {inside}, outside {outside}")
    if not close(inside, WHITE) or not close(outside, SILVER):
        failures.append("the calendar is not at twice its size")

    # A sharp edge: from white to silver with no more than one pixel between.
    row = origin_y + 2 * 100
    ramp = [pixel(x, row) for x in range(origin_x + 2 * 265 - 6, origin_x + 2 * 265 + 6)]
    between = [colour for colour in ramp if not close(colour, WHITE) and not close(colour, SILVER)]
    print(f"pixels between white and silver across the edge: {len(between)}")
    if len(between) > 1:
        failures.append(f"the calendar's edge is blurred: {ramp}")

    # Curves, lines and letters drawn at the device's pixels also end on odd pixels.
    for name, (left, top, w, h) in {"MhDice1": (248, 368, 64, 64),
                                    "Mhgauge1": (16, 344, 221, 100),
                                    "Gauge4": (416, 32, 137, 145),
                                    "Calendar1": (16, 96, 249, 161),
                                    "SpinButton1": (16, 32, 25, 25)}.items():
        share = odd_run_share(pixel, origin_x + 2 * left, origin_y + 2 * top, 2 * w, 2 * h)
        print(f"{name}: {share:.2f} of the runs of equal pixels have an odd length")
        if share < 0.1:
            failures.append(f"{name} looks enlarged from half the resolution")

    for failure in failures:
        print("FAIL:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
