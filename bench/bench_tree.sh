# Sourced by the benchmark scripts: the generated tree they share.
#   bench_cached_tree NAME FILES GEN   prints the folder of gen_tree's tree of
#   FILES files, cached in ${TMPDIR:-/tmp}/extscan-bench-tree-FILES and made
#   with GEN when it is missing or was left half made (the tree counts as
#   whole once gen_tree's report sits beside it); NAME prefixes the errors.
bench_cached_tree() {
  local name=$1 files=$2 gen=$3
  local tree=${TMPDIR:-/tmp}/extscan-bench-tree-$files
  if [[ ! -d $tree || ! -f $tree.gen_tree.txt ]]; then
    [[ -x $gen ]] || { echo "$name: no gen_tree at $gen" >&2; return 1; }
    [[ -e $tree ]] && rm -rf -- "$tree"
    "$gen" --files "$files" "$tree" >"$tree.gen_tree.txt.tmp" ||
      { echo "$name: gen_tree failed" >&2; return 1; }
    mv "$tree.gen_tree.txt.tmp" "$tree.gen_tree.txt"
  fi
  printf '%s\n' "$tree"
}
