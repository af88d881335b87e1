#!/usr/bin/env python3
"""Kept data's figures, each against its baseline measured in the same run.

  start-up, full database   spawn -> exit of `quorin --automation --data=FILE` fed
            {"op":"state"} then {"op":"quit"} (startup.py's measurement), FILE holding a full
            instrument: 25 tests, 10 templates, 50 samples of 25 results each (and, with
            --training, 60 days of QC); against the same start-up without --data. Medians
            of N runs each, the two interleaved.
  storing one result        on the test screen (GLU, --virtual-time, offscreen), sample k is
            aspirated and the real time of the request {"op":"wait","ms":20} that carries its
            done message (the result is stored, the next sample asked for) is taken, less that
            of a request {"op":"wait","ms":1} at a quiet moment of the same measurement (the
            request's own round trip): from the done message to the next prompt. The database
            holds 50 - N samples of 25 results before the N stores. Against a bare SQLite
            transaction (Python's sqlite3) that writes the same rows into a copy of the same
            database, with the same journal mode and `synchronous` setting, on the same disk,
            alternating with the program's stores. Shown too: the same without --data (no
            store), the store's share, and the quiet request with and without --data (what the
            program does at every idle moment to find what changed). Medians.

The databases are made by driving the program through its automation interface, in a folder
on the disk under test (--dir; default a temporary folder beside the build).

Standard library only. Usage: bench/datastore.py [--build DIR] [--runs N] [--stores N] [--dir DIR]
"""
import argparse
import json
import os
import shutil
import sqlite3
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))
sys.path.insert(0, str(HERE.parent / "autotests" / "app"))
import keptdata as k  # noqa: E402  (the automation driver and the operator actions)
import startup  # noqa: E402

START_UP_GOAL = 1.3
STORE_GOAL = 1.5

DONE_AFTER_MS = 6000  # GLU (delay 5 s): the done message comes this long after the aspiration
ACROSS_DONE_MS = 20


# ---- a full instrument, made through the screens


def add_results(q, sn, tests, value):
    """On the sample records screen: results of `tests` for sample sn."""
    k.select_sample(q, sn)
    for test in tests:
        q.click(k.SR_ADD_TEST)
        q.do(op="select", id=k.AR_TEST, text=test)
        q.do(op="set_text", id=k.AR_CONC, text=value(test))
        q.click(k.OK)


def fill_full(q, qc_days, samples=50):
    """25 tests, 10 templates, `samples` samples of 25 results; with qc_days, daily QC runs."""
    defaults = k.test_names(q)
    # 21 default tests and 4 new ones fill the 25 slots; the results name 25 tests, one of
    # them since deleted (a sample keeps a result of a test that is no longer in the table).
    for name in ("T1", "T2", "T3", "GONE"):
        k.add_test(q, name)
    first = [t for t in defaults if t != "ABS"] + ["T1", "T2", "T3", "GONE"]
    for n in range(8):
        k.add_template(q, f"Panel {n + 1}", first[n:n + 3])
    q.click(k.MENU_RECORD)
    for n in range(samples):
        sn = f"F{n:02d}"
        q.click(k.SR_ADD_SAMPLE)
        q.do(op="set_text", id=k.AS_SN, text=sn)
        q.do(op="set_text", id=k.AS_NAME, text=f"Patient {n:02d}")
        q.click(k.OK)
        add_results(q, sn, first, lambda t: f"{(len(t) * 7 + n) % 90 + 1}.5")
    q.home()
    k.delete_test(q, "GONE")
    k.add_test(q, "T4")
    q.click(k.MENU_RECORD)
    for n in range(samples):
        add_results(q, f"F{n:02d}", ["T4"], lambda t: "3.3")
    q.home()
    for day in range(qc_days):
        for test in ("CHOL", "GLU", "TG"):
            qc_run(q, test)
        q.do(op="wait", ms=86_400_000)


def qc_run(q, test):
    """A QC run of material 1 on the test screen."""
    q.click(k.MENU_TEST)
    names = [r[0] for r in q.control(k.TEST_LIST)["rows"]]
    q.do(op="select_rows", id=k.TEST_LIST, rows=[names.index(test)])
    q.click(k.OK)
    q.click(k.ASPIRATE)  # distilled water
    q.do(op="wait", ms=6000)
    q.click(1090)  # QC
    q.click(1045)  # material 1
    q.click(k.OK)
    q.click(k.ASPIRATE)
    q.do(op="wait", ms=30000)
    q.home()


def make_full(binary, folder, training, samples=50, name="full.sqlite"):
    path = os.path.join(folder, name)
    args = ["--training"] if training else []
    start = "2026-10-01T08:00:00"
    q = k.Program(binary, data=path, start=start, args=args)
    try:
        q.ready()
        fill_full(q, 60 - 28 if training else 0, samples)  # a new training instrument starts with 28 days
        q.quit()
    finally:
        q.kill()
    return path


def startup_rows(binary, full, runs, training):
    extra = ["--training"] if training else []
    with_data = startup.Program("quorin", [binary, "--automation", *extra, f"--data={full}"], b"",
                                startup.check_quorin)
    without = startup.Program("baseline", [binary, "--automation", *extra], b"", startup.check_quorin)
    args = argparse.Namespace(runs=runs, idle_seconds=0)
    r = startup.measure_platform("offscreen", None, with_data, without, args)
    q, b = r["quorin"], r["baseline"]
    label = "start-up, full database" + (" (--training, 60 days of QC)" if training else "")
    return [(label, q["startup_ms"], b["startup_ms"], "ms", r["startup_ratio"], START_UP_GOAL,
             "the same start-up without --data")]


# ---- storing one result


def timed(q, **request):
    began = time.perf_counter()
    q.do(**request)
    return time.perf_counter() - began


def open_glu(q):
    q.ready()
    q.click(k.MENU_TEST)
    names = [r[0] for r in q.control(k.TEST_LIST)["rows"]]
    q.do(op="select_rows", id=k.TEST_LIST, rows=[names.index("GLU")])
    q.click(k.OK)
    q.click(k.ASPIRATE)  # distilled water
    q.do(op="wait", ms=DONE_AFTER_MS + 1000)


def one_store(q, number):
    """Sample `number` aspirated and measured: (seconds of a request that carries nothing,
    seconds of the request across the done message), both at the same point of the run."""
    q.click(k.ASPIRATE)
    q.do(op="wait", ms=DONE_AFTER_MS - 500)
    idle = timed(q, op="wait", ms=1)
    q.do(op="wait", ms=500 - 1 - ACROSS_DONE_MS // 2)
    across = timed(q, op="wait", ms=ACROSS_DONE_MS)
    prompt = q.control(k.TR_PROMPT)["text"]
    if prompt != f"Please aspirate Sample{number + 1}":
        raise k.Failure(f"after sample {number} the test screen says {prompt!r}")
    q.do(op="wait", ms=1000)
    return idle, across


class Bare:
    """The same rows written by Python's sqlite3 into a copy of the program's database."""

    def __init__(self, folder, before, after):
        self.path = os.path.join(folder, "bare.sqlite")
        shutil.copyfile(before, self.path)
        old, new = k.dump(before), k.dump(after)
        self.rows = [(t, row) for t in new for row in new[t] if row not in old.get(t, [])]
        if not self.rows:
            raise k.Failure("storing a result wrote no rows")
        probe = sqlite3.connect(after)
        self.journal = probe.execute("PRAGMA journal_mode").fetchone()[0]
        probe.close()
        self.db = sqlite3.connect(self.path, isolation_level=None)
        self.db.execute(f"PRAGMA journal_mode={self.journal}")
        self.db.execute(f"PRAGMA synchronous={SYNCHRONOUS}")

    def transaction(self):
        began = time.perf_counter()
        self.db.execute("BEGIN")
        for table, row in self.rows:
            marks = ",".join("?" * len(row))
            self.db.execute(f'INSERT OR REPLACE INTO "{table}" VALUES ({marks})', row)
        self.db.execute("COMMIT")
        return time.perf_counter() - began

    def close(self):
        self.db.close()


SYNCHRONOUS = "FULL"  # the program's setting for its database


def store_rows(binary, folder, stores):
    """Stores `stores` results, each of a new sample, into a database that holds 50 - stores
    samples of 25 results (so that the last store fills the table)."""
    prefilled = make_full(binary, folder, training=False, samples=50 - stores, name="prefilled.sqlite")
    data = os.path.join(folder, "store.sqlite")
    # The rows one stored result writes: the database before and after sample 1.
    shutil.copyfile(prefilled, data)
    q = k.Program(binary, data=data)
    try:
        open_glu(q)
        one_store(q, 1)
        q.home()
        q.quit()
    finally:
        q.kill()
    bare = Bare(folder, prefilled, data)
    shutil.copyfile(prefilled, data)

    ours, base, plain, quiet_ours, quiet_plain = [], [], [], [], []
    with_data = k.Program(binary, data=data)
    without = k.Program(binary)
    try:
        open_glu(with_data)
        open_glu(without)
        for n in range(1, stores + 1):
            idle, across = one_store(with_data, n)
            ours.append(across - idle)
            quiet_ours.append(idle)
            base.append(bare.transaction())
            idle, across = one_store(without, n)
            plain.append(across - idle)
            quiet_plain.append(idle)
        with_data.quit()
        without.quit()
    finally:
        with_data.kill()
        without.kill()
        bare.close()
    m_ours, m_base, m_plain = (1000 * statistics.median(v) for v in (ours, base, plain))
    tables = sorted({t for t, _ in bare.rows})
    return [("storing one result: done message to next prompt", m_ours, m_base, "ms", m_ours / m_base,
             STORE_GOAL, f"bare transaction of the same {len(bare.rows)} row(s) of {', '.join(tables)}, "
                         f"{bare.journal}, synchronous {SYNCHRONOUS}"),
            ("  the same without --data (no store)", m_plain, m_base, "ms", m_plain / m_base, None, "for reference"),
            ("  the store's share (with - without --data)", m_ours - m_plain, m_base, "ms",
             (m_ours - m_plain) / m_base, None, "for reference"),
            ("a request that changes nothing (the quiet wait)", 1000 * statistics.median(quiet_ours),
             1000 * statistics.median(quiet_plain), "ms",
             statistics.median(quiet_ours) / statistics.median(quiet_plain), None, "the same without --data")]


def accepts_training(binary):
    done = subprocess.run([binary, "--training", "--help"], capture_output=True)
    return done.returncode == 0


def rows(build, runs, stores, folder, training=None):
    """The figures as (figure, ours, baseline, unit, ratio, goal, against)."""
    binary = str(build / "quorin")
    if training is None:
        training = accepts_training(binary)
    out = []
    full = make_full(binary, folder, training=False)
    out += startup_rows(binary, full, runs, training=False)
    if training:
        training_folder = os.path.join(folder, "training")
        os.mkdir(training_folder)
        full = make_full(binary, training_folder, training=True)
        out += startup_rows(binary, full, runs, training=True)
    out += store_rows(binary, folder, stores)
    return out


def main():
    root = HERE.parent
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", type=Path, default=root / "build" / "default")
    parser.add_argument("--runs", type=int, default=20, help="start-ups of each program")
    parser.add_argument("--stores", type=int, default=30, help="stored results of each kind")
    parser.add_argument("--dir", type=Path, help="folder for the databases (on the disk under test)")
    parser.add_argument("--no-training", action="store_true", help="leave out the training instrument's figure")
    parser.add_argument("--json", type=Path, help="also write the figures to this file")
    args = parser.parse_args()
    if not (args.build / "quorin").is_file():
        sys.exit(f"no quorin in {args.build} (build it first)")
    parent = args.dir or args.build
    folder = tempfile.mkdtemp(prefix="datastore-bench-", dir=parent)
    try:
        figures = rows(args.build, args.runs, args.stores, folder, training=False if args.no_training else None)
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    print(f"{'figure':58}{'quorin':>10}{'baseline':>10}{'ratio':>8}  goal")
    for figure, ours, base, unit, ratio, goal, against in figures:
        verdict = "" if goal is None else ("pass" if ratio <= goal else "MISS")
        print(f"{figure:58}{ours:10.2f}{base:10.2f}{ratio:8.2f}  {'' if goal is None else f'<= {goal}'} {verdict}"
              f"  ({unit}; against {against})")
    if args.json:
        args.json.write_text(json.dumps([dict(zip(("figure", "ours", "baseline", "unit", "ratio", "goal", "against"),
                                                   f)) for f in figures], indent=2))
    return 0 if all(f[5] is None or f[4] <= f[5] for f in figures) else 1


if __name__ == "__main__":
    sys.exit(main())
