#!/usr/bin/env bash
# Builds everything and runs every test under Wine, then prints one closing
# line for both architectures.
set -uo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${TRV_BUILD:-$root/build}"
bash "$root/tools/build.sh" || { echo "build failed"; exit 1; }

export WINEPREFIX="$build/wineprefix"
bash "$root/tools/prefix-init.sh" "$WINEPREFIX" win64 || exit 1
source "$root/tools/wine-env.sh"
# A persistent wineserver keeps the prefix warm between the test processes.
wineserver -p >/dev/null 2>&1 </dev/null
trap 'WINEPREFIX="$build/wineprefix" wineserver -k >/dev/null 2>&1; WINEPREFIX="$build/wineprefix32" wineserver -k >/dev/null 2>&1' EXIT

passed=0; failed=0; rc=0
for arch in x86_64 i686; do
  log="$build/ctest-$arch.log"
  ctest --test-dir "$build/$arch" -j"$(nproc)" --output-on-failure --timeout 300 2>&1 | tee "$log"
  line=$(grep -E 'tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" | tail -n 1)
  if [ -z "$line" ]; then echo "$arch: ctest ran no tests"; rc=1; continue; fi
  total=$(sed -E 's/.* out of ([0-9]+).*/\1/' <<<"$line")
  bad=$(sed -E 's/.*passed, ([0-9]+) tests? failed.*/\1/' <<<"$line")
  passed=$((passed + total - bad)); failed=$((failed + bad))
  [ "$bad" = 0 ] || rc=1
done
echo "$passed passed, $failed failed"
[ $((passed + failed)) -gt 0 ] || rc=1
exit $rc
