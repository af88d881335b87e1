#!/usr/bin/env python3
"""Where kept data go. Without --data the program writes no file: a session that changes
everything it can (tests, samples, settings, a backup and a delete on Data Maintenance) leaves
an empty home and working folder empty. With a bare --data the database is
$XDG_DATA_HOME/quorin/quorin.sqlite, or ~/.local/share/quorin/quorin.sqlite without
XDG_DATA_HOME, created on first use and found again on the next start.

Usage: keptdata_files_test.py QUORIN_BINARY
"""
import os
import sys
import tempfile

import keptdata as k
from keptdata_maintenance_test import backup, start

failures = []


def check(what, condition, detail=""):
    print(("ok   " if condition else "FAIL ") + what + (f" ({detail})" if detail and not condition else ""))
    if not condition:
        failures.append(what)


def everything_in_folder(folder):
    return sorted(os.path.relpath(os.path.join(d, f), folder) for d, _, files in os.walk(folder) for f in files)


def busy_session(q):
    q.ready()
    k.add_test(q, "HBA1C")
    k.add_template(q, "Diabetes", ["GLU", "HBA1C"])
    k.add_value(q, k.REF_BY, "Dr. Ada Lovelace", "ADA")
    k.set_hospital(q, "St. Mary Hospital")
    k.set_clock(q, "2027-03-01T10:00:00")
    k.add_sample(q, "S1", "John Smith")
    k.add_result(q, "S1", "GLU", "5.5")
    k.measure_sample(q, "GLU")
    shown, _ = backup(q)
    check("without --data Backup shows its demonstration messages",
          shown == ["Sure to backup the data?", "Backup database file succeed!"], shown)
    start(q, k.DM_DELETE, {"Sure to delete the data?": "Yes", "Sure to delete sample records?": "OK",
                           "Sure to delete QC records?": "OK"}, date="2027-03-02T10:00:00")
    check("without --data Delete deletes nothing", "S1" in k.samples(q, with_results=False))


def without_data(binary):
    home = tempfile.TemporaryDirectory()
    work = tempfile.TemporaryDirectory()
    env = {"HOME": home.name, "XDG_DATA_HOME": os.path.join(home.name, "data")}
    try:
        q = k.Program(binary, env=env, cwd=work.name)
        try:
            busy_session(q)
            check("the session ends with status 0", q.quit() == 0, q.stderr())
        finally:
            q.kill()
        check("without --data the home folder stays empty", everything_in_folder(home.name) == [],
              everything_in_folder(home.name))
        check("without --data the working folder stays empty", everything_in_folder(work.name) == [],
              everything_in_folder(work.name))
        check("the data folder is not even made", not os.path.exists(env["XDG_DATA_HOME"]))
    finally:
        home.cleanup()
        work.cleanup()


def default_file(binary, env, expected, home):
    q = k.Program(binary, data=True, env=env)
    try:
        q.ready()
        k.add_sample(q, "D1", "Default file")
        check("the first run ends with status 0", q.quit() == 0, q.stderr())
    finally:
        q.kill()
    check(f"a bare --data keeps the data in {os.path.relpath(expected, home)}", os.path.isfile(expected),
          everything_in_folder(home))
    check("the default file passes its check", k.integrity(expected) == "ok")
    q = k.Program(binary, data=True, env=env)
    try:
        q.ready()
        check("the next start with a bare --data finds the data", "D1" in k.samples(q, with_results=False))
        q.quit()
    finally:
        q.kill()


def main():
    binary = sys.argv[1]
    try:
        without_data(binary)
        with tempfile.TemporaryDirectory() as home:
            data_home = os.path.join(home, "xdg-data")
            default_file(binary, {"HOME": home, "XDG_DATA_HOME": data_home},
                         os.path.join(data_home, "quorin", "quorin.sqlite"), home)
        with tempfile.TemporaryDirectory() as home:
            default_file(binary, {"HOME": home, "XDG_DATA_HOME": None},
                         os.path.join(home, ".local", "share", "quorin", "quorin.sqlite"), home)
    except (k.Failure, k.Gone) as e:
        check(f"the session went as planned: {e}", False)
    print(f"{len(failures)} failed" if failures else "all passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
