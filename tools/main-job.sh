#!/usr/bin/env bash
# The main job: the reference core loads the real Trivasel.dll under Wine and
# drives it through a typed session, printing what the plug-in sends back.
# Arguments go to the session program (see README).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${TRV_BUILD:-$root/build}"
bash "$root/tools/build.sh"
exec "$build/x86_64/wine-run" "$build/x86_64/bin/refcore_session.exe" "$@"
