#!/usr/bin/env bash
# Builds everything and looks a word up in the sample dictionaries: scripts/run.sh [WORD].
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/build.sh
word="${1:-中国}"
build/bin/quelvar-dict search --show "$word" build/bin || true
