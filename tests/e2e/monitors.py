#!/usr/bin/env python3
"""Lays out the screen of a TigerVNC X server (Xvnc) as several monitors, as a VNC
viewer on a desktop of several monitors asks it to: the server makes a RandR output
for each, which SDL counts as a display (Xvfb has one output per screen whatever it
is given, and SDL reads no Xinerama).

  monitors.py SOCKET WxH+X+Y...   through the server's Unix socket (-rfbunixpath);
                                  exits 0 once the server took the layout
"""
import socket
import struct
import sys

TIMEOUT = 10


def read_exactly(sock, size):
    data = b""
    while len(data) < size:
        part = sock.recv(size - len(data))
        if not part:
            sys.exit("monitors.py: the server closed the connection")
        data += part
    return data


def handshake(sock):
    version = read_exactly(sock, 12)
    sock.sendall(version)
    count = read_exactly(sock, 1)[0]
    if 1 not in read_exactly(sock, count):
        sys.exit("monitors.py: the server asks for a password (start it with -SecurityTypes None)")
    sock.sendall(b"\x01")
    if struct.unpack(">I", read_exactly(sock, 4))[0] != 0:
        sys.exit("monitors.py: the server refused the connection")
    sock.sendall(b"\x01")  # shared
    _, _, pixel_format = struct.unpack(">HH16s", read_exactly(sock, 20))
    name_length = struct.unpack(">I", read_exactly(sock, 4))[0]
    read_exactly(sock, name_length)
    return pixel_format[0] // 8


def ask_for_sizes(sock):
    # ExtendedDesktopSize (-308), and raw pixels for the one pixel asked for.
    sock.sendall(struct.pack(">BBHii", 2, 0, 2, -308, 0))
    sock.sendall(struct.pack(">BBHHHH", 3, 0, 0, 0, 1, 1))


def next_layout(sock, pixel_bytes):
    """The next ExtendedDesktopSize answer: (reason, status, screens)."""
    while True:
        kind = read_exactly(sock, 1)[0]
        if kind == 0:
            _, rects = struct.unpack(">BH", read_exactly(sock, 3))
            found = None
            for _ in range(rects):
                x, y, w, h, encoding = struct.unpack(">HHHHi", read_exactly(sock, 12))
                if encoding == -308:
                    count = read_exactly(sock, 4)[0]
                    screens = [struct.unpack(">IHHHHI", read_exactly(sock, 16)) for _ in range(count)]
                    found = (x, y, screens)
                elif encoding == 0:
                    read_exactly(sock, w * h * pixel_bytes)
                else:
                    sys.exit("monitors.py: unexpected encoding %d" % encoding)
            if found:
                return found
        elif kind == 1:  # colour map entries
            _, _, count = struct.unpack(">BHH", read_exactly(sock, 5))
            read_exactly(sock, count * 6)
        elif kind == 2:  # bell
            pass
        elif kind == 3:  # cut text
            read_exactly(sock, 3)
            read_exactly(sock, struct.unpack(">I", read_exactly(sock, 4))[0])
        else:
            sys.exit("monitors.py: unexpected message %d" % kind)


def parse(text):
    size, x, y = text.split("+")
    w, h = size.split("x")
    return int(x), int(y), int(w), int(h)


def main(argv):
    if len(argv) < 3:
        sys.exit(__doc__)
    monitors = [parse(m) for m in argv[2:]]
    sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    sock.settimeout(TIMEOUT)
    sock.connect(argv[1])
    pixel_bytes = handshake(sock)
    ask_for_sizes(sock)
    _, _, screens = next_layout(sock, pixel_bytes)
    first_id = screens[0][0]
    width = max(x + w for x, y, w, h in monitors)
    height = max(y + h for x, y, w, h in monitors)
    message = struct.pack(">BBHHBB", 251, 0, width, height, len(monitors), 0)
    for i, (x, y, w, h) in enumerate(monitors):
        message += struct.pack(">IHHHHI", first_id if i == 0 else first_id + i, x, y, w, h, 0)
    sock.sendall(message)
    # The answer comes with the next update, which the server sends only when asked.
    sock.sendall(struct.pack(">BBHHHH", 3, 1, 0, 0, 1, 1))
    while True:
        reason, status, _ = next_layout(sock, pixel_bytes)
        if reason == 1:
            if status != 0:
                sys.exit("monitors.py: the server refused the layout (status %d)" % status)
            return


if __name__ == "__main__":
    main(sys.argv)
