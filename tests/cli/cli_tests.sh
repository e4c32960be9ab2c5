#!/usr/bin/env bash
# Checks extscan-cli's exit codes, escaping and output format on a small tree.
set -u
CLI=${1:?usage: cli_tests.sh PATH_TO_EXTSCAN_CLI}
export LC_ALL=C.UTF-8
fails=0
passes=0
check() {  # check NAME EXPECTED ACTUAL
  if [ "$2" == "$3" ]; then
    passes=$((passes + 1))
  else
    fails=$((fails + 1))
    printf 'FAIL %s\n--- expected\n%s\n--- got\n%s\n' "$1" "$2" "$3"
  fi
}

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/t/sub"
printf 'abc' > "$tmp/t/Back\\slash.TXT"
printf '12345' > "$tmp/t/sub/tab$(printf '\t')name.txt"
printf '' > "$tmp/t/sub/new"$'\n'"line"
printf 'x' > "$tmp/t/bad$(printf '\377').b$(printf '\376')"
printf '\xed\x95\x9c' > "$tmp/t/한글.dat"
head -c 2048 /dev/zero > "$tmp/t/sub/k.dat"
: > "$tmp/t/sub/cr"$'\r'"name.txt"
: > "$tmp/t/sub/surrogate"$'\xed\xa0\x80'     # U+D800, not allowed in UTF-8
: > "$tmp/t/sub/overlong"$'\xe0\x80\xaf'      # "/" in three bytes, not allowed in UTF-8

# Exit codes and messages.
"$CLI" >/dev/null 2>&1; check "no folder exits 2" 2 $?
"$CLI" --bogus "$tmp/t" >/dev/null 2>&1; check "unknown option exits 2" 2 $?
"$CLI" --threads 0 "$tmp/t" >/dev/null 2>&1; check "bad thread count exits 2" 2 $?
"$CLI" "$tmp/t" "$tmp/t" >/dev/null 2>&1; check "two folders exit 2" 2 $?
err=$("$CLI" "$tmp/missing" 2>&1 >/dev/null); rc=$?
check "missing folder exits 1" 1 $rc
case "$err" in *"$tmp/missing"*) passes=$((passes + 1)) ;; *) fails=$((fails + 1)); echo "FAIL message names the folder: $err" ;; esac
"$CLI" "$tmp/t/sub/k.dat" >/dev/null 2>&1; check "a file as folder exits 1" 1 $?
for option in --threads --files --json; do
  "$CLI" --help | grep -q -- "$option"; check "help describes $option" 0 $?
done

# Group lines in catalogue order, escaped fields, the total line.
expected="$(printf -- '-\t3\t0\t0 Byte\n.b\\xFE\t1\t1\t1 Byte\n.dat\t2\t2051\t2.0 KB\n.txt\t3\t8\t8 Byte\ntotal\t4\t9\t2060\t2.0 KB')"
check "group lines" "$expected" "$("$CLI" "$tmp/t")"

got=$("$CLI" --files --threads 3 "$tmp/t/")
printf '%s\n' "$got" | grep -qxF "$(printf '\t%s/t/sub/new\\nline\t0\t0 Byte' "$tmp")"; check "newline escaped" 0 $?
printf '%s\n' "$got" | grep -qxF "$(printf '\t%s/t/sub/tab\\tname.txt\t5\t5 Byte' "$tmp")"; check "tab escaped" 0 $?
printf '%s\n' "$got" | grep -qxF "$(printf '\t%s/t/Back\\\\slash.TXT\t3\t3 Byte' "$tmp")"; check "backslash escaped" 0 $?
printf '%s\n' "$got" | grep -qxF "$(printf '\t%s/t/bad\\xFF.b\\xFE\t1\t1 Byte' "$tmp")"; check "invalid bytes as hex" 0 $?
printf '%s\n' "$got" | grep -qxF "$(printf '\t%s/t/한글.dat\t3\t3 Byte' "$tmp")"; check "valid UTF-8 kept" 0 $?
printf '%s\n' "$got" | grep -qxF "$(printf '\t%s/t/sub/cr\\rname.txt\t0\t0 Byte' "$tmp")"; check "carriage return escaped" 0 $?
printf '%s\n' "$got" | grep -qxF "$(printf '\t%s/t/sub/surrogate\\xED\\xA0\\x80\t0\t0 Byte' "$tmp")"; check "surrogate as hex" 0 $?
printf '%s\n' "$got" | grep -qxF "$(printf '\t%s/t/sub/overlong\\xE0\\x80\\xAF\t0\t0 Byte' "$tmp")"; check "overlong form as hex" 0 $?
printf '%s\n' "$got" | iconv -f UTF-8 -t UTF-8 >/dev/null 2>&1; check "output is valid UTF-8" 0 $?
# The first field tells every line's kind: empty for a file, "total" for the
# total, the key ("-" for no extension) for a group.
check "file lines by their empty first field" 9 "$(printf '%s\n' "$got" | awk -F'\t' '$1==""' | wc -l)"
check "group lines by their key" "- .b\xFE .dat .txt" \
  "$(printf '%s\n' "$got" | awk -F'\t' '$1!="" && $1!="total" {printf "%s%s", s, $1; s=" "}')"
check "files counted per group" "- 3 .b\xFE 1 .dat 2 .txt 3" \
  "$(printf '%s\n' "$got" | awk -F'\t' '$1=="" {n[g]++; next} $1!="total" {g=$1; o[++k]=g}
      END {for (i=1; i<=k; i++) printf "%s%s %d", (i>1?" ":""), o[i], n[o[i]]}')"
check "every line has four fields but the total" "4" \
  "$(printf '%s\n' "$got" | awk -F'\t' '$1!="total" {print NF}' | sort -u)"
check "same result with one thread" "$got" "$("$CLI" --files --threads 1 "$tmp/t")"

# A failed write of the output exits 1, so that a truncated listing is never
# taken for a whole one; also when the listing is far larger than any buffer.
if [ -c /dev/full ]; then
  "$CLI" "$tmp/t" >/dev/full 2>/dev/null; check "write error exits 1" 1 $?
  mkdir "$tmp/big"
  long=$(printf '%0250d' 0)
  for i in $(seq 1000 4999); do : > "$tmp/big/$i$long"; done
  size=$("$CLI" --files "$tmp/big" | wc -c)
  check "the big listing is over 1 MiB" 1 $((size > 1048576))
  "$CLI" --files "$tmp/big" >/dev/full 2>/dev/null; check "write error in a big listing exits 1" 1 $?
else
  echo "SKIP write errors: no /dev/full here"
fi

echo "cli: $passes passed, $fails failed"
[ "$fails" -eq 0 ]
