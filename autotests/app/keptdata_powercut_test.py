#!/usr/bin/env python3
"""Power cuts: random operator actions against --data=FILE, and a SIGKILL at a random moment.

After every kill a copy of the file (with whatever journal SQLite left beside it) opens and
passes PRAGMA integrity_check; then the program starts again on the file itself and its screens
must show every action that was answered before the kill. Only the action in progress may be
missing (or present). A journal of the answered actions is kept as a model of what the screens
must show: the tests, the samples with their results, the hospital name and the "Ref. by" list.

Usage: keptdata_powercut_test.py QUORIN_BINARY [--kills N] [--seed S]
(the test suite runs 20 kills; run 200 by hand)
"""
import argparse
import copy
import os
import random
import signal
import sys
import tempfile
import threading
import time

import keptdata as k

FIXED_TESTS = 21  # the default tests; the random actions add and delete others
MAX_SAMPLES = 10
MAX_TESTS = 25
MAX_DOCTORS = 4


class Model:
    """What the screens must show."""

    def __init__(self):
        self.tests = []  # added tests by slot, None where a slot was freed
        self.samples = {ANCHOR: ["", {}]}  # SN -> [name, {test: concentration as "%.1f"}]
        self.hospital = ""
        self.doctors = []  # (abbr, name)

    def test_names(self):
        return [t for t in self.tests if t]

    def view(self):
        return (self.test_names(), {sn: (v[0], dict(v[1])) for sn, v in self.samples.items()}, self.hospital,
                list(self.doctors))


ANCHOR = "KEEP"  # a sample never deleted: its report prints the hospital name


def report_hospital(q):
    """The hospital name as the anchor sample's report prints it (its first line)."""
    q.click(k.MENU_RECORD)
    k.select_sample(q, ANCHOR)
    q.click(k.SR_PREVIEW)
    q.expect_top("PrintPreviewDlg")
    first = q.do(op="page")["texts"][0]["text"]
    q.home()
    return first


def read_view(q, defaults):
    tests = k.test_names(q)
    added = tests[len(defaults):] if tests[:len(defaults)] == defaults else tests
    _, lists = k.system_setting_view(q)
    return added, k.samples(q), report_hospital(q), lists[k.REF_BY]


def one_decimal(text):
    return f"{float(text):.1f}"


class Actions:
    """Random operator actions. Each returns (a description, how it changes the model)."""

    def __init__(self, rng, counters):
        self.rng = rng
        self.counters = counters  # numbers for new names, kept across restarts

    def next_number(self, what):
        self.counters[what] = self.counters.get(what, 0) + 1
        return self.counters[what]

    def choose(self, model):
        r = self.rng
        choices = []
        if len(model.samples) < MAX_SAMPLES:
            choices += [self.add_sample] * 3
        choices += [self.add_result] * 4 + [self.rename_sample]
        if len(model.samples) > 1:
            choices.append(self.delete_sample)
        if FIXED_TESTS + len(model.test_names()) < MAX_TESTS:
            choices.append(self.add_test)
        if model.test_names():
            choices.append(self.delete_test)
        choices.append(self.set_hospital)
        choices.append(self.add_doctor if len(model.doctors) < MAX_DOCTORS else self.delete_doctor)
        choices.append(self.measure)
        return r.choice(choices)

    def add_sample(self, q, model):
        sn = f"P{self.next_number('sample')}"
        name = self.rng.choice(["", "Ann Lee", "Bo Chen", "Cy Diaz"])

        def apply(m):
            m.samples[sn] = [name, {}]
        return f"add sample {sn}", lambda: k.add_sample(q, sn, name), apply

    def add_result(self, q, model):
        sn = self.rng.choice(sorted(model.samples))
        offered = ["GLU", "CHOL", "TG", "UREA"] + model.test_names()
        held = model.samples[sn][1]
        if len(held) >= 20:  # a sample holds at most 25 results: replace one it holds
            offered = [t for t in offered if t in held] or ["GLU"]
        test = self.rng.choice(offered)
        conc = f"{self.rng.randint(1, 999) / 10:.1f}"

        def apply(m):
            m.samples[sn][1][test] = one_decimal(conc)
        return f"add result {test}={conc} to {sn}", lambda: k.add_result(q, sn, test, conc), apply

    def delete_sample(self, q, model):
        sn = self.rng.choice(sorted(set(model.samples) - {ANCHOR}))

        def apply(m):
            del m.samples[sn]
        return f"delete sample {sn}", lambda: k.delete_sample(q, sn), apply

    def rename_sample(self, q, model):
        sn = self.rng.choice(sorted(model.samples))
        name = f"Pat {self.next_number('name')}"

        def apply(m):
            m.samples[sn][0] = name
        return f"rename {sn} to {name}", lambda: k.rename_sample(q, sn, name), apply

    def add_test(self, q, model):
        name = f"T{self.next_number('test')}"

        def apply(m):
            if None in m.tests:
                m.tests[m.tests.index(None)] = name
            else:
                m.tests.append(name)
        return f"add test {name}", lambda: k.add_test(q, name), apply

    def delete_test(self, q, model):
        name = self.rng.choice(model.test_names())

        def apply(m):
            m.tests[m.tests.index(name)] = None
            while m.tests and m.tests[-1] is None:
                m.tests.pop()
        return f"delete test {name}", lambda: k.delete_test(q, name), apply

    def set_hospital(self, q, model):
        name = f"Lab {self.next_number('hospital')}"

        def apply(m):
            m.hospital = name
        return f"hospital {name}", lambda: k.set_hospital(q, name), apply

    def add_doctor(self, q, model):
        n = self.next_number("doctor")
        entry = (f"D{n}", f"Dr. Number {n}")

        def apply(m):
            m.doctors.append(entry)
        return f"add doctor {entry}", lambda: k.add_value(q, k.REF_BY, entry[1], entry[0]), apply

    def delete_doctor(self, q, model):
        row = self.rng.randrange(len(model.doctors))

        def apply(m):
            del m.doctors[row]
        return f"delete doctor row {row}", lambda: k.delete_value(q, k.REF_BY, row), apply

    def measure(self, q, model):
        def apply(m):
            m.samples.setdefault("1", ["", {}])[1]["GLU"] = "0.0"
        return "measure GLU sample 1", lambda: k.measure_sample(q, "GLU"), apply


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("binary")
    parser.add_argument("--kills", type=int, default=20)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--verbose", action="store_true")
    args = parser.parse_args()
    rng = random.Random(args.seed)
    folder = tempfile.TemporaryDirectory()
    data = os.path.join(folder.name, "lab.sqlite")
    model = Model()
    counters = {}
    actions = Actions(rng, counters)
    defaults = None
    failures = []
    kills = answered_total = in_progress_present = startup_kills = 0
    started = time.monotonic()
    last_pending = None  # the action in progress at the last kill, until a start has looked

    def fail(what):
        print("FAIL " + what)
        failures.append(what)

    try:
        while kills < args.kills and not failures:
            q = k.Program(args.binary, data=data)
            pending = None  # (description, apply) of the action in progress
            verified = False
            # A fifth of the kills come during start-up and the self-test; the rest while
            # the operator works.
            during_startup = defaults is not None and rng.random() < 0.2
            killer = None
            if during_startup:
                killer = threading.Timer(rng.uniform(0, 0.6), lambda p=q.proc: p.send_signal(signal.SIGKILL))
                killer.start()
            try:
                q.ready()
                shown = read_view(q, defaults) if defaults is not None else None
                if defaults is None:
                    defaults = k.test_names(q)[:FIXED_TESTS]
                    k.add_sample(q, ANCHOR)  # before any kill
                    shown = read_view(q, defaults)
                if shown != model.view():
                    # Only the action in progress at the last kill may be missing.
                    if last_pending is not None:
                        with_it = copy.deepcopy(model)
                        last_pending[1](with_it)
                        if shown == with_it.view():
                            model = with_it
                            in_progress_present += 1
                            shown = None
                    if shown is not None:
                        fail(f"after kill {kills}: the screens show {shown},\n     the journal holds "
                             f"{model.view()}\n     (in progress at the kill: {last_pending and last_pending[0]})")
                        q.kill()
                        break
                elif last_pending is not None and args.verbose:
                    print(f"     kill {kills}: the action in progress ({last_pending[0]}) is not there")
                verified = True
                if killer is None:
                    killer = threading.Timer(rng.uniform(0.0, 1.5), lambda p=q.proc: p.send_signal(signal.SIGKILL))
                    killer.start()

                def commit():
                    nonlocal pending, answered_total
                    pending[1](model)
                    pending = None
                    answered_total += 1
                q.on_commit = commit
                while True:
                    what, run, apply = actions.choose(model)(q, model)
                    pending = (what, apply)
                    run()
                    if pending is not None:  # the action's commit was not marked
                        raise k.Failure(f"{what} ended without its commit")
            except k.Gone:
                pass
            except k.Failure as e:
                if q.proc.poll() is None or q.proc.returncode != -signal.SIGKILL:
                    try:
                        q.home()
                        now = f"; the screens show {read_view(q, defaults)}"
                    except (k.Failure, k.Gone):
                        now = ""
                    fail(f"the session failed after kill {kills}: {e}{now};\n     the journal holds {model.view()}")
                    q.kill()
                    break
            finally:
                if killer:
                    killer.cancel()
            q.kill()
            if q.proc.returncode != -signal.SIGKILL:
                fail(f"the program ended with {q.proc.returncode}, not by the kill: {q.stderr()[-500:]}")
                break
            kills += 1
            startup_kills += during_startup
            if verified:
                last_pending = pending
            if not os.path.exists(data):
                continue  # killed before it created the file
            result = k.integrity(data)
            if result != "ok":
                fail(f"after kill {kills} the file fails its check: {result}")
            if args.verbose:
                print(f"     kill {kills}: in progress {pending and pending[0]}")
    finally:
        folder.cleanup()
    print(f"{kills} kills ({startup_kills} during start-up), {answered_total} answered actions journaled, "
          f"{in_progress_present} actions in progress found stored, {time.monotonic() - started:.0f} s")
    print(f"{len(failures)} failed" if failures else "all passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
