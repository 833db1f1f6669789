#!/usr/bin/env bash
# Makes Sorvane's Windows Installer package (an MSI, with wixl) from a folder that holds
# sorvane.exe and sorvane-liste.exe: first it adds beside them what the package and the zip
# carry too (LISEZMOI.txt, the licences, in Windows' line ends) and the icon of Programs and
# Features, then builds OUT_FOLDER/sorvane-VERSION-windows-ARCH.msi from data/windows/sorvane.wxs
# and prints its path. scripts/package-windows.sh calls it with the stripped programs; the
# installer's test with the programs of the windows-x64 build.
#
#   bash scripts/make-windows-installer.sh x64|x86 VERSION FOLDER OUT_FOLDER
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
[ $# -eq 4 ] || { echo "usage: make-windows-installer.sh x64|x86 VERSION FOLDER OUT_FOLDER" >&2; exit 2; }
architecture="$1" version="$2" folder="$3" out="$4"
case "$architecture" in
  x64|x86) ;;
  *) echo "make-windows-installer.sh: no architecture '$architecture' (x64, x86)" >&2; exit 2 ;;
esac
# The Windows Installer compares versions of three numbers at most, each below 256 for the first
# two and 65536 for the third.
[[ "$version" =~ ^[0-9]+\.[0-9]+\.[0-9]+$ ]] ||
  { echo "make-windows-installer.sh: version '$version' is not MAJOR.MINOR.PATCH" >&2; exit 2; }
for program in sorvane.exe sorvane-liste.exe; do
  [ -f "$folder/$program" ] || { echo "make-windows-installer.sh: no $folder/$program" >&2; exit 1; }
done

# Notepad of older Windows shows a text as one line without CR LF.
with_crlf() { sed 's/\r$//; s/$/\r/' "$1"; }
sed "s/@VERSION@/$version/g; s/@ARCH@/$architecture/g" "$root/data/windows/LISEZMOI.txt" |
  sed 's/$/\r/' > "$folder/LISEZMOI.txt"
with_crlf "$root/LICENSE" > "$folder/LICENCE.txt"
# The C runtime and winpthreads that mingw-w64 links into the programs, under their notices.
with_crlf /usr/share/doc/mingw-w64-common/copyright > "$folder/LICENCE-mingw-w64.txt"
cp "$root/src/win32/sorvane.ico" "$folder/sorvane.ico"

mkdir -p "$out"
msi="$(cd "$out" && pwd)/sorvane-$version-windows-$architecture.msi"
# wixl finds the files named in the package by their paths relative to the current folder.
(cd "$folder" && wixl --arch "$architecture" -D "Version=$version" -D "Arch=$architecture" \
  -o "$msi" "$root/data/windows/sorvane.wxs")

# What wixl cannot say, written into the package's tables afterwards:
# - The registry of the user or of the machine, as the install is ("HKMU"), is root -1 in the
#   Registry table; wixl writes 4, which the Windows Installer takes for no root at all.
# - A per-user install puts the programs in the user's own programs folder,
#   %LOCALAPPDATA%\Programs\Sorvane, where Windows puts a per-user install of a package made
#   for either; set before the folders are costed, unless the folder is given on the command
#   line, so that every Windows Installer (Wine's too) puts them there.
msibuild "$msi" -q 'UPDATE `Registry` SET `Root` = -1 WHERE `Root` = 4'
per_user_folder="INSERT INTO \`CustomAction\` (\`Action\`, \`Type\`, \`Source\`, \`Target\`)
  VALUES ('Per_user_folder', 51, 'INSTALLFOLDER', '[LocalAppDataFolder]Programs\\Sorvane\\')"
msibuild "$msi" -q "$per_user_folder"
for sequence in InstallExecuteSequence InstallUISequence; do
  msibuild "$msi" -q "INSERT INTO \`$sequence\` (\`Action\`, \`Condition\`, \`Sequence\`)
    VALUES ('Per_user_folder', 'NOT ALLUSERS AND NOT INSTALLFOLDER', 790)"
done
echo "$msi"
