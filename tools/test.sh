#!/usr/bin/env bash
# Builds everything and runs every test: the native program's suites headless and on a virtual
# X display, the suites and an unattended run under AddressSanitizer and UBSan, bounded fuzzing
# of the two input readers, then the Windows program cross-compiled with mingw-w64 and run
# under Wine, and the .deb and .zip packages.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
native=${BUILD_DIR:-$top/build}
windows=$top/build-windows
jobs=$(nproc)

# Every build here treats a compiler warning as an error.
BUILD_DIR=$native bash "$top/tools/build.sh" -DPELORIX_WERROR=ON
env -u DISPLAY ctest --test-dir "$native" --output-on-failure --parallel "$jobs" --timeout 300

# The same program on a virtual X display: real windows, drawing and clicks.
bash "$top/tools/install-packages.sh" xvfb xauth xdotool imagemagick
bash "$top/tests/x11/run.sh" "$native"

bash "$top/tools/install-packages.sh" clang libclang-rt-dev
PELORIX_JOBS=$jobs sh "$top/tests/sanitize.sh" "$top/build-sanitize"
sh "$top/tests/fuzz/run.sh" "${PELORIX_FUZZ_SECONDS:-30}"

bash "$top/tools/install-packages.sh" g++-mingw-w64-x86-64 binutils-mingw-w64-x86-64 googletest
# From the source alone: the build makes its own picture generator for this machine.
cmake --preset windows -S "$top" -DPELORIX_WERROR=ON >/dev/null
cmake --build "$windows" --parallel
echo "Built $windows/Pelrx.exe"

# The .deb and the Windows .zip, checked as a user unpacks them.
bash "$top/tools/install-packages.sh" dpkg-dev unzip
(cd "$native" && cpack -G DEB >/dev/null 2>&1) || { echo "cpack: the .deb failed" >&2; exit 1; }
(cd "$windows" && cpack -G ZIP >/dev/null 2>&1) || { echo "cpack: the .zip failed" >&2; exit 1; }
bash "$top/tests/packages/run.sh" "$native" "$windows"

# Pelrx.exe under Wine on a virtual display, and pelrx, judged by the same log checker.
bash "$top/tests/wine/run.sh" "$native" "$windows"
