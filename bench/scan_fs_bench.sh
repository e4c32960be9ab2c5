#!/usr/bin/env bash
# The scan's worker policy against fixed worker counts and against gdu and find, on a
# warm cache, on a cold cache and on a slow FUSE file system, in interleaved rounds with
# paired ratios (bench/rounds.py): every round runs each command once, so a machine whose
# speed drifts still gives fair ratios.
#
# usage: bench/scan_fs_bench.sh warm   [--files N] [--rounds R] [--load L] [--baseline CLI] [TREE_DIR]
#        bench/scan_fs_bench.sh cold   [--files N] [--rounds R] [--load L] [--baseline CLI] [TREE_DIR]
#        bench/scan_fs_bench.sh slowfs [--files N] [--rounds R] [--load L] [--delay-us D]
#                                      [--server-threads S] [--baseline CLI]
#
#   warm      the tree as it is in the page cache (one untimed round first)
#   cold      as root: sync and drop the page cache, dentries and inodes before every command
#             (echo 3 > /proc/sys/vm/drop_caches: every other program on the machine loses its
#             cache too)
#   slowfs    the tree through slowfs, a FUSE passthrough that waits D microseconds (default
#             1000) before each request and lets the kernel cache no names; mounted for the
#             run below a temporary folder and unmounted after it (needs /dev/fuse and
#             fusermount3, Debian package fuse3)
#   --server-threads S  slowfs answers at most S requests at a time (default 1024; a small
#               number stands for a server that takes few requests at once)
#   --files N   generated tree size (default 1000000; 100000 for slowfs); TREE_DIR as in
#               scan_bench.sh (cached in ${TMPDIR:-/tmp}/extscan-bench-tree-N)
#   --rounds R  timed rounds (default 5)
#   --load L    L CPU-bound processes (busy loops at the same priority) run beside every
#               command, started before the first round and stopped after the last: a
#               loaded machine, where the workers also wait for a CPU
#   --baseline CLI  also time another extscan-cli (an older build) at --threads <cores>
#   --policy-of CLI also time another extscan-cli (an older build) with its own worker policy
#   --no-peers  leave out gdu and find (a cold find takes minutes on a loaded machine)
#
# Commands: "policy" is extscan-cli as the window runs it (the worker policy), "fixed-K" is
# extscan-cli --threads K. Ratios are against fixed-<cores> (one worker per core, the count
# the walk had before the policy): below 1 is faster. cold and slowfs also print the policy
# against the fastest fixed count of each round.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
repo=$(dirname "$here")
build_dir=${EXTSCAN_BUILD_DIR:-$repo/build-bench}

die() { echo "scan_fs_bench: $*" >&2; exit 1; }
usage() { sed -n '6,35p' "${BASH_SOURCE[0]}" | sed 's/^# \{0,1\}//'; }

mode=${1:-}
case $mode in
  warm|cold|slowfs) shift ;;
  -h|--help) usage; exit 0 ;;
  *) usage >&2; die "first argument: warm, cold or slowfs" ;;
esac
files=""
rounds=5
delay=1000
server_threads=1024
baseline=""
policy_of=""
peers=1
load=0
tree=""
while (($#)); do
  case $1 in
    --files)    (($# >= 2)) || die "--files needs a value"; files=$2; shift 2 ;;
    --rounds)   (($# >= 2)) || die "--rounds needs a value"; rounds=$2; shift 2 ;;
    --delay-us) (($# >= 2)) || die "--delay-us needs a value"; delay=$2; shift 2 ;;
    --server-threads) (($# >= 2)) || die "--server-threads needs a value"; server_threads=$2; shift 2 ;;
    --baseline) (($# >= 2)) || die "--baseline needs a value"; baseline=$2; shift 2 ;;
    --load)     (($# >= 2)) || die "--load needs a value"; load=$2; shift 2 ;;
    --policy-of) (($# >= 2)) || die "--policy-of needs a value"; policy_of=$2; shift 2 ;;
    --no-peers) peers=0; shift ;;
    -h|--help)  usage; exit 0 ;;
    -*)         usage >&2; die "unknown option $1" ;;
    *)          [[ -z $tree ]] || die "only one TREE_DIR"; tree=$1; shift ;;
  esac
done
[[ $mode == slowfs && -n $tree ]] && die "slowfs generates its own tree: no TREE_DIR"
[[ -n $files ]] || { [[ $mode == slowfs ]] && files=100000 || files=1000000; }
[[ $files =~ ^[0-9]+$ && $rounds =~ ^[0-9]+$ && $delay =~ ^[0-9]+$ && $server_threads =~ ^[0-9]+$ &&
   $load =~ ^[0-9]+$ ]] ||
  die "numbers wanted"
((rounds >= 1)) || die "--rounds wants at least 1"
[[ -x /usr/bin/time ]] || die "/usr/bin/time is not installed (Debian package time)"
if [[ $mode == cold ]]; then
  (($(id -u) == 0)) || die "cold needs root (to drop the page cache)"
  [[ -w /proc/sys/vm/drop_caches ]] || die "/proc/sys/vm/drop_caches cannot be written here"
fi
if [[ $mode == slowfs ]]; then
  [[ -c /dev/fuse ]] || die "no /dev/fuse here"
  command -v fusermount3 >/dev/null || die "fusermount3 is not installed (Debian package fuse3)"
fi

# --- binaries -----------------------------------------------------------------------------
work=$(mktemp -d "${TMPDIR:-/tmp}/extscan-fs-bench.XXXXXX")
mnt=""
loaders=()
stop_load() {
  ((${#loaders[@]})) || return 0
  kill "${loaders[@]}" 2>/dev/null || true
  wait "${loaders[@]}" 2>/dev/null || true
  loaders=()
}
cleanup() {
  stop_load
  if [[ -n $mnt ]]; then
    fusermount3 -u "$mnt" 2>/dev/null || umount "$mnt" 2>/dev/null || true
    rmdir "$mnt" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

if [[ ! -f $build_dir/CMakeCache.txt ]]; then
  cmake -S "$repo" -B "$build_dir" -DCMAKE_BUILD_TYPE=Release -DEXTSCAN_BUILD_UI=OFF \
    -DEXTSCAN_BUILD_BENCH=ON -DBUILD_TESTING=OFF >"$work/configure.log" 2>&1 ||
    { tail -n 30 "$work/configure.log" >&2; die "cmake configure failed"; }
fi
targets=(extscan-cli gen_tree)
[[ $mode == slowfs ]] && targets+=(slowfs)
echo "building ${targets[*]} in $build_dir ..." >&2
cmake --build "$build_dir" --target "${targets[@]}" -j "$(nproc)" >"$work/build.log" 2>&1 ||
  { tail -n 30 "$work/build.log" >&2; die "build failed (slowfs needs libfuse3-dev)"; }
cli=${EXTSCAN_CLI:-$build_dir/cli/extscan-cli}
gen=${EXTSCAN_GEN_TREE:-$build_dir/bench/gen_tree}
slowfs=$build_dir/bench/slowfs/slowfs

# --- tree ---------------------------------------------------------------------------------
if [[ -z $tree ]]; then tree=${TMPDIR:-/tmp}/extscan-bench-tree-$files; fi
tree=${tree%/}
stamp=$tree.gen_tree.txt
if [[ ! -d $tree || -z $(ls -A "$tree" 2>/dev/null) || ( $tree == "${TMPDIR:-/tmp}/extscan-bench-tree-$files" && ! -f $stamp ) ]]; then
  echo "generating $files files in $tree ..." >&2
  "$gen" --files "$files" --force "$tree" >"$stamp.tmp" || die "gen_tree failed"
  mv "$stamp.tmp" "$stamp"
fi

scanned=$tree
if [[ $mode == slowfs ]]; then
  mnt=$(mktemp -d "${TMPDIR:-/tmp}/extscan-slowfs.XXXXXX")
  "$slowfs" --delay-us "$delay" "$tree" "$mnt" -o "max_threads=$server_threads" || die "slowfs did not mount"
  for _ in $(seq 50); do mountpoint -q "$mnt" && break; sleep 0.1; done
  mountpoint -q "$mnt" || die "slowfs did not mount on $mnt"
  scanned=$mnt
fi

# --- commands -----------------------------------------------------------------------------
cores=$(nproc)
cmds=("policy=$cli $scanned")
case $mode in
  warm)   counts=("$cores") ;;
  cold)   counts=("$cores" 64 128) ;;
  slowfs) counts=("$cores" 64 128 256) ;;
esac
for k in "${counts[@]}"; do cmds+=("fixed-$k=$cli --threads $k $scanned"); done
[[ -n $baseline ]] && cmds+=("baseline=$baseline --threads $cores $scanned")
[[ -n $policy_of ]] && cmds+=("policy-of=$policy_of $scanned")
if ((peers)); then
  command -v gdu >/dev/null && cmds+=("gdu=gdu -n -p -a -c $scanned") || echo "no gdu: left out" >&2
  [[ $mode != slowfs ]] && cmds+=("find=find $scanned -printf %s")
fi

before=""
warmup=0
case $mode in
  warm)   warmup=1 ;;
  cold)   before="sync; echo 3 > /proc/sys/vm/drop_caches" ;;
  slowfs) warmup=1 ;;  # the server's and the tree's first touch
esac
for ((i = 0; i < load; i++)); do
  bash -c 'while :; do :; done' &
  loaders+=($!)
done
echo "$mode: $scanned ($files files$([[ $mode == slowfs ]] && echo ", ${delay} us a request, $server_threads at a time")), $rounds rounds, $cores cores$( ((load)) && echo ", $load CPU-bound processes beside it")" >&2
((load)) && sleep 1 && echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)" >&2
python3 "$here/rounds.py" --rounds "$rounds" --warmup "$warmup" --before "$before" --ref "fixed-$cores" \
  --json "$work/rounds.json" "${cmds[@]}"
((load)) && echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)" >&2
stop_load

if [[ $mode != warm ]]; then
  python3 - "$work/rounds.json" <<'PY'
import json, statistics, sys
d = json.load(open(sys.argv[1]))
t = d["times"]
fixed = [n for n in t if n.startswith("fixed-")]
best = min(fixed, key=lambda n: statistics.median(t[n]))
for p in [n for n in ("policy", "policy-of") if n in t]:
    per_round = [t[p][r] / min(t[n][r] for n in fixed) for r in range(len(t[p]))]
    to_best = [a / b for a, b in zip(t[p], t[best])]
    print(f"{p} / fastest fixed count of each round: median {statistics.median(per_round):.3f} "
          f"(min {min(per_round):.3f}, max {max(per_round):.3f}); / {best} (fastest by median): "
          f"median {statistics.median(to_best):.3f} (min {min(to_best):.3f}, max {max(to_best):.3f})")
PY
fi
