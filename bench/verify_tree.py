#!/usr/bin/env python3
"""Cross-check `extscan-cli --files DIR` against `find DIR`.

usage: verify_tree.py [--threads N] CLI DIR

find (without -L, so lstat semantics: a symlink is an entry with the link's own size)
lists every non-folder entry below DIR with its size. The cli's report must agree:

  * the multiset of (path, size) is the same;
  * inside each group, files keep depth-first listing order: readdir order in every
    folder, a subfolder's subtree taken at the place the listing yields it;
  * files whose keys are identical after ASCII lower-casing share one group;
  * a group's Ext is the key of its first file;
  * two files whose keys are different plain ASCII-letter extensions (.txt / .text)
    are never in one group (no case-insensitive collation can make those equal);
  * group Count / TotalBytes are the sums over the group's files;
  * the total line agrees with the groups and files;
  * the output is valid UTF-8 and every field is escaped the canonical way
    (\\\\ \\t \\n \\r for those four characters, \\xHH for bytes outside valid UTF-8,
    nothing else escaped).

Keys that are equal under Unicode case folding but land in different groups are
reported as notes only: whether they collate equal depends on the collator.

Exit 0 with "OK: N files, G groups", or print the first differences and exit 1.
Python 3 standard library only.
"""

import collections
import os
import re
import subprocess
import sys

MAX_SHOWN = 10

_ASCII_LOWER = bytes.maketrans(b"ABCDEFGHIJKLMNOPQRSTUVWXYZ", b"abcdefghijklmnopqrstuvwxyz")
_PLAIN_KEY = re.compile(rb"\.[a-z]+\Z")


def key_of(path):
    """Group key of a file: its name from the last '.', ASCII A-Z lower-cased."""
    name = path.rsplit(b"/", 1)[-1]
    dot = name.rfind(b".")
    return b"" if dot < 0 else name[dot:].translate(_ASCII_LOWER)


def escape(raw):
    """The cli's field escaping, used to check that its output is canonical."""
    out = []
    for ch in raw.decode("utf-8", "surrogateescape"):
        code = ord(ch)
        if ch == "\\":
            out.append("\\\\")
        elif ch == "\t":
            out.append("\\t")
        elif ch == "\n":
            out.append("\\n")
        elif ch == "\r":
            out.append("\\r")
        elif 0xDC80 <= code <= 0xDCFF:  # a byte that is not part of valid UTF-8
            out.append("\\x%02X" % (code - 0xDC00))
        else:
            out.append(ch)
    return "".join(out).encode("utf-8")


_ESCAPES = {ord("\\"): b"\\", ord("t"): b"\t", ord("n"): b"\n", ord("r"): b"\r"}
_HEX = b"0123456789ABCDEFabcdef"


def unescape(field):
    """Inverse of the cli's escaping; raises ValueError on a malformed escape."""
    if b"\\" not in field:
        return field
    out = bytearray()
    i, n = 0, len(field)
    while i < n:
        c = field[i]
        if c != 0x5C:  # backslash
            out.append(c)
            i += 1
            continue
        if i + 1 >= n:
            raise ValueError("lone backslash at end of field")
        e = field[i + 1]
        if e in _ESCAPES:
            out += _ESCAPES[e]
            i += 2
        elif e == ord("x"):
            hh = field[i + 2 : i + 4]
            if len(hh) != 2 or any(h not in _HEX for h in hh):
                raise ValueError("bad \\x escape")
            out.append(int(hh, 16))
            i += 4
        else:
            raise ValueError("unknown escape \\%s" % chr(e))
    return bytes(out)


def show(b):
    """Bytes as a readable, unambiguous string for messages."""
    return repr(b)[1:] if isinstance(b, bytes) else repr(b)


class Report:
    def __init__(self):
        self.problems = collections.OrderedDict()
        self.notes = collections.OrderedDict()

    def fail(self, check, message):
        self.problems.setdefault(check, []).append(message)

    def note(self, check, message):
        self.notes.setdefault(check, []).append(message)

    def ok(self):
        return not self.problems

    def print(self):
        for title, table, stream in (("note", self.notes, sys.stdout),
                                     ("FAIL", self.problems, sys.stdout)):
            for check, messages in table.items():
                print("%s: %s (%d)" % (title, check, len(messages)), file=stream)
                for m in messages[:MAX_SHOWN]:
                    print("    " + m, file=stream)
                if len(messages) > MAX_SHOWN:
                    print("    ... %d more" % (len(messages) - MAX_SHOWN), file=stream)


def run_find(directory):
    proc = subprocess.run(
        ["find", directory, "-mindepth", "1", "!", "-type", "d", "-printf", "%s %P\\0"],
        stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    if proc.returncode != 0:
        sys.stderr.write(proc.stderr.decode("utf-8", "replace"))
        sys.exit("verify_tree: find failed with status %d" % proc.returncode)
    entries = []
    for rec in proc.stdout.split(b"\0")[:-1]:
        size, rel = rec.split(b" ", 1)
        entries.append((rel, int(size)))
    return entries


def listing_order(directory):
    """Relative paths of all non-folder entries in depth-first readdir order.

    This is the order `find` prints for ordinary folders, but GNU find (gnulib fts)
    sorts the entries of a folder by inode number once it has more than 10,000 of them
    on file systems such as ext4, so find's output cannot serve as the order reference.
    os.scandir hands back readdir's order unchanged.
    """
    order = []
    stack = [(os.scandir(os.fsencode(directory)), b"")]
    while stack:
        it, rel = stack[-1]
        try:
            entry = next(it)
        except StopIteration:
            it.close()
            stack.pop()
            continue
        path = rel + entry.name
        if entry.is_dir(follow_symlinks=False):
            try:
                stack.append((os.scandir(entry.path), path + b"/"))
            except OSError as e:
                print("verify_tree: cannot list %s: %s" % (show(entry.path), e), file=sys.stderr)
        else:
            order.append(path)
    return order


def parse_number(field, what, report, line_no):
    if not field.isdigit():
        report.fail("malformed line", "line %d: %s is not a number: %s" % (line_no, what, show(field)))
        return 0
    return int(field)


def parse_cli(output, report):
    """Returns (groups, total) with groups = [(ext, count, bytes, [(path, size)])]."""
    try:
        output.decode("utf-8")
    except UnicodeDecodeError as e:
        report.fail("output is not valid UTF-8",
                    "byte %d: %s" % (e.start, show(output[max(0, e.start - 20) : e.end + 20])))

    def field(raw, line_no):
        try:
            value = unescape(raw)
        except ValueError as e:
            report.fail("bad escape", "line %d: %s: %s" % (line_no, e, show(raw)))
            return raw
        if escape(value) != raw:
            report.fail("non-canonical escaping",
                        "line %d: got %s, expected %s" % (line_no, show(raw), show(escape(value))))
        return value

    if output and not output.endswith(b"\n"):
        report.fail("malformed line", "output does not end with a newline")
    lines = output.split(b"\n")
    if lines and lines[-1] == b"":
        lines.pop()
    groups, total = [], None
    for no, line in enumerate(lines, 1):
        parts = line.split(b"\t")
        if total is not None:
            report.fail("malformed line", "line %d after the total line: %s" % (no, show(line)))
            continue
        # A file line starts with a tab, but so does the group line of files without
        # an extension (empty Ext). A file line's second field is a full path and so
        # always holds a '/'; a group's Count never does.
        if line.startswith(b"\t") and len(parts) >= 2 and b"/" in parts[1]:
            if len(parts) != 4:
                report.fail("malformed line", "line %d: file line needs 3 fields: %s" % (no, show(line)))
                continue
            if not groups:
                report.fail("malformed line", "line %d: file line before any group" % no)
                continue
            groups[-1][3].append((field(parts[1], no), parse_number(parts[2], "Bytes", report, no)))
        elif parts[0] == b"total":
            if len(parts) != 5:
                report.fail("malformed line", "line %d: total line needs 5 fields: %s" % (no, show(line)))
                total = (0, 0, 0)
                continue
            total = tuple(parse_number(p, w, report, no)
                          for p, w in zip(parts[1:4], ("Groups", "Files", "TotalBytes")))
        else:
            if len(parts) != 4:
                report.fail("malformed line", "line %d: group line needs 4 fields: %s" % (no, show(line)))
                continue
            groups.append((field(parts[0], no), parse_number(parts[1], "Count", report, no),
                           parse_number(parts[2], "TotalBytes", report, no), []))
    if total is None:
        report.fail("malformed line", "no total line")
        total = (0, 0, 0)
    return groups, total


def path_prefix(directory, cli_paths):
    """The folder spelling the cli put in front of relative paths."""
    raw = os.fsencode(directory)
    candidates = [raw, os.fsencode(os.path.abspath(directory)),
                  os.fsencode(os.path.normpath(directory)), os.fsencode(os.path.realpath(directory))]
    for c in candidates:
        pre = c.rstrip(b"/") + b"/"
        if all(p.startswith(pre) for p in cli_paths):
            return pre
    return None


def verify(cli, directory, threads):
    report = Report()
    found = run_find(directory)

    cmd = [cli] + (["--threads", str(threads)] if threads else []) + ["--files", directory]
    proc = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    if proc.returncode != 0:
        report.fail("cli exit status", "%s exited with %d: %s" % (
            " ".join(cmd), proc.returncode, proc.stderr.decode("utf-8", "replace")[:500]))
    groups, total = parse_cli(proc.stdout, report)

    cli_files = [f for g in groups for f in g[3]]
    prefix = path_prefix(directory, [p for p, _ in cli_files])
    if prefix is None:
        bad = next(p for p, _ in cli_files if not p.startswith(os.fsencode(directory)))
        report.fail("paths", "cli paths do not all start with %s: %s" % (directory, show(bad)))
        prefix = os.fsencode(directory).rstrip(b"/") + b"/"
    found = [(prefix + rel, size) for rel, size in found]

    # Same multiset of (path, size). find lists every path once, so this comes down to:
    # nothing listed twice by the cli, nothing missing, nothing extra, same sizes.
    want = {}
    for p, size in found:
        want[p] = size
    got = {}
    for p, size in cli_files:
        if p in got:
            report.fail("files listed more than once by the cli", show(p))
        got[p] = size
    for p, size in found:
        if p not in got:
            report.fail("files found by find but missing from the cli", "%s (%d bytes)" % (show(p), size))
        elif got[p] != size:
            report.fail("files with a different size", "%s: find %d, cli %d" % (show(p), size, got[p]))
    for p, size in cli_files:
        if p not in want:
            report.fail("files reported by the cli but not found by find", "%s (%d bytes)" % (show(p), size))

    # Depth-first order inside each group.
    listed = [prefix + rel for rel in listing_order(directory)]
    if set(listed) != set(want):
        report.fail("tree changed while checking",
                    "find saw %d entries, the listing walk %d" % (len(want), len(listed)))
    position = {p: i for i, p in enumerate(listed)}
    for ext, _, _, files in groups:
        last_pos, last_path = -1, None
        for p, _ in files:
            pos = position.get(p)
            if pos is None:
                continue
            if pos < last_pos:
                report.fail("group files out of listing order",
                            "group %s: %s listed before %s, the folder listing has them the other way round"
                            % (show(ext), show(last_path), show(p)))
                break
            last_pos, last_path = pos, p

    # Grouping by key.
    group_of_key = {}
    split_reported = set()
    for gi, (ext, count, nbytes, files) in enumerate(groups):
        if not files:
            report.fail("empty group", "group %s has no files" % show(ext))
            continue
        first_key = key_of(files[0][0])
        if ext != first_key:
            report.fail("group Ext is not its first file's key",
                        "group %s, first file %s has key %s" % (show(ext), show(files[0][0]), show(first_key)))
        plain_keys = set()
        for p, _ in files:
            k = key_of(p)
            other = group_of_key.setdefault(k, gi)
            if other != gi and (k, gi) not in split_reported:
                split_reported.add((k, gi))
                report.fail("same key in two groups",
                            "key %s in group #%d %s and group #%d %s (file %s)"
                            % (show(k), other + 1, show(groups[other][0]), gi + 1, show(ext), show(p)))
            if _PLAIN_KEY.match(k):
                plain_keys.add(k)
        if len(plain_keys) > 1:
            report.fail("different plain ASCII keys merged into one group",
                        "group %s holds %s" % (show(ext), ", ".join(sorted(show(k) for k in plain_keys))))
        if count != len(files):
            report.fail("group Count wrong", "group %s: Count %d, %d file lines" % (show(ext), count, len(files)))
        sum_bytes = sum(s for _, s in files)
        if nbytes != sum_bytes:
            report.fail("group TotalBytes wrong", "group %s: TotalBytes %d, files add up to %d" % (show(ext), nbytes, sum_bytes))

    # Keys that Unicode case folding makes equal but that ended up apart (informational).
    folded = {}
    for k, gi in group_of_key.items():
        try:
            f = k.decode("utf-8").casefold()
        except UnicodeDecodeError:
            continue
        folded.setdefault(f, set()).add(gi)
    for f, gis in sorted(folded.items()):
        if len(gis) > 1:
            report.note("keys equal under Unicode case folding kept in separate groups",
                        ", ".join(sorted(show(groups[g][0]) for g in gis)))

    # Total line.
    n_files = len(cli_files)
    sum_all = sum(s for _, s in cli_files)
    if total != (len(groups), n_files, sum_all):
        report.fail("total line wrong", "total says groups %d files %d bytes %d; lines give %d %d %d"
                    % (total + (len(groups), n_files, sum_all)))

    report.print()
    if report.ok():
        print("OK: %d files, %d groups" % (n_files, len(groups)))
        return 0
    print("verify_tree: %s differs from find for %s" % (cli, directory))
    return 1


def main(argv):
    args = argv[1:]
    threads = None
    if len(args) >= 2 and args[0] == "--threads":
        threads = int(args[1])
        args = args[2:]
    if len(args) != 2 or args[0] in ("-h", "--help"):
        print("usage: verify_tree.py [--threads N] CLI DIR", file=sys.stderr)
        return 2
    cli, directory = args
    if not os.path.isdir(directory):
        print("verify_tree: not a folder: %s" % directory, file=sys.stderr)
        return 2
    return verify(cli, directory, threads)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
