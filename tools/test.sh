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

# The suites' outside tools, there before the build looks for them: mingw-w64, whose windres (with
# its preprocessor and windows.h) compiles the resource script that our tables must match, and a
# JSON reader for the chart's export.
bash "$top/tools/require.sh" x86_64-w64-mingw32-windres:binutils-mingw-w64-x86-64 \
    x86_64-w64-mingw32-g++:g++-mingw-w64-x86-64 python3:python3
# Every build here treats a compiler warning as an error.
# Configured for /usr, as a distribution builds it: the .deb below is made from this build.
BUILD_DIR=$native bash "$top/tools/build.sh" -DPELORIX_WERROR=ON -DCMAKE_INSTALL_PREFIX=/usr
# The x11 and wine stages run below, once what they need is installed.
env -u DISPLAY ctest --test-dir "$native" --output-on-failure --parallel "$jobs" --timeout 300 -LE "x11|wine"

# The same program on a virtual X display: real windows, drawing and clicks.
bash "$top/tests/x11/run.sh" "$native"

bash "$top/tools/install-packages.sh" clang libclang-rt-dev
PELORIX_JOBS=$jobs sh "$top/tests/sanitize.sh" "$top/build-sanitize"
sh "$top/tests/fuzz/run.sh" "${PELORIX_FUZZ_SECONDS:-30}"

# GoogleTest's sources, for the layer's suites built with mingw-w64 (a library, no command).
bash "$top/tools/install-packages.sh" googletest
# From the source alone: the build makes its own picture generator for this machine.
cmake --preset windows -S "$top" -DPELORIX_WERROR=ON >/dev/null
cmake --build "$windows" --parallel
echo "Built $windows/Pelrx.exe"

# The .deb and the Windows .zip, checked as a user unpacks them.
# cpack's shared-library dependencies need file and dpkg-shlibdeps; its account is shown on a failure.
bash "$top/tools/require.sh" file:file dpkg-shlibdeps:dpkg-dev lintian:lintian
pack() {
    (cd "$1" && cpack -G "$2" >"$1/cpack-$2.log" 2>&1) ||
        { cat "$1/cpack-$2.log" >&2; echo "cpack: the $2 package failed" >&2; exit 1; }
}
pack "$native" DEB
pack "$windows" ZIP
bash "$top/tests/packages/run.sh" "$native" "$windows"

# Pelrx.exe under Wine on a virtual display, and pelrx, judged by the same log checker.
bash "$top/tests/wine/run.sh" "$native" "$windows"
