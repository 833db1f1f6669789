#!/usr/bin/env bash
# Builds sorvane.exe (the window) and sorvane-liste.exe for Windows, optimised and statically
# linked, and makes for each architecture the Windows Installer package,
# build/package/sorvane-VERSION-windows-x64.msi (and -x86), and a zip of the same files for those
# who want no installer, build/package/sorvane-VERSION-windows-x64.zip: the two programs,
# LISEZMOI.txt and the licences. It prints the paths it made. The programs need no DLL beside
# them; the script checks that they import from Windows' own DLLs only.
#
#   bash scripts/package-windows.sh [x64] [x86]     (both when none is named)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/install-deps.sh" windows
architectures=("$@")
[ ${#architectures[@]} -gt 0 ] || architectures=(x64 x86)
version="$(sed -n 's/^project(Sorvane VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")"
out="$root/build/package"
mkdir -p "$out"

# The DLLs every Windows has; anything else would have to travel with the program.
system_dlls='^(KERNEL32|msvcrt|SHELL32|ADVAPI32|USER32|GDI32|COMCTL32|comdlg32|ole32)\.dll$'

for architecture in "${architectures[@]}"; do
  case "$architecture" in
    x64) triplet=x86_64-w64-mingw32 toolchain=mingw-w64-x86_64 ;;
    x86) triplet=i686-w64-mingw32 toolchain=mingw-w64-i686 ;;
    *) echo "package-windows.sh: no architecture '$architecture' (x64, x86)" >&2; exit 2 ;;
  esac
  build="$root/build/package-windows-$architecture"
  cmake -S "$root" -B "$build" -G Ninja \
    --toolchain "$root/cmake/toolchains/$toolchain.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DSORVANE_BUILD_TESTS=OFF -DSORVANE_WERROR=ON
  cmake --build "$build" -j "$(nproc)" --target sorvane sorvane-liste
  staging="$build/staging"
  rm -rf "$staging"
  mkdir -p "$staging"
  for program in sorvane.exe sorvane-liste.exe; do
    "$triplet-strip" -o "$staging/$program" "$build/src/app/$program"
    foreign="$("$triplet-objdump" -p "$staging/$program" |
      sed -n 's/^\s*DLL Name: //p' | grep -viE "$system_dlls" || true)"
    if [ -n "$foreign" ]; then
      echo "package-windows.sh: $program ($architecture) needs $foreign" >&2
      exit 1
    fi
  done
  bash "$root/scripts/make-windows-installer.sh" "$architecture" "$version" "$staging" "$out"
  zip_file="$out/sorvane-$version-windows-$architecture.zip"
  rm -f "$zip_file"
  (cd "$staging" && zip -q -X "$zip_file" sorvane.exe sorvane-liste.exe LISEZMOI.txt LICENCE.txt \
    LICENCE-mingw-w64.txt)
  echo "$zip_file"
done
