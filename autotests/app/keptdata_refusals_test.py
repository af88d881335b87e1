#!/usr/bin/env python3
"""Files the program refuses to keep its data in: each gets a clear message on standard error
and a non-zero exit before any request is answered, and the file keeps its bytes (no journal is
left beside it either). A second program on a file in use is refused the same way, and the
first goes on unharmed.

Each damaged file is made from a real database of the program, and is first shown to be bad
through Python's own SQLite (so the check does not rest on a file that happens to be fine).

Usage: keptdata_refusals_test.py QUORIN_BINARY
"""
import os
import random
import shutil
import sqlite3
import sys
import tempfile

import keptdata as k

failures = []


def check(what, condition, detail=""):
    print(("ok   " if condition else "FAIL ") + what + (f" ({detail})" if detail and not condition else ""))
    if not condition:
        failures.append(what)


def make_database(binary, path):
    """A database of the program with some data in it: a test and five samples with results."""
    q = k.Program(binary, data=path)
    try:
        q.ready()
        k.add_test(q, "HBA1C")
        for n in range(5):
            k.add_sample(q, f"R{n}", f"Patient number {n}")
            k.add_result(q, f"R{n}", "GLU", f"{5 + n}.5")
            k.add_result(q, f"R{n}", "HBA1C", f"{4 + n}.2")
        if q.quit() != 0:
            raise k.Failure("the program that made the database did not end cleanly: " + q.stderr())
    finally:
        q.kill()
    if k.integrity(path) != "ok":
        raise k.Failure("the program's own database fails its check")


def page_size(path):
    db = sqlite3.connect(f"file:{path}?mode=ro", uri=True)
    try:
        return db.execute("PRAGMA page_size").fetchone()[0]
    finally:
        db.close()


def truncated(good, path):
    size = os.path.getsize(good)
    pages = size // page_size(good)
    with open(good, "rb") as f:
        data = f.read()
    # The first half of the pages: what a cut-off copy leaves.
    with open(path, "wb") as f:
        f.write(data[:max(1, pages // 2) * page_size(good)])


def damaged(good, path):
    """Flips bytes inside the b-tree pages (never the file header on page 1) until SQLite's own
    check finds the damage."""
    size, step = os.path.getsize(good), page_size(good)
    rng = random.Random(7)
    with open(good, "rb") as f:
        original = bytearray(f.read())
    for _ in range(50):
        data = bytearray(original)
        for page in range(1, size // step):
            at = page * step + rng.randrange(0, 16)  # the page's b-tree header and cell pointers
            for i in range(8):
                data[at + i] ^= 0xFF
        with open(path, "wb") as f:
            f.write(data)
        if k.integrity(path) != "ok":
            return
    raise k.Failure("could not damage the file so that SQLite notices")


def newer(good, path):
    shutil.copyfile(good, path)
    db = sqlite3.connect(path)
    version = db.execute("PRAGMA user_version").fetchone()[0]
    db.execute(f"PRAGMA user_version = {version + 1}")
    db.commit()
    db.close()


def foreign(good, path):
    """An SQLite database of some other program."""
    db = sqlite3.connect(path)
    db.execute("CREATE TABLE invoices (id INTEGER PRIMARY KEY, amount REAL)")
    db.executemany("INSERT INTO invoices (amount) VALUES (?)", [(n * 1.5,) for n in range(100)])
    db.commit()
    db.close()


def random_bytes(good, path):
    with open(path, "wb") as f:
        f.write(random.Random(3).randbytes(16384))


def text_file(good, path):
    with open(path, "w") as f:
        f.write("Quorin laboratory notes\n" * 200)


def empty_file(good, path):
    open(path, "wb").close()


CASES = [
    # (what, make the file, must SQLite itself find it bad, what the message says it is)
    ("random bytes", random_bytes, True, "not a Quorin database"),
    ("a text file", text_file, True, "not a Quorin database"),
    ("a 0-byte file", empty_file, False, "not a Quorin database"),
    ("another program's SQLite database", foreign, False, "not a Quorin database"),
    ("a truncated database", truncated, True, "damaged"),
    ("a database with damaged pages", damaged, True, "damaged"),
    ("a database of a newer version", newer, False, "newer"),
]


def refused(binary, path, what, says):
    before = k.checksum(path)
    status, out, err = k.run_refused(binary, path)
    check(f"{what}: refused with a non-zero exit", status != 0, f"status {status}")
    check(f"{what}: no request is answered", out == "", out[:200])
    message = err.strip()
    check(f"{what}: standard error says why ({says!r}), naming the file", path in message and says in message,
          message[:300])
    check(f"{what}: the file keeps its bytes", k.checksum(path) == before)
    check(f"{what}: no journal is left beside it", k.sidecars(path) == [], k.sidecars(path))
    print(f"     message: {message[:300]}")


def second_program(binary, folder):
    path = os.path.join(folder, "shared.sqlite")
    first = k.Program(binary, data=path)
    try:
        first.ready()
        k.add_sample(first, "A1", "First program")
        before = {p: k.checksum(p) for p in [path] + k.sidecars(path)}
        status, out, err = k.run_refused(binary, path)
        check("a second program on the same file: refused with a non-zero exit", status != 0, f"status {status}")
        check("the second program answers no request", out == "", out[:200])
        check("the second program says why (in use), naming the file", path in err and "in use" in err, err[:300])
        print(f"     message: {err.strip()[:300]}")
        after = {p: k.checksum(p) for p in [path] + k.sidecars(path)}
        check("the second program leaves the files as they were", after == before)
        # The first goes on: it still answers, and what it stores now is kept.
        k.add_result(first, "A1", "GLU", "6.6")
        k.add_sample(first, "A2", "After the refusal")
        check("the first program ends with status 0", first.quit() == 0, first.stderr())
    finally:
        first.kill()
    check("the file passes its check", k.integrity(path) == "ok")
    again = k.Program(binary, data=path)
    try:
        again.ready()
        shown = k.samples(again)
        check("what the first program stored before and after the refusal is kept",
              shown == {"A1": ("First program", {"GLU": "6.6"}), "A2": ("After the refusal", {})}, shown)
        again.quit()
    finally:
        again.kill()


def main():
    binary = sys.argv[1]
    folder = tempfile.TemporaryDirectory()
    try:
        good = os.path.join(folder.name, "good.sqlite")
        make_database(binary, good)
        for what, make, bad_for_sqlite, says in CASES:
            path = os.path.join(folder.name, what.replace(" ", "_").replace("'", "") + ".sqlite")
            make(good, path)
            if bad_for_sqlite:
                check(f"{what}: SQLite itself finds it bad", k.integrity(path) != "ok")
            refused(binary, path, what, says)
        # The good file is still taken (the refusals above are not a fault of the program).
        q = k.Program(binary, data=good)
        try:
            q.ready()
            check("the good database opens and shows its samples", len(k.samples(q, with_results=False)) == 5)
            q.quit()
        finally:
            q.kill()
        second_program(binary, folder.name)
    except (k.Failure, k.Gone) as e:
        check(f"the session went as planned: {e}", False)
    finally:
        folder.cleanup()
    print(f"{len(failures)} failed" if failures else "all passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
