#!/usr/bin/env bash
# Sets up a real CUPS server with its PDF printer as the system's default printer, so that
# printing to "the system's default printer" can be tried end to end. Each printed document
# lands as a PDF file in ~/PDF (cups-pdf's output folder for the printing user).
#
#   scripts/cups-pdf-printer.sh          install CUPS and cups-pdf if missing, start the
#                                        scheduler if it is not running, add the printer
#   scripts/cups-pdf-printer.sh --stop   stop the scheduler this script started
set -euo pipefail

pidfile=/tmp/quorin-cupsd.pid

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi

if [ "${1:-}" = "--stop" ]; then
  if [ -f "$pidfile" ]; then
    "${sudo_cmd[@]}" kill "$(cat "$pidfile")" || true
    rm -f "$pidfile"
  fi
  exit 0
fi

missing=()
for p in cups printer-driver-cups-pdf; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

if ! lpstat -r >/dev/null 2>&1; then
  "${sudo_cmd[@]}" mkdir -p /run/cups
  "${sudo_cmd[@]}" /usr/sbin/cupsd -f >/tmp/quorin-cupsd.log 2>&1 &
  echo $! >"$pidfile"
  for _ in $(seq 50); do
    lpstat -r >/dev/null 2>&1 && break
    sleep 0.1
  done
fi

if ! lpstat -p PDF >/dev/null 2>&1; then
  "${sudo_cmd[@]}" lpadmin -p PDF -v cups-pdf:/ -m lsb/usr/cups-pdf/CUPS-PDF_opt.ppd -E 2>/dev/null
fi
"${sudo_cmd[@]}" lpadmin -d PDF
lpstat -d
