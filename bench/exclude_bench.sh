#!/usr/bin/env bash
# What exclusion patterns cost and save, in interleaved rounds with paired ratios
# (bench/rounds.py), extscan-cli against itself in the same run:
#
#   1. on the generated tree (gen_tree, N files) where none of ten patterns of the common
#      kinds matches anything (four literal names, three "*.ext", one other name pattern,
#      one anchored path, one "**" path), the scan with them against the scan without:
#      the ratio is what matching every entry costs (at most 1.05 wanted);
#   2. on a tree where one folder holds 90% of the files (gen_tree trees of N/10 files in
#      kept/ and 9N/10 in vendor/), the scan with --exclude /vendor against the scan
#      without: the excluded folder is never opened (at most 0.15 wanted).
#
# usage: bench/exclude_bench.sh [--files N] [--rounds R] [--warmup W] [--keep] [WORK_DIR]
#
#   --files N    files of each tree (default 1000000)
#   --rounds R   timed rounds (default 7); --warmup W untimed rounds first (default 1)
#   --keep       keep the generated trees (else they are removed at the end)
#   WORK_DIR     where the trees go (default ${TMPDIR:-/tmp}/extscan-exclude-bench-N);
#                trees already there are used as they are
#
# Environment: EXTSCAN_CLI / EXTSCAN_GEN_TREE use these binaries; otherwise those of
# EXTSCAN_BUILD_DIR (default <repo>/build) are used.
#
# Machines are noisy: the figures to quote are the paired ratios, not the bare times.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
repo=$(dirname "$here")
build_dir=${EXTSCAN_BUILD_DIR:-$repo/build}
cli=${EXTSCAN_CLI:-$build_dir/cli/extscan-cli}
gen=${EXTSCAN_GEN_TREE:-$build_dir/bench/gen_tree}

files=1000000
rounds=7
warmup=1
keep=0
work=""
die() { echo "exclude_bench: $*" >&2; exit 1; }
while (($#)); do
  case $1 in
    --files)  (($# >= 2)) || die "--files needs a value"; files=$2; shift 2 ;;
    --rounds) (($# >= 2)) || die "--rounds needs a value"; rounds=$2; shift 2 ;;
    --warmup) (($# >= 2)) || die "--warmup needs a value"; warmup=$2; shift 2 ;;
    --keep)   keep=1; shift ;;
    -h|--help) sed -n '2,23p' "${BASH_SOURCE[0]}" | sed 's/^# \{0,1\}//'; exit 0 ;;
    -*)       die "unknown option $1" ;;
    *)        [[ -z $work ]] || die "only one WORK_DIR"; work=$1; shift ;;
  esac
done
[[ $files =~ ^[0-9]+$ ]] && ((files >= 100)) || die "--files wants a number >= 100: $files"
[[ -x $cli ]] || die "no extscan-cli at $cli (build it, or set EXTSCAN_CLI)"
[[ -x $gen ]] || die "no gen_tree at $gen (build it, or set EXTSCAN_GEN_TREE)"
[[ -x /usr/bin/time ]] || die "/usr/bin/time is not installed (Debian package time)"
work=${work:-${TMPDIR:-/tmp}/extscan-exclude-bench-$files}
mkdir -p "$work"
((keep)) || trap 'rm -rf "$work"' EXIT

mixed=$work/mixed
split=$work/split
[[ -d $mixed ]] || "$gen" --files "$files" "$mixed" >&2
if [[ ! -d $split ]]; then
  "$gen" --files $((files / 10)) --seed 2 "$split/kept" >&2
  "$gen" --files $((files - files / 10)) --seed 3 "$split/vendor" >&2
fi

# Ten patterns of the common kinds, none of which matches in the generated tree.
patterns=(--exclude bower_components --exclude .git --exclude __pycache__ --exclude .svn
          --exclude '*.rlib' --exclude '*.beam' --exclude '*.elc' --exclude '*~'
          --exclude /target/release --exclude '**/generated/*.tmp')
left=$("$cli" "${patterns[@]}" "$mixed" 2>&1 >/dev/null | tail -n 1)
[[ $left == "extscan-cli: left out 0 folders and 0 files" ]] ||
  die "the ten patterns match in $mixed: $left"
left=$("$cli" --exclude /vendor "$split" 2>&1 >/dev/null | tail -n 1)
echo "split tree: $left" >&2

q() { printf '%q ' "$@"; }
echo "== ten patterns that match nothing, $files files ($(nproc) CPUs)"
python3 "$here/rounds.py" --rounds "$rounds" --warmup "$warmup" --ref plain \
  "plain=$(q "$cli" "$mixed")" "ten-patterns=$(q "$cli" "${patterns[@]}" "$mixed")"
echo "== one excluded folder with 90% of the files"
python3 "$here/rounds.py" --rounds "$rounds" --warmup "$warmup" --ref plain \
  "plain=$(q "$cli" "$split")" "exclude-vendor=$(q "$cli" --exclude /vendor "$split")"
