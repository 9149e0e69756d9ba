#!/usr/bin/env bash
# check-imports.sh OBJDUMP FILE...: fails when a binary imports a DLL of the compiler's runtime.
set -u
objdump="$1"; shift
rc=0
for f in "$@"; do
  [ -n "$f" ] || continue
  dlls=$("$objdump" -p "$f" | sed -n 's/^\s*DLL Name: //p')
  echo "$f: $(echo $dlls)"
  if echo "$dlls" | grep -qiE 'libgcc|libstdc|libwinpthread|msvcp'; then
    echo "  imports a runtime DLL"; rc=1
  fi
done
exit $rc
