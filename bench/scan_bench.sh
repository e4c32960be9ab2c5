#!/usr/bin/env bash
# Times extscan-cli against find, du, gdu and dust, and against plain-walk (the same
# parallel walk keeping nothing: the floor), on the same folder tree, in one
# hyperfine run, and reports each peer's time as a ratio to extscan-cli's. Then measures
# peak memory (maximum resident set size) and reports extscan-cli's bytes per file.
#
# usage: bench/scan_bench.sh [--files N] [--cpus K] [--runs R] [--warmup W] [--keep] [TREE_DIR]
#        bench/scan_bench.sh --extensions [--files N] [--cpus K] [--runs R] [--warmup W] [--keep]
#
#   --files N   size of the generated tree (default 1000000; 300000 with --extensions)
#   --extensions  the cost of extensions: two generated trees of N empty files in folders of
#               1,000, one extension for all (one-ext) and one per file (distinct-ext), each
#               scanned by extscan-cli and gdu in one run; reports distinct-ext / one-ext and
#               the peak memory per group beyond what the files cost
#   --cpus K    run every command under `taskset -c 0-(K-1)`, extscan-cli with --threads K
#   --runs R    timed runs per command (default 10); --warmup W untimed runs (default 3)
#   --keep      keep the work folder (hyperfine JSON/CSV, /usr/bin/time logs) and print it
#   TREE_DIR    folder to scan. Without it the tree made by gen_tree is cached in
#               ${TMPDIR:-/tmp}/extscan-bench-tree-N. A TREE_DIR that does not exist (or is
#               empty) is generated with N files; an existing one (e.g. /usr) is used as is.
#
# Environment: EXTSCAN_CLI / EXTSCAN_GEN_TREE use these binaries instead of building them;
# EXTSCAN_BUILD_DIR is the build folder (default <repo>/build-bench, Release, no UI).
#
# Machines are noisy: the figures to quote are the ratios against peers measured in the
# same run, not the bare times.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
repo=$(dirname "$here")
build_dir=${EXTSCAN_BUILD_DIR:-$repo/build-bench}

files=""
extensions=0
cpus=""
runs=10
warmup=3
keep=0
tree=""

die() { echo "scan_bench: $*" >&2; exit 1; }
usage() { sed -n '6,23p' "${BASH_SOURCE[0]}" | sed 's/^# \{0,1\}//'; }
is_count() { [[ $1 =~ ^[0-9]+$ ]]; }
# hyperfine runs the commands without a shell (-N) and splits them with POSIX quoting.
quote() { local s=${1//\'/\'\\\'\'}; printf "'%s'" "$s"; }
join_cmd() { local out="" a; for a in "$@"; do out+="${out:+ }$(quote "$a")"; done; printf '%s' "$out"; }

while (($#)); do
  case $1 in
    --files)  (($# >= 2)) || die "--files needs a value"; files=$2; shift 2 ;;
    --cpus)   (($# >= 2)) || die "--cpus needs a value"; cpus=$2; shift 2 ;;
    --runs)   (($# >= 2)) || die "--runs needs a value"; runs=$2; shift 2 ;;
    --warmup) (($# >= 2)) || die "--warmup needs a value"; warmup=$2; shift 2 ;;
    --keep)   keep=1; shift ;;
    --extensions) extensions=1; shift ;;
    -h|--help) usage; exit 0 ;;
    -*)       usage >&2; die "unknown option $1" ;;
    *)        [[ -z $tree ]] || die "only one TREE_DIR"; tree=$1; shift ;;
  esac
done
[[ -n $files ]] || { ((extensions)) && files=300000 || files=1000000; }
is_count "$files" || die "--files wants a number: $files"
((extensions)) && [[ -n $tree ]] && die "--extensions generates its own trees: no TREE_DIR"
is_count "$runs" && ((runs >= 2)) || die "--runs wants a number >= 2: $runs"
is_count "$warmup" || die "--warmup wants a number: $warmup"
if [[ -n $cpus ]]; then
  is_count "$cpus" && ((cpus >= 1)) || die "--cpus wants a number >= 1: $cpus"
  ((cpus <= $(nproc))) || die "--cpus $cpus but only $(nproc) CPUs are available"
fi

command -v hyperfine >/dev/null || die "hyperfine is not installed (Debian package hyperfine)"
[[ -x /usr/bin/time ]] || die "/usr/bin/time is not installed (Debian package time)"
if [[ -n $cpus ]]; then command -v taskset >/dev/null || die "taskset is not installed (util-linux)"; fi

work=$(mktemp -d "${TMPDIR:-/tmp}/extscan-bench.XXXXXX")
if ((keep)); then
  trap 'echo "scan_bench: results kept in $work"' EXIT
else
  trap 'rm -rf "$work"' EXIT
fi

# --- binaries -----------------------------------------------------------------------------
configure() {
  [[ -f $build_dir/CMakeCache.txt ]] && return 0
  cmake -S "$repo" -B "$build_dir" -DCMAKE_BUILD_TYPE=Release -DEXTSCAN_BUILD_UI=OFF \
    -DEXTSCAN_BUILD_BENCH=ON -DBUILD_TESTING=OFF >"$work/configure.log" 2>&1 ||
    { tail -n 30 "$work/configure.log" >&2; return 1; }
}

if [[ -n ${EXTSCAN_CLI:-} ]]; then
  cli=$EXTSCAN_CLI
else
  echo "building extscan-cli in $build_dir ..."
  configure || die "cmake configure failed"
  cmake --build "$build_dir" --target extscan-cli -j "$(nproc)" >"$work/build-cli.log" 2>&1 ||
    { tail -n 30 "$work/build-cli.log" >&2; die "building extscan-cli failed"; }
  cli=$build_dir/cli/extscan-cli
  build_type=$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$build_dir/CMakeCache.txt")
  [[ $build_type == Release ]] || echo "warning: $build_dir is a '$build_type' build; timings of a non-Release build mean little" >&2
  grep -q '^EXTSCAN_SANITIZE:BOOL=ON' "$build_dir/CMakeCache.txt" && echo "warning: $build_dir is built with sanitizers" >&2
fi
[[ -x $cli ]] || die "extscan-cli not found or not executable: $cli"

# bench_bin NAME OVERRIDE: the path of bench tool NAME (bench/NAME.cpp or bench/NAME/), OVERRIDE when set.
# The tools need nothing from the project: when the project does not build, they are
# compiled on their own.
bench_bin() {
  local name=$1 override=$2
  if [[ -n $override ]]; then echo "$override"; return; fi
  if configure && cmake --build "$build_dir" --target "$name" >"$work/build-$name.log" 2>&1; then
    echo "$build_dir/bench/$name"
    return
  fi
  mkdir -p "$build_dir/bench"
  local sources=("$here/$name.cpp")             # one file (plain_walk) or a folder (gen_tree)
  [[ -d $here/$name ]] && sources=("$here/$name"/*.cpp)
  "${CXX:-c++}" -std=c++20 -O2 -Wall -Wextra -pthread "${sources[@]}" -o "$build_dir/bench/$name-standalone" >&2 ||
    return 1
  echo "$build_dir/bench/$name-standalone"
}

# --- tree ---------------------------------------------------------------------------------
cached=0
if [[ -z $tree ]]; then
  tree=${TMPDIR:-/tmp}/extscan-bench-tree-$files
  cached=1
fi
tree=${tree%/}
[[ -n $tree ]] || tree=/
stamp=$tree.gen_tree.txt   # gen_tree's report, written once the tree is complete

generate() { # generate [SHAPE]: $files files of gen_tree's shape SHAPE (default mixed) in $tree
  local gen
  gen=$(bench_bin gen_tree "${EXTSCAN_GEN_TREE:-}") || die "cannot build gen_tree"
  echo "generating $files files (${1:-mixed}) in $tree ..."
  "$gen" --files "$files" --shape "${1:-mixed}" "$tree" >"$stamp.tmp" || die "gen_tree failed"
  mv "$stamp.tmp" "$stamp"
}

maxrss_kb() { awk -F': ' '/Maximum resident set size/ {print $2}' "$1"; }
pin=()
cli_opts=()
if [[ -n $cpus ]]; then
  pin=(taskset -c "0-$((cpus - 1))")
  cli_opts=(--threads "$cpus")
fi

# --- extensions: one-ext against distinct-ext ------------------------------------------------
if ((extensions)); then
  declare -A tree_of groups_of kb_of
  for shape in one-ext distinct-ext; do
    tree=${TMPDIR:-/tmp}/extscan-bench-$shape-$files
    stamp=$tree.gen_tree.txt
    if [[ ! -d $tree || ! -f $stamp ]]; then
      [[ -e $tree ]] && rm -rf -- "$tree"
      generate "$shape"
    fi
    tree_of[$shape]=$tree
  done
  find "${tree_of[one-ext]}" "${tree_of[distinct-ext]}" >/dev/null 2>&1 || true
  hf=(hyperfine -N --warmup "$warmup" --runs "$runs" --style basic --export-csv "$work/hyperfine.csv")
  hf+=(-n extscan-cli:one-ext "$(join_cmd "${pin[@]}" "$cli" "${cli_opts[@]}" "${tree_of[one-ext]}")")
  hf+=(-n extscan-cli:distinct-ext "$(join_cmd "${pin[@]}" "$cli" "${cli_opts[@]}" "${tree_of[distinct-ext]}")")
  if command -v gdu >/dev/null; then
    hf+=(-n gdu:one-ext "$(join_cmd "${pin[@]}" gdu -n -p -a -c "${tree_of[one-ext]}")")
    hf+=(-n gdu:distinct-ext "$(join_cmd "${pin[@]}" gdu -n -p -a -c "${tree_of[distinct-ext]}")")
  fi
  echo
  echo "== machine"
  echo "  $(date -u '+%F %T UTC'), $(uname -sr), $(nproc) CPUs, ${cpus:+pinned to CPUs 0-$((cpus - 1)), }$runs runs + $warmup warm-up per command"
  echo "  trees: ${tree_of[one-ext]} and ${tree_of[distinct-ext]} ($files empty files each)"
  "${hf[@]}" >"$work/hyperfine.txt" 2>&1 || { cat "$work/hyperfine.txt" >&2; die "hyperfine failed"; }
  echo
  echo "== time (hyperfine, same run)"
  awk -F, '
    NR == 1 { next }
    { name[NR] = $1; mean[NR] = $2; med[NR] = $4; last = NR; m[$1] = $2; md[$1] = $4 }
    END {
      printf "  %-26s %10s %10s\n", "command", "mean [s]", "median"
      for (i = 2; i <= last; i++) printf "  %-26s %10.4f %10.4f\n", name[i], mean[i], med[i]
      a = "extscan-cli:distinct-ext"; b = "extscan-cli:one-ext"
      printf "  extscan-cli distinct-ext / one-ext: %.2f (median %.2f)\n", m[a] / m[b], md[a] / md[b]
      if ("gdu:distinct-ext" in m)
        printf "  gdu / extscan-cli on distinct-ext:  %.2f (median %.2f; > 1 means extscan-cli is faster)\n", m["gdu:distinct-ext"] / m[a], md["gdu:distinct-ext"] / md[a]
    }' "$work/hyperfine.csv"
  echo
  echo "== peak memory (/usr/bin/time -v, extscan-cli, one run each)"
  for shape in one-ext distinct-ext; do
    "${pin[@]}" /usr/bin/time -v -o "$work/time-$shape.txt" "$cli" "${cli_opts[@]}" "${tree_of[$shape]}" >"$work/out-$shape.txt" ||
      die "extscan-cli failed under /usr/bin/time"
    IFS=$'\t' read -r _ groups_of[$shape] _ _ _ <<<"$(tail -n 1 "$work/out-$shape.txt")"
    kb_of[$shape]=$(maxrss_kb "$work/time-$shape.txt")
    printf '  %-14s %10d KiB  %8d groups\n' "$shape" "${kb_of[$shape]}" "${groups_of[$shape]}"
  done
  awk -v a="${kb_of[distinct-ext]}" -v b="${kb_of[one-ext]}" -v g="${groups_of[distinct-ext]}" -v h="${groups_of[one-ext]}" \
    'BEGIN { printf "  beyond what the files cost: %.1f bytes per group\n", (a - b) * 1024 / (g - h) }'
  exit 0
fi

if [[ -d $tree && -f $stamp ]]; then
  echo "using generated tree $tree"
elif ((cached)); then
  # Our own cache folder without its stamp: an interrupted generation. Start again.
  [[ -e $tree ]] && rm -rf -- "$tree"
  generate
elif [[ ! -e $tree ]] || [[ -d $tree && -z $(ls -A -- "$tree") ]]; then
  generate
else
  [[ -d $tree ]] || die "not a folder: $tree"
  stamp=""
  echo "using existing folder $tree as is"
fi
[[ -n $stamp ]] && sed 's/^/  /' "$stamp"

# --- commands -----------------------------------------------------------------------------


names=() argvs=()
add() { # add NAME ARGV...: benchmark ARGV when one trial run on the tree succeeds
  local name=$1; shift
  if ! "$@" >/dev/null 2>"$work/trial-$name.err"; then
    echo "skipping $name: '$*' failed: $(head -c 300 "$work/trial-$name.err")" >&2
    return 1
  fi
  names+=("$name")
  argvs+=("$(join_cmd "$@")")
}

echo "warming the cache ..."
find "$tree" >/dev/null 2>&1 || true
add extscan-cli "${pin[@]}" "$cli" "${cli_opts[@]}" "$tree" || die "extscan-cli fails on $tree"
# The floor: the same walk that keeps nothing (bench/plain_walk.cpp).
if plain=$(bench_bin plain_walk "${EXTSCAN_PLAIN_WALK:-}"); then
  add plain-walk "${pin[@]}" "$plain" "${cli_opts[@]}" "$tree" || true
fi
add find "${pin[@]}" find "$tree" -printf '%s %f\n' || true
add du "${pin[@]}" du -s --apparent-size "$tree" || true
if command -v gdu >/dev/null; then
  # -n non-interactive, -p no progress, -a apparent sizes (like du --apparent-size), -c no colour
  add gdu "${pin[@]}" gdu -n -p -a -c "$tree" || true
fi
if command -v dust >/dev/null; then
  # -s apparent sizes, -d 0 only the total
  add dust "${pin[@]}" dust -s -d 0 "$tree" || true
fi

echo
echo "== machine"
echo "  $(date -u '+%F %T UTC'), $(uname -sr), $(nproc) CPUs: $(awk -F': ' '/^model name/ {print $2; exit}' /proc/cpuinfo)"
echo "  tree $tree on $(df --output=fstype -- "$tree" | tail -n 1), ${cpus:+pinned to CPUs 0-$((cpus - 1)), }$runs runs + $warmup warm-up per command"
echo "  extscan-cli: $cli"
echo
echo "== commands"
for i in "${!names[@]}"; do printf '  %-12s %s\n' "${names[$i]}" "${argvs[$i]}"; done
echo

hf=(hyperfine -N --warmup "$warmup" --runs "$runs" --style basic
    --export-json "$work/hyperfine.json" --export-csv "$work/hyperfine.csv")
for i in "${!names[@]}"; do hf+=(-n "${names[$i]}" "${argvs[$i]}"); done
"${hf[@]}" >"$work/hyperfine.txt" 2>&1 || { cat "$work/hyperfine.txt" >&2; die "hyperfine failed"; }

echo "== time (hyperfine, same run; ratio = peer time / extscan-cli time, > 1 means extscan-cli is faster)"
awk -F, '
  NR == 1 { next }
  { name[NR] = $1; mean[NR] = $2; sd[NR] = $3; med[NR] = $4; mn[NR] = $7; mx[NR] = $8; last = NR
    if ($1 == "extscan-cli") { ref_mean = $2; ref_med = $4 } }
  END {
    printf "  %-12s %10s %10s %10s %10s %10s %8s %8s\n", "command", "mean [s]", "stddev", "median", "min", "max", "ratio", "ratio(med)"
    for (i = 2; i <= last; i++)
      printf "  %-12s %10.4f %10.4f %10.4f %10.4f %10.4f %8.2f %8.2f\n", name[i], mean[i], sd[i], med[i], mn[i], mx[i], mean[i] / ref_mean, med[i] / ref_med
  }' "$work/hyperfine.csv"
echo

# --- memory -------------------------------------------------------------------------------
echo "== peak memory (/usr/bin/time -v, one run each)"
"${pin[@]}" /usr/bin/time -v -o "$work/time-extscan-cli.txt" "$cli" "${cli_opts[@]}" "$tree" >"$work/cli-out.txt" ||
  die "extscan-cli failed under /usr/bin/time"
total_line=$(tail -n 1 "$work/cli-out.txt")
[[ $total_line == total$'\t'* ]] || die "unexpected last line from extscan-cli: $total_line"
IFS=$'\t' read -r _ n_groups n_files n_bytes size_text <<<"$total_line"
is_count "$n_files" && ((n_files > 0)) || die "no files counted in $tree"

printf '  %-12s %12s %14s\n' "command" "max RSS KiB" "bytes/file"
for i in "${!names[@]}"; do
  name=${names[$i]}
  if [[ $name != extscan-cli ]]; then
    eval "argv=(${argvs[$i]})"   # our own quoting from join_cmd
    /usr/bin/time -v -o "$work/time-$name.txt" "${argv[@]}" >/dev/null 2>&1 || continue
  fi
  kb=$(maxrss_kb "$work/time-$name.txt")
  awk -v n="$name" -v kb="$kb" -v f="$n_files" 'BEGIN { printf "  %-12s %12d %14.1f\n", n, kb, kb * 1024 / f }'
done
echo "  (files: $n_files from extscan-cli's total line; $n_groups groups, $n_bytes bytes = $size_text)"
