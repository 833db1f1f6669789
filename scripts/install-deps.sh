#!/usr/bin/env bash
# Installs the Debian packages of the groups named (scripts/packages/GROUP.txt): build, run,
# test... Only what is missing is installed; when nothing is, apt is not called at all, so a
# user without sudo can build an already set-up copy.
#
#   bash scripts/install-deps.sh build run [test ...]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
[ $# -gt 0 ] || { echo "usage: install-deps.sh GROUP..." >&2; exit 2; }

wanted=()
for group in "$@"; do
  list="$here/packages/$group.txt"
  [ -f "$list" ] || { echo "install-deps.sh: no package group '$group'" >&2; exit 2; }
  while read -r package _; do
    case "$package" in ''|'#'*) continue ;; esac
    wanted+=("$package")
  done < "$list"
done

# One dpkg-query for them all; a package it does not know is missing too.
installed="$(dpkg-query -W -f='${Package} ${db:Status-Status}\n' "${wanted[@]}" 2>/dev/null |
  awk '$2 == "installed" { print $1 }' || true)"
missing=()
for package in "${wanted[@]}"; do
  grep -qxF "$package" <<<"$installed" || missing+=("$package")
done

if [ ${#missing[@]} -gt 0 ]; then
  sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${sudo[@]}" apt-get update
  "${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi

# The tests' dates are checked in a French and in a 12-hour English locale (under Wine too,
# which takes the Windows user's locale from Linux's).
if printf '%s\n' "$@" | grep -qxE 'test|windows'; then
  if ! locale -a | grep -qi '^fr_FR.utf8$' || ! locale -a | grep -qi '^en_US.utf8$'; then
    sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    "${sudo[@]}" sed -i -E 's/^# *(fr_FR.UTF-8 UTF-8|en_US.UTF-8 UTF-8)/\1/' /etc/locale.gen
    "${sudo[@]}" locale-gen
  fi
fi
