#!/usr/bin/env bash
# Configures and builds the program and its tools into build/ (programs in build/bin/), and
# makes the sample dictionaries below build/bin/.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQV_WERROR=ON >/dev/null
cmake --build build
scripts/make-samples.sh build/bin
scripts/fetch-handwriting-data.sh build
