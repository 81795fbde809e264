#!/usr/bin/env python3
"""scripts/third_party_notices.py on a small link map and copyright file: it keeps
the stanzas of what is built and the licence paragraphs they name (wherever the
blank lines fall), adds the common-licenses texts named, leaves out what is not
built and the build's own archives, and refuses an archive no library claims.

  notices_generator_test.py SOURCE_DIR
"""
import os
import subprocess
import sys
import tempfile

COPYRIGHT = """Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/

Files: *
Copyright: 1996-2021 The Players
License: LGPL-2.1+

Files: src/depackers/*
Copyright: 2000 Not Built
License: Stricter-Note


License: LGPL-2.1+
 On Debian systems the full text is in `/usr/share/common-licenses/LGPL-2.1'.

License: Stricter-Note
 Asks more of static links.
"""


def run(source, work, map_text):
    with open(os.path.join(work, 'program.map'), 'w') as file:
        file.write(map_text)
    output = os.path.join(work, 'NOTICES.txt')
    result = subprocess.run([sys.executable, os.path.join(source, 'scripts/third_party_notices.py'), output,
                             os.path.join(work, '.sources'), work, f'program.exe={work}/program.map'],
                            capture_output=True, text=True)
    text = open(output).read() if result.returncode == 0 else ''
    return result, text


def main():
    source = sys.argv[1]
    failures = 0

    def check(what, good, detail=''):
        nonlocal failures
        print(f'{"ok" if good else "FAIL"}: {what}' + ('' if good else f' ({detail})'))
        failures += not good

    with tempfile.TemporaryDirectory() as work:
        os.makedirs(os.path.join(work, 'libxmp-4.5.0-2/debian'))
        with open(os.path.join(work, 'libxmp-4.5.0-2/debian/copyright'), 'w') as file:
            file.write(COPYRIGHT)
        with open(os.path.join(work, '.sources'), 'w') as file:
            file.write('libxmp=4.5.0-2\n')

        result, text = run(source, work, f'{work}/lib/libxmp.a(load.o)\n  libmarivane_core.a(app.o) (main)\n')
        check('a map with libxmp gives its notices', result.returncode == 0, result.stderr.strip())
        wanted = ['\nlibxmp\n', 'In:       program.exe', 'libxmp 4.5.0-2', 'Copyright: 1996-2021 The Players',
                  'License: LGPL-2.1+\n On Debian', 'The full text of LGPL-2.1', 'GNU LESSER GENERAL PUBLIC LICENSE']
        missing = [line for line in wanted if line not in text]
        check('its heading, version, copyright, licence paragraph and full text', not missing, missing)
        check('not what is not built, nor the build\'s own libraries',
              'Not Built' not in text and 'Stricter-Note' not in text and 'marivane' not in text)

        result, _ = run(source, work, f'{work}/lib/libxmp.a(load.o)\n{work}/lib/libsurprise.a(x.o)\n')
        check('an archive no library claims stops the build',
              result.returncode != 0 and 'libsurprise.a' in result.stderr, result.stderr.strip())
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
