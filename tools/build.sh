#!/usr/bin/env bash
# Builds the native program (and its tests and tools) into BUILD_DIR (default: build).
# Extra arguments go to CMake's configure step, e.g. -DPELORIX_SANITIZE=ON.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$top/build}

bash "$top/tools/install-packages.sh" g++ cmake ninja-build libgtest-dev libgmock-dev libbenchmark-dev \
    libx11-dev libxext-dev libxrandr-dev libxft-dev libfreetype-dev libfontconfig-dev fonts-dejavu-core
cmake -S "$top" -B "$build" -G Ninja "$@" >/dev/null
cmake --build "$build" --parallel
