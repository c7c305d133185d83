#!/usr/bin/env bash
# Checks that every C++ file of the repository is formatted with its .clang-format by
# clang-format 14; names each file that is not and ends with status 1.
set -euo pipefail
cd "$(dirname "$0")/.."

format=$(command -v clang-format-14 || command -v clang-format || true)
if [ -z "$format" ]; then
  echo "check-format: clang-format 14 is not installed (scripts/install-deps.sh installs it)" >&2
  exit 1
fi
status=0
while IFS= read -r -d '' file; do
  if ! "$format" --dry-run -Werror "$file" >/dev/null 2>&1; then
    echo "check-format: not formatted: $file" >&2
    status=1
  fi
done < <(git ls-files -z -- '*.cpp' '*.h')
exit $status
