#!/usr/bin/env bash
# Installs what Quorin needs to build, run and test, from Debian 12's packages.
# Safe to run again: it installs only what is missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins qt6-svg-dev
  libgl-dev
  fonts-dejavu-core
  libcanberra-dev
  # the kept data (--data): SQLite's library; its shell for the kept-data checks
  libsqlite3-dev sqlite3
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth xdotool
  poppler-utils
  # printing: libcups asks the print server about its queues; the print server with its PDF
  # printer runs the printing tests (scripts/cups-pdf-printer.sh)
  libcups2-dev cups cups-client printer-driver-cups-pdf
  # the on-screen keyboard of kiosk mode
  qt6-virtualkeyboard-plugin qml6-module-qtqml-workerscript qml6-module-qtquick-layouts
  qml6-module-qtquick-window qml6-module-qt-labs-folderlistmodel
  desktop-file-utils
  locales
  # the Debian package (cpack -G DEB) and its check
  file dpkg-dev lintian
  # the fuzz targets (cmake --preset fuzz): clang with libFuzzer and the sanitizers' runtimes
  clang libclang-rt-dev
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi

if [ ${#missing[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The tests also run under a desktop language with a decimal comma.
if ! locale -a 2>/dev/null | grep -qiE '^de_DE\.utf-?8$'; then
  if grep -qE '^# *de_DE\.UTF-8 UTF-8' /etc/locale.gen 2>/dev/null; then
    "${sudo_cmd[@]}" sed -i -E 's/^# *(de_DE\.UTF-8 UTF-8)/\1/' /etc/locale.gen
  elif ! grep -qE '^de_DE\.UTF-8 UTF-8' /etc/locale.gen 2>/dev/null; then
    echo 'de_DE.UTF-8 UTF-8' | "${sudo_cmd[@]}" tee -a /etc/locale.gen >/dev/null
  fi
  "${sudo_cmd[@]}" locale-gen >/dev/null
fi
