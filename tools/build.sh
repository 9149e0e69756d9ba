#!/usr/bin/env bash
# Configures and builds both architectures: build/x86_64 (Trivasel, its tests,
# the reference core) and build/i686 (Kestrune, Uninstall and their tests).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${TRV_BUILD:-$root/build}"
bash "$root/tools/setup.sh"
for arch in x86_64 i686; do
  if [ ! -f "$build/$arch/CMakeCache.txt" ]; then
    cmake -S "$root" -B "$build/$arch" -DCMAKE_BUILD_TYPE=Release \
          -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-$arch.cmake" >/dev/null
  fi
  cmake --build "$build/$arch" -j"$(nproc)" -- --no-print-directory >/dev/null
done
