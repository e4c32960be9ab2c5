#!/usr/bin/env python3
"""Reads extscan-cli's listings back the way scripts would: the tab-separated
lines with the csv module, the JSON lines with the json module, and checks
that every name, size and group comes back exactly as it is on disk.

Usage: cli_lines_test.py PATH_TO_EXTSCAN_CLI
"""
import csv
import io
import json
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

CLI = None

# Names of the fixture, relative to its root, as bytes: quotes and commas
# (which a csv reader with its default dialect would take apart), tab and
# newline and other control characters, bytes that are not UTF-8, no extension, a trailing dot, and names
# that look like the listing's own words.
FILES = {
    b'plain.TXT': b'abc',
    b'quote"d.txt': b'12345',
    b'"lead.csv': b'',
    b'comma,name.csv': b'x' * 1500,
    b'sub/tab\tname.Txt': b'1',
    b'sub/new\nline': b'',
    b'sub/bad\xff.b\xfe': b'xy',
    b'sub/\xed\x95\x9c\xea\xb8\x80.dat': b'\xed\x95\x9c',
    b'sub/back\\slash.dat': b'z' * 2048,
    b'sub/deep/total': b'tt',
    b'sub/deep/-': b'',
    b'sub/deep/trailing.': b'q',
    b'sub/deep/cr\rname.txt': b'',
    b'sub/deep/ctl\x01\x1f.txt': b'',
}


def extension_key(name):
    """The catalogue's key of a file name: ASCII lower-cased, from the last dot."""
    base = name.rsplit(b'/', 1)[-1]
    dot = base.rfind(b'.')
    return b'' if dot < 0 else base[dot:].lower()


def unescape(field):
    """Undoes the listing's escaping of a field (a str) into the raw bytes."""
    out = bytearray()
    raw = field.encode('utf-8')
    i = 0
    while i < len(raw):
        c = raw[i:i + 1]
        if c != b'\\':
            out += c
            i += 1
            continue
        nxt = raw[i + 1:i + 2]
        if nxt == b'x':
            out.append(int(raw[i + 2:i + 4], 16))
            i += 4
        else:
            out += {b'\\': b'\\', b't': b'\t', b'n': b'\n', b'r': b'\r'}[nxt]
            i += 2
    return bytes(out)


def json_name(value):
    """A name of the JSON lines: a string (valid UTF-8) or an array of bytes."""
    if isinstance(value, str):
        return value.encode('utf-8')
    assert isinstance(value, list) and all(isinstance(b, int) and 0 <= b < 256 for b in value)
    return bytes(value)


def run(args, **kwargs):
    kwargs.setdefault('stderr', subprocess.PIPE)
    return subprocess.run([CLI] + args, stdout=subprocess.PIPE, check=False, **kwargs)


def run_unprivileged(args, **kwargs):
    """Runs the CLI as nobody when the tests run as root (root reads every
    folder), else as the test's own user."""
    if os.geteuid() == 0:
        kwargs.update(user=65534, group=65534, extra_groups=[])
    return run(args, **kwargs)


class Fixture(unittest.TestCase):
    def setUp(self):
        self.top = tempfile.mkdtemp(prefix='extscan-cli-')
        self.root = os.fsencode(os.path.join(self.top, 't'))
        for rel, data in FILES.items():
            path = os.path.join(self.root, rel)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, 'wb') as f:
                f.write(data)

    def tearDown(self):
        for dirpath, dirnames, _ in os.walk(self.top):
            for d in dirnames:
                os.chmod(os.path.join(dirpath, d), 0o755)
        shutil.rmtree(self.top)

    def expected_files(self):
        return {self.root + b'/' + rel: len(data) for rel, data in FILES.items()}

    def expected_groups(self):
        groups = {}
        for rel, data in FILES.items():
            key = extension_key(rel)
            count, size = groups.get(key, (0, 0))
            groups[key] = (count + 1, size + len(data))
        return groups


class TextLines(Fixture):
    def read(self, *args):
        result = run(['--files'] + list(args) + [os.fsdecode(self.root)])
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(result.stderr, b'')
        # No field is quoted: the reader must not look for quotes.
        reader = csv.reader(io.StringIO(result.stdout.decode('utf-8'), newline=''),
                            delimiter='\t', quoting=csv.QUOTE_NONE)
        return list(reader)

    def test_every_line_is_told_by_its_first_field(self):
        rows = self.read()
        files, groups, totals = {}, {}, []
        group = None
        for row in rows:
            if row[0] == '':
                self.assertIsNotNone(group, 'a file line before any group line')
                self.assertEqual(len(row), 4, row)
                path = unescape(row[1])
                self.assertEqual(extension_key(path), group, path)
                files[path] = int(row[2])
                groups[group][2] += 1
            elif row[0] == 'total':
                totals.append(row)
            else:
                self.assertEqual(len(row), 4, row)
                self.assertEqual(totals, [], 'a group line after the total')
                group = b'' if row[0] == '-' else unescape(row[0])
                self.assertTrue(row[0] == '-' or group.startswith(b'.'), row)
                self.assertNotIn(group, groups)
                groups[group] = [int(row[1]), int(row[2]), 0]
        self.assertEqual(files, self.expected_files())
        self.assertEqual({k: (v[0], v[1]) for k, v in groups.items()}, self.expected_groups())
        for key, (count, _, listed) in groups.items():
            self.assertEqual(count, listed, key)
        self.assertEqual(len(totals), 1)
        self.assertEqual(totals[0][:4], ['total', str(len(groups)), str(len(files)),
                                         str(sum(files.values()))])
        self.assertEqual(rows[-1][0], 'total')

    def test_the_empty_key_has_its_visible_form(self):
        keys = [row[0] for row in self.read() if row[0] not in ('', 'total')]
        self.assertEqual(keys[0], '-')  # the empty key sorts first
        self.assertIn('.', keys)  # "trailing." keeps its own key


class JsonLines(Fixture):
    def read(self, *args):
        result = run(['--json'] + list(args) + [os.fsdecode(self.root)])
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(result.stderr, b'')
        text = result.stdout.decode('utf-8')  # strict: the output is valid UTF-8
        self.assertTrue(text.endswith('\n'))
        # One object per line; json.loads rejects raw control characters in strings.
        return [json.loads(line) for line in text.split('\n')[:-1]]

    def test_names_and_figures_come_back_exactly(self):
        objects = self.read('--files')
        files, groups = {}, {}
        group = None
        for o in objects[:-1]:
            if o['kind'] == 'group':
                self.assertEqual(set(o), {'kind', 'ext', 'count', 'bytes', 'size'})
                group = json_name(o['ext'])
                groups[group] = (o['count'], o['bytes'])
            else:
                self.assertEqual(o['kind'], 'file')
                self.assertEqual(set(o), {'kind', 'path', 'bytes', 'size'})
                path = json_name(o['path'])
                self.assertEqual(extension_key(path), group, path)
                files[path] = o['bytes']
        self.assertEqual(files, self.expected_files())
        self.assertEqual(groups, self.expected_groups())
        self.assertEqual(objects[-1], {'kind': 'total', 'groups': len(groups),
                                       'files': len(files), 'bytes': sum(files.values()),
                                       'size': objects[-1]['size']})

    def test_a_name_is_a_string_exactly_when_it_is_utf8(self):
        for o in self.read('--files'):
            name = o.get('path', o.get('ext'))
            if name is None:
                continue
            try:
                json_name(name).decode('utf-8')
                valid = True
            except UnicodeDecodeError:
                valid = False
            self.assertEqual(isinstance(name, str), valid, name)
        self.assertIn([46, 98, 254], [o.get('ext') for o in self.read()])

    def test_groups_only_and_same_as_the_text_lines(self):
        objects = self.read()
        self.assertEqual([o['kind'] for o in objects], ['group'] * (len(objects) - 1) + ['total'])
        text = run([os.fsdecode(self.root)]).stdout.decode('utf-8').splitlines()
        self.assertEqual(len(text), len(objects))
        for line, o in zip(text, objects):
            fields = line.split('\t')
            if o['kind'] == 'group':
                key = json_name(o['ext'])
                self.assertEqual(fields, ['-' if key == b'' else fields[0], str(o['count']),
                                          str(o['bytes']), o['size']])
                self.assertEqual(b'' if fields[0] == '-' else unescape(fields[0]), key)
            else:
                self.assertEqual(fields, ['total', str(o['groups']), str(o['files']),
                                          str(o['bytes']), o['size']])


class UnreadableFolders(Fixture):
    def setUp(self):
        super().setUp()
        for rel in (b'sub/locked', b'sub/bad\xff dir', b'sub/no-read'):
            os.makedirs(os.path.join(self.root, rel, b'inner'))
            with open(os.path.join(self.root, rel, b'inner', b'hidden.txt'), 'wb') as f:
                f.write(b'hidden')
        # Everything readable for nobody, then the three folders refused:
        # no permission at all, and search and write but no listing.
        for dirpath, _, _ in os.walk(self.top):
            os.chmod(dirpath, 0o755)
        os.chmod(os.path.join(self.root, b'sub/locked'), 0)
        os.chmod(os.path.join(self.root, b'sub/bad\xff dir'), 0)
        os.chmod(os.path.join(self.root, b'sub/no-read'), 0o300)
        self.refused = ['%s/sub/locked' % os.fsdecode(self.root),
                        '%s/sub/bad\\xFF dir' % os.fsdecode(self.root),
                        '%s/sub/no-read' % os.fsdecode(self.root)]

    def test_one_line_each_on_stderr_exit_1_and_the_listing_complete(self):
        for args in ([], ['--files'], ['--json', '--files']):
            with self.subTest(args=args):
                result = run_unprivileged(args + [os.fsdecode(self.root)])
                self.assertEqual(result.returncode, 1, result.stderr)
                lines = result.stderr.decode('utf-8').splitlines()
                self.assertEqual(sorted(lines), sorted(
                    'extscan-cli: cannot read %s: Permission denied' % p for p in self.refused))
                # Everything else is listed, the total last.
                out = result.stdout.decode('utf-8').splitlines()
                if '--json' in args:
                    self.assertEqual(json.loads(out[-1])['files'], len(FILES))
                    paths = {json_name(json.loads(line)['path']) for line in out
                             if json.loads(line)['kind'] == 'file'}
                    self.assertEqual(paths, set(self.expected_files()))
                else:
                    self.assertEqual(out[-1].split('\t')[:3], ['total', str(len(self.expected_groups())),
                                                               str(len(FILES))])

    def test_the_lines_come_after_the_listing(self):
        result = run_unprivileged([os.fsdecode(self.root)], stderr=subprocess.STDOUT)
        lines = result.stdout.decode('utf-8').splitlines()
        self.assertEqual(result.returncode, 1)
        total = [i for i, line in enumerate(lines) if line.startswith('total\t')]
        self.assertEqual(total, [len(lines) - 4], lines)

    def test_the_chosen_folder_itself(self):
        os.chmod(self.root, 0)
        result = run_unprivileged([os.fsdecode(self.root)])
        self.assertEqual(result.returncode, 1)
        self.assertEqual(result.stderr.decode('utf-8'),
                         'extscan-cli: cannot read %s: Permission denied\n' % os.fsdecode(self.root))
        self.assertEqual(result.stdout, b'total\t0\t0\t0\t0 Byte\n')

    def test_every_unreadable_folder_has_its_line_past_a_thousand(self):
        many = os.path.join(self.root, b'many')
        os.mkdir(many)
        for i in range(1205):
            os.mkdir(os.path.join(many, b'%04d' % i), 0)
        os.chmod(many, 0o755)
        result = run_unprivileged([os.fsdecode(self.root)])
        self.assertEqual(result.returncode, 1)
        lines = result.stderr.decode('utf-8').splitlines()
        # The fixture's own three and the 1,205, no count of a rest.
        self.assertEqual(len(lines), 1208)
        self.assertTrue(all(line.startswith('extscan-cli: cannot read ') for line in lines), lines[-1])
        named = {line for line in lines if '/many/' in line}
        self.assertEqual(named, {'extscan-cli: cannot read %s: Permission denied'
                                 % os.fsdecode(os.path.join(many, b'%04d' % i)) for i in range(1205)})


class ListedButNotSearched(Fixture):
    """A folder nobody may list but not search (r--): its names are listed,
    their sizes cannot be read."""

    def setUp(self):
        super().setUp()
        self.names = os.path.join(self.root, b'sub', b'names')
        os.makedirs(os.path.join(self.names, b'inner'))
        with open(os.path.join(self.names, b'report.log'), 'wb') as f:
            f.write(b'r' * 5000)
        for dirpath, _, _ in os.walk(self.top):
            os.chmod(dirpath, 0o755)
        os.chmod(self.names, 0o444)

    def test_the_folder_is_told_its_files_listed_and_exit_1(self):
        names = os.fsdecode(self.names)
        for args in ([], ['--files'], ['--json', '--files']):
            with self.subTest(args=args):
                result = run_unprivileged(args + [os.fsdecode(self.root)])
                self.assertEqual(result.returncode, 1, result.stderr)
                self.assertEqual(result.stderr.decode('utf-8').splitlines(), [
                    'extscan-cli: cannot read sizes in %s: Permission denied' % names,
                    'extscan-cli: cannot read %s/inner: Permission denied' % names])
                out = result.stdout.decode('utf-8').splitlines()
                if '--json' in args:
                    self.assertEqual(json.loads(out[-1])['files'], len(FILES) + 1)
                    files = {json_name(o['path']): o['bytes'] for o in map(json.loads, out)
                             if o['kind'] == 'file'}
                    self.assertEqual(files[self.names + b'/report.log'], 0)
                else:
                    self.assertEqual(out[-1].split('\t')[:3],
                                     ['total', str(len(self.expected_groups()) + 1), str(len(FILES) + 1)])


class OneFileSystem(Fixture):
    """A tmpfs mounted below the folder, in a user and mount namespace of the
    test's own."""

    def scan_with_mount(self, *args):
        mnt = os.path.join(self.root, b'sub', b'mnt')
        os.makedirs(mnt, exist_ok=True)
        script = 'mount -t tmpfs none "$1" && printf 1234 > "$1/on.tmpfs" && shift && exec "$@"'
        result = subprocess.run(['unshare', '-Urm', 'sh', '-c', script, 'sh', mnt, CLI, '--files']
                                + list(args) + [self.root], stdout=subprocess.PIPE,
                                stderr=subprocess.PIPE, check=False)
        if result.returncode != 0 and b'extscan-cli' not in result.stderr:
            self.skipTest('no mount namespace here: %s' % result.stderr.decode(errors='replace'))
        return result

    def test_other_mounts_are_left_out_only_with_the_option(self):
        on_tmpfs = '\t%s/sub/mnt/on.tmpfs\t4\t4 Byte' % os.fsdecode(self.root)
        for args, listed in (([], True), (['-x'], False), (['--one-file-system'], False)):
            with self.subTest(args=args):
                result = self.scan_with_mount(*args)
                self.assertEqual((result.returncode, result.stderr), (0, b''))
                out = result.stdout.decode('utf-8').splitlines()
                self.assertEqual(on_tmpfs in out, listed)
                self.assertEqual(out[-1].split('\t')[2], str(len(FILES) + listed))


class NonUtf8Locales(Fixture):
    """Under a locale whose character set is not UTF-8 the separators of the
    size texts come from the C library in that set (a no-break space is byte
    A0 under ISO-8859-1 and CP1251, 9A under KOI8-R); the listing stays UTF-8
    all the same. The locales are built with localedef into the fixture."""

    LOCALES = (('fr_FR', 'ISO-8859-1'), ('ru_RU', 'KOI8-R'), ('ru_RU', 'CP1251'),
               ('pl_PL', 'ISO-8859-2'))

    def setUp(self):
        super().setUp()
        with open(os.path.join(self.root, b'sub', b'kilo.bin'), 'wb') as f:
            f.write(b'k' * 1023)
        self.locales = os.path.join(self.top, 'locales')
        os.mkdir(self.locales)

    def build(self, source, charmap):
        name = '%s.%s' % (source, charmap)
        subprocess.run(['localedef', '-i', source, '-f', charmap,
                        os.path.join(self.locales, name)],
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
        if not os.path.exists(os.path.join(self.locales, name, 'LC_NUMERIC')):
            self.skipTest('localedef could not build %s' % name)
        # A sanitizer build would report glibc's list of LOCPATH's folders.
        supp = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'lsan.supp')
        return dict(os.environ, LOCPATH=self.locales, LC_ALL=name,
                    LSAN_OPTIONS='suppressions=%s:print_suppressions=0' % supp)

    def test_json_and_text_lines_are_utf8_with_the_locales_separators(self):
        for source, charmap in self.LOCALES:
            with self.subTest(locale='%s.%s' % (source, charmap)):
                env = self.build(source, charmap)
                result = run(['--json', '--files', os.fsdecode(self.root)], env=env)
                self.assertEqual((result.returncode, result.stderr), (0, b''))
                lines = [json.loads(line) for line in result.stdout.splitlines()]
                sizes = {json_name(o['path']): o['size'] for o in lines if o['kind'] == 'file'}
                self.assertEqual(sizes[self.root + b'/sub/kilo.bin'], '1\u00a0023 Byte')
                self.assertEqual(sizes[self.root + b'/comma,name.csv'], '1,5 KB')
                text = run(['--files', os.fsdecode(self.root)], env=env)
                self.assertEqual(text.returncode, 0, text.stderr)
                decoded = text.stdout.decode('utf-8')  # raises on any other byte
                self.assertIn('\t1023\t1\u00a0023 Byte\n', decoded)


def main():
    global CLI
    CLI = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=2)


if __name__ == '__main__':
    main()
