#!/usr/bin/env python3
"""Zips a folder the same way every time: entries in byte order of their paths, all
at one time (SOURCE_DATE_EPOCH, as UTC), mode 644 (755 for folders), no extra fields.

    site_zip.py FOLDER TOP_FOLDER_NAME OUTPUT.zip
"""
import os
import sys
import time
import zipfile


def entries(folder):
    found = []
    for root, dirs, files in os.walk(folder):
        for name in dirs + files:
            path = os.path.join(root, name)
            found.append((os.path.relpath(path, folder), os.path.isdir(path)))
    return sorted(found, key=lambda entry: entry[0].encode())


def main():
    folder, top, output = sys.argv[1:4]
    epoch = os.environ.get("SOURCE_DATE_EPOCH")
    if epoch is None:
        sys.exit("site_zip.py: SOURCE_DATE_EPOCH is not set")
    # A zip's times are local times of two-second steps from 1980 on.
    stamp = time.gmtime(max(int(epoch), 315532800))[:6]
    with zipfile.ZipFile(output, "w") as archive:
        for relative, is_dir in [(".", True)] + entries(folder):
            name = top if relative == "." else top + "/" + relative
            info = zipfile.ZipInfo(name + ("/" if is_dir else ""), stamp)
            info.create_system = 3
            info.external_attr = ((0o40755 if is_dir else 0o100644) << 16) | (0x10 if is_dir else 0)
            if is_dir:
                archive.writestr(info, b"")
            else:
                info.compress_type = zipfile.ZIP_DEFLATED
                with open(os.path.join(folder, relative), "rb") as source:
                    archive.writestr(info, source.read(), compresslevel=9)


if __name__ == "__main__":
    main()
