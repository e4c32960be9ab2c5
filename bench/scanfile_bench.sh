#!/usr/bin/env bash
# Saved scans against the scan itself, on the same tree in one run: writing
# the export (extscan-cli -o FILE TREE) against the plain listing
# (extscan-cli TREE), and reading it back with the same listing
# (extscan-cli -f FILE) against the warm scan of the tree (the listing
# again), in interleaved rounds (rounds.py); then each command's peak memory.
# Targets: export <= 1.5 x the listing, reading <= 2 x the warm scan, and
# reading's peak memory <= 1.2 x the scan's.
#
# usage: bench/scanfile_bench.sh [--files N] [--rounds R] [TREE_DIR]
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
    -h|--help) sed -n '2,19p' "${BASH_SOURCE[0]}" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) tree=$1; shift ;;
  esac
done
cli=${EXTSCAN_CLI:-$build_dir/cli/extscan-cli}
gen=${EXTSCAN_GEN_TREE:-$build_dir/bench/gen_tree}
[ -x "$cli" ] || { echo "scanfile_bench: no extscan-cli at $cli" >&2; exit 1; }
# shellcheck source=bench_tree.sh
source "$here/bench_tree.sh"
[ -n "$tree" ] || tree=$(bench_cached_tree scanfile_bench "$files" "$gen")
work=$(mktemp -d "${TMPDIR:-/tmp}/extscan-scanfile-bench-XXXXXX")
trap 'rm -rf "$work"' EXIT
saved=$work/scan.json
"$cli" -o "$saved" "$tree" 2>/dev/null || true  # unreadable folders exit 1; the file is whole
echo "scanfile_bench: $(du -h "$saved" | cut -f1) export of $tree" >&2
# The listings must agree before anything is timed.
if ! cmp -s <("$cli" --files "$tree" 2>/dev/null) <("$cli" --files -f "$saved" 2>/dev/null); then
  echo "scanfile_bench: the listing read back differs from the scan's" >&2
  exit 1
fi
python3 "$here/rounds.py" --rounds "$rounds" --warmup 1 --ref listing \
  listing="$cli $tree" \
  export="$cli -o $work/out.json $tree" \
  read="$cli -f $saved"
