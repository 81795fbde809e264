#!/usr/bin/env python3
"""Writes THIRD-PARTY-NOTICES.txt for a Windows zip or the web site from what the
linker really took in: the link maps name every archive, each archive belongs to one
library below, and an archive no library claims stops the build (a new dependency
must come with its notice). Each library's copyright lines and licences come from
its Debian copyright file, the texts that file only names from common-licenses.

  third_party_notices.py [--crlf] OUTPUT SOURCES_FILE SOURCE_TREES PROGRAM=MAP...

SOURCES_FILE lists the SOURCE=VERSION the static libraries were built from
(cmake/*/deps.sh's .sources); SOURCE_TREES is where those were unpacked. A PROGRAM's
file that is no .map is itself what it contains (the page's JavaScript runtime).
--crlf: Windows line ends.
"""
import fnmatch
import os
import re
import subprocess
import sys

COMMON_LICENSES = '/usr/share/common-licenses'


class Library:
    def __init__(self, name, archives, licence, copyright_file, parts=('',), leave_out=(),
                 debian_source=None, installed=None, sections=()):
        self.name = name
        self.archives = archives            # fnmatch patterns of the archives' names
        self.licence = licence              # in short, for the heading
        self.copyright_file = copyright_file  # a path, or a source name whose tree holds it
        self.parts = parts                  # Files patterns (prefixes) whose stanzas apply
        self.leave_out = leave_out          # prefixes of what is not built
        self.debian_source = debian_source  # built from this source (SOURCES_FILE's version)
        self.installed = installed          # else: a Debian package of this machine, for the version
        self.sections = sections            # of a copyright file that is no DEP-5: (start, the text after)


EMSCRIPTEN_COPYRIGHT = '/usr/share/doc/emscripten/copyright'
EMSCRIPTEN_OWN = ('system/lib/libc/musl/', 'system/lib/libcxx', 'system/lib/compiler-rt', 'system/lib/libunwind',
                  'tests/', 'third_party/', 'site/', 'docs/', 'tools/', 'cmake/', 'system/include/')

LIBRARIES = [
    Library('libxmp', ['*/libxmp.a'], 'LGPL-2.1+ (a few files MIT or BSD-3-clause)', 'libxmp',
            leave_out=('src/depackers/', 'src/loaders/prowizard/', 'debian/'), debian_source='libxmp'),
    Library('SDL2', ['*/libSDL2.a', '*/libSDL2main.a'], 'zlib', 'libsdl2',
            leave_out=('test/', 'debian/', 'wayland-protocols/', 'src/video/haiku/', 'src/main/winrt/',
                       'src/video/khronos/', 'include/SDL_opengles2_gl2.h'),
            debian_source='libsdl2'),
    Library('libpng', ['*/libpng.a', '*/libpng16.a'], 'libpng (PNG Reference Library License version 2)', 'libpng1.6',
            leave_out=('contrib/', 'debian/'), debian_source='libpng1.6'),
    Library('zlib', ['*/libz.a'], 'zlib', 'zlib', leave_out=('contrib/', 'amiga/', 'debian/'), debian_source='zlib'),
    Library('winpthreads (mingw-w64)', ['/usr/*-w64-mingw32/lib/libwinpthread.a', '/usr/*-w64-mingw32/lib/libpthread.a'], 'MIT (Expat), some files BSD-3-clause',
            '/usr/share/doc/mingw-w64-common/copyright', parts=('mingw-w64-libraries/winpthreads/',),
            leave_out=('mingw-w64-libraries/winpthreads/tests_pthread/',), installed='mingw-w64-common'),
    Library('mingw-w64 runtime', ['/usr/*-w64-mingw32/lib/*'],
            'ZPL-2.1, public domain, some files BSD or permissive', '/usr/share/doc/mingw-w64-common/copyright',
            parts=('*', 'mingw-w64-crt/'), leave_out=('mingw-w64-crt/profile/',), installed='mingw-w64-common'),
    Library('GCC runtime (libgcc, libstdc++, libssp)', ['/usr/lib/gcc/*-w64-mingw32/*'],
            'GPL-3+ with the GCC Runtime Library Exception 3.1', '/usr/share/doc/gcc-mingw-w64-base/copyright',
            installed='gcc-mingw-w64-base',
            sections=(('GCC is Copyright', 'The libbacktrace library'),
                      ('GCC RUNTIME LIBRARY EXCEPTION', 'libquadmath/*.[hc]:'))),
    Library('musl (emscripten\'s C library)', ['*/libc.a', '*/libc-*.a'], 'MIT (Expat)', EMSCRIPTEN_COPYRIGHT,
            parts=('system/lib/libc/musl/',), installed='emscripten'),
    Library('libc++ and libc++abi (LLVM, in emscripten)', ['*/libc++*.a'], 'Apache-2.0 WITH LLVM-exception',
            EMSCRIPTEN_COPYRIGHT, parts=('system/lib/libcxx',), installed='emscripten'),
    Library('compiler-rt (LLVM, in emscripten)', ['*/libcompiler_rt*.a'], 'Apache-2.0 WITH LLVM-exception',
            EMSCRIPTEN_COPYRIGHT, parts=('system/lib/compiler-rt/',),
            leave_out=('system/lib/compiler-rt/lib/asan/',), installed='emscripten'),
    Library('emscripten runtime (its JavaScript and system libraries, dlmalloc)',
            ['*/emscripten/cache/sysroot/lib/*', '*/marivane.js'],
            'MIT (Expat) or NCSA; dlmalloc public domain', EMSCRIPTEN_COPYRIGHT,
            parts=('*', 'src/', 'system/lib/'), leave_out=EMSCRIPTEN_OWN, installed='emscripten'),
]


def library_of(archive):
    for library in LIBRARIES:
        if any(fnmatch.fnmatchcase(archive, pattern) for pattern in library.archives):
            return library
    return None


def linked_archives(map_file):
    """The archives and outside objects a GNU ld or wasm-ld map names."""
    text = open(map_file, encoding='utf-8', errors='replace').read()
    found = set(re.findall(r'([^\s()]+\.a)\(', text)) | set(re.findall(r'^LOAD (\S+\.o)$', text, re.M))
    # The build's own libraries and objects are named relative to its folder.
    return {os.path.normpath(path) for path in found if os.path.isabs(path)}


def stanzas(text):
    return [block.strip('\n') for block in re.split(r'\n[ \t]*\n', text) if block.strip()]


def field(block, name):
    match = re.search(rf'^{name}:(.*(?:\n[ \t].*)*)', block, re.M)
    return match.group(1).strip() if match else None


def licence_names(expression):
    names = set()
    for part in re.split(r'\s+(?:or|and|OR|AND)\s+|,\s*|[()]', expression.splitlines()[0]):
        part = part.strip()
        if part:
            names |= {part, re.sub(r'\s+with\s+.*$', '', part)}
    return names


def applies(patterns, library):
    def under(pattern):
        return any(pattern == part if part == '*' else pattern.startswith(part) for part in library.parts)
    return any(under(p) and not any(p.startswith(x) for x in library.leave_out) for p in patterns)


def dep5_notice(text, library):
    """The stanzas for what was built, then the licence paragraphs they name."""
    blocks = stanzas(text)
    chosen, names = [], set()
    for block in blocks:
        files = field(block, 'Files')
        if files is None or not applies(files.split(), library):
            continue
        chosen.append(block)
        names |= licence_names(field(block, 'License') or '')
    for block in blocks:
        if field(block, 'Files') is None and re.match(r'License:', block):
            name = block.splitlines()[0][len('License:'):].strip()
            if name in names and '\n' in block:
                chosen.append(block)
    return '\n\n'.join(chosen)


def sections_notice(text, sections):
    parts = []
    for first, after in sections:
        start = text.index(first)
        parts.append(text[start:text.index(after, start)].rstrip())
    return '\n\n'.join(parts)


def installed_version(package):
    return subprocess.run(['dpkg-query', '-W', '-f=${source:Package} ${Version}', package],
                          check=True, capture_output=True, text=True).stdout.strip()


def main():
    arguments = sys.argv[1:]
    crlf = arguments[0] == '--crlf'
    if crlf:
        arguments.pop(0)
    output, sources_file, trees = arguments[:3]
    built = dict(line.strip().split('=', 1) for line in open(sources_file) if '=' in line)
    uses = {}
    for argument in arguments[3:]:
        program, map_file = argument.split('=', 1)
        archives = linked_archives(map_file) if map_file.endswith('.map') else {os.path.abspath(map_file)}
        for archive in sorted(archives):
            library = library_of(archive)
            if library is None:
                sys.exit(f'{map_file}: {archive} is linked, and no library in {sys.argv[0]} claims it')
            uses.setdefault(library.name, set()).add(program)
    out = ['Third-party notices', '===================', '',
           'The programs here contain these libraries, each under its own licence. Their',
           'copyright lines and licences follow, from the Debian copyright files of the',
           'sources they were built from; the licence texts those files only name follow',
           'at the end.', '']
    referenced = []
    for library in LIBRARIES:
        if library.name not in uses:
            continue
        if library.debian_source:
            version = f'Built from the Debian source {library.debian_source} {built[library.debian_source]}'
            path = os.path.join(trees, f'{library.debian_source}-{built[library.debian_source].split(":")[-1]}',
                                'debian', 'copyright')
        else:
            version = f'From the Debian package {installed_version(library.installed)}'
            path = library.copyright_file
        text = open(path, encoding='utf-8').read()
        notice = sections_notice(text, library.sections) if library.sections else dep5_notice(text, library)
        out += ['-' * 78, library.name, '-' * 78,
                f'In:       {", ".join(sorted(uses[library.name]))}',
                version,
                f'Licence:  {library.licence}', '', notice, '']
        for name in re.findall(r'/usr/share/common-licenses/([A-Za-z0-9.+-]*[A-Za-z0-9+])', notice):
            # GPL is GPL-3 under another name.
            text_file = os.path.realpath(os.path.join(COMMON_LICENSES, name))
            if os.path.isfile(text_file) and text_file not in (os.path.realpath(os.path.join(COMMON_LICENSES, known))
                                                               for known in referenced):
                referenced.append(name)
    for name in referenced:
        out += ['=' * 78, f'The full text of {name} ({COMMON_LICENSES}/{name})', '=' * 78, '',
                open(os.path.join(COMMON_LICENSES, name), encoding='utf-8').read().rstrip(), '']
    with open(output, 'w', encoding='utf-8', newline='\r\n' if crlf else '\n') as file:
        file.write('\n'.join(out) + '\n')


if __name__ == '__main__':
    main()
