#!/usr/bin/env bash
# Creates a Wine prefix for the tests, once: null display driver, CJK font
# replacements, every browser replaced by the recorder. Usage: prefix-init.sh PREFIX [win64|win32]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
export WINEPREFIX="$1"
export WINEARCH="${2:-win64}"
source "$here/wine-env.sh"
stamp="$WINEPREFIX/.trv-ready"
[ -f "$stamp" ] && exit 0
mkdir -p "$(dirname "$WINEPREFIX")"
exec 9>"$WINEPREFIX.lock"
flock 9
[ -f "$stamp" ] && exit 0
rm -rf "$WINEPREFIX"
wine wineboot -i >/dev/null 2>&1 9>&- || true
wineserver -w 9>&-

tools="$WINEPREFIX/drive_c/trvtools"
mkdir -p "$tools"
if [ "$WINEARCH" = win32 ]; then cc=i686-w64-mingw32-gcc-posix; else cc=x86_64-w64-mingw32-gcc-posix; fi
$cc -O2 -static -mwindows -o "$tools/recorder.exe" "$here/recorder/recorder.c"
for ie in "$WINEPREFIX/drive_c/Program Files/Internet Explorer" "$WINEPREFIX/drive_c/Program Files (x86)/Internet Explorer"; do
  if [ -d "$ie" ]; then cp "$tools/recorder.exe" "$ie/iexplore.exe"; fi
done

reg="$tools/setup.reg"
{
  printf 'Windows Registry Editor Version 5.00\r\n\r\n'
  printf '[HKEY_CURRENT_USER\\Software\\Wine\\Drivers]\r\n"Graphics"="null"\r\n\r\n'
  printf '[HKEY_CURRENT_USER\\Software\\Wine\\WineDbg]\r\n"ShowCrashDialog"=dword:00000000\r\n\r\n'
  printf '[HKEY_CURRENT_USER\\Software\\Wine\\Fonts\\Replacements]\r\n'
  printf '"宋体"="AR PL UMing CN"\r\n"SimSun"="AR PL UMing CN"\r\n"新宋体"="AR PL UMing CN"\r\n'
  printf '"NSimSun"="AR PL UMing CN"\r\n"黑体"="WenQuanYi Micro Hei"\r\n"SimHei"="WenQuanYi Micro Hei"\r\n'
  printf '"微软雅黑"="WenQuanYi Micro Hei"\r\n"Microsoft YaHei"="WenQuanYi Micro Hei"\r\n'
  printf '"Times New Roman"="Liberation Serif"\r\n"Arial"="Liberation Sans"\r\n"Courier New"="Liberation Mono"\r\n\r\n'
  printf '[HKEY_CURRENT_USER\\Software\\Wine\\WineBrowser]\r\n"Browsers"="/bin/false"\r\n\r\n'
  for scheme in http https; do
    printf '[HKEY_CLASSES_ROOT\\%s\\shell\\open\\command]\r\n@="\\"C:\\\\trvtools\\\\recorder.exe\\" %%1"\r\n\r\n' "$scheme"
  done
} | iconv -f UTF-8 -t UTF-16LE | { printf '\xff\xfe'; cat; } > "$reg"
wine regedit /S 'C:\trvtools\setup.reg' >/dev/null 2>&1 9>&-
# The desktop process must start again to pick up the null driver.
wineserver -k 9>&- || true
wineserver -w 9>&- || true
touch "$stamp"
