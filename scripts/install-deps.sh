#!/usr/bin/env bash
# Installs everything Sorvane needs to build, test and run on Debian 12.
set -euo pipefail
export DEBIAN_FRONTEND=noninteractive
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
$SUDO apt-get update
$SUDO apt-get install -y --no-install-recommends \
  build-essential g++ cmake ninja-build pkg-config git ca-certificates \
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins libgl-dev \
  libtag1-dev libglib2.0-dev libglib2.0-bin shared-mime-info \
  libjpeg-dev libgtest-dev libgmock-dev libbenchmark-dev \
  locales tzdata fonts-dejavu-core fonts-liberation2 xvfb xauth clang-format unicode-data python3-pil \
  lame sox libsox-fmt-all ffmpeg
# The golden tests run in a French and in a 12-hour English locale.
if ! locale -a | grep -qi '^fr_FR.utf8$' || ! locale -a | grep -qi '^en_US.utf8$'; then
  $SUDO sed -i -E 's/^# *(fr_FR.UTF-8 UTF-8|en_US.UTF-8 UTF-8)/\1/' /etc/locale.gen
  $SUDO locale-gen
fi
