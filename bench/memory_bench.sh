#!/usr/bin/env bash
# Peak memory of a scan per file, beside du and find on the same tree in the
# same run: extscan-cli's plain scan (what it keeps is the catalogue alone)
# and its export to /dev/null (-o: the folders and 8 bytes of facts an entry
# kept for writing), each command in interleaved rounds (rounds.py), with the
# median maximum resident set size, bytes per file and the ratio to du's and
# find's peaks of the same rounds. du and find keep almost nothing per file:
# their peaks are the floor of a process that walks the tree, and the ratio
# to them moves less from machine to machine than the bare figure.
#
# usage: bench/memory_bench.sh [--files N] [--rounds R] [--threads K] [--baseline CLI] [TREE_DIR]
#
#   --files N       size of the generated tree (default 1000000)
#   --rounds R      rounds (default 5), after one untimed round
#   --threads K     extscan-cli --threads K (default: the CPU count; the peak grows a little
#                   with the workers, so compare figures of one count)
#   --baseline CLI  another extscan-cli (for example a build of an older commit), the plain
#                   scan and the export, in the same rounds
#   TREE_DIR        folder to scan; without it the tree made by gen_tree is cached in
#                   ${TMPDIR:-/tmp}/extscan-bench-tree-N (as scan_bench.sh caches it)
#
# Environment: EXTSCAN_CLI / EXTSCAN_GEN_TREE use these binaries instead of
# the build folder's (EXTSCAN_BUILD_DIR, default <repo>/build).
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
repo=$(dirname "$here")
build_dir=${EXTSCAN_BUILD_DIR:-$repo/build}
files=1000000
rounds=5
threads=$(nproc)
baseline=""
tree=""
die() { echo "memory_bench: $*" >&2; exit 1; }
while (($#)); do
  case $1 in
    --files) (($# >= 2)) || die "--files needs a value"; files=$2; shift 2 ;;
    --rounds) (($# >= 2)) || die "--rounds needs a value"; rounds=$2; shift 2 ;;
    --threads) (($# >= 2)) || die "--threads needs a value"; threads=$2; shift 2 ;;
    --baseline) (($# >= 2)) || die "--baseline needs a value"; baseline=$2; shift 2 ;;
    -h|--help) sed -n '2,23p' "${BASH_SOURCE[0]}" | sed 's/^# \{0,1\}//'; exit 0 ;;
    -*) die "unknown option $1" ;;
    *) [[ -z $tree ]] || die "only one TREE_DIR"; tree=$1; shift ;;
  esac
done
[[ $files =~ ^[0-9]+$ ]] || die "--files wants a number: $files"
[[ $rounds =~ ^[0-9]+$ ]] && ((rounds >= 1)) || die "--rounds wants a number >= 1: $rounds"
[[ $threads =~ ^[0-9]+$ ]] && ((threads >= 1)) || die "--threads wants a number >= 1: $threads"
[[ -x /usr/bin/time ]] || die "/usr/bin/time is not installed (Debian package time)"
cli=${EXTSCAN_CLI:-$build_dir/cli/extscan-cli}
gen=${EXTSCAN_GEN_TREE:-$build_dir/bench/gen_tree}
[[ -x $cli ]] || die "no extscan-cli at $cli"
[[ -z $baseline || -x $baseline ]] || die "no extscan-cli at $baseline"
# shellcheck source=bench_tree.sh
source "$here/bench_tree.sh"
[[ -n $tree ]] || tree=$(bench_cached_tree memory_bench "$files" "$gen") || exit 1
[[ -d $tree ]] || die "not a folder: $tree"
work=$(mktemp -d "${TMPDIR:-/tmp}/extscan-memory-bench-XXXXXX")
trap 'rm -rf "$work"' EXIT

# The number of files, from the total line of the plain scan.
"$cli" --threads "$threads" "$tree" >"$work/out.txt" 2>/dev/null || true  # 1: unreadable folders
total=$(tail -n 1 "$work/out.txt")
[[ $total == total$'\t'* ]] || die "unexpected last line from extscan-cli: $total"
IFS=$'\t' read -r _ _ n_files _ <<<"$total"
[[ $n_files =~ ^[0-9]+$ ]] && ((n_files > 0)) || die "no files counted in $tree"

commands=(
  scan="$cli --threads $threads $tree"
  export="$cli --threads $threads -o /dev/null $tree"
)
if [[ -n $baseline ]]; then
  commands+=(baseline-scan="$baseline --threads $threads $tree")
  # A build from before the export has no -o (a usage error): its scan alone.
  mkdir "$work/empty"
  if "$baseline" -o /dev/null "$work/empty" >/dev/null 2>&1; then
    commands+=(baseline-export="$baseline --threads $threads -o /dev/null $tree")
  else
    echo "memory_bench: $baseline writes no export (-o): its scan only" >&2
  fi
fi
commands+=(du="du -s --apparent-size $tree" find="find $tree -printf %s")
python3 "$here/rounds.py" --rounds "$rounds" --warmup 1 --ref scan --json "$work/rounds.json" \
  "${commands[@]}" >"$work/rounds.txt" 2>"$work/rounds.err" ||
  { cat "$work/rounds.err" >&2; die "rounds.py failed"; }

echo "== $(date -u '+%F %T UTC'), $(nproc) CPUs, load $(cut -d' ' -f1-3 /proc/loadavg), --threads $threads, $rounds rounds"
echo "   tree $tree: $n_files files"
echo
python3 - "$work/rounds.json" "$n_files" <<'EOF'
import json, statistics, sys
runs = json.load(open(sys.argv[1]))["peak_mib"]
files = int(sys.argv[2])
med = {n: statistics.median(p) for n, p in runs.items()}
def paired(n, ref):
    return statistics.median(a / b for a, b in zip(runs[n], runs[ref]) if b > 0)
print(f"{'command':<18} {'peak MiB':>9} {'min-max':>14} {'bytes/file':>11} {'/ du':>7} {'/ find':>7}")
for n, p in runs.items():
    print(f"{n:<18} {med[n]:9.1f} {min(p):6.1f}-{max(p):<7.1f} {med[n] * 1048576 / files:11.1f}"
          f" {paired(n, 'du'):7.2f} {paired(n, 'find'):7.2f}")
if "baseline-scan" in runs:
    print()
    line = f"scan / baseline-scan: {paired('scan', 'baseline-scan'):.3f}"
    if "baseline-export" in runs:
        line += f"; export / baseline-export: {paired('export', 'baseline-export'):.3f}"
    print(line + " (paired medians)")
EOF
