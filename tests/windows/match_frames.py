#!/usr/bin/env python3
"""Finds which captured frame a screenshot shows.

  match_frames.py FRAMES.rgb SCREEN_W SCREEN_H SHOT.rgb...

FRAMES.rgb holds the captured 640x480 frames one after the other (packed RGB).
The intro shows its picture centred and enlarged by a whole factor where two or
more fit, else by the fraction that fits. For each shot it prints: the shot's
number, the best frame (counted from 1), the share of the picture's pixels equal
to that frame, and the share of the picture's pixel blocks that are one colour
(1.0 for a sharp whole-factor enlargement), and the share of the screen outside
the picture that is black.
"""
import sys

import numpy

WIDTH, HEIGHT = 640, 480


def picture_rect(screen_w, screen_h):
    fit = min(screen_w / WIDTH, screen_h / HEIGHT)
    scale = float(int(fit)) if fit >= 2 else fit
    w, h = int(WIDTH * scale), int(HEIGHT * scale)
    return (screen_w - w) // 2, (screen_h - h) // 2, w, h, scale


def examine(shot, screen_w, screen_h):
    """The picture at 640x480 (each pixel read at the middle of its block), the
    share of one-coloured blocks, and the share of black outside the picture."""
    left, top, w, h, scale = picture_rect(screen_w, screen_h)
    ys = top + ((numpy.arange(HEIGHT) + 0.5) * scale).astype(int)
    xs = left + ((numpy.arange(WIDTH) + 0.5) * scale).astype(int)
    picture = shot[ys][:, xs]
    uniform = 1.0
    if scale == int(scale):
        n = int(scale)
        blocks = shot[top:top + h, left:left + w].reshape(HEIGHT, n, WIDTH, n, 3)
        uniform = float((blocks == blocks[:, :1, :, :1]).all(axis=(1, 3, 4)).mean())
    outside = numpy.ones((screen_h, screen_w), bool)
    outside[top:top + h, left:left + w] = False
    black = float((shot[outside] == 0).all(axis=1).mean()) if outside.any() else 1.0
    return picture, uniform, black


def main(argv):
    if len(argv) < 5:
        sys.exit(__doc__)
    frames = numpy.fromfile(argv[1], numpy.uint8).reshape(-1, HEIGHT, WIDTH, 3)
    screen_w, screen_h = int(argv[2]), int(argv[3])
    exact = {}
    for index in range(len(frames) - 1, -1, -1):
        exact[frames[index].tobytes()] = index
    # Otherwise a first look on every fourth row and column, then the closest few in full.
    grid = frames[:, ::4, ::4]
    for number, path in enumerate(argv[4:]):
        shot = numpy.fromfile(path, numpy.uint8).reshape(screen_h, screen_w, 3)
        picture, uniform, black = examine(shot, screen_w, screen_h)
        if picture.tobytes() in exact:
            print("%d %d 1.0000 %.4f %.4f" % (number, exact[picture.tobytes()] + 1, uniform, black), flush=True)
            continue
        rough = (grid == picture[::4, ::4]).all(axis=3).mean(axis=(1, 2))
        candidates = numpy.argsort(rough)[-8:]
        shares = [(frames[i] == picture).all(axis=2).mean() for i in candidates]
        best = int(numpy.argmax(shares))
        print("%d %d %.4f %.4f %.4f" % (number, candidates[best] + 1, shares[best], uniform, black), flush=True)


if __name__ == "__main__":
    main(sys.argv)
