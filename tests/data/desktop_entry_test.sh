#!/bin/sh
# The menu entry as a file manager reads it: a valid desktop entry that takes one folder, and
# that GIO offers among the programs that open a folder. The entry is put in a desktop of the
# test's own, so that the machine's own programs and choices play no part, with the built
# program's folder first on PATH (GIO offers no program that it cannot find) and the index of
# folder types that the package's installation makes (update-desktop-database).
set -eu
entry="$1"
program_folder="$2"
name="$(basename "$entry")"
desktop="$(mktemp -d)"
trap 'rm -rf "$desktop"' EXIT

desktop-file-validate "$entry"
grep -qx 'Exec=sorvane %f' "$entry"

mkdir -p "$desktop/data/applications" "$desktop/config" "$desktop/cache"
cp "$entry" "$desktop/data/applications/"
update-desktop-database "$desktop/data/applications"
offered="$(PATH="$program_folder:$PATH" XDG_DATA_HOME="$desktop/data" XDG_DATA_DIRS="$desktop/data" \
  XDG_CONFIG_HOME="$desktop/config" XDG_CONFIG_DIRS="$desktop/config" \
  XDG_CACHE_HOME="$desktop/cache" gio mime inode/directory)"
printf '%s\n' "$offered"
printf '%s\n' "$offered" | grep -q "^[[:space:]]*$name\$" || {
  echo "GIO does not offer $name for folders" >&2
  exit 1
}
