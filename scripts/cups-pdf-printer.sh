#!/usr/bin/env bash
# Sets up a real CUPS server with its PDF printer as the system's default printer, so that
# printing to "the system's default printer" can be tried end to end. Each printed document
# lands as a PDF file in ~/PDF (cups-pdf's output folder for the printing user).
#
#   scripts/cups-pdf-printer.sh                install CUPS and cups-pdf if missing, start the
#                                              scheduler if it is not running, add the printer
#                                              "PDF" and make it the default
#   scripts/cups-pdf-printer.sh --test-queues  the same, and the printers the printing tests
#                                              print on besides "PDF": QuorinRejecting (rejects
#                                              jobs), QuorinPaused (stopped), QuorinFailing (its
#                                              backend fails every job, which is then aborted)
#                                              and QuorinRetrying (the same backend, the job
#                                              held to be tried again)
#   scripts/cups-pdf-printer.sh --stop         remove the test printers and their backend, and
#                                              stop the scheduler this script started
#
# Every step that fails says what failed and ends the script with status 1.
set -euo pipefail

pidfile=/tmp/quorin-cupsd.pid
logfile=/tmp/quorin-cupsd.log
backend=/usr/lib/cups/backend/quorin-fail
test_queues=(QuorinRejecting QuorinPaused QuorinFailing QuorinRetrying)

fail() {
  echo "cups-pdf-printer.sh: $*" >&2
  exit 1
}

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi

# lpstat -r exits 0 whether the scheduler runs or not; only its words tell.
scheduler_running() {
  [ "$(lpstat -r 2>/dev/null)" = "scheduler is running" ]
}

# Runs a CUPS administration command; on failure says which printer step failed and what
# the command said.
admin() {
  local what=$1
  shift
  local out
  if ! out=$("${sudo_cmd[@]}" "$@" 2>&1); then
    fail "$what failed: $* said: ${out:-nothing}"
  fi
}

if [ "${1:-}" = "--stop" ]; then
  if command -v lpstat >/dev/null && scheduler_running; then
    for q in "${test_queues[@]}"; do
      if lpstat -p "$q" >/dev/null 2>&1; then
        admin "removing the printer $q" lpadmin -x "$q"
      fi
    done
  fi
  "${sudo_cmd[@]}" rm -f "$backend"
  if [ -f "$pidfile" ]; then
    pid=$(cat "$pidfile")
    rm -f "$pidfile"
    if "${sudo_cmd[@]}" kill "$pid" 2>/dev/null; then
      for _ in $(seq 100); do
        "${sudo_cmd[@]}" kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
      done
    fi
  fi
  exit 0
fi

with_test_queues=0
case "${1:-}" in
  "") ;;
  --test-queues) with_test_queues=1 ;;
  *) fail "unknown option ${1}; use --test-queues or --stop" ;;
esac

missing=()
for p in cups cups-client printer-driver-cups-pdf; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq || fail "apt-get update failed"
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" ||
    fail "installing ${missing[*]} failed"
fi

if ! scheduler_running; then
  "${sudo_cmd[@]}" mkdir -p /run/cups
  # The scheduler keeps none of this shell's streams, so that nothing waits on them.
  "${sudo_cmd[@]}" /usr/sbin/cupsd -f </dev/null >"$logfile" 2>&1 &
  echo $! >"$pidfile"
  for _ in $(seq 100); do
    scheduler_running && break
    if ! "${sudo_cmd[@]}" kill -0 "$(cat "$pidfile")" 2>/dev/null; then
      rm -f "$pidfile"
      fail "cupsd ended at once; its output ($logfile): $(cat "$logfile")"
    fi
    sleep 0.1
  done
  scheduler_running || fail "cupsd did not answer within 10 s; its output ($logfile): $(cat "$logfile")"
fi

# cups-pdf's own PPD: A4 and letter pages with no hardware margins.
ppd=/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd
[ -f "$ppd" ] || fail "$ppd is missing: is printer-driver-cups-pdf installed?"

if ! lpstat -p PDF >/dev/null 2>&1; then
  admin "adding the printer PDF" lpadmin -p PDF -v cups-pdf:/ -P "$ppd" -o PageSize=A4 -E
fi
admin "making PDF the default printer" lpadmin -d PDF

if [ "$with_test_queues" = 1 ]; then
  # A backend that takes the job's data and then fails, as a printer that breaks mid-job.
  "${sudo_cmd[@]}" tee "$backend" >/dev/null <<'EOF'
#!/bin/sh
# Test backend of Quorin's printing tests: lists no devices and fails every job.
[ $# -eq 0 ] && exit 0
if [ $# -ge 6 ]; then cat "$6" >/dev/null; else cat >/dev/null; fi
echo "ERROR: the test printer broke down" >&2
exit 1
EOF
  "${sudo_cmd[@]}" chmod 0755 "$backend"
  for q in "${test_queues[@]}"; do
    uri=cups-pdf:/
    policy=abort-job
    case "$q" in
      QuorinFailing) uri=quorin-fail:/ ;;
      QuorinRetrying) uri=quorin-fail:/ policy=retry-job ;;
    esac
    admin "adding the printer $q" lpadmin -p "$q" -v "$uri" -P "$ppd" -o PageSize=A4 \
      -o printer-error-policy=$policy -E
  done
  admin "making QuorinRejecting reject jobs" cupsreject -r "rejects jobs for the tests" QuorinRejecting
  admin "stopping QuorinPaused" cupsdisable -r "stopped for the tests" QuorinPaused
fi
lpstat -d
