#!/usr/bin/env bash
# Installs what the build and the tests need, only when it is missing, and
# generates the zh_CN.UTF-8 locale into the project's cache folder.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

pkgs=(cmake make g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix wine wine64 wine32:i386
      googletest locales fonts-arphic-uming fonts-wqy-microhei fonts-liberation
      rime-data-pinyin-simp rime-data-wubi)
missing=()
for p in "${pkgs[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  if [ "$(id -u)" != 0 ]; then echo "setup: run as root to install packages" >&2; exit 1; fi
  dpkg --print-foreign-architectures | grep -qx i386 || dpkg --add-architecture i386
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

loc="$root/.cache/locale"
if [ ! -f "$loc/zh_CN.UTF-8/LC_CTYPE" ]; then
  mkdir -p "$loc"
  localedef -i zh_CN -f UTF-8 "$loc/zh_CN.UTF-8" 2>/dev/null || test -f "$loc/zh_CN.UTF-8/LC_CTYPE"
fi
