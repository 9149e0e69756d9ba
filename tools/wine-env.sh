# Sourced: the environment every Wine process of the project runs with.
# Needs WINEPREFIX set by the caller (one prefix per build folder).
_trv_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
export LOCPATH="$_trv_root/.cache/locale"
{ export LC_ALL=zh_CN.UTF-8 LANG=zh_CN.UTF-8; } 2>/dev/null
export WINEDEBUG=-all
# No Mono/Gecko prompts; a crash ends the process at once instead of waiting in the debugger.
export WINEDLLOVERRIDES="mscoree,mshtml=;winedbg.exe=d"
export WINEARCH="${WINEARCH:-win64}"
unset DISPLAY WAYLAND_DISPLAY
