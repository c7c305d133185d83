#!/usr/bin/env bash
# Makes the sample dictionaries below the given folder (usually build/bin).
set -euo pipefail
echo "make-samples: not written yet" >&2
