#!/usr/bin/env bash
# Comparing two saved scans against the warm scan of the same tree, in one
# run: the tree's scan is saved (A), a copy of that file with about 1% of
# the files resized, 0.5% of the names changed (a folder's new name moves
# everything below it) and a few entries dropped is the other side (B); then
# extscan-cli --compare A B, with and without --files, and --compare A TREE
# (a saved scan against a fresh scan), are timed against the plain listing
# (the warm scan) in interleaved rounds (rounds.py), with their peak memory.
# Target: the comparison of the two saved scans, files included, <= 6 x the
# warm scan.
#
# usage: bench/compare_bench.sh [--files N] [--rounds R] [TREE_DIR]
#
#   --files N   size of the generated tree (default 1000000)
#   --rounds R  timed rounds (default 5), after one untimed round
#   TREE_DIR    folder to scan; without it the tree made by gen_tree is cached in
#               ${TMPDIR:-/tmp}/extscan-bench-tree-N (as scan_bench.sh caches it)
#
# Environment: EXTSCAN_CLI / EXTSCAN_GEN_TREE use these binaries instead of
# the build folder's (EXTSCAN_BUILD_DIR, default <repo>/build).
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
repo=$(dirname "$here")
build_dir=${EXTSCAN_BUILD_DIR:-$repo/build}
files=1000000
rounds=5
tree=""
while (($#)); do
  case $1 in
    --files) files=$2; shift 2 ;;
    --rounds) rounds=$2; shift 2 ;;
    -h|--help) sed -n '2,20p' "${BASH_SOURCE[0]}" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) tree=$1; shift ;;
  esac
done
cli=${EXTSCAN_CLI:-$build_dir/cli/extscan-cli}
gen=${EXTSCAN_GEN_TREE:-$build_dir/bench/gen_tree}
[ -x "$cli" ] || { echo "compare_bench: no extscan-cli at $cli" >&2; exit 1; }
# shellcheck source=bench_tree.sh
source "$here/bench_tree.sh"
[ -n "$tree" ] || tree=$(bench_cached_tree compare_bench "$files" "$gen")
work=$(mktemp -d "${TMPDIR:-/tmp}/extscan-compare-bench-XXXXXX")
trap 'rm -rf "$work"' EXIT
[ -n "${COMPARE_BENCH_KEEP:-}" ] && trap - EXIT
a=$work/a.json
b=$work/b.json
"$cli" -o "$a" "$tree" 2>/dev/null || true  # unreadable folders exit 1; the file is whole
# B: every 100th size another, every 200th name another; every 1000th file
# entry (one without a folder's own array) dropped.
python3 - "$a" "$b" <<'PY'
import re, sys
data = open(sys.argv[1], 'rb').read()
n = [0]
def size(m):
    n[0] += 1
    return b'"asize":%d' % (int(m.group(1)) + 4096) if n[0] % 100 == 0 else m.group(0)
data = re.sub(rb'"asize":(\d+)', size, data)
k = [0]
def name(m):
    k[0] += 1
    return b'"name":"renamed-' if k[0] % 200 == 0 else m.group(0)
at = data.index(b'"name":"') + 8  # the root keeps its name
head, sep, rest = data[:at], b'', data[at:]
rest = re.sub(rb'"name":"', name, rest)
d = [0]
def drop(m):
    d[0] += 1
    return b'' if d[0] % 1000 == 0 else m.group(0)
rest = re.sub(rb',\s*\{"name":"[^"\\]*","asize":\d+[^{}\[\]]*\}', drop, rest)
open(sys.argv[2], 'wb').write(head + sep + rest)
PY
lines=$("$cli" --compare --files "$a" "$b" | wc -l)
echo "compare_bench: $(du -h "$a" | cut -f1) export of $tree; $lines lines of changes" >&2
python3 "$here/rounds.py" --rounds "$rounds" --warmup 1 --ref scan \
  scan="$cli $tree" \
  compare="$cli --compare $a $b" \
  compare-files="$cli --compare --files $a $b" \
  saved-vs-folder="$cli --compare --files $a $tree"
