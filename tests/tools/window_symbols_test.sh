#!/usr/bin/env bash
# The command-line tool is built on the engine and the builder alone: it must link no symbol of
# the device layer's windows, menus, messages or timers. Prints any it finds and fails.
#   window_symbols_test.sh PROGRAM
set -euo pipefail
if [ $# -ne 1 ]; then
  echo "usage: window_symbols_test.sh PROGRAM" >&2
  exit 2
fi
symbols="$(nm -C "$1")"
if [ -z "$symbols" ]; then
  echo "window_symbols_test: nm read no symbols from $1" >&2
  exit 1
fi
found="$(grep -E 'Menu|HMENU|HWND|Window|Message|Timer' <<<"$symbols" || true)"
if [ -n "$found" ]; then
  echo "window_symbols_test: $1 links window code:" >&2
  echo "$found" >&2
  exit 1
fi
echo "window_symbols_test: $(wc -l <<<"$symbols") symbols, none of windows, menus, messages or timers"
