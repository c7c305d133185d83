#!/usr/bin/env bash
# Fails when a C++ file of the repository is not formatted as the repository's .clang-format
# says (clang-format 14, Debian 12's), naming the files that are not.
set -euo pipefail
cd "$(dirname "$0")/.."

format=clang-format-14
command -v "$format" >/dev/null || format=clang-format
if ! "$format" --version | grep -q 'version 14\.'; then
  echo "check-format: clang-format 14 is needed ($("$format" --version))" >&2
  exit 2
fi
unformatted=()
while IFS= read -r -d '' file; do
  if ! "$format" --dry-run -Werror "$file" >/dev/null 2>&1; then
    unformatted+=("$file")
  fi
done < <(git ls-files -z -- '*.cpp' '*.h' '*.cc' '*.hpp')
if [ ${#unformatted[@]} -gt 0 ]; then
  echo "check-format: not formatted (run clang-format -i on them):" >&2
  printf '  %s\n' "${unformatted[@]}" >&2
  exit 1
fi
