#!/usr/bin/env bash
# The install end to end: `cmake --install` into a temporary prefix writes exactly the
# program's files; the desktop entry validates, both manual pages show, the icons are PNG at
# their sizes; the installed program starts from PREFIX/bin/quelvar; as a user who cannot
# write the prefix, the program's code finds the samples and the user's own dictionary and
# keeps its settings and history across two runs in ~/.config/quelvar; and the uninstall
# leaves nothing behind.
#
# usage: install_test.sh BUILDDIR DRIVER UNINSTALL_SCRIPT SAMPLES_DIR FREQUENCY_FILE
# Exit status 77 (skipped) when no sample dictionaries were made, or when running as root
# without a user nobody to run the program as.
set -euo pipefail

build="$1"
driver="$2"
uninstall_script="$3"
samples="$4"
frequency="$5"  # installed, with frequency-notice.txt beside it, when set-up made them

if [ ! -f "$samples/basic/basic.ini" ]; then
  echo "skipped: no sample dictionaries in $samples (scripts/make-samples.sh makes them)"
  exit 77
fi
# The tests may run as root, who can write every folder: the program then runs as nobody.
if [ "$(id -u)" -eq 0 ]; then
  if ! id nobody >/dev/null 2>&1; then
    echo "skipped: running as root, and there is no user nobody to run the program as"
    exit 77
  fi
  run_user=nobody
  as_user() { runuser -u nobody -- "$@"; }
  # The same without a process in between, for a program started in the background.
  exec_as_user() { exec setpriv --reuid=nobody --regid="$(id -g nobody)" --clear-groups "$@"; }
else
  run_user="$(id -un)"
  as_user() { "$@"; }
  exec_as_user() { exec "$@"; }
fi

work="$(mktemp -d)"
manifest="$build/install_manifest.txt"
saved_manifest=""
program_pid=""
cleanup() {
  if [ -n "$program_pid" ]; then kill "$program_pid" 2>/dev/null || true; fi
  chmod -R u+w "$work" 2>/dev/null || true
  rm -rf "$work"
  # The install wrote the build's manifest; a developer's own install keeps theirs.
  if [ -n "$saved_manifest" ]; then
    mv "$saved_manifest" "$manifest"
  else
    rm -f "$manifest"
  fi
}
if [ -f "$manifest" ]; then
  saved_manifest="$(mktemp)"
  cp "$manifest" "$saved_manifest"
fi
trap cleanup EXIT
fail() {
  echo "FAILED: $*" >&2
  exit 1
}

prefix="$work/prefix"
chmod 755 "$work"
cmake --install "$build" --prefix "$prefix" >"$work/install.log" || {
  cat "$work/install.log"
  fail "cmake --install"
}
cp "$manifest" "$work/manifest.txt"

# ---- What the install wrote ----
expected="$( {
  printf '%s\n' bin/quelvar bin/quelvar-dict lib/quelvar/quelvar \
    share/applications/quelvar.desktop share/man/man1/quelvar.1 share/man/man1/quelvar-dict.1
  for size in 32 64 128 256; do echo "share/icons/hicolor/${size}x${size}/apps/quelvar.png"; done
  (cd "$samples" && find . -type f | sed 's|^\./|lib/quelvar/dicts/|')
  if [ -f "$frequency" ]; then echo lib/quelvar/frequency.dat; fi
  if [ -f "$(dirname "$frequency")/frequency-notice.txt" ]; then
    echo lib/quelvar/frequency-notice.txt
  fi
} | sort)"
actual="$(cd "$prefix" && find . \( -type f -o -type l \) | sed 's|^\./||' | sort)"
if [ "$actual" != "$expected" ]; then
  diff <(echo "$expected") <(echo "$actual") || true
  fail "the installed files differ from the expected ones (< expected, > installed)"
fi
if [ -f "$frequency" ]; then
  cmp -s "$frequency" "$prefix/lib/quelvar/frequency.dat" || fail "frequency.dat differs"
fi
if [ -f "$prefix/lib/quelvar/frequency-notice.txt" ]; then
  grep -q "License: Expat" "$prefix/lib/quelvar/frequency-notice.txt" &&
    grep -q "UNICODE, INC. LICENSE AGREEMENT" "$prefix/lib/quelvar/frequency-notice.txt" ||
    fail "frequency-notice.txt lacks a licence"
fi
[ "$(readlink "$prefix/bin/quelvar")" = "../lib/quelvar/quelvar" ] ||
  fail "bin/quelvar is not a link to ../lib/quelvar/quelvar"
echo "installed exactly the $(echo "$actual" | wc -l) expected files; bin/quelvar links to the program"

command -v desktop-file-validate >/dev/null || fail "desktop-file-validate is missing (scripts/install-deps.sh)"
desktop-file-validate "$prefix/share/applications/quelvar.desktop" ||
  fail "desktop-file-validate refuses quelvar.desktop"
grep -q '^Name\[zh_CN\]=' "$prefix/share/applications/quelvar.desktop" ||
  fail "the desktop entry has no Chinese name"
echo "desktop-file-validate accepts quelvar.desktop"

for page in "quelvar:quelvar - look up words in Chinese dictionaries" \
  "quelvar-dict:quelvar-dict - build, inspect and search Quelvar dictionaries"; do
  name="${page%%:*}"
  shown="$(LC_ALL=C.UTF-8 MANPAGER=cat MANWIDTH=100 man -l "$prefix/share/man/man1/$name.1" 2>&1)" ||
    fail "man -l $name.1: $shown"
  grep -qF "${page#*:}" <<<"$shown" || fail "man -l $name.1 does not show its NAME line"
  warnings="$(LC_ALL=C.UTF-8 MANPAGER=cat man --warnings -l "$prefix/share/man/man1/$name.1" 2>&1 >/dev/null)"
  [ -z "$warnings" ] || fail "man --warnings on $name.1: $warnings"
done
echo "man -l shows both manual pages, without warnings"

# PNG header: the width and height, 8 bits per channel, colour type 6 (RGBA).
for size in 32 64 128 256; do
  header="$(od -An -tu1 -j16 -N10 "$prefix/share/icons/hicolor/${size}x${size}/apps/quelvar.png" | tr -s ' ')"
  want=" $((size >> 24 & 255)) $((size >> 16 & 255)) $((size >> 8 & 255)) $((size & 255))"
  [ "$header" = "$want$want 8 6" ] || fail "icon ${size}x${size} has the PNG header$header"
done
echo "the icons are RGBA PNG files of 32, 64, 128 and 256 pixels"

# ---- A user who cannot write the prefix ----
# The program's own Tobrim.ini gives the first defaults; the user adds a dictionary of their own.
printf '[Tobrim]\r\nFontSize = 14\r\n' >"$prefix/lib/quelvar/Tobrim.ini"
home="$work/home"
run="$work/run"
mkdir -p "$home" "$run" "$work/tmp"
printf '喵\tmiāo\\nthe sound a cat makes\n' >"$work/mine.tsv"
cp "$driver" "$work/driver"
chmod 755 "$work/driver"
chmod 644 "$work/mine.tsv"
chown "$run_user" "$home" "$run" "$work/tmp"
chmod 700 "$run"
if [ "$(id -u)" -ne 0 ]; then chmod -R a-w "$prefix"; fi
user_env=(env -u XDG_CONFIG_HOME -u XDG_DATA_HOME "HOME=$home" "XDG_RUNTIME_DIR=$run"
  "TMPDIR=$work/tmp" QV_BACKEND=headless)
if as_user touch "$prefix/lib/quelvar/probe" 2>/dev/null; then
  fail "$run_user can write the program's folder; the test needs a user who cannot"
fi
listing() { (cd "$prefix" && find . -printf '%p %s %T@\n' | sort); }
before="$(listing)"

as_user "${user_env[@]}" "$prefix/bin/quelvar-dict" build --list --name 我的词典 "$work/mine.tsv" \
  "$home/.local/share/quelvar/dicts/mine" >/dev/null || fail "building the user's dictionary"

# The installed program itself starts from its link and publishes its window.
(exec_as_user "${user_env[@]}" "$prefix/bin/quelvar") &
program_pid=$!
for _ in $(seq 200); do
  if compgen -G "$run/quelvar/*" >/dev/null; then break; fi
  if ! kill -0 "$program_pid" 2>/dev/null; then break; fi
  sleep 0.05
done
compgen -G "$run/quelvar/*" >/dev/null || fail "the installed program did not start from PREFIX/bin/quelvar"
kill "$program_pid"
wait "$program_pid" 2>/dev/null || true
program_pid=""
echo "PREFIX/bin/quelvar starts and shows its window, as $run_user"

echo "-- first run, as $run_user"
as_user "${user_env[@]}" "$work/driver" "$prefix/bin/quelvar" first || fail "the first run"
settings="$home/.config/quelvar/Tobrim.ini"
[ -f "$settings" ] || fail "the first run wrote no $settings"
for line in 'FontSize = 14' 'SearchType = 1' '[history]' '1 = '; do
  grep -qF "$line" "$settings" || fail "$settings lacks '$line'"
done
echo "-- second run, as $run_user"
as_user "${user_env[@]}" "$work/driver" "$prefix/bin/quelvar" second || fail "the second run"
[ "$(listing)" = "$before" ] || fail "the runs changed something in the prefix"
echo "settings and history kept in ~/.config/quelvar across two runs; the prefix unchanged"

# ---- Uninstall ----
chmod -R u+w "$prefix"
rm "$prefix/lib/quelvar/Tobrim.ini"  # the administrator's own file, not the install's
cmake -DMANIFEST="$work/manifest.txt" -P "$uninstall_script" >/dev/null
left="$(cd "$prefix" && find . \( -type f -o -type l \) | sed 's|^\./||')"
[ -z "$left" ] || fail "the uninstall left files: $left"
[ ! -e "$prefix/lib/quelvar" ] || fail "the uninstall left the program's folder"
echo "the uninstall removed every file and the program's folder"
