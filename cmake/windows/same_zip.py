"""Writes a zip again so that every build of a commit gives the same bytes: entries
in name order, each dated SOURCE_DATE_EPOCH (UTC; 1980-01-01 when unset), modes 644
or 755 by the owner's execute bit alone (no umask), and no extra fields (owners,
Unix times).
Usage: same_zip.py FILE.zip"""
import os
import sys
import time
import zipfile

DOS_EPOCH = 315532800  # the earliest time a zip entry can hold


def main(path):
    epoch = max(int(os.environ.get("SOURCE_DATE_EPOCH") or DOS_EPOCH), DOS_EPOCH)
    date_time = time.gmtime(epoch)[:6]
    with zipfile.ZipFile(path) as source:
        entries = sorted((info.filename, info.external_attr >> 16, source.read(info)) for info in source.infolist())
    written = path + ".part"
    with zipfile.ZipFile(written, "w") as out:
        for name, mode, data in entries:
            info = zipfile.ZipInfo(name, date_time)
            info.create_system = 3  # Unix, so that the modes below are read
            directory = name.endswith("/")
            kept = 0o40755 if directory else 0o100755 if mode & 0o100 else 0o100644
            info.external_attr = kept << 16 | (0x10 if directory else 0)
            info.compress_type = zipfile.ZIP_STORED if directory else zipfile.ZIP_DEFLATED
            out.writestr(info, data, compresslevel=9)
    os.replace(written, path)


main(sys.argv[1])
