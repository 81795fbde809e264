"""What Explorer reads from a Windows program: the version information (the fixed
numbers, then each string as NAME=VALUE), how many icon groups it carries, and the
images of each as "icon=WIDTHxHEIGHT BITS-bit dib|png" (from the image itself).
Usage: version_info.py PROGRAM.exe"""
import struct
import sys

ICON, ICON_GROUP, VERSION = 3, 14, 16
PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"


def resources(data):
    """{type: [(number, file offset, size)]} of the resource section."""
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    if data[pe:pe + 4] != b"PE\0\0":
        sys.exit("not a PE file")
    sections, optional_size = struct.unpack_from("<H12xH", data, pe + 6)
    optional = pe + 24
    wide = struct.unpack_from("<H", data, optional)[0] == 0x20B
    rsrc_rva = struct.unpack_from("<I", data, optional + (112 if wide else 96) + 2 * 8)[0]
    table = optional + optional_size

    def offset(rva):
        for i in range(sections):
            size, address, raw_size, raw = struct.unpack_from("<IIII", data, table + 40 * i + 8)
            if address <= rva < address + max(size, raw_size):
                return rva - address + raw
        sys.exit("an address outside the sections")

    base = offset(rsrc_rva) if rsrc_rva else None
    found = {}

    def leaves(directory, number=None):
        names, ids = struct.unpack_from("<HH", data, base + directory + 12)
        for i in range(names + ids):
            name, target = struct.unpack_from("<II", data, base + directory + 16 + 8 * i)
            if target & 0x80000000:
                yield from leaves(target & 0x7FFFFFFF, name if number is None else number)
            else:
                rva, size = struct.unpack_from("<II", data, base + target)
                yield number, offset(rva), size

    if base is not None:
        names, ids = struct.unpack_from("<HH", data, base + 12)
        for i in range(names + ids):
            kind, target = struct.unpack_from("<II", data, base + 16 + 8 * i)
            found[kind] = list(leaves(target & 0x7FFFFFFF))
    return found


def version_nodes(data, start):
    """The VS_VERSIONINFO tree as (key, is_text, value bytes, children)."""
    def align(at):
        return start + (at - start + 3) // 4 * 4

    def node(at):
        length, value_length, text = struct.unpack_from("<HHH", data, at)
        end, key, at = at + length, "", at + 6
        while (c := struct.unpack_from("<H", data, at)[0]) != 0:
            key, at = key + chr(c), at + 2
        at = align(at + 2)
        size = value_length * 2 if text else value_length
        value, at = data[at:at + size], align(at + size)
        children = []
        while at < end:
            child, at = node(at)
            children.append(child)
            at = align(at)
        return (key, text, value, children), end

    return node(start)[0]


def main(path):
    data = open(path, "rb").read()
    found = resources(data)
    for _, at, _ in found.get(VERSION, []):
        key, _, fixed, children = version_nodes(data, at)
        signature, _, file_ms, file_ls = struct.unpack_from("<IIII", fixed)
        if key != "VS_VERSION_INFO" or signature != 0xFEEF04BD:
            sys.exit("no fixed version information")
        print(f"FILEVERSION={file_ms >> 16}.{file_ms & 0xFFFF}.{file_ls >> 16}.{file_ls & 0xFFFF}")
        for info in children:
            if info[0] != "StringFileInfo":
                continue
            for table in info[3]:
                for name, _, value, _ in table[3]:
                    print(f"{name}={value.decode('utf-16-le').rstrip(chr(0))}")
    print(f"icon groups={len(found.get(ICON_GROUP, []))}")
    images = {number: (at, size) for number, at, size in found.get(ICON, [])}
    for _, at, _ in found.get(ICON_GROUP, []):
        for line in icon_images(data, at, images):
            print(line)


def icon_images(data, group, images):
    """Each image of an icon group, as its own header or PNG header says."""
    count = struct.unpack_from("<H", data, group + 4)[0]
    for i in range(count):
        number = struct.unpack_from("<H", data, group + 6 + 14 * i + 12)[0]
        if number not in images:
            sys.exit(f"icon image {number} is missing")
        at, size = images[number]
        if data[at:at + 8] == PNG_SIGNATURE:
            width, height, depth, colour_type = struct.unpack_from(">IIBB", data, at + 16)
            channels = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}[colour_type]
            yield f"icon={width}x{height} {depth * channels}-bit png"
        else:
            width, height, _, bits = struct.unpack_from("<iiHH", data, at + 4)
            yield f"icon={width}x{height // 2} {bits}-bit dib"


main(sys.argv[1])
