#!/usr/bin/env python3
"""Screenshots of the virtual X server for the Windows checks.

  grab OUT COUNT GAP   COUNT shots of the whole screen, GAP seconds apart, as
                       OUT.N.rgb (packed RGB); prints "N seconds" per shot, the
                       time since the first one
"""
import sys
import time

from Xlib import X, display


def grab(out, count, gap):
    dpy = display.Display()
    root = dpy.screen().root
    geometry = root.get_geometry()
    first = time.monotonic()
    for n in range(count):
        taken = time.monotonic() - first
        image = root.get_image(0, 0, geometry.width, geometry.height, X.ZPixmap, 0xFFFFFFFF)
        data = image.data
        rgb = bytearray(len(data) // 4 * 3)
        # The server's pixels are B, G, R, unused.
        rgb[0::3], rgb[1::3], rgb[2::3] = data[2::4], data[1::4], data[0::4]
        with open("%s.%d.rgb" % (out, n), "wb") as f:
            f.write(rgb)
        print("%d %.3f" % (n, taken), flush=True)
        time.sleep(max(0.0, first + (n + 1) * gap - time.monotonic()))


if __name__ == "__main__":
    if len(sys.argv) != 5 or sys.argv[1] != "grab":
        sys.exit(__doc__)
    grab(sys.argv[2], int(sys.argv[3]), float(sys.argv[4]))
