#!/usr/bin/env python3
"""A library found in an artifact and missing from its THIRD-PARTY-NOTICES.txt fails:
each library is found by a string of its own (a version or copyright string, a
source path, a message), in every file of a Windows zip or of the site.

  notices_test.py ZIP|SITE_FOLDER
"""
import os
import re
import sys
import zipfile

# The heading a library has in the notices, and what gives it away in a binary.
SIGNS = [
    ('libxmp', rb'libxmp: (?:missing file|invalid filename)'),
    ('SDL2', rb'SDL-release-2\.\d+\.\d+'),
    ('libpng', rb'libpng version 1\.\d+\.\d+'),
    ('zlib', rb'(?:in|de)flate 1\.\d+\.\d+ Copyright'),
    ('winpthreads', rb'mingw-w64-libraries/winpthreads/'),
    ('mingw-w64 runtime', rb'Mingw-w64 runtime failure'),
    ('GCC runtime', rb'GCC: \(GNU\) \d+|basic_string::_M_create'),
    ('musl', rb'-0X\+0X 0X-0x\+0x 0x'),
    ('libc++', rb"allocator<T>::allocate\(size_t n\) 'n' exceeds"),
    ('emscripten runtime', rb'ENVIRONMENT_IS_WEB'),
]
NOTICES = 'THIRD-PARTY-NOTICES.txt'


def artifact_files(artifact):
    """Name and bytes of each file, the notices apart."""
    if os.path.isdir(artifact):
        for name in sorted(os.listdir(artifact)):
            with open(os.path.join(artifact, name), 'rb') as file:
                yield name, file.read()
    else:
        with zipfile.ZipFile(artifact) as archive:
            for name in sorted(archive.namelist()):
                yield name, archive.read(name)


def main():
    artifact = sys.argv[1]
    files = dict(artifact_files(artifact))
    notices = next((data for name, data in files.items() if os.path.basename(name) == NOTICES), None)
    if notices is None:
        print(f'FAIL: {artifact} has no {NOTICES}')
        return 1
    headings = set(re.findall(r'^-{78}\r?\n(.+?)\r?\n-{78}', notices.decode('utf-8'), re.M))
    failures = 0
    for name, data in files.items():
        if os.path.basename(name) == NOTICES:
            continue
        for library, sign in SIGNS:
            if not re.search(sign, data):
                continue
            if any(heading.startswith(library) for heading in headings):
                print(f'ok: {name} holds {library}, and the notices name it')
            else:
                print(f'FAIL: {name} holds {library} ({re.search(sign, data).group().decode(errors="replace")}),'
                      f' which {NOTICES} does not name')
                failures += 1
    if not headings:
        print(f'FAIL: {NOTICES} names no library')
        failures += 1
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
