#!/usr/bin/env bash
# Builds the native program (and its tests and tools) into BUILD_DIR (default: build).
# Arguments that begin with - go to CMake's configure step, e.g. -DPELORIX_SANITIZE=ON; the
# others name the targets to build, e.g. pelrx (default: all). With -DBUILD_TESTING=OFF the
# test libraries are neither needed nor installed.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$top/build}

options=()
targets=()
testing=(libgtest-dev libgmock-dev libbenchmark-dev)
for argument in "$@"; do
    case $argument in
    -DBUILD_TESTING=OFF) options+=("$argument") testing=() ;;
    -*) options+=("$argument") ;;
    *) targets+=(--target "$argument") ;;
    esac
done

bash "$top/tools/install-packages.sh" g++ cmake ninja-build "${testing[@]}" libx11-dev libxext-dev libxrandr-dev \
    libxft-dev libfreetype-dev libfontconfig-dev fonts-dejavu-core
cmake -S "$top" -B "$build" -G Ninja "${options[@]}" >/dev/null
cmake --build "$build" --parallel "${targets[@]}"
