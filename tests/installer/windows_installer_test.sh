#!/bin/sh
# Sorvane's Windows Installer package under Wine's msiexec, as a user and an administrator meet
# it: made from the windows-x64 build's programs, installed silently for the user, its files,
# Start menu shortcut, Explorer entries and entry among the installed programs checked; each
# Explorer entry's command run on a folder, with the window then showing that folder selected;
# a newer build installed over it; removed; then installed and removed for the whole machine.
# After each removal nothing of Sorvane's is left, file or registry key.
#
# It runs in a Wine prefix of its own (WINEPREFIX with "-installer" added), made afresh on the
# window tests' display, so that the packages it installs reach no other test. Wine's msiexec
# takes ALLUSERS=2 for a per-machine install whatever MSIINSTALLPERUSER says (it runs every
# user as an administrator), so the per-user install and its removal name ALLUSERS= (empty).
#
#   sh windows_installer_test.sh WINE64 SOURCE_DIR PROGRAM_DIR PROBE WORK_DIR VERSION
set -eu
wine="$1" root="$2" programs="$3" probe="$4" work="$5" version="$6"
WINEPREFIX="${WINEPREFIX:-$HOME/.wine}-installer"
# No Linux menu entries from the shortcuts (winemenubuilder), no Mono or Gecko asked for.
WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree,mshtml="
WINEDEBUG=-all
export WINEPREFIX WINEDLLOVERRIDES WINEDEBUG

failures=0
fail() {
  echo "FAILED: $*" >&2
  failures=$((failures + 1))
}
check() {  # check DESCRIPTION COMMAND...
  description="$1"
  shift
  "$@" > /dev/null 2>&1 || fail "$description"
}
windows_path() { printf 'Z:%s' "$1" | tr / '\\'; }
# A registry value as reg.exe prints it: the text after its type.
value_of() {
  "$wine" reg query "$1" /v "$2" 2> /dev/null | tr -d '\r' |
    sed -n "s/^ *$2 *REG_[A-Z_]* *//p"
}
# Its name, "(Default)", is in the user's language.
default_of() {
  "$wine" reg query "$1" /ve 2> /dev/null | tr -d '\r' | LC_ALL=C sed -n 's/^ *([^)]*) *REG_SZ *//p'
}
product_code() { msiinfo export "$1" Property | tr -d '\r' | sed -n 's/^ProductCode\t//p'; }

rm -rf "$work" "$WINEPREFIX"
mkdir -p "$work/old" "$work/new"
sh "$root/tests/wine_session.sh" start "$wine"
drive_c="$WINEPREFIX/drive_c"
# Wine names the Windows user after the Linux one.
user="$(id -un)"

# The package of this build, and a newer one: the same programs under the next version.
newer="$(echo "$version" | awk -F. '{ printf "%d.%d.%d", $1, $2, $3 + 1 }')"
for folder in old new; do
  cp "$programs/sorvane.exe" "$programs/sorvane-liste.exe" "$work/$folder/"
done
old_msi="$(bash "$root/scripts/make-windows-installer.sh" x64 "$version" "$work/old" "$work/old")"
new_msi="$(bash "$root/scripts/make-windows-installer.sh" x64 "$newer" "$work/new" "$work/new")"
old_code="$(product_code "$old_msi")"
new_code="$(product_code "$new_msi")"

user_programs="$drive_c/users/$user/AppData/Local/Programs/Sorvane"
user_programs_windows="C:\\users\\$user\\AppData\\Local\\Programs\\Sorvane"
start_menu="$drive_c/users/$user/AppData/Roaming/Microsoft/Windows/Start Menu/Programs"
uninstall='Software\Microsoft\Windows\CurrentVersion\Uninstall'
entries='Directory Drive Directory\Background'

# Installed silently for the user.
check "the per-user install" "$wine" msiexec /i "$(windows_path "$old_msi")" /qn ALLUSERS=
for file in sorvane.exe sorvane-liste.exe LISEZMOI.txt LICENCE.txt LICENCE-mingw-w64.txt; do
  check "$file in the user's programs folder" test -f "$user_programs/$file"
done
check "the installed program is the build's" cmp "$programs/sorvane-liste.exe" "$user_programs/sorvane-liste.exe"
check "LISEZMOI.txt names the version, in CR LF" grep -q "^Sorvane $version pour Windows"$(printf '\r')'$' "$user_programs/LISEZMOI.txt"
check "the Start menu shortcut" test -f "$start_menu/Sorvane.lnk"
check "the shortcut starts the window program" grep -aqF "$user_programs_windows\\sorvane.exe" "$start_menu/Sorvane.lnk"
for entry in $entries; do
  key="HKCU\\Software\\Classes\\$entry\\shell\\Sorvane"
  [ "$(default_of "$key")" = "Lister avec Sorvane" ] || fail "the entry's name on $entry"
  [ "$(value_of "$key" Icon)" = "\"$user_programs_windows\\sorvane.exe\",0" ] ||
    fail "the entry's icon on $entry"
  [ "$(default_of "$key\\command")" = "\"$user_programs_windows\\sorvane.exe\" \"%V\"" ] ||
    fail "the entry's command on $entry"
  check "no machine-wide entry on $entry" sh -c "! '$wine' reg query 'HKLM\\Software\\Classes\\$entry\\shell\\Sorvane'"
done
# Programs and Features: Windows lists a per-user package from the Windows Installer's own
# records, Wine from the Uninstall key; both hold its name, version and publisher.
arp="HKLM\\$uninstall\\$old_code"
[ "$(value_of "$arp" DisplayName)" = Sorvane ] || fail "the installed program's name"
[ "$(value_of "$arp" DisplayVersion)" = "$version" ] || fail "the installed program's version"
[ "$(value_of "$arp" Publisher)" = "Les auteurs de Sorvane" ] || fail "the installed program's publisher"
icon="$("$wine" reg query 'HKCU\Software\Microsoft\Installer\Products' /s 2> /dev/null | tr -d '\r' |
  sed -n 's/^ *ProductIcon *REG_SZ *//p')"
case "$icon" in
  *sorvane.ico) check "the installed program's icon" test -f "$drive_c$(printf '%s' "$icon" | sed 's|^C:||; s|\\|/|g')" ;;
  *) fail "the installed program's icon: '$icon'" ;;
esac

# Each Explorer entry's command, as Explorer runs it, opens the window on its folder: a folder
# whose name has a space and an accent, a drive's root, a folder's background.
mkdir -p "$drive_c/users/$user/Musique Été/Jazz"
selected() {
  "$wine" "$probe" "$1" "$2" 2> "$work/probe-errors" | tr -d '\r' | tr '\n' '|' |
    tr '[:upper:]' '[:lower:]'
}
[ "$(selected Directory "C:\\users\\$user\\Musique Été\\Jazz")" = \
  "c:\\|users|$(echo "$user" | tr '[:upper:]' '[:lower:]')|musique Été|jazz|closed|" ] ||
  fail "the folder entry's window on C:\\users\\$user\\Musique Été\\Jazz: $(cat "$work/probe-errors")"
[ "$(selected Drive 'C:\')" = 'c:\|closed|' ] || fail "the drive entry's window on C:\\"
[ "$(selected 'Directory\Background' 'C:\users')" = 'c:\|users|closed|' ] ||
  fail "the background entry's window on C:\\users"

# A newer build replaces the older one: one Sorvane, the newer.
check "the newer build's install" "$wine" msiexec /i "$(windows_path "$new_msi")" /qn ALLUSERS=
check "the newer build's files" grep -q "^Sorvane $newer pour Windows" "$user_programs/LISEZMOI.txt"
check "the older build gone from the installed programs" sh -c "! '$wine' reg query 'HKLM\\$uninstall\\$old_code'"
[ "$(value_of "HKLM\\$uninstall\\$new_code" DisplayVersion)" = "$newer" ] ||
  fail "the newer build among the installed programs"

# Nothing of Sorvane's left: no file or shortcut, and (once both kinds of install are removed)
# no registry key or value that names it.
no_file_left() {
  left="$(find "$drive_c" -ipath '*sorvane*' 2> /dev/null | head -5)"
  [ -z "$left" ] || fail "files left after $1: $left"
}
no_registry_left() {
  for hive in HKCU HKLM; do
    "$wine" reg export "$hive" "$(windows_path "$work/$hive.reg")" /y > /dev/null 2>&1 ||
      fail "the export of $hive"
    left="$(iconv -f UTF-16LE -t UTF-8 "$work/$hive.reg" | tr -d '\r' | grep -i sorvane | head -5)"
    [ -z "$left" ] || fail "registry of $hive after the removals: $left"
  done
}
check "the removal" "$wine" msiexec /x "$(windows_path "$new_msi")" /qn ALLUSERS=
no_file_left "the per-user removal"
for entry in $entries; do
  check "the $entry entry removed" sh -c "! '$wine' reg query 'HKCU\\Software\\Classes\\$entry\\shell\\Sorvane'"
done

# For the whole machine, as an administrator deploys it.
check "the per-machine install" "$wine" msiexec /i "$(windows_path "$old_msi")" /qn ALLUSERS=1
check "sorvane.exe in Program Files" test -f "$drive_c/Program Files/Sorvane/sorvane.exe"
[ "$(default_of 'HKLM\Software\Classes\Directory\shell\Sorvane\command')" = \
  '"C:\Program Files\Sorvane\sorvane.exe" "%V"' ] || fail "the machine-wide folder entry"
check "no per-user entry" sh -c "! '$wine' reg query 'HKCU\\Software\\Classes\\Directory\\shell\\Sorvane'"
check "the per-machine removal" "$wine" msiexec /x "$(windows_path "$old_msi")" /qn ALLUSERS=1
no_file_left "the per-machine removal"
no_registry_left

if [ "$failures" -gt 0 ]; then
  echo "$failures checks failed" >&2
  exit 1
fi
echo "the installer's checks passed"
