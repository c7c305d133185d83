#!/usr/bin/env bash
# The tool corpus: quelvar-dict's answers to a fixed set of commands (builds of every input
# kind, dump and rows, search in every mode, one query and a batch, lookup for people and as
# JSON, and the refusals of each), one file per command holding the command, its standard
# output, its standard error and its exit status, with a digest of every file a build wrote.
# The tool runs from a folder of its own beside a word frequency file made from the test
# fixture's lists, so that its ranks are the same wherever it runs.
#
#   tests/corpus/run-corpus.sh TOOL OUTDIR [SAMPLES]   writes the answers to OUTDIR
#   tests/corpus/run-corpus.sh --check TOOL            compares them with tests/corpus/expected
#
# With SAMPLES (a folder of dictionaries, such as build/bin/dicts) the search and lookup
# commands are also answered over it, into OUTDIR/samples/: for comparing two builds of the
# tool side by side on real data (those answers are not kept in the repository).
# A change that must leave the tool's behaviour alone keeps every answer byte for byte; new
# expected answers are written only on purpose, with TOOL and tests/corpus/expected as OUTDIR.
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"

if [ $# -eq 2 ] && [ "$1" = "--check" ]; then
  out="$(mktemp -d)"
  trap 'rm -rf "$out"' EXIT
  "$0" "$2" "$out/answers"
  if ! diff -r "$here/expected" "$out/answers" >"$out/diff"; then
    echo "run-corpus: the tool's answers differ from tests/corpus/expected:" >&2
    head -200 "$out/diff" >&2
    exit 1
  fi
  echo "run-corpus: $(find "$here/expected" -type f | wc -l) answers as expected"
  exit 0
fi
if [ $# -ne 2 ] && [ $# -ne 3 ]; then
  echo "usage: run-corpus.sh TOOL OUTDIR [SAMPLES] | --check TOOL" >&2
  exit 2
fi
given_tool="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
mkdir -p "$2"
out="$(cd "$2" && pwd)"
samples=""
if [ $# -eq 3 ]; then samples="$(cd "$3" && pwd)"; fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"
export HOME="$work/home" XDG_CACHE_HOME="$work/cache" XDG_DATA_HOME="$work/data"
export XDG_CONFIG_HOME="$work/config" LC_ALL=C.UTF-8
unset NO_COLOR
mkdir -p "$HOME"
# The tool takes its frequency file from its own folder.
mkdir -p "$work/bin"
cp "$given_tool" "$work/bin/quelvar-dict"
tool="$work/bin/quelvar-dict"

# run NAME STDIN ARGS...: runs the tool with ARGS (STDIN a file, or - for none) into
# OUTDIR/NAME.txt.
run() {
  local name="$1" input="$2"
  shift 2
  local file="$out/$name.txt" status=0
  mkdir -p "$(dirname "$file")"
  {
    printf '$ quelvar-dict'
    local arg
    for arg in "$@"; do
      if [ ${#arg} -gt 64 ]; then printf ' [%d characters]' ${#arg}; else printf ' %q' "$arg"; fi
    done
    printf '\n'
  } >"$file"
  if [ "$input" = "-" ]; then input=/dev/null; fi
  "$tool" "$@" <"$input" >"$work/stdout" 2>"$work/stderr" || status=$?
  {
    cat "$work/stdout"
    printf -- '-- standard error --\n'
    cat "$work/stderr"
    printf -- '-- status %d --\n' "$status"
  } >>"$file"
}

# digest NAME FOLDER: the SHA-256 of every file of a built dictionary; of a key file only
# its sections, since its header holds the stamps (times, file numbers) of the files it was
# made from.
digest() {
  local file="$out/$1.txt" path
  mkdir -p "$(dirname "$file")"
  : >"$file"
  for path in $(find "$2" -type f | LC_ALL=C sort); do
    case "$path" in
      *_keys.dat) printf '%s  %s (from byte 160)\n' \
        "$(tail -c +161 "$path" | sha256sum | cut -d' ' -f1)" "$path" >>"$file" ;;
      *) printf '%s  %s\n' "$(sha256sum <"$path" | cut -d' ' -f1)" "$path" >>"$file" ;;
    esac
  done
}

# A StarDict book of three words and a synonym, its index plain or gzipped.
be32() { printf "\\x$(printf %02x $(($1 >> 24 & 255)))\\x$(printf %02x $(($1 >> 16 & 255)))\\x$(printf %02x $(($1 >> 8 & 255)))\\x$(printf %02x $(($1 & 255)))"; }
make_stardict() {
  local folder="$1" gz="$2"
  mkdir -p "$folder"
  local texts=("a round fruit; apple" "pages bound together" "the Chinese language")
  local words=("apple" "book" "中文")
  : >"$folder/book.dict"
  : >"$folder/book.idx"
  local offset=0 i
  for i in 0 1 2; do
    printf '%s' "${texts[$i]}" >>"$folder/book.dict"
    local size
    size=$(printf '%s' "${texts[$i]}" | wc -c)
    { printf '%s\0' "${words[$i]}"; be32 $offset; be32 "$size"; } >>"$folder/book.idx"
    offset=$((offset + size))
  done
  { printf 'volume\0'; be32 1; } >"$folder/book.syn"
  local idxsize
  idxsize=$(wc -c <"$folder/book.idx")
  if [ "$gz" = gz ]; then
    gzip -n -9 "$folder/book.idx"
  fi
  printf "StarDict's dict ifo file\nversion=2.4.2\nwordcount=3\nsynwordcount=1\nidxfilesize=%s\nbookname=Corpus book\nsametypesequence=m\n" \
    "$idxsize" >"$folder/book.ifo"
}

# Inputs.
cp "$here/inputs/small.u8" "$here/inputs/words.tsv" .
cp "$root/data/basic.tsv" basic.tsv
make_stardict sd plain
make_stardict sdgz gz
cp sd/book.ifo bad.ifo && sed -i 's/wordcount=3/wordcount=4/' bad.ifo && cp sd/book.idx bad.idx &&
  cp sd/book.dict bad.dict

# The frequency file the ranks come from, made from the fixture's lists.
cp "$root/tests/fixtures/frequency/words.txt" "$root/tests/fixtures/frequency/readings.txt" \
  "$root/tests/fixtures/frequency/variants.txt" .
run frequency/fixture - frequency --notice "test lists" words.txt readings.txt variants.txt \
  bin/frequency.dat
digest files/frequency bin/frequency.dat
run frequency/error-missing - frequency missing.txt readings.txt variants.txt nowhere.dat
run frequency/error-usage - frequency words.txt

# Builds of every input kind, flat and tree, and their refusals.
run build/cedict-detect - build small.u8 dicts/a-small
run build/cedict-tree - build --tree --cedict --name 小词典 small.u8 tree/small
run build/list-flat - build --list words.tsv dicts/b-words
run build/list-tree - build --tree words.tsv tree/words
run build/basic-flat - build --list --name 基本词汇 basic.tsv basic/basic
run build/basic-tree - build --tree --list --name 基本词汇 basic.tsv tree/basic
run build/stardict-flat - build --stardict sd/book.ifo dicts/c-book
run build/stardict-tree-gz - build --stardict --tree --name 书 sdgz/book.ifo tree/book
run build/error-missing-input - build missing.u8 nowhere
run build/error-empty-name - build --name "" words.tsv nowhere
run build/error-stardict-format - build --stardict --list sd/book.ifo nowhere
run build/error-stardict-count - build --stardict bad.ifo nowhere
run build/error-option - build --flat words.tsv nowhere
run build/error-usage - build words.tsv
for folder in dicts/a-small dicts/b-words dicts/c-book tree/small tree/words tree/book \
  basic/basic tree/basic; do
  digest "files/${folder//\//-}" "$folder"
done
[ ! -e nowhere ] || echo "run-corpus: a refused build left nowhere/ behind" >>"$out/build/error-usage.txt"

# dump and rows.
run inspect/dump-flat - dump dicts/a-small/small.ini
run inspect/dump-tree - dump tree/small/small.ini
run inspect/rows-tree - rows tree/small/small.ini
run inspect/rows-tree-expanded - rows --expand-all tree/small/small.ini
run inspect/rows-list - rows --expand-all tree/words/words.ini
run inspect/error-missing - dump missing.ini

# A flat dictionary without its key file: its keys are made and kept in the cache.
mkdir -p nokeys
cp -r dicts/a-small nokeys/ && rm nokeys/a-small/small_keys.dat
cp -r tree/small nokeys/tree-small && rm nokeys/tree-small/small_keys.dat

# The search commands of every mode, each over FOLDER into PREFIX.
printf '%s\n' 中 中国 'zhong guo' egg '' '   ' 'xi'"'"'an' $'\xff\xfe' 电脑 \
  $'人\r' 我爱你们 >queries.txt
awk 'BEGIN { for (i = 0; i < 1030; ++i) printf "字"; printf "\n中\n" }' >long-lines.txt
long255="$(printf '字%.0s' $(seq 255))"
long256="$(printf '字%.0s' $(seq 256))"
long4097="$(printf '字%.0s' $(seq 4097))"
searches() {
  local prefix="$1" folder="$2"
  run "$prefix/begins" - search 中 "$folder"
  run "$prefix/begins-show" - search --show 中国 "$folder"
  run "$prefix/begins-trad" - search 中國 "$folder"
  run "$prefix/begins-none" - search 没有 "$folder"
  run "$prefix/exact" - search --exact 中 "$folder"
  run "$prefix/exact-trad" - search --exact 電腦 "$folder"
  run "$prefix/contains" - search --contains 国 "$folder"
  run "$prefix/contains-ascii" - search --contains OK "$folder"
  run "$prefix/full-text" - search --full-text China "$folder"
  run "$prefix/full-text-exact" - search --exact --full-text egg "$folder"
  run "$prefix/full-text-show" - search --contains --full-text --show people "$folder"
  run "$prefix/pinyin" - search --pinyin zhongguo "$folder"
  run "$prefix/pinyin-tone" - search --pinyin zhong1guo "$folder"
  run "$prefix/pinyin-v" - search --pinyin lv4 "$folder"
  run "$prefix/pinyin-u-colon" - search --pinyin --show "lu:" "$folder"
  run "$prefix/pinyin-latin" - search --pinyin kalaok "$folder"
  run "$prefix/pinyin-spaces" - search --pinyin " Ni  MEN " "$folder"
  run "$prefix/pinyin-empty" - search --pinyin "" "$folder"
  run "$prefix/pinyin-other" - search --pinyin 中 "$folder"
  run "$prefix/english" - search --english egg "$folder"
  run "$prefix/english-show" - search --english --show run "$folder"
  run "$prefix/english-inside" - search --english computer "$folder"
  run "$prefix/english-words" - search --english "you (several" "$folder"
  run "$prefix/english-water" - search --english WATER "$folder"
  run "$prefix/english-empty" - search --english "" "$folder"
  run "$prefix/english-no-letter" - search --english "123 ;" "$folder"
  run "$prefix/english-not-gbk" - search --english "egg 😀" "$folder"
  run "$prefix/sentence" - search --sentence "我爱你们，卡拉OK和伯纳斯－李。" "$folder"
  run "$prefix/sentence-show" - search --sentence --show 中国人学生 "$folder"
  run "$prefix/sentence-blank" - search --sentence "   " "$folder"
  run "$prefix/sentence-long" - search --sentence "$long4097" "$folder"
  run "$prefix/auto-chinese" - search --auto 中国 "$folder"
  run "$prefix/auto-sentence" - search --auto 我爱学生 "$folder"
  run "$prefix/auto-latin" - search --auto ni "$folder"
  run "$prefix/auto-apostrophe" - search --auto "xi'an" "$folder"
  run "$prefix/auto-english" - search --auto --show egg "$folder"
  run "$prefix/auto-other" - search --auto "Ａ" "$folder"
  run "$prefix/auto-digits" - search --auto 123 "$folder"
  run "$prefix/auto-blank" - search --auto "  " "$folder"
  run "$prefix/auto-long-latin" - search --auto "$(printf 'a%.0s' $(seq 256))" "$folder"
  run "$prefix/error-empty" - search "" "$folder"
  run "$prefix/error-255" - search "$long255" "$folder"
  run "$prefix/error-256" - search "$long256" "$folder"
  run "$prefix/error-not-gbk" - search "中😀" "$folder"
  run "$prefix/error-not-utf8" - search $'\xe4\xb8' "$folder"
  run "$prefix/error-clash" - search --pinyin --english ni "$folder"
  run "$prefix/error-mode-exact" - search --pinyin --exact ni "$folder"
  run "$prefix/error-mode-full-text" - search --english --full-text egg "$folder"
  run "$prefix/error-auto-contains" - search --auto --contains egg "$folder"
  run "$prefix/error-sentence-exact" - search --sentence --exact 中 "$folder"
  run "$prefix/error-option" - search --fuzzy 中 "$folder"
  run "$prefix/error-folder" - search 中 missing-folder
  run "$prefix/error-not-folder" - search 中 small.u8
  run "$prefix/batch-begins" queries.txt search - "$folder"
  run "$prefix/batch-exact" queries.txt search --exact - "$folder"
  run "$prefix/batch-full-text" queries.txt search --full-text - "$folder"
  run "$prefix/batch-pinyin" queries.txt search --pinyin - "$folder"
  run "$prefix/batch-english" queries.txt search --english - "$folder"
  run "$prefix/batch-sentence" queries.txt search --sentence - "$folder"
  run "$prefix/batch-auto" queries.txt search --auto --show - "$folder"
  run "$prefix/batch-long" long-lines.txt search - "$folder"
  run "$prefix/batch-long-sentence" long-lines.txt search --sentence - "$folder"
  run "$prefix/lookup" - lookup 中国 "$folder"
  run "$prefix/lookup-json" - lookup --json 中 "$folder"
  run "$prefix/lookup-exact" - lookup --exact 中 "$folder"
  run "$prefix/lookup-contains-full" - lookup --contains --full-text --json people "$folder"
  run "$prefix/lookup-pinyin" - lookup --pinyin zhongguo "$folder"
  run "$prefix/lookup-english-json" - lookup --english --json egg "$folder"
  run "$prefix/lookup-sentence" - lookup --sentence 我爱你们 "$folder"
  run "$prefix/lookup-auto-latin" - lookup --auto "xi'an" "$folder"
  run "$prefix/lookup-escapes-json" - lookup --json 引号 "$folder"
  run "$prefix/lookup-none" - lookup 没有 "$folder"
  run "$prefix/lookup-none-json" - lookup --json 没有 "$folder"
  run "$prefix/lookup-batch" queries.txt lookup - "$folder"
  run "$prefix/lookup-batch-json" queries.txt lookup --json - "$folder"
  run "$prefix/lookup-batch-pinyin" queries.txt lookup --pinyin --json - "$folder"
  run "$prefix/lookup-error-blank" - lookup "  " "$folder"
  run "$prefix/lookup-error-not-utf8" - lookup $'\xc3' "$folder"
  run "$prefix/lookup-error-not-gbk" - lookup "😀" "$folder"
  run "$prefix/lookup-error-256" - lookup "$long256" "$folder"
  run "$prefix/lookup-error-show" - lookup --show 中 "$folder"
  run "$prefix/lookup-error-clash" - lookup --auto --pinyin ni "$folder"
  run "$prefix/lookup-error-folder" - lookup 中 missing-folder
  run "$prefix/lookup-error-usage" - lookup
}

searches search dicts
searches nokeys nokeys
searches tree tree
run usage/none -
run usage/unknown - frobnicate
if [ -n "$samples" ]; then
  searches samples "$samples"
fi
