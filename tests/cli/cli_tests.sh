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
# Options as GNU tools take them: a value after "=" or as the next argument,
# long options shortened to an unambiguous prefix, short ones bundled,
# options after FOLDER.
plain=$("$CLI" --files --threads 2 "$tmp/t")
for args in "--files --threads=2" "--files --thr=2" "--fi --threads 2" \
            "-x --files --threads=2" "--files --one-file-system --threads=2"; do
  # shellcheck disable=SC2086  # the words of args are meant to split
  check "same listing with $args" "$plain" "$("$CLI" $args "$tmp/t" 2>&1)"
done
check "options after FOLDER" "$plain" "$("$CLI" "$tmp/t" --threads=2 --files 2>&1)"
check "bundled short options" "$("$CLI" -x -h)" "$("$CLI" -xh)"
while IFS='|' read -r args message; do
  # shellcheck disable=SC2086
  err=$("$CLI" $args "$tmp/t" 2>&1 >/dev/null); rc=$?
  check "$args exits 2" 2 "$rc"
  check "$args says why" "extscan-cli: $message" "$(printf '%s\n' "$err" | head -n 1)"
done <<'EOF2'
--threads=|--threads needs a number from 1 to 1024
--threads=0|--threads needs a number from 1 to 1024
--threads=1025|--threads needs a number from 1 to 1024
--threads=2x|--threads needs a number from 1 to 1024
--threads=99999999999999999999|--threads needs a number from 1 to 1024
--files=1|option --files takes no value
--json=yes|option --json takes no value
--one-file-system=1|option --one-file-system takes no value
--help=1|option --help takes no value
--bogus=2|unknown option --bogus=2
--thread-count=2|unknown option --thread-count=2
-q|unknown option -q
-xq|unknown option -q
EOF2
err=$("$CLI" "$tmp/t" --threads 2>&1 >/dev/null); rc=$?
check "value missing at the end exits 2" 2 "$rc"
check "value missing at the end says so" "extscan-cli: --threads needs a number" "$(printf '%s\n' "$err" | head -n 1)"
"$CLI" --help | grep -q -- '--threads=2'; check "help describes --option=value" 0 $?
for option in --threads --files --json --suggest --one-file-system --exclude --exclude-from --exclude-caches; do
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

# --suggest: a fifth field on the group lines only, from the files' content.
mkdir -p "$tmp/s/sub"
printf 'plain text\n' > "$tmp/s/a.txt"
printf '\xc7\xd1\xb1\xdb\r\n' > "$tmp/s/sub/euc.txt"         # EUC-KR is text
printf '\x7fELF\x02\x01\x01\x00\x00\x00\x00\x00' > "$tmp/s/prog.bin"
printf 'text\n' > "$tmp/s/one.dat"
printf '\x01\x02\x03\x04\x05' > "$tmp/s/two.dat"
: > "$tmp/s/empty.e"
printf 'no extension\n' > "$tmp/s/README"
ln -s a.txt "$tmp/s/link.lnk"
expected="$(printf -- '-\t1\t13\t13 Byte\tASCII\n.bin\t1\t12\t12 Byte\tBinary\n.dat\t2\t10\t10 Byte\tmixed\n.e\t1\t0\t0 Byte\t-\n.lnk\t1\t5\t5 Byte\t-\n.txt\t2\t17\t17 Byte\tASCII\ntotal\t6\t8\t57\t57 Byte')"
check "suggested types" "$expected" "$("$CLI" --suggest "$tmp/s")"
plain=$("$CLI" --files "$tmp/s")
got=$("$CLI" --files --suggest "$tmp/s")
check "only the group lines get a fifth field" "$plain" \
  "$(printf '%s\n' "$got" | awk -F'\t' 'BEGIN {OFS="\t"} $1!="" && $1!="total" {NF=4} {print}')"
check "fifth field is one of the four words" "- ASCII Binary mixed" \
  "$(printf '%s\n' "$got" | awk -F'\t' '$1!="" && $1!="total" {print $5}' | sort -u | tr '\n' ' ' | sed 's/ $//')"
check "same suggestions with one thread" "$got" "$("$CLI" --files --suggest --threads 1 "$tmp/s")"
check "json group objects carry the word" \
  '"ext":"","count":1,"bytes":13,"size":"13 Byte","suggested":"ASCII"}' \
  "$("$CLI" --json --suggest "$tmp/s" | head -1 | sed 's/^{"kind":"group",//')"
check "json without --suggest has none" 0 "$("$CLI" --json "$tmp/s" | grep -c suggested)"

# Samples whose paths are longer than the kernel takes in one call (4,096
# bytes) are read as well: made folder by folder, relative to the one before.
mkdir "$tmp/deep"
part=$(printf 'd%.0s' $(seq 60))
(cd "$tmp/deep" && for _ in $(seq 80); do mkdir "$part" && cd "$part" || exit 1; done &&
  printf 'far away\n' > far.txt && printf '\x7fELF\x02\x01\x01\x00\x00\x00\x00\x00' > far.bin)
check "long paths: their samples are read" \
  "$(printf '.bin\t1\t12\t12 Byte\tBinary\n.txt\t1\t9\t9 Byte\tASCII')" \
  "$("$CLI" --suggest "$tmp/deep" | grep -v '^total')"

# Names that would drive a terminal or reorder the text after them: ESC [2J
# (clear the screen), an OSC sequence that sets the window title (ended by
# BEL), the right-to-left override U+202E, the C1 control CSI (U+009B) and DEL.
# Every byte of each is written as \xHH; nothing reaches the terminal raw.
mkdir "$tmp/ctl"
: > "$tmp/ctl/clear"$'\e'"[2J.txt"
: > "$tmp/ctl/title"$'\e'"]0;owned"$'\a'".txt"
: > "$tmp/ctl/evil"$'\xe2\x80\xae'"txt.exe"
: > "$tmp/ctl/csi"$'\xc2\x9b'"31m"$'\x7f'".ext"$'\e'
got=$("$CLI" --files "$tmp/ctl")
for line in \
  "$(printf '\t%s/ctl/clear\\x1B[2J.txt\t0\t0 Byte' "$tmp")" \
  "$(printf '\t%s/ctl/title\\x1B]0;owned\\x07.txt\t0\t0 Byte' "$tmp")" \
  "$(printf '\t%s/ctl/evil\\xE2\\x80\\xAEtxt.exe\t0\t0 Byte' "$tmp")" \
  "$(printf '\t%s/ctl/csi\\xC2\\x9B31m\\x7F.ext\\x1B\t0\t0 Byte' "$tmp")" \
  "$(printf '.ext\\x1B\t1\t0\t0 Byte')"; do
  printf '%s\n' "$got" | grep -qxF "$line"; check "control escaped: $line" 0 $?
done
printf '%s\n' "$got" | LC_ALL=C grep -q $'[\x01-\x08\x0b-\x1f\x7f]'; check "no control byte in the output" 1 $?
printf '%s\n' "$got" | grep -qF $'\xe2\x80\xae'; check "no bidirectional override in the output" 1 $?
printf '%s\n' "$got" | grep -qF $'\xc2\x9b'; check "no C1 control in the output" 1 $?
# The JSON lines write them as \uXXXX: the same names read back, nothing raw.
got=$("$CLI" --json --files "$tmp/ctl")
printf '%s\n' "$got" | grep -qF '"path":"'"$tmp"'/ctl/evil\u202etxt.exe"'; check "json: override as \\u202e" 0 $?
printf '%s\n' "$got" | grep -qF '"path":"'"$tmp"'/ctl/csi\u009b31m\u007f.ext\u001b"'; check "json: C1, DEL and ESC as \\u" 0 $?
printf '%s\n' "$got" | LC_ALL=C grep -q $'[\x01-\x08\x0b-\x1f\x7f]\|\xe2\x80\xae\|\xc2\x9b'; check "json: no control in the output" 1 $?
check "json: the names read back" "$(cd "$tmp/ctl" && python3 -c 'import os; print(sorted(os.fsencode(n) for n in os.listdir(".")))')" \
  "$(printf '%s\n' "$got" | python3 -c 'import sys, json, os
print(sorted(os.fsencode(os.path.basename(o["path"])) for o in map(json.loads, sys.stdin) if o["kind"] == "file"))')"

# Exclusion: what is left out, the count line on stderr, invalid patterns.
mkdir -p "$tmp/e/node_modules/deep" "$tmp/e/src/build" "$tmp/e/build" "$tmp/e/cache" "$tmp/e/not-cache"
: > "$tmp/e/a.txt"; : > "$tmp/e/b.o"; : > "$tmp/e/src/c.o"; : > "$tmp/e/src/build/kept.bin"
: > "$tmp/e/node_modules/deep/x.js"; : > "$tmp/e/build/gone.bin"; : > "$tmp/e/star*name"
printf 'Signature: 8a477f597d28d172789f06886806bc55\n' > "$tmp/e/cache/CACHEDIR.TAG"; : > "$tmp/e/cache/c.dat"
printf 'Signature: nothing\n' > "$tmp/e/not-cache/CACHEDIR.TAG"
err=$("$CLI" --files --exclude node_modules --exclude '*.o' --exclude /build --exclude 'star\*name' --exclude-caches "$tmp/e" 2>&1 >"$tmp/e.out"); rc=$?
check "exclusion exits 0" 0 $rc
check "count line" "extscan-cli: left out 3 folders and 3 files" "$err"
check "files left" "$tmp/e/a.txt $tmp/e/not-cache/CACHEDIR.TAG $tmp/e/src/build/kept.bin" \
  "$(awk -F'\t' '$1=="" {print $2}' "$tmp/e.out" | sort | tr '\n' ' ' | sed 's/ $//')"
printf '# comments and blank lines are skipped\n\nnode_modules\r\n*.o\n/build\nstar\\*name\n' > "$tmp/pats"
"$CLI" --files -X "$tmp/pats" --exclude-caches "$tmp/e" 2>/dev/null > "$tmp/e2.out"
check "the same patterns from a file" "$(cat "$tmp/e.out")" "$(cat "$tmp/e2.out")"
"$CLI" --files --exclude=node_modules --exclude='*.o' --exclude=/build --exclude='star\*name' --exclude-caches "$tmp/e" 2>/dev/null > "$tmp/e3.out"
check "patterns after =" "$(cat "$tmp/e.out")" "$(cat "$tmp/e3.out")"
printf 'node_modules\n*.o\n' | "$CLI" --exclude-from - "$tmp/e" 2>/dev/null >/dev/null; check "patterns from standard input" 0 $?
err=$("$CLI" "$tmp/e" 2>&1 >/dev/null); check "no count line without exclusion" "" "$err"
err=$("$CLI" --exclude-caches "$tmp/t" 2>&1 >/dev/null); check "a count line of nothing" "extscan-cli: left out 0 folders and 0 files" "$err"
mkdir -p "$tmp/u/shut"; chmod 000 "$tmp/u/shut"
"$CLI" --exclude nothing "$tmp/u" >/dev/null 2>&1; rc=$?
if [ "$(id -u)" != 0 ]; then check "an unreadable folder still exits 1 with exclusions" 1 $rc; fi
chmod 755 "$tmp/u/shut"
out=$("$CLI" --exclude 'a[' --exclude ok --exclude '' "$tmp/e" 2>"$tmp/err"); rc=$?
check "invalid pattern exits 2" 2 $rc
check "nothing scanned or listed" "" "$out"
check "invalid patterns named" "extscan-cli: invalid pattern 'a[': a \"[\" is not closed by \"]\"
extscan-cli: invalid pattern '': the pattern is empty" "$(grep '^extscan-cli:' "$tmp/err")"
printf 'ok\n\n[[:nope:]]\n' > "$tmp/bad"
err=$("$CLI" -X "$tmp/bad" "$tmp/e" 2>&1 >/dev/null); rc=$?
check "invalid pattern in a file exits 2" 2 $rc
check "named with file and line" "extscan-cli: $tmp/bad:3: invalid pattern '[[:nope:]]': \"[:name:]\" names no character class" "$(printf '%s\n' "$err" | head -1)"
"$CLI" -X "$tmp/missing-patterns" "$tmp/e" >/dev/null 2>&1; check "unreadable pattern file exits 2" 2 $?
err=$("$CLI" -X "$tmp/e" "$tmp/e" 2>&1 >/dev/null | head -1); check "a folder as pattern file says why" "extscan-cli: cannot read $tmp/e: $(python3 -c 'import os, errno; print(os.strerror(errno.EISDIR))')" "$err"
"$CLI" --exclude '!keep' "$tmp/e" >/dev/null 2>&1; check "negation refused" 2 $?
# Blanks at the end of a file's line are dropped, an escaped one is kept.
: > "$tmp/e/trail "
printf 'a.txt   \ntrail\\ \n' > "$tmp/blanks"
err=$("$CLI" -X "$tmp/blanks" "$tmp/e" 2>&1 >/dev/null); check "trailing blanks dropped, escaped kept" "extscan-cli: left out 0 folders and 2 files" "$err"
rm "$tmp/e/trail "
"$CLI" --exclude >/dev/null 2>&1; check "--exclude without a pattern exits 2" 2 $?

# A failed write of the output exits 1, so that a truncated listing is never
# taken for a whole one; also when the listing is far larger than any buffer.
if [ -c /dev/full ]; then
  err=$("$CLI" "$tmp/t" 2>&1 >/dev/full); check "write error exits 1" 1 $?
  # The reason on stderr, as du and find give it.
  check "write error says why" "extscan-cli: cannot write the listing: $(python3 -c 'import os, errno; print(os.strerror(errno.ENOSPC))')" "$err"
  mkdir "$tmp/big"
  long=$(printf '%0250d' 0)
  for i in $(seq 1000 4999); do : > "$tmp/big/$i$long"; done
  size=$("$CLI" --files "$tmp/big" | wc -c)
  check "the big listing is over 1 MiB" 1 $((size > 1048576))
  err=$("$CLI" --files "$tmp/big" 2>&1 >/dev/full); check "write error in a big listing exits 1" 1 $?
  check "write error in a big listing said once" 1 "$(printf '%s\n' "$err" | grep -c 'cannot write the listing')"
else
  echo "SKIP write errors: no /dev/full here"
fi

# Saved scans: -o writes the scan, -f reads it in the place of FOLDER, and
# every other option then works as for the folder.
"$CLI" -o "$tmp/scan.json" "$tmp/t"; check "-o exits 0" 0 $?
check "-o writes ncdu's format" '[1,2,{"progname":"extscan",' "$(head -c 27 "$tmp/scan.json")"
check "-o - writes the same to stdout" "$(sed 1d "$tmp/scan.json")" "$("$CLI" -o - "$tmp/t" | sed 1d)"
for opts in "--files" "--json --files" "--files --threads 2"; do
  # shellcheck disable=SC2086
  check "-f $opts lists as the folder" "$("$CLI" $opts "$tmp/t")" "$("$CLI" $opts -f "$tmp/scan.json")"
done
gzip -c "$tmp/scan.json" > "$tmp/scan.noext"
check "-f reads gzip by its bytes" "$("$CLI" --files "$tmp/t")" "$("$CLI" --files -f "$tmp/scan.noext")"
check "-f - reads stdin" "$("$CLI" "$tmp/t")" "$("$CLI" -f - < "$tmp/scan.json")"
check "-f FILE -o - writes it again" "$(sed 1d "$tmp/scan.json")" "$("$CLI" -f "$tmp/scan.json" -o - | sed 1d)"
printf '[1,2,{},[{"name":"rel"}]]' > "$tmp/bad.json"
err=$("$CLI" -f "$tmp/bad.json" 2>&1 >/dev/null); check "a bad file exits 2" 2 $?
check "a bad file: one line with the offset" "extscan-cli: $tmp/bad.json: offset 9: the root's name is not an absolute path" "$err"
err=$("$CLI" -f "$tmp/missing.json" 2>&1 >/dev/null); check "a missing file exits 1" 1 $?
check "a missing file says why" "extscan-cli: $tmp/missing.json: No such file or directory" "$err"
"$CLI" -f "$tmp/scan.json" "$tmp/t" >/dev/null 2>&1; check "-f with a FOLDER exits 2" 2 $?
"$CLI" -o >/dev/null 2>&1; check "-o without FILE exits 2" 2 $?
check "-f with --exclude lists as the folder with it" "$("$CLI" --files --exclude '*.txt' --exclude /sub "$tmp/t" 2>&1)" \
  "$("$CLI" --files --exclude '*.txt' --exclude /sub -f "$tmp/scan.json" 2>&1)"
"$CLI" -f "$tmp/scan.json" --exclude-caches >/dev/null 2>&1; check "-f with --exclude-caches exits 2" 2 $?
"$CLI" -o "$tmp/nofolder/x.json" "$tmp/t" 2>/dev/null; check "-o into a missing folder exits 1" 1 $?
check "a failed -o leaves no temp file" 0 "$(ls -A "$tmp" | grep -c extscan-save)"
for option in -o -f; do
  "$CLI" --help | grep -q -- "^  $option FILE"; check "help describes $option" 0 $?
done

echo "cli: $passes passed, $fails failed"
[ "$fails" -eq 0 ]
