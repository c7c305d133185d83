#!/usr/bin/env bash
# Two builds of the window program side by side on a virtual X display with the CC-CEDICT
# sample: the first paint and the resident memory at its first paint (window_start_bench) at
# scale 2 and 4, and from input to the last X damage at scale 2 (window_input_bench: a tap on
# the long entry's scroll bar track, and Enter on a search that fills the result list). Rounds
# alternate which build goes first, so that a drifting machine load weighs on both alike; each
# figure is the median of the rounds' medians, and the ratio is NEW against BASE.
#
# usage: bench/scale_compare.sh BASE_BUILDDIR NEW_BUILDDIR [ROUNDS] [RUNS]   (default 4, 5;
#        Release or RelWithDebInfo builds; the measuring programs come from NEW_BUILDDIR,
#        the CC-CEDICT sample from either)
set -euo pipefail

cd "$(dirname "$0")/.."
base="$1"
new="$2"
rounds="${3:-4}"
runs="${4:-5}"
start_bench="$new/bin/window_start_bench"
input_bench="$new/bin/window_input_bench"
cedict="$new/bin/dicts/cedict"
[ -d "$cedict" ] || cedict="$base/bin/dicts/cedict"
for file in "$start_bench" "$input_bench" "$base/bin/quelvar" "$new/bin/quelvar"; do
  if [ ! -x "$file" ]; then
    echo "scale_compare: $file is missing" >&2
    exit 2
  fi
done
if [ ! -d "$cedict" ]; then
  echo "scale_compare: the CC-CEDICT sample is missing; scripts/build.sh makes it" >&2
  exit 2
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Each build's program with only the CC-CEDICT sample below its folder, not searching as the
# user types (the input figures time the Enter key).
for which in base new; do
  dir="$work/$which"
  mkdir -p "$dir/dicts"
  src=$base
  [ "$which" = new ] && src=$new
  cp "$src/bin/quelvar" "$dir/quelvar"
  ln -s "$(cd "$cedict" && pwd)" "$dir/dicts/cedict"
  printf '[Tobrim]\r\nSearchAsYouType = 0\r\n' > "$dir/Tobrim.ini"
done

unset WAYLAND_DISPLAY SDL_VIDEODRIVER QV_SCALE
value() { awk -F'\t' -v k="$2" '$1 == k { print $2 }' "$1"; }
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }

# start SCALE SCREEN: rounds of window_start_bench for both builds, in turn.
start() {
  local scale=$1 screen=$2
  for round in $(seq 1 "$rounds"); do
    local order="base new"
    [ $((round % 2)) -eq 0 ] && order="new base"
    for which in $order; do
      xvfb-run -a -s "-screen 0 ${screen}x24 -nolisten tcp" \
        "$start_bench" --runs "$runs" --scale "$scale" "$work/$which/quelvar" \
        > "$work/start-$scale-$which-$round"
      value "$work/start-$scale-$which-$round" 'window first paint ms' >> "$work/paint-$scale-$which"
      value "$work/start-$scale-$which-$round" 'window resident MiB' >> "$work/memory-$scale-$which"
    done
  done
}

input() {
  for round in $(seq 1 "$rounds"); do
    local order="base new"
    [ $((round % 2)) -eq 0 ] && order="new base"
    for which in $order; do
      xvfb-run -a -s "-screen 0 1920x1080x24 -nolisten tcp" \
        "$input_bench" --runs "$runs" --scale 2 "$work/$which/quelvar" 起 中 \
        > "$work/input-$which-$round"
      value "$work/input-$which-$round" 'scroll bar track tap ms' >> "$work/tap-$which"
      value "$work/input-$which-$round" 'search with enter ms' >> "$work/search-$which"
    done
  done
}

line() {
  local label=$1 file=$2
  local b n
  b=$(median < "$work/$file-base")
  n=$(median < "$work/$file-new")
  printf '  %-44s base %8s   new %8s   ratio %s\n' "$label" "$b" "$n" \
    "$(awk -v b="$b" -v n="$n" 'BEGIN { printf "%.2f", n / b }')"
}

echo "== Window program, CC-CEDICT, $rounds rounds of $runs runs each; load $(cut -d' ' -f1-3 /proc/loadavg) =="
start 2 1920x1080
start 4 3840x2160
input
line "first paint ms, scale 2" paint-2
line "first paint ms, scale 4" paint-4
line "resident MiB at first paint, scale 2" memory-2
line "resident MiB at first paint, scale 4" memory-4
line "scroll bar track tap to last damage ms, 2" tap
line "Enter to full result list's last damage, 2" search
echo "   (load at the end $(cut -d' ' -f1-3 /proc/loadavg))"
