#!/usr/bin/env python3
"""Whether one PNG is another enlarged by a whole factor with sharp pixels.

  png_blowup.py SMALL BIG

Exit status 0 when BIG is SMALL scaled by a whole factor, every pixel of SMALL a
solid block in BIG (nearest neighbour, nothing smoothed; fully transparent
pixels count as equal); 1 with the reason
otherwise. Reads 8-bit RGB and RGBA PNGs without interlace, as the build writes.
"""
import struct
import sys
import zlib


def paeth(left, up, up_left):
    estimate = left + up - up_left
    distances = (abs(estimate - left), abs(estimate - up), abs(estimate - up_left))
    return (left, up, up_left)[distances.index(min(distances))]


def unfilter(data, width, height, channels):
    stride = width * channels
    rows, previous, at = [], bytes(stride), 0
    for _ in range(height):
        kind, line = data[at], bytearray(data[at + 1:at + 1 + stride])
        at += 1 + stride
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            up_left = previous[i - channels] if i >= channels else 0
            predictor = (0, left, up, (left + up) // 2, paeth(left, up, up_left))[kind]
            line[i] = (line[i] + predictor) & 0xFF
        rows.append(bytes(line))
        previous = line
    return rows


def read_png(path):
    """Width, height and rows of RGBA pixels (each pixel a 4-byte bytes)."""
    with open(path, "rb") as file:
        data = file.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path} is not a PNG")
    at, header, compressed = 8, None, b""
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        at += 12 + length
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            compressed += body
    width, height, depth, colour_type, _, _, interlace = header
    if depth != 8 or colour_type not in (2, 6) or interlace:
        raise ValueError(f"{path}: depth {depth}, colour type {colour_type}, interlace {interlace} not read here")
    channels = 4 if colour_type == 6 else 3
    rows = unfilter(zlib.decompress(compressed), width, height, channels)
    pixels = [[row[x * channels:(x + 1) * channels] + (b"" if channels == 4 else b"\xff")
               for x in range(width)] for row in rows]
    return width, height, pixels


def shown(pixel):
    """A pixel as it shows: any fully transparent pixel is the same as any other."""
    return b"\0\0\0\0" if pixel[3] == 0 else pixel


def blowup_fault(small, big):
    """Why big is not small enlarged with sharp pixels, or None."""
    small_width, small_height, small_pixels = small
    big_width, big_height, big_pixels = big
    factor = big_width // small_width
    if factor < 1 or big_width != small_width * factor or big_height != small_height * factor:
        return f"{big_width}x{big_height} is no whole multiple of {small_width}x{small_height}"
    for y in range(big_height):
        for x in range(big_width):
            if shown(big_pixels[y][x]) != shown(small_pixels[y // factor][x // factor]):
                return (f"pixel ({x},{y}) is {big_pixels[y][x].hex()}, not "
                        f"{small_pixels[y // factor][x // factor].hex()} as a {factor}x blow-up has it")
    return None


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    try:
        fault = blowup_fault(read_png(sys.argv[1]), read_png(sys.argv[2]))
    except (OSError, ValueError, zlib.error, struct.error, TypeError) as error:
        fault = str(error)
    if fault:
        print(f"{sys.argv[2]}: {fault}")
        sys.exit(1)


if __name__ == "__main__":
    main()
