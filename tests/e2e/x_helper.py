#!/usr/bin/env python3
"""What the end-to-end checks need from X that xdotool does not offer.

  close WINDOW        send the close request a window manager would (WM_DELETE_WINDOW)
  steal-focus         map a small window of our own, give it the input focus, print
                      "ready" and keep it until this process is ended
  focus WINDOW        give WINDOW the input focus
  focused             print the window that has the input focus
  snapshot X Y W H    print a digest of that part of the screen
  colours X Y W H     print how many colours that part of the screen shows (every
                      fourth pixel of every fourth row)
  blocks X Y W H      print how many of the 2x2 blocks that tile that part of the
                      screen (from X,Y) hold more than one colour, and its colours
  shown NAME          print the top-level windows called NAME that are on screen
  test-window W H     map a plain W x H window at 0,0, as a screensaver daemon would
                      for its program, print "ready ID", then read lines from
                      standard input: "W H" resizes it (printing "resized" once the
                      server has done it), "unmap" unmaps it (printing "unmapped"),
                      "destroy" destroys it (printing "destroyed"), "mapped"
                      prints whether it is (True, False, or gone)
  burst COUNT LAST WINDOW
                      COUNT presses and releases of the "a" key through XTEST, then
                      LAST (0: nothing, 1: Escape, 2: the close request to WINDOW),
                      all sent in one write
"""
import array
import hashlib
import sys
import time

from Xlib import X, XK, display, error, protocol
from Xlib.ext import xtest


def queue_close(dpy, window_id):
    window = dpy.create_resource_object("window", window_id)
    protocols = dpy.intern_atom("WM_PROTOCOLS")
    delete = dpy.intern_atom("WM_DELETE_WINDOW")
    event = protocol.event.ClientMessage(window=window, client_type=protocols,
                                         data=(32, [delete, X.CurrentTime, 0, 0, 0]))
    window.send_event(event, event_mask=X.NoEventMask)


def close(dpy, window_id):
    queue_close(dpy, window_id)
    dpy.sync()


def shown(dpy, name):
    net_wm_name = dpy.intern_atom("_NET_WM_NAME")
    for window in dpy.screen().root.query_tree().children:
        names = [window.get_wm_name()]
        utf8 = window.get_full_property(net_wm_name, 0)
        if utf8:
            names.append(utf8.value)
        if any(n in (name, name.encode()) for n in names) and window.get_attributes().map_state == X.IsViewable:
            print(window.id)


def burst(dpy, count, last, window_id):
    def tap(keysym):
        code = dpy.keysym_to_keycode(keysym)
        xtest.fake_input(dpy, X.KeyPress, code)
        xtest.fake_input(dpy, X.KeyRelease, code)
    letter, escape = XK.string_to_keysym("a"), XK.string_to_keysym("Escape")
    dpy.keysym_to_keycode(letter)  # the keyboard mapping is read before anything is queued
    # Nothing is sent until the flush: the requests go out together.
    for _ in range(count):
        tap(letter)
    if last == 1:
        tap(escape)
    elif last == 2:
        queue_close(dpy, window_id)
    dpy.flush()
    dpy.sync()


def steal_focus(dpy):
    screen = dpy.screen()
    # Override-redirect and tiny, in a corner: nothing manages it and it hides
    # almost nothing of the intro's picture.
    window = screen.root.create_window(0, 0, 4, 4, 0, screen.root_depth,
                                       background_pixel=screen.white_pixel,
                                       override_redirect=True,
                                       event_mask=X.StructureNotifyMask | X.FocusChangeMask)
    window.map()
    while True:
        if dpy.next_event().type == X.MapNotify:
            break
    window.set_input_focus(X.RevertToParent, X.CurrentTime)
    dpy.sync()
    print("ready %d" % window.id, flush=True)
    while True:
        time.sleep(3600)


def test_window(dpy, width, height):
    screen = dpy.screen()
    # Override-redirect: no window manager moves or frames it, as a daemon's is not.
    window = screen.root.create_window(0, 0, width, height, 0, screen.root_depth,
                                       background_pixel=screen.black_pixel,
                                       override_redirect=True,
                                       event_mask=X.StructureNotifyMask | X.ButtonPressMask | X.KeyPressMask)
    window.map()
    while dpy.next_event().type != X.MapNotify:
        pass
    print("ready %d" % window.id, flush=True)
    for line in sys.stdin:
        words = line.split()
        if words == ["mapped"]:
            try:
                print(window.get_attributes().map_state == X.IsViewable, flush=True)
            except error.BadWindow:
                print("gone", flush=True)
            continue
        if words == ["destroy"]:
            window.destroy()
            dpy.sync()
            print("destroyed", flush=True)
            continue
        if words == ["unmap"]:
            window.unmap()
            while dpy.next_event().type != X.UnmapNotify:
                pass
            print("unmapped", flush=True)
            continue
        width, height = (int(w) for w in words)
        window.configure(width=width, height=height)
        while True:
            event = dpy.next_event()
            if event.type == X.ConfigureNotify and (event.width, event.height) == (width, height):
                break
        print("resized", flush=True)


def focus(dpy, window_id):
    window = dpy.create_resource_object("window", window_id)
    window.set_input_focus(X.RevertToParent, X.CurrentTime)
    dpy.sync()


def focused(dpy):
    reply = dpy.get_input_focus()
    focus_window = reply.focus
    print(focus_window if isinstance(focus_window, int) else focus_window.id)


def snapshot(dpy, x, y, width, height):
    image = dpy.screen().root.get_image(x, y, width, height, X.ZPixmap, 0xFFFFFFFF)
    print(hashlib.sha1(image.data).hexdigest())


def colours(dpy, x, y, width, height):
    image = dpy.screen().root.get_image(x, y, width, height, X.ZPixmap, 0xFFFFFFFF)
    data, pitch = image.data, width * 4
    seen = set()
    for row in range(0, height, 4):
        line = data[row * pitch:(row + 1) * pitch]
        seen.update(line[i:i + 3] for i in range(0, len(line), 16))
    print(len(seen))


def blocks(dpy, x, y, width, height):
    image = dpy.screen().root.get_image(x, y, width, height, X.ZPixmap, 0xFFFFFFFF)
    pixels = array.array("I", image.data[:width * height * 4])
    uneven, seen = 0, set()
    for row in range(0, height - 1, 2):
        upper = pixels[row * width:(row + 1) * width]
        lower = pixels[(row + 1) * width:(row + 2) * width]
        seen.update(upper[0::2])
        if upper == lower and upper[0::2] == upper[1::2]:
            continue
        for column in range(0, width - 1, 2):
            if len({upper[column], upper[column + 1], lower[column], lower[column + 1]}) > 1:
                uneven += 1
    print(uneven, len(seen))


def main(argv):
    if len(argv) < 2:
        sys.exit(__doc__)
    dpy = display.Display()
    command = argv[1]
    if command == "shown" and len(argv) == 3:
        return shown(dpy, argv[2])
    arguments = [int(a, 0) for a in argv[2:]]
    if command == "close" and len(arguments) == 1:
        close(dpy, arguments[0])
    elif command == "steal-focus" and not arguments:
        steal_focus(dpy)
    elif command == "test-window" and len(arguments) == 2:
        test_window(dpy, *arguments)
    elif command == "focus" and len(arguments) == 1:
        focus(dpy, arguments[0])
    elif command == "focused" and not arguments:
        focused(dpy)
    elif command == "snapshot" and len(arguments) == 4:
        snapshot(dpy, *arguments)
    elif command == "colours" and len(arguments) == 4:
        colours(dpy, *arguments)
    elif command == "blocks" and len(arguments) == 4:
        blocks(dpy, *arguments)
    elif command == "burst" and len(arguments) == 3:
        burst(dpy, *arguments)
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv)
