#!/usr/bin/env python3
"""Every figure of the benchmarks in one table, each a ratio against a baseline measured in
the same run, with its goal and a verdict.

Runs, from a build folder (it builds nothing):
  start-up, peak RSS   startup.py's measurement of `quorin --automation` against
                       bench/baseline_dialog (a bare QApplication with an empty 800 x 480
                       QDialog), on the offscreen platform and under an Xvfb of its own;
  screens              bench/screens_bench: each screen opened and painted once, against its
                       plain-Qt twin;
  charts, report       bench/reactionchart_bench, bench/recordcharts_bench and
                       bench/reports_bench, against an empty paint of the same size;
  training instrument  bench/trainingrun_bench: a measurement of GLU on the test screen in
                       virtual time with the modelled photometer, against the same with the
                       demonstration photometer;
  clock timings        bench/timing_bench: how late a timer on the second ticks after the turn,
                       against a precise Qt timer aimed at the same moment; how long the
                       measurement threads take to go with two workers asleep, against waking
                       and joining one bare thread;
  idle CPU             `quorin --automation` in host time under that Xvfb, led to each full
                       screen through automation requests, then the process's CPU (the run
                       time of all its threads, /proc/PID/task/*/schedstat) over 10 s of real
                       time. All screens are measured at once, one process each.
  a day's wait         `quorin --automation --virtual-time` (offscreen) led to each full
                       screen the same way, then {"op":"wait","ms":86400000}: the program
                       time that passes per second of real time (the median of 3 waits).
  a long set_text      10 MiB of digits typed into Ref Upper of the test parameters (GLU):
                       the real time to the answer.
  kept data            datastore.py: start-up with a full database (--data) against start-up
                       without it; storing one result (done message to next prompt) against
                       a bare SQLite transaction of the same rows.

Standard library only. Usage: bench/all.py [--build DIR] [--runs N] [--repetitions N]
"""

import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import startup  # noqa: E402  (the start-up, memory and Xvfb helpers)
import datastore  # noqa: E402  (kept data: start-up with a full database, storing a result)

START_UP_GOAL = 1.2
RSS_GOAL = 1.3
SCREEN_GOAL = 1.5
REPORT_GOAL = 5.0
TRAINING_GOAL = 1.1  # a measurement on the training photometer over the demonstration's
IDLE_GOAL_PERCENT = 0.1
WAIT_GOAL = 500_000  # program time over real time in a day's wait, at least
DAY_MS = 86_400_000
SET_TEXT_GOAL_S = 1.0
SET_TEXT_BYTES = 10 * 1024 * 1024
REF_UPPER = 1034

# How each full screen is reached from the ready main menu (ids of res/ids/*.h).
TEST, RECORD, SYSTEM = 1083, 1081, 1082
OK, EDIT = 1, 1002
SELECT_TEST_TABS, TEST_LIST, TEMPLATE_LIST = 1262, 1217, 1264
SETTINGS_SYSTEM, SETTINGS_CALIB, SETTINGS_QC = 1209, 1210, 1211


def click(control):
    return {"op": "click", "id": control}


IDLE_SCREENS = [
    ("main menu", "MainMenuDlg", []),
    ("Select Test", "SelectTestDlg", [click(TEST)]),
    ("test screen (GLU)", "TestRunDlg",
     [click(TEST), {"op": "select_rows", "id": TEST_LIST, "rows": [2]}, click(OK)]),
    ("test parameters (GLU)", "TestParamDlg",
     [click(TEST), {"op": "select_rows", "id": TEST_LIST, "rows": [2]}, click(EDIT)]),
    ("template parameters", "TemplateParamDlg",
     [click(TEST), {"op": "select", "id": SELECT_TEST_TABS, "index": 1},
      {"op": "select_rows", "id": TEMPLATE_LIST, "rows": [0]}, click(EDIT)]),
    ("sample records", "SampleRecordsDlg", [click(RECORD)]),
    ("calibration records", "CalibRecordsDlg", [click(SYSTEM), click(SETTINGS_CALIB)]),
    ("QC records", "QcRecordsDlg", [click(SYSTEM), click(SETTINGS_QC)]),
    ("system setting", "SystemSettingDlg", [click(SYSTEM), click(SETTINGS_SYSTEM)]),
]

# Benchmark programs: (program, [(figure, benchmark, baseline, goal)]).
CHART_BENCHES = [
    ("reactionchart_bench", [("reaction curve (181 points), composed and shown",
                              "ReactionChartWithBackground", "EmptyDialogBaseline", None),
                             ("reaction curve, background reused", "ReactionChartReusingBackground",
                              "EmptyDialogBaseline", None)]),
    ("recordcharts_bench", [("QC chart (20 results), composed and shown", "QcChartComposedAndShown",
                             "EmptyDialogBaseline", None),
                            ("QC chart, shown again", "QcChartShownAgain", "EmptyDialogBaseline", None),
                            ("calibration curve (10 standards), composed and shown",
                             "CalibrationCurveComposedAndShown", "EmptyDialogBaseline", None)]),
    ("reports_bench", [("A4 QC report (60 records, chart), composed and shown", "QcReportA4SixtyRecords",
                        "EmptyA4PageBaseline", REPORT_GOAL),
                       ("A4 QC report, printed to PDF", "QcReportA4SixtyRecordsToPdf",
                        "EmptyA4PageBaseline", None)]),
]


# The clock's real-time figures: (figure, benchmark, baseline, baseline's name in the table).
TIMING_FIGURES = [
    ("timer on the second: ms after the turn", "OnTheSecondLateness/iterations:5/manual_time",
     "PreciseTimerBaseline/iterations:5/manual_time", "precise Qt timer"),
    ("owner goes, two workers asleep: ms to join", "WorkersJoinedAtExit/iterations:20/manual_time",
     "ThreadJoinBaseline/iterations:20/manual_time", "one bare thread"),
]


class Row:
    def __init__(self, group, figure, ours, base, unit, ratio, goal, note="", at_least=False):
        self.group, self.figure, self.ours, self.base = group, figure, ours, base
        self.unit, self.ratio, self.goal, self.note = unit, ratio, goal, note
        self.at_least = at_least  # the goal is a least value, not a most

    def verdict(self):
        if self.goal is None:
            return ""
        met = self.ratio >= self.goal if self.at_least else self.ratio <= self.goal
        return "pass" if met else "MISS"


def run_benchmark(binary, repetitions, extra=()):
    """Runs one Google Benchmark program; its real times in ns by benchmark name (the median
    of the repetitions)."""
    with tempfile.TemporaryDirectory() as folder:
        out = Path(folder) / "figures.json"
        argv = [str(binary), f"--benchmark_out={out}", "--benchmark_out_format=json",
                f"--benchmark_repetitions={repetitions}", "--benchmark_report_aggregates_only=true",
                *extra]
        env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
        done = subprocess.run(argv, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, env=env)
        if done.returncode != 0 or not out.is_file():
            raise RuntimeError(f"{binary.name} failed ({done.returncode}): {done.stderr[-400:]!r}")
        data = json.loads(out.read_text())
    scale = {"ns": 1, "us": 1e3, "ms": 1e6, "s": 1e9}
    times = {}
    for b in data["benchmarks"]:
        if b.get("run_type") == "aggregate" and b.get("aggregate_name") != "median":
            continue
        times[b["run_name"]] = b["real_time"] * scale[b.get("time_unit", "ns")]
    return times


def startup_rows(build, runs, display):
    quorin = startup.Program("quorin", [str(build / "quorin"), "--automation"], b"", startup.check_quorin)
    baseline = startup.Program("baseline", [str(build / "bench" / "baseline_dialog")], b"",
                               startup.check_baseline)
    args = argparse.Namespace(runs=runs, idle_seconds=0)
    rows = []
    for platform, disp in (("offscreen", None), ("xcb", display)):
        r = startup.measure_platform(platform, disp, quorin, baseline, args)
        q, b = r["quorin"], r["baseline"]
        group = f"start-up ({platform})"
        rows.append(Row(group, "start-up to exit", q["startup_ms"], b["startup_ms"], "ms",
                        r["startup_ratio"], START_UP_GOAL, "bare Qt dialog"))
        rows.append(Row(group, "peak RSS", q["peak_rss_kib"] / 1024, b["peak_rss_kib"] / 1024, "MiB",
                        r["rss_ratio"], RSS_GOAL, "bare Qt dialog"))
    return rows


def screen_rows(build, repetitions):
    times = run_benchmark(build / "bench" / "screens_bench", repetitions,
                          ["--benchmark_filter=/(Quorin|PlainQt)$"])
    rows = []
    for name in dict.fromkeys(n.split("/")[0] for n in times):
        ours, twin = times.get(f"{name}/Quorin"), times.get(f"{name}/PlainQt")
        if ours and twin:
            rows.append(Row("screen open + first paint", name, ours / 1e6, twin / 1e6, "ms", ours / twin,
                            SCREEN_GOAL, "plain-Qt twin"))
    return rows


def chart_rows(build, repetitions):
    rows = []
    for program, figures in CHART_BENCHES:
        times = run_benchmark(build / "bench" / program, repetitions)
        for figure, bench, base, goal in figures:
            if bench in times and base in times:
                rows.append(Row("charts and report", figure, times[bench] / 1e3, times[base] / 1e3, "us",
                                times[bench] / times[base], goal,
                                "empty A4 page" if "A4" in base else "empty 800 x 480 paint"))
    return rows


def training_rows(build, repetitions):
    times = run_benchmark(build / "bench" / "trainingrun_bench", repetitions)
    ours, base = times.get("GluMeasurementTraining"), times.get("GluMeasurementDemonstration")
    if not (ours and base):
        return []
    return [Row("training instrument", "GLU measurement (virtual time), modelled photometer", ours / 1e3,
                base / 1e3, "us", ours / base, TRAINING_GOAL, "demonstration photometer")]


def timing_rows(build):
    times = run_benchmark(build / "bench" / "timing_bench", 1)
    rows = []
    for figure, bench, base, against in TIMING_FIGURES:
        if bench in times and base in times and times[base] > 0:
            rows.append(Row("clock timings", figure, times[bench] / 1e6, times[base] / 1e6, "ms",
                            times[bench] / times[base], None, against))
    return rows


class Idle:
    """One `quorin --automation` in host time (or virtual time, offscreen), led to one screen."""

    def __init__(self, build, display, screen, virtual=False):
        self.name, self.dialog, self.steps = screen
        if virtual:
            env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
            argv = [str(build / "quorin"), "--automation", "--virtual-time=2026-01-05T09:00:00"]
        else:
            env = dict(os.environ, QT_QPA_PLATFORM="xcb", DISPLAY=display)
            argv = [str(build / "quorin"), "--automation"]
        self.proc = subprocess.Popen(argv, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     stderr=subprocess.DEVNULL, env=env)

    def request(self, req):
        self.proc.stdin.write((json.dumps(req) + "\n").encode())
        self.proc.stdin.flush()
        answer = json.loads(self.proc.stdout.readline() or b"{}")
        if not answer.get("ok"):
            raise RuntimeError(f"{self.name}: {req} -> {answer}")
        return answer

    def settle(self):
        # The self-test runs to its end in real time; then the way to the screen.
        self.request({"op": "wait", "ms": 8000})
        for step in self.steps:
            self.request(step)
        top = self.request({"op": "state"})["windows"][-1]
        if top.get("class") != self.dialog:
            raise RuntimeError(f"{self.name}: the top window is {top.get('class')}, not {self.dialog}")

    def end(self):
        try:
            self.proc.stdin.write(b'{"op":"quit"}\n')
            self.proc.stdin.close()
            self.proc.wait(timeout=20)
        except (BrokenPipeError, subprocess.TimeoutExpired):
            self.proc.kill()
            self.proc.wait()


def idle_rows(build, display, seconds):
    programs = [Idle(build, display, s) for s in IDLE_SCREENS]
    try:
        for p in programs:
            p.settle()
        time.sleep(1)
        start = [startup.run_time_ns(p.proc.pid) for p in programs]
        t0 = time.monotonic()
        time.sleep(seconds)
        end = [startup.run_time_ns(p.proc.pid) for p in programs]
        wall = time.monotonic() - t0
    finally:
        for p in programs:
            p.end()
    rows = []
    for p, a, b in zip(programs, start, end):
        percent = 100.0 * (b - a) / 1e9 / wall
        rows.append(Row("idle CPU (xcb, host time)", p.name, percent, None, "% core", percent,
                        IDLE_GOAL_PERCENT, f"over {wall:.1f} s"))
    return rows


def timed(program, req):
    """Real seconds from sending req to its answer."""
    start = time.perf_counter()
    program.request(req)
    return time.perf_counter() - start


def wait_rows(build):
    rows = []
    for screen in IDLE_SCREENS:
        p = Idle(build, None, screen, virtual=True)
        try:
            p.settle()
            seconds = sorted(timed(p, {"op": "wait", "ms": DAY_MS}) for _ in range(3))[1]
            p.request({"op": "state"})
        finally:
            p.end()
        speed = DAY_MS / 1000 / seconds
        rows.append(Row("a day's wait (virtual time)", p.name, seconds * 1000, None, "ms real",
                        speed, WAIT_GOAL, f"{speed:,.0f} x real time", at_least=True))
    return rows


def set_text_rows(build):
    screen = next(s for s in IDLE_SCREENS if s[1] == "TestParamDlg")
    p = Idle(build, None, screen, virtual=True)
    try:
        p.settle()
        seconds = timed(p, {"op": "set_text", "id": REF_UPPER, "text": "7" * SET_TEXT_BYTES})
        typed = next(c for c in p.request({"op": "state"})["windows"][-1]["controls"] if c["id"] == REF_UPPER)
    finally:
        p.end()
    return [Row("automation", f"set_text of 10 MiB into Ref Upper ({len(typed['text'])} taken)", seconds,
                None, "s", seconds, SET_TEXT_GOAL_S, "real time to the answer")]


def kept_data_rows(build, runs):
    folder = tempfile.mkdtemp(prefix="datastore-bench-", dir=build)
    try:
        figures = datastore.rows(build, runs, 30, folder)
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    return [Row("kept data (--data)", figure.strip(), ours, base, unit, ratio, goal, against)
            for figure, ours, base, unit, ratio, goal, against in figures]


def fmt(value):
    if value is None:
        return ""
    return f"{value:.3f}" if value < 1 else f"{value:.2f}" if value < 100 else f"{value:.1f}"


def print_table(rows, markdown):
    head = ["figure", "quorin", "baseline", "unit", "ratio", "goal", "verdict", "against"]
    lines = []
    for r in rows:
        idle = r.base is None
        if r.goal is None:
            goal = ""
        elif r.at_least:
            goal = f">= {r.goal:,.0f}x"
        else:
            goal = f"<= {r.goal:g} {'%' if r.unit.startswith('%') else r.unit}" if idle else f"<= {r.goal:g}x"
        lines.append([f"{r.group}: {r.figure}", fmt(r.ours), fmt(r.base), r.unit,
                      "" if idle else f"{r.ratio:.2f}", goal, r.verdict(), r.note])
    if markdown:
        print("| " + " | ".join(head) + " |")
        print("| --- | ---: | ---: | --- | ---: | --- | --- | --- |")
        for line in lines:
            print("| " + " | ".join(line) + " |")
        return
    widths = [max(len(x) for x in col) for col in zip(head, *lines)]
    for line in [head, *lines]:
        print("  ".join(x.rjust(w) if i in (1, 2, 4) else x.ljust(w) for i, (x, w) in enumerate(zip(line, widths))))


def main():
    root = Path(__file__).resolve().parent.parent
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", type=Path, default=root / "build" / "default",
                        help="build folder holding quorin and bench/ (a release build)")
    parser.add_argument("--runs", type=int, default=20, help="start-ups of each program per platform")
    parser.add_argument("--repetitions", type=int, default=5, help="repetitions of each benchmark (medians)")
    parser.add_argument("--idle-seconds", type=float, default=10.0, help="length of the idle measurement")
    parser.add_argument("--display", type=int, help="display number of the Xvfb (default: the first free from 99)")
    parser.add_argument("--markdown", action="store_true", help="print the table as Markdown")
    args = parser.parse_args()

    needed = [args.build / "quorin", args.build / "bench" / "baseline_dialog",
              args.build / "bench" / "screens_bench", args.build / "bench" / "timing_bench",
              args.build / "bench" / "trainingrun_bench"] + [args.build / "bench" / p for p, _ in CHART_BENCHES]
    missing = [str(p) for p in needed if not p.is_file()]
    if missing:
        sys.exit("missing (build the default preset first): " + ", ".join(missing))

    print(f"{time.strftime('%Y-%m-%d %H:%M')}, {os.cpu_count()} cores, load {os.getloadavg()[0]:.1f}",
          file=sys.stderr)
    with startup.Xvfb(args.display) as display:
        rows = startup_rows(args.build, args.runs, display)
        idle = idle_rows(args.build, display, args.idle_seconds)
    rows += screen_rows(args.build, args.repetitions)
    rows += chart_rows(args.build, args.repetitions)
    rows += training_rows(args.build, args.repetitions)
    rows += timing_rows(args.build)
    rows += idle
    rows += wait_rows(args.build)
    rows += set_text_rows(args.build)
    rows += kept_data_rows(args.build, args.runs)
    print_table(rows, args.markdown)
    return 0 if all(r.verdict() != "MISS" for r in rows) else 1


if __name__ == "__main__":
    sys.exit(main())
