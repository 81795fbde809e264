#!/usr/bin/env python3
"""Zips that every build of a commit writes as the same bytes: entries in byte order
of their names, each dated SOURCE_DATE_EPOCH (UTC; 1980-01-01, the earliest a zip can
hold, when unset), modes 644, or 755 for folders and where the owner may execute, and
no extra fields (owners, Unix times).

    same_zip.py FILE.zip                          writes an existing zip again so
    same_zip.py FOLDER TOP_FOLDER_NAME OUT.zip    zips FOLDER under TOP_FOLDER_NAME/
"""
import os
import sys
import time
import zipfile

DOS_EPOCH = 315532800


def write(path, entries):
    """entries: (name, executable, data) each, data None for a folder."""
    epoch = max(int(os.environ.get("SOURCE_DATE_EPOCH") or DOS_EPOCH), DOS_EPOCH)
    date_time = time.gmtime(epoch)[:6]
    written = path + ".part"
    with zipfile.ZipFile(written, "w") as out:
        for name, executable, data in sorted(entries, key=lambda entry: entry[0].encode()):
            folder = data is None
            info = zipfile.ZipInfo(name, date_time)
            info.create_system = 3  # Unix, so that the modes below are read
            mode = 0o40755 if folder else 0o100755 if executable else 0o100644
            info.external_attr = mode << 16 | (0x10 if folder else 0)
            info.compress_type = zipfile.ZIP_STORED if folder else zipfile.ZIP_DEFLATED
            out.writestr(info, b"" if folder else data, compresslevel=9)
    os.replace(written, path)


def zip_entries(path):
    with zipfile.ZipFile(path) as source:
        return [(info.filename, bool(info.external_attr >> 16 & 0o100),
                 None if info.filename.endswith("/") else source.read(info)) for info in source.infolist()]


def folder_entries(folder, top):
    found = [(top + "/", True, None)]
    for root, dirs, files in os.walk(folder):
        for name in dirs + files:
            path = os.path.join(root, name)
            inside = top + "/" + os.path.relpath(path, folder)
            if os.path.isdir(path):
                found.append((inside + "/", True, None))
            else:
                with open(path, "rb") as source:
                    found.append((inside, False, source.read()))
    return found


if __name__ == "__main__":
    if len(sys.argv) == 2:
        write(sys.argv[1], zip_entries(sys.argv[1]))
    elif len(sys.argv) == 4:
        write(sys.argv[3], folder_entries(sys.argv[1], sys.argv[2]))
    else:
        sys.exit(__doc__)
