#!/usr/bin/env python3
"""What the presentation checks read from the X screen and from captured frames.

  shot FILE [WINDOW]        the whole screen (or that window), raw, as FILE (with
                            FILE.info: width height bytes-per-pixel depth)
  blocks FILE SCALE TOP     every SCALE x SCALE block of the picture starting at row
                            TOP is one colour and the bars above and below are black;
                            prints the picture shrunk to one pixel a block as
                            FILE.small (24-bit colours, 3 bytes a pixel)
  palette PNG               the PNG's palette as 256 lines "R G B"
  in-palette FILE PALETTE   every colour of FILE.small is one of PALETTE's colours
                            as the screen stores them
  match FILE RAW            FILE.small equals one of the frames in RAW (rgb24 frames
                            end to end, 640x480); prints its number from 1
  box WINDOW                the failure box as it shows on any screen (colours read
                            through the screen's colour map): prints how many pixels
                            of its text and of its button's label stand out from what
                            is behind them (a contrast of 3:1 or more), and the
                            button's centre on the screen
"""
import array
import struct
import sys
import zlib

from Xlib import X, display

WIDTH, HEIGHT = 640, 480


def shot(path, window_id=None):
    dpy = display.Display()
    screen = dpy.screen()
    window = dpy.create_resource_object("window", window_id) if window_id else screen.root
    geometry = window.get_geometry()
    w, h = geometry.width, geometry.height
    image = window.get_image(0, 0, w, h, X.ZPixmap, 0xFFFFFFFF)
    data = image.data if isinstance(image.data, bytes) else image.data.encode("latin-1")
    bpp = len(data) // (w * h)
    with open(path, "wb") as f:
        f.write(data)
    with open(path + ".info", "w") as f:
        f.write("%d %d %d %d\n" % (w, h, bpp, screen.root_depth))


def load(path):
    with open(path + ".info") as f:
        w, h, bpp, depth = (int(v) for v in f.read().split())
    with open(path, "rb") as f:
        data = f.read()
    pixels = array.array("I" if bpp == 4 else "H", data)
    return w, h, bpp, depth, pixels


def to_rgb(value, depth):
    if depth == 30:
        # 10 bits a channel: their top 8 are the 8-bit colour.
        return (value >> 22) & 255, (value >> 12) & 255, (value >> 2) & 255
    if depth == 24:
        return (value >> 16) & 255, (value >> 8) & 255, value & 255
    # 565, widened again the way it was narrowed: low bits zero.
    return (value >> 11) << 3, ((value >> 5) & 63) << 2, (value & 31) << 3


def blocks(path, scale, top):
    w, h, bpp, depth, pixels = load(path)
    mask = (1 << depth) - 1
    left = (w - WIDTH * scale) // 2
    bottom = top + HEIGHT * scale
    problems = 0
    for y in list(range(0, top)) + list(range(bottom, h)):
        if any(v & mask for v in pixels[y * w:(y + 1) * w]):
            problems += 1
    small = bytearray()
    for block_row in range(HEIGHT):
        y = top + block_row * scale
        first = pixels[y * w + left:y * w + left + WIDTH * scale]
        for copy in range(1, scale):
            if pixels[(y + copy) * w + left:(y + copy) * w + left + WIDTH * scale] != first:
                problems += 1
        picks = first[0::scale]
        for offset in range(1, scale):
            if first[offset::scale] != picks:
                problems += 1
        for v in picks:
            small += bytes(to_rgb(v & mask, depth))
    with open(path + ".small", "wb") as f:
        f.write(small)
    with open(path + ".small.bpp", "w") as f:
        f.write("%d\n" % bpp)
    print(problems)


def png_palette(path):
    with open(path, "rb") as f:
        data = f.read()
    at = 8
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        if kind == b"PLTE":
            body = data[at + 8:at + 8 + length]
            return [tuple(body[i:i + 3]) for i in range(0, length, 3)]
        at += 12 + length
    return []


def in_palette(path, palette_path):
    with open(path + ".small.bpp") as f:
        bpp = int(f.read())
    with open(palette_path) as f:
        colours = [tuple(int(v) for v in line.split()) for line in f if line.strip()]
    if bpp == 2:
        colours = [(r >> 3 << 3, g >> 2 << 2, b >> 3 << 3) for r, g, b in colours]
    allowed = {bytes(c) for c in colours}
    with open(path + ".small", "rb") as f:
        small = f.read()
    seen = {small[i:i + 3] for i in range(0, len(small), 3)}
    print(len(seen - allowed), len(seen))


def narrowed(frame, bpp):
    """The channels of rgb24 `frame` as a screen of `bpp` bytes a pixel keeps them."""
    if bpp == 4:
        return frame
    five = bytes(i & 0xF8 for i in range(256))
    six = bytes(i & 0xFC for i in range(256))
    out = bytearray(len(frame))
    out[0::3] = frame[0::3].translate(five)
    out[1::3] = frame[1::3].translate(six)
    out[2::3] = frame[2::3].translate(five)
    return bytes(out)


def match(path, raw_path):
    with open(path + ".small", "rb") as f:
        small = f.read()
    with open(path + ".small.bpp") as f:
        bpp = int(f.read())
    size = WIDTH * HEIGHT * 3
    number = 0
    with open(raw_path, "rb") as f:
        while True:
            frame = f.read(size)
            if len(frame) < size:
                break
            number += 1
            if narrowed(frame, bpp) == small:
                print(number)
                return
    print(0)


def luminance(rgb):
    def linear(c):
        c /= 255
        return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4
    r, g, b = (linear(c) for c in rgb)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def stands_out(a, b):
    lighter, darker = sorted((luminance(a), luminance(b)), reverse=True)
    return (lighter + 0.05) / (darker + 0.05) >= 3


def window_colours(dpy, window_id):
    """The window's pixels as rows of (r, g, b), and where it is on the screen."""
    screen = dpy.screen()
    window = dpy.create_resource_object("window", window_id)
    geometry = window.get_geometry()
    at = window.translate_coords(screen.root, 0, 0)
    x, y, w, h = -at.x, -at.y, geometry.width, geometry.height
    image = screen.root.get_image(x, y, w, h, X.ZPixmap, 0xFFFFFFFF)
    data = image.data if isinstance(image.data, bytes) else image.data.encode("latin-1")
    bits = next(f.bits_per_pixel for f in dpy.display.info.pixmap_formats if f.depth == image.depth)
    pitch, size = len(data) // h, bits // 8
    values = [[int.from_bytes(data[r * pitch + c * size:r * pitch + (c + 1) * size], "little") for c in range(w)]
              for r in range(h)]
    distinct = sorted({v for row in values for v in row})
    answers = screen.default_colormap.query_colors(distinct)
    rgb = {v: (a.red >> 8, a.green >> 8, a.blue >> 8) for v, a in zip(distinct, answers)}
    return [[rgb[v] for v in row] for row in values], x, y


def box(window_id):
    dpy = display.Display()
    rows, x, y = window_colours(dpy, window_id)
    h, w = len(rows), len(rows[0])
    counts = {}
    for row in rows:
        for c in row:
            counts[c] = counts.get(c, 0) + 1
    background = max(counts, key=counts.get)
    # The button is the most common colour of the lower half besides the box's.
    lower = {}
    for row in rows[h // 2:]:
        for c in row:
            if c != background:
                lower[c] = lower.get(c, 0) + 1
    if not lower:
        print(0, 0, x + w // 2, y + h // 2)
        return
    button = max(lower, key=lower.get)
    spots = [(r, c) for r in range(h // 2, h) for c in range(w) if rows[r][c] == button]
    top, bottom = min(r for r, _ in spots), max(r for r, _ in spots)
    left, right = min(c for _, c in spots), max(c for _, c in spots)
    text = sum(stands_out(c, background) for row in rows[:top] for c in row)
    # Inside its border.
    label = sum(stands_out(rows[r][c], button) for r in range(top + 3, bottom - 2) for c in range(left + 3, right - 2))
    print(text, label, x + (left + right) // 2, y + (top + bottom) // 2)


def main(argv):
    if len(argv) < 3:
        sys.exit(__doc__)
    command, args = argv[1], argv[2:]
    if command == "shot":
        shot(args[0], int(args[1], 0) if len(args) > 1 else None)
    elif command == "blocks":
        blocks(args[0], int(args[1]), int(args[2]))
    elif command == "palette":
        for r, g, b in png_palette(args[0]):
            print(r, g, b)
    elif command == "in-palette":
        in_palette(args[0], args[1])
    elif command == "match":
        match(args[0], args[1])
    elif command == "box":
        box(int(args[0], 0))
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv)
