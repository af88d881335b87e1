#!/usr/bin/env python3
"""Whole-process figures of quorin against a bare Qt program, measured in the same run.

  start-up  spawn -> exit of `quorin --automation` fed {"op":"state"} then {"op":"quit"}
            (the state answer comes once the main menu is up and the program idle), against
            baseline_dialog fed two lines (it answers the first after its dialog's first paint
            and exits on the second). Median of N runs each, the two programs interleaved.
            Spawn -> first answer is shown too: it is the time to the first paint, without
            the teardown.
  peak RSS  ru_maxrss of the same runs (wait4).
  idle CPU  quorin after {"op":"wait","ms":8000} (the self-test is over, the main menu ready),
            and the baseline after its first answer: CPU time (utime + stime of
            /proc/PID/stat, and the threads' schedstat run time in ns) over 10 s of real time.

Standard library only. Usage: bench/startup.py [--build DIR] [--runs N] [--platforms offscreen,xcb]
"""

import argparse
import json
import os
import shutil
import statistics
import subprocess
import sys
import time
from pathlib import Path

START_UP_GOAL = 1.2
RSS_GOAL = 1.3
IDLE_GOAL_PERCENT = 0.5

# Both programs get the same two lines; the baseline takes any line as a request.
STARTUP_INPUT = b'{"op":"state"}\n{"op":"quit"}\n'


class Program:
    def __init__(self, name, argv, settle_line, check):
        self.name = name
        self.argv = argv
        self.settle_line = settle_line  # sent before the idle measurement
        self.check = check  # validates the start-up run's standard output


def check_quorin(out):
    lines = out.splitlines()
    return len(lines) == 2 and b'"MainMenuDlg"' in lines[0] and json.loads(lines[1]).get("ok") is True


def check_baseline(out):
    return out.splitlines() == [b'{"ok":true}', b'{"ok":true}']


def run_startup(program, env):
    """One start-up: (seconds from spawn to exit, peak RSS in KiB, CPU seconds, seconds from
    spawn to the first answer)."""
    start = time.perf_counter()
    proc = subprocess.Popen(program.argv, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                            stderr=subprocess.DEVNULL, env=env)
    proc.stdin.write(STARTUP_INPUT)
    proc.stdin.close()
    out = proc.stdout.readline()
    answered = time.perf_counter() - start
    out += proc.stdout.read()
    _, status, usage = os.wait4(proc.pid, 0)
    elapsed = time.perf_counter() - start
    proc.returncode = os.waitstatus_to_exitcode(status)
    proc.stdout.close()
    if proc.returncode != 0 or not program.check(out):
        raise RuntimeError(f"{program.name}: unexpected run (status {proc.returncode}): {out[:200]!r}")
    return elapsed, usage.ru_maxrss, usage.ru_utime + usage.ru_stime, answered


def cpu_ticks(pid):
    """utime + stime of the whole process, in clock ticks."""
    text = Path(f"/proc/{pid}/stat").read_text()
    fields = text[text.rindex(")") + 2:].split()
    return int(fields[11]) + int(fields[12])  # fields 14 and 15 of stat


def run_time_ns(pid):
    """Time the process's threads have spent on a CPU, in ns (schedstat)."""
    total = 0
    for task in Path(f"/proc/{pid}/task").iterdir():
        try:
            total += int((task / "schedstat").read_text().split()[0])
        except (FileNotFoundError, ProcessLookupError):
            pass
    return total


def run_idle(program, env, seconds):
    """Share of one core (percent) used over `seconds` of idle: (from ticks, from schedstat)."""
    proc = subprocess.Popen(program.argv, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                            stderr=subprocess.DEVNULL, env=env)
    try:
        proc.stdin.write(program.settle_line)
        proc.stdin.flush()
        answer = proc.stdout.readline()
        if not answer.startswith(b'{"ok":true'):
            raise RuntimeError(f"{program.name}: unexpected answer {answer[:200]!r}")
        ticks0, ns0, t0 = cpu_ticks(proc.pid), run_time_ns(proc.pid), time.monotonic()
        time.sleep(seconds)
        ticks1, ns1, t1 = cpu_ticks(proc.pid), run_time_ns(proc.pid), time.monotonic()
        proc.stdin.write(b'{"op":"quit"}\n')
        proc.stdin.close()
        proc.stdout.read()
        proc.wait(timeout=30)
    finally:
        if proc.poll() is None:
            proc.kill()
            proc.wait()
    wall = t1 - t0
    by_ticks = 100.0 * (ticks1 - ticks0) / os.sysconf("SC_CLK_TCK") / wall
    by_ns = 100.0 * (ns1 - ns0) / 1e9 / wall
    return by_ticks, by_ns


class Xvfb:
    """An X server of our own for the xcb figures, ended when the run is over."""

    def __init__(self, display):
        # By default the first display number from 99 up that nobody holds.
        self.display = display if display is not None else next(
            n for n in range(99, 200)
            if not Path(f"/tmp/.X11-unix/X{n}").exists() and not Path(f"/tmp/.X{n}-lock").exists())
        self.proc = None

    def __enter__(self):
        binary = shutil.which("Xvfb")
        if not binary:
            raise RuntimeError("Xvfb is not installed (apt-get install xvfb)")
        socket = Path(f"/tmp/.X11-unix/X{self.display}")
        if socket.exists():
            raise RuntimeError(f"display :{self.display} is in use; pick another with --display")
        self.proc = subprocess.Popen([binary, f":{self.display}", "-screen", "0", "1280x1024x24",
                                      "-nolisten", "tcp"], stdout=subprocess.DEVNULL,
                                     stderr=subprocess.DEVNULL)
        deadline = time.monotonic() + 10
        while not socket.exists():
            if self.proc.poll() is not None or time.monotonic() > deadline:
                raise RuntimeError("Xvfb did not start")
            time.sleep(0.05)
        return f":{self.display}"

    def __exit__(self, *exc):
        if self.proc and self.proc.poll() is None:
            self.proc.terminate()
            try:
                self.proc.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()


def median(values):
    return statistics.median(values)


def measure_platform(platform, display, quorin, baseline, args):
    env = dict(os.environ)
    env["QT_QPA_PLATFORM"] = platform
    if display:
        env["DISPLAY"] = display
    result = {"platform": platform}

    # One unmeasured run each, so that both start from warm file caches.
    run_startup(quorin, env)
    run_startup(baseline, env)
    samples = {quorin.name: [], baseline.name: []}
    for _ in range(args.runs):
        for program in (quorin, baseline):
            samples[program.name].append(run_startup(program, env))
    for program in (quorin, baseline):
        runs = samples[program.name]
        result[program.name] = {
            "startup_ms": 1000 * median(r[0] for r in runs),
            "startup_min_ms": 1000 * min(r[0] for r in runs),
            "peak_rss_kib": median(r[1] for r in runs),
            "cpu_ms": 1000 * median(r[2] for r in runs),
            "first_answer_ms": 1000 * median(r[3] for r in runs),
        }
    q, b = result[quorin.name], result[baseline.name]
    result["startup_ratio"] = q["startup_ms"] / b["startup_ms"]
    result["rss_ratio"] = q["peak_rss_kib"] / b["peak_rss_kib"]

    if args.idle_seconds > 0:
        for program in (quorin, baseline):
            by_ticks, by_ns = run_idle(program, env, args.idle_seconds)
            result[program.name]["idle_cpu_percent"] = by_ticks
            result[program.name]["idle_cpu_percent_ns"] = by_ns
    return result


def verdict(value, goal):
    return "ok" if value <= goal else "MISSED"


def report(result, runs, idle_seconds):
    q, b = result["quorin"], result["baseline"]
    print(f"\n== {result['platform']} ({runs} runs each, medians)")
    print(f"{'':24}{'quorin':>12}{'baseline':>12}{'ratio':>9}  goal")
    print(f"{'start-up to exit (ms)':24}{q['startup_ms']:12.1f}{b['startup_ms']:12.1f}"
          f"{result['startup_ratio']:9.2f}  <= {START_UP_GOAL} {verdict(result['startup_ratio'], START_UP_GOAL)}")
    print(f"{'  fastest run (ms)':24}{q['startup_min_ms']:12.1f}{b['startup_min_ms']:12.1f}"
          f"{q['startup_min_ms'] / b['startup_min_ms']:9.2f}")
    print(f"{'  to first answer (ms)':24}{q['first_answer_ms']:12.1f}{b['first_answer_ms']:12.1f}"
          f"{q['first_answer_ms'] / b['first_answer_ms']:9.2f}")
    print(f"{'  CPU time (ms)':24}{q['cpu_ms']:12.1f}{b['cpu_ms']:12.1f}{q['cpu_ms'] / b['cpu_ms']:9.2f}")
    print(f"{'peak RSS (MiB)':24}{q['peak_rss_kib'] / 1024:12.1f}{b['peak_rss_kib'] / 1024:12.1f}"
          f"{result['rss_ratio']:9.2f}  <= {RSS_GOAL} {verdict(result['rss_ratio'], RSS_GOAL)}")
    if "idle_cpu_percent" in q:
        print(f"{f'idle CPU, {idle_seconds:g} s (% core)':24}{q['idle_cpu_percent']:12.2f}"
              f"{b['idle_cpu_percent']:12.2f}{'':9}  quorin <= {IDLE_GOAL_PERCENT} "
              f"{verdict(q['idle_cpu_percent'], IDLE_GOAL_PERCENT)}")
        print(f"{'  by schedstat (% core)':24}{q['idle_cpu_percent_ns']:12.3f}{b['idle_cpu_percent_ns']:12.3f}")


def main():
    root = Path(__file__).resolve().parent.parent
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", type=Path, default=root / "build" / "default",
                        help="build directory holding quorin and bench/baseline_dialog")
    parser.add_argument("--runs", type=int, default=20, help="start-ups of each program per platform")
    parser.add_argument("--idle-seconds", type=float, default=10.0, help="idle measurement length; 0 skips it")
    parser.add_argument("--platforms", default="offscreen,xcb",
                        help="Qt platforms, comma-separated; xcb runs under an Xvfb of its own")
    parser.add_argument("--display", type=int, help="display number for that Xvfb (default: the first free from 99)")
    parser.add_argument("--json", type=Path, help="also write the figures to this file")
    args = parser.parse_args()

    quorin_bin = args.build / "quorin"
    baseline_bin = args.build / "bench" / "baseline_dialog"
    for binary in (quorin_bin, baseline_bin):
        if not binary.is_file():
            sys.exit(f"{binary} is missing: build the quorin and baseline_dialog targets first")
    quorin = Program("quorin", [str(quorin_bin), "--automation"], b'{"op":"wait","ms":8000}\n',
                     check_quorin)
    baseline = Program("baseline", [str(baseline_bin)], b'{"op":"state"}\n', check_baseline)

    results = []
    print(f"{time.strftime('%Y-%m-%d %H:%M')}, {os.cpu_count()} cores")
    for platform in [p.strip() for p in args.platforms.split(",") if p.strip()]:
        if platform == "xcb":
            try:
                with Xvfb(args.display) as display:
                    result = measure_platform(platform, display, quorin, baseline, args)
            except RuntimeError as error:
                print(f"\n== xcb skipped: {error}")
                continue
        else:
            result = measure_platform(platform, None, quorin, baseline, args)
        report(result, args.runs, args.idle_seconds)
        results.append(result)
    if args.json:
        args.json.write_text(json.dumps(results, indent=2) + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
