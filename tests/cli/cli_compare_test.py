#!/usr/bin/env python3
"""extscan-cli --compare OLD NEW, read back the way scripts would: the
tab-separated lines with the csv module, the JSON lines with the json
module, on two small trees that hold every state and awkward names; folders
and saved scans on either side; the errors.

Usage: cli_compare_test.py PATH_TO_EXTSCAN_CLI
"""
import csv
import gzip
import io
import json
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

from cli_lines_test import json_name, unescape

CLI = None

# The two trees, relative path -> content.
BEFORE = {
    b'a.txt': b'x' * 100,
    b'big.log': b'l' * 5000,
    b'one.dat': b'd' * 10,
    b'x.c': b'c' * 7,
    b'old.bak': b'b' * 300,
    b'README': b'r' * 40,
    b'sub/tab\tname.txt': b't' * 3,
    b'sub/bad\xff.b\xfe': b'q',
    b'moved/m.txt': b'm' * 5,
}
NOW = {
    b'a.txt': b'x' * 150,
    b'b.txt': b'y' * 50,
    b'big.log': b'l' * 1000,
    b'one.dat': b'd' * 4,
    b'two.dat': b'd' * 6,
    b'x.c': b'c' * 7,
    b'fresh.md': b'f' * 20,
    b'README': b'r' * 40,
    b'sub/README': b'r',
    b'sub/tab\tname.txt': b't' * 8,
    b'sub/bad\xff.b\xfe': b'q',
    b'elsewhere/m.txt': b'm' * 5,
}

# Key, files before, files now, bytes before, bytes now, change, state: the
# largest change either way first, equal changes growth first, then by key.
ROWS = [
    (b'.log', 1, 1, 5000, 1000, -4000, 'shrunk'),
    (b'.bak', 1, 0, 300, 0, -300, 'gone'),
    (b'.txt', 3, 4, 108, 213, 105, 'grown'),
    (b'.md', 0, 1, 0, 20, 20, 'new'),
    (b'', 1, 2, 40, 41, 1, 'grown'),
    (b'.b\xfe', 1, 1, 1, 1, 0, 'same'),
    (b'.c', 1, 1, 7, 7, 0, 'same'),
    (b'.dat', 1, 2, 10, 10, 0, 'changed'),
]
TOTAL = (9, 12, 5466, 1292, 1292 - 5466, 'shrunk')

# Per key: (change, path below the folder, bytes before or None, bytes now
# or None), in byte order of the path.
FILES = {
    b'.log': [('changed', b'big.log', 5000, 1000)],
    b'.bak': [('removed', b'old.bak', 300, None)],
    b'.txt': [('changed', b'a.txt', 100, 150), ('added', b'b.txt', None, 50),
              ('added', b'elsewhere/m.txt', None, 5), ('removed', b'moved/m.txt', 5, None),
              ('changed', b'sub/tab\tname.txt', 3, 8)],
    b'.md': [('added', b'fresh.md', None, 20)],
    b'': [('added', b'sub/README', None, 1)],
    b'.dat': [('changed', b'one.dat', 10, 4), ('added', b'two.dat', None, 6)],
}


def run(args, **kwargs):
    return subprocess.run([CLI] + args, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                          check=False, **kwargs)


def make_tree(root, files):
    for rel, data in files.items():
        path = os.path.join(root, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, 'wb') as f:
            f.write(data)


class Compare(unittest.TestCase):
    def setUp(self):
        self.top = os.fsencode(tempfile.mkdtemp(prefix='extscan-compare-'))
        self.before = os.path.join(self.top, b'before')
        self.now = os.path.join(self.top, b'now')
        make_tree(self.before, BEFORE)
        make_tree(self.now, NOW)

    def tearDown(self):
        shutil.rmtree(self.top)

    def text(self, *args):
        result = run(['--compare'] + [os.fsdecode(a) if isinstance(a, bytes) else a
                                      for a in args])
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(result.stderr, b'')
        # No field is quoted: the reader must not look for quotes.
        return list(csv.reader(io.StringIO(result.stdout.decode('utf-8'), newline=''),
                               delimiter='\t', quoting=csv.QUOTE_NONE))

    def check_text(self, rows, with_files, before_root, now_root):
        """The rows of the text lines against ROWS, TOTAL and FILES."""
        groups, files, key = [], {}, None
        for row in rows[:-1]:
            if row[0] == '':
                self.assertEqual(len(row), 6, row)
                before = None if row[2] == '-' else int(row[2])
                now = None if row[3] == '-' else int(row[3])
                self.assertEqual(int(row[4]), (now or 0) - (before or 0), row)
                path = unescape(row[1])
                root = before_root if row[5] == 'removed' else now_root
                self.assertTrue(path.startswith(root + b'/'), (path, root))
                files.setdefault(key, []).append((row[5], path[len(root) + 1:], before, now))
                continue
            self.assertEqual(len(row), 7, row)
            key = b'' if row[0] == '-' else unescape(row[0])
            groups.append((key, *map(int, row[1:6]), row[6]))
        self.assertEqual(groups, ROWS)
        self.assertEqual(rows[-1][0], 'total')
        self.assertEqual((*map(int, rows[-1][1:6]), rows[-1][6]), TOTAL)
        self.assertEqual(files, FILES if with_files else {})

    def test_text_lines_of_two_folders(self):
        self.check_text(self.text(self.before, self.now), False, self.before, self.now)
        self.check_text(self.text('--files', self.before, self.now), True, self.before, self.now)
        # One thread or many: the same lines.
        self.assertEqual(self.text('--files', '--threads', '1', self.before, self.now),
                         self.text('--files', self.before, self.now))

    def test_json_lines_read_back_exactly(self):
        result = run(['--compare', '--json', '--files', os.fsdecode(self.before),
                      os.fsdecode(self.now)])
        self.assertEqual(result.returncode, 0, result.stderr)
        objects = [json.loads(line) for line in result.stdout.decode('utf-8').splitlines()]
        groups, files, key = [], {}, None
        for o in objects[:-1]:
            if o['kind'] == 'file':
                root = self.before if o['change'] == 'removed' else self.now
                path = json_name(o['path'])
                self.assertEqual(o['change_bytes'], (o['bytes_now'] or 0) - (o['bytes_before'] or 0))
                files.setdefault(key, []).append(
                    (o['change'], path[len(root) + 1:], o['bytes_before'], o['bytes_now']))
                continue
            self.assertEqual(o['kind'], 'group')
            key = json_name(o['ext'])
            groups.append((key, o['files_before'], o['files_now'], o['bytes_before'],
                           o['bytes_now'], o['change_bytes'], o['state']))
        self.assertEqual(groups, ROWS)
        total = objects[-1]
        self.assertEqual(total['kind'], 'total')
        self.assertEqual((total['files_before'], total['files_now'], total['bytes_before'],
                          total['bytes_now'], total['change_bytes'], total['state']), TOTAL)
        self.assertEqual(files, FILES)

    def test_saved_scans_and_folders_on_either_side(self):
        saved = os.path.join(self.top, b'before.json')
        result = run(['-o', os.fsdecode(saved), os.fsdecode(self.before)])
        self.assertEqual(result.returncode, 0, result.stderr)
        # Gzip-compressed, by its bytes, whatever its name.
        packed = os.path.join(self.top, b'before.data')
        with open(saved, 'rb') as f, gzip.open(packed, 'wb') as g:
            g.write(f.read())
        for old in (saved, packed):
            self.check_text(self.text('--files', old, self.now), True, self.before, self.now)
        # A saved scan as NEW, from standard input; the folder given by
        # another name (a relative one) still joins the files by their path
        # below it.
        with open(saved, 'rb') as f:
            result = run(['--compare', '--files', 'now', '-'], stdin=f, cwd=self.top)
        self.assertEqual(result.returncode, 0, result.stderr)
        lines = result.stdout.decode('utf-8').splitlines()
        self.assertEqual(lines[0].split('\t'), ['.log', '1', '1', '1000', '5000', '4000', 'grown'])
        self.assertEqual(lines[1].split('\t'), ['', os.fsdecode(self.before) + '/big.log', '1000',
                                                '5000', '4000', 'changed'])

    def test_errors(self):
        missing = os.path.join(self.top, b'missing')
        bad = os.path.join(self.top, b'bad.json')
        with open(bad, 'wb') as f:
            f.write(b'[1,2,{}')
        cases = [
            # args, exit status, first line of stderr
            ([missing, self.now], 1,
             b'extscan-cli: ' + missing + b': No such file or directory'),
            ([self.before, bad], 2,
             b'extscan-cli: ' + bad + b': offset 7: the file ends too early (truncated)'),
            ([self.before], 2, b'extscan-cli: --compare needs OLD and NEW'),
            ([self.before, self.now, self.now], 2, b'extscan-cli: --compare needs OLD and NEW'),
            (['-', '-'], 2, b'extscan-cli: only one of OLD and NEW can be standard input'),
            (['--suggest', self.before, self.now], 2,
             b'extscan-cli: --suggest does not go with --compare'),
            (['-f', bad, self.before, self.now], 2,
             b'extscan-cli: --compare takes no -f or -o: OLD and NEW are folders or saved scans'),
        ]
        for args, status, message in cases:
            with self.subTest(args=args):
                result = run(['--compare'] + [os.fsdecode(a) for a in args])
                self.assertEqual(result.returncode, status, result.stderr)
                self.assertEqual(result.stdout, b'')
                self.assertEqual(result.stderr.split(b'\n')[0], message)

    def test_identical_and_empty_sides(self):
        rows = self.text(self.now, self.now)
        self.assertEqual({r[6] for r in rows}, {'same'})
        self.assertEqual(self.text('--files', self.now, self.now), rows)
        empty = os.path.join(self.top, b'empty')
        os.mkdir(empty)
        rows = self.text(empty, self.now)
        self.assertEqual({r[6] for r in rows}, {'new'})
        self.assertEqual(rows[-1][:2], ['total', '0'])
        rows = self.text(self.now, empty)
        self.assertEqual({r[6] for r in rows}, {'gone'})


def main():
    global CLI
    CLI = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=2)


if __name__ == '__main__':
    main()
