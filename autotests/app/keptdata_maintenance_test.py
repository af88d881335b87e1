#!/usr/bin/env python3
"""The data maintenance functions with --data=FILE: Backup, Import and Delete really work.

  backup     Backup writes FILE.backup-YYYYMMDD-HHMMSS, a database equal to the live one; Import
             after changes brings the newest backup's data back (screens, and after a restart);
             Import of a damaged, truncated or newer backup is refused and the data stay.
  diskfull   Backup onto a full disk (a small tmpfs) fails with its message, leaves no partial
             copy, and the data stay. Skipped (exit 77) where mounting is not allowed.
  delete     Delete removes the sample records dated before the chosen date and keeps the rest.
  deleteqc   on the training instrument, Delete removes the QC results before the date.

Usage: keptdata_maintenance_test.py QUORIN_BINARY [--only backup|diskfull|delete|deleteqc]
"""
import argparse
import glob
import os
import re
import shutil
import subprocess
import sys
import tempfile
from datetime import datetime, timedelta

import keptdata as k
from keptdata_refusals_test import damaged, newer, truncated

SKIPPED = 77
BACKUP_NAME = re.compile(r"\.backup-(\d{8}-\d{6})$")

failures = []


def check(what, condition, detail=""):
    print(("ok   " if condition else "FAIL ") + what + (f" ({detail})" if detail and not condition else ""))
    if not condition:
        failures.append(what)


def start(q, option, answers, date=None):
    """Chooses the option on Data Maintenance, sets the date, presses Start and answers the
    message boxes by their texts (`answers`: text -> button; other boxes get their first
    button). The texts of the boxes shown, in order; ends back on the main menu."""
    k.open_data_maintenance(q)
    q.click(option)
    if date:
        q.do(op="set_date", id=k.DM_DATE, value=date)
    q.click(k.DM_START)
    shown = []
    for _ in range(12):
        top = q.top()
        if top.get("class") != "MessageBox":
            break
        shown.append(top["text"])
        q.do(op="answer", button=answers.get(top["text"], top["buttons"][0]))
    q.expect_top("DataMaintenanceDlg")
    status = q.control(k.DM_STATUS)["text"]
    q.home()
    return shown, status


def backup(q):
    return start(q, k.DM_BACKUP, {"Sure to backup the data?": "Yes"})


def import_newest(q):
    return start(q, k.DM_IMPORT, {"Sure to import the data?": "Yes"})


def backups(data):
    return sorted(glob.glob(glob.escape(data) + ".backup-*"))


def view(q):
    """What the checks compare: the tests, the hospital and value lists, the samples."""
    hospital, lists = k.system_setting_view(q)
    return {"tests": k.test_names(q), "hospital": hospital, "value lists": lists, "samples": k.samples(q)}


def fill(q):
    k.add_test(q, "HBA1C")
    k.add_value(q, k.REF_BY, "Dr. Ada Lovelace", "ADA")
    k.set_hospital(q, "St. Mary Hospital")
    for n in range(4):
        k.add_sample(q, f"B{n}", f"Patient {n}")
        k.add_result(q, f"B{n}", "GLU", f"{4 + n}.5")


def change(q, tag):
    k.add_sample(q, f"C-{tag}", "Added after the backup")
    if "B0" in k.samples(q, with_results=False):
        k.delete_sample(q, "B0")
    k.set_hospital(q, f"Changed {tag}")
    k.add_test(q, f"X{tag}")


def restart(binary, data):
    q = k.Program(binary, data=data)
    q.ready()
    return q


def part_backup(binary, folder):
    data = os.path.join(folder, "lab.sqlite")
    q = k.Program(binary, data=data)
    try:
        q.ready()
        fill(q)
        before = datetime.fromisoformat(q.state()["time"])
        shown, status = backup(q)
        after = datetime.fromisoformat(q.state()["time"])
        check("Backup says it succeeded", shown == ["Sure to backup the data?", "Backup database file succeed!"], shown)
        check("the status text is emptied after the backup", status == "", status)
        made = backups(data)
        check("Backup makes one file FILE.backup-YYYYMMDD-HHMMSS", len(made) == 1 and BACKUP_NAME.search(made[0]),
              made)
        if made:
            stamp = datetime.strptime(BACKUP_NAME.search(made[0]).group(1), "%Y%m%d-%H%M%S")
            check(f"the backup is named after the program's clock ({stamp} within {before} .. {after})",
                  before <= stamp <= after)
        first_view = view(q)
        check("the program ends cleanly", q.quit() == 0, q.stderr())
    finally:
        q.kill()
    if len(made) != 1:
        return 0
    first = made[0]
    check("the backup passes its integrity check", k.integrity(first) == "ok")
    check("the backup carries the schema version", k.user_version(first) == k.user_version(data))
    live, copy = k.dump(data), k.dump(first)
    check("the backup holds the same tables and rows as the live database", live == copy,
          {t: (len(live.get(t, [])), len(copy.get(t, []))) for t in set(live) | set(copy)})

    # Changes after the backup, then a second backup and more changes: Import brings back the
    # second (the newest).
    q = restart(binary, data)
    try:
        check("the data are there after a restart", view(q) == first_view)
        change(q, "1")
        q.do(op="wait", ms=2000)
        shown, _ = backup(q)
        check("a second backup succeeds", shown[-1:] == ["Backup database file succeed!"], shown)
        second_view = view(q)
        check("there are two backups", len(backups(data)) == 2, backups(data))
        change(q, "2")
        changed_view = view(q)
        check("the changes show before the import", changed_view != second_view)
        shown, status = import_newest(q)
        check("Import says it succeeded", shown[:1] == ["Sure to import the data?"]
              and shown[-1:] == ["Import database file succeed!"], shown)
        check("the status text is emptied after the import", status == "", status)
        check("after Import the screens show the newest backup's data", view(q) == second_view,
              f"{view(q)} for {second_view}")
        check("the program ends cleanly", q.quit() == 0, q.stderr())
    finally:
        q.kill()
    check("the database passes its check after the import", k.integrity(data) == "ok")
    q = restart(binary, data)
    try:
        check("the imported data are kept across a restart", view(q) == second_view)
        q.quit()
    finally:
        q.kill()

    # A bad newest backup is refused and nothing changes.
    good_backup = backups(data)[-1]
    stamp = datetime.strptime(BACKUP_NAME.search(good_backup).group(1), "%Y%m%d-%H%M%S")
    for n, (what, spoil) in enumerate((("a damaged backup", damaged), ("a truncated backup", truncated),
                                       ("a backup of a newer version", newer),
                                       ("a backup that is a text file", None))):
        bad = data + (stamp + timedelta(minutes=n + 1)).strftime(".backup-%Y%m%d-%H%M%S")
        if spoil:
            spoil(good_backup, bad)
        else:
            with open(bad, "w") as f:
                f.write("not a backup\n" * 100)
        q = restart(binary, data)
        try:
            k.add_sample(q, f"D{n}", "Before the failed import")
            q.quit()
        finally:
            q.kill()
        rows_before = k.dump(data)
        bad_sum = k.checksum(bad)
        q = restart(binary, data)
        try:
            screens_before = view(q)
            shown, _ = import_newest(q)
            check(f"Import of {what}: no success message", "Import database file succeed!" not in shown, shown)
            check(f"Import of {what}: a message says it failed",
                  any("fail" in t.lower() for t in shown), shown)
            print(f"     messages: {shown}")
            check(f"Import of {what}: the screens show the data as they were", view(q) == screens_before)
            check(f"Import of {what}: the program ends cleanly", q.quit() == 0, q.stderr())
        finally:
            q.kill()
        check(f"Import of {what}: the database holds what it held", k.dump(data) == rows_before)
        check(f"Import of {what}: the backup file is left as it was", k.checksum(bad) == bad_sum)
        os.remove(bad)


def mount_tmpfs(folder, size):
    done = subprocess.run(["mount", "-t", "tmpfs", "-o", f"size={size}", "tmpfs", folder], capture_output=True,
                          text=True)
    return done.returncode == 0, done.stderr.strip()


def part_diskfull(binary, folder):
    disk = os.path.join(folder, "disk")
    os.mkdir(disk)
    mounted, why = mount_tmpfs(disk, "4m")
    if not mounted:
        print(f"SKIP the full-disk backup: cannot mount a tmpfs here ({why})")
        return SKIPPED
    try:
        data = os.path.join(disk, "lab.sqlite")
        q = k.Program(binary, data=data)
        try:
            q.ready()
            fill(q)
            kept = view(q)
            # Fill the disk, leaving less room than a copy of the database needs.
            filler = os.path.join(disk, "filler")
            fd = os.open(filler, os.O_WRONLY | os.O_CREAT, 0o644)
            try:
                while os.write(fd, b"\0" * 4096) > 0:
                    pass
            except OSError:
                pass
            finally:
                os.close(fd)
            os.truncate(filler, os.path.getsize(filler) - 2048)
            shown, status = backup(q)
            print(f"     messages: {shown}")
            check("Backup onto a full disk says so", "Backup failed: disk full!" in shown, shown)
            check("Backup onto a full disk shows no success message", "Backup database file succeed!" not in shown,
                  shown)
            check("no partial backup is left", backups(data) == [], backups(data))
            check("the screens still show the data", view(q) == kept)
            os.remove(filler)
            k.add_sample(q, "AFTER", "Stored after the failed backup")
            check("the program ends cleanly", q.quit() == 0, q.stderr())
        finally:
            q.kill()
        check("the database passes its check", k.integrity(data) == "ok")
        q = restart(binary, data)
        try:
            shown = view(q)
            kept["samples"]["AFTER"] = ("Stored after the failed backup", {})
            check("everything is kept, and what came after the failure too", shown == kept, f"{shown} for {kept}")
            q.quit()
        finally:
            q.kill()
    finally:
        subprocess.run(["umount", disk], check=False)
    return 0


def part_delete(binary, folder):
    data = os.path.join(folder, "delete.sqlite")
    cut = "2026-11-25T10:00:00"  # the picker keeps the time of day the dialog opened at
    dated = [("OLD1", "2026-11-10T12:00:00", False), ("OLD2", "2026-11-24T23:59:59", False),
             ("SAMEDAY", "2026-11-25T08:00:00", True), ("LATER", "2026-11-25T15:00:00", True),
             ("NEW", "2026-11-28T09:00:00", True)]
    q = k.Program(binary, data=data)
    try:
        q.ready()
        for sn, tested, _ in dated:
            k.add_sample(q, sn, f"Patient {sn}", tested=tested)
            k.add_result(q, sn, "GLU", "5.5")
        # Cancel at the first question deletes nothing.
        shown, _ = start(q, k.DM_DELETE, {"Sure to delete the data?": "No"}, date=cut)
        check("Delete answered No deletes nothing", sorted(k.samples(q, False)) == sorted(s for s, _, _ in dated))
        shown, status = start(q, k.DM_DELETE, {"Sure to delete the data?": "Yes", "Sure to delete sample records?": "OK",
                                               "Sure to delete QC records?": "Cancel"}, date=cut)
        check("Delete asks and reports as it always did",
              shown == ["Sure to delete the data?", "Sure to delete sample records?", "Delete sample records succeed!",
                        "Sure to delete QC records?"], shown)
        check("the status text is emptied after Delete", status == "", status)
        wanted = sorted(sn for sn, _, keep in dated if keep)
        left = k.samples(q)
        check("Delete removes exactly the samples dated before the date", sorted(left) == wanted,
              f"{sorted(left)} for {wanted}")
        check("the samples kept keep their results", all(v[1] == {"GLU": "5.5"} for v in left.values()), left)
        check("the program ends cleanly", q.quit() == 0, q.stderr())
    finally:
        q.kill()
    q = restart(binary, data)
    try:
        again = k.samples(q)
        check("after a restart the deleted samples stay deleted and the rest stay", again == left, again)
        q.quit()
    finally:
        q.kill()
    return 0


def qc_dates(q, test, date_from, date_to):
    """The dates (YYYY-MM-DD) of the QC results of material 1 the QC records screen lists."""
    q.click(k.MENU_SYSTEM)
    q.click(1211)  # QC Records
    q.do(op="select", id=1151, text=test)
    q.do(op="set_date", id=1199, value=date_from)
    q.do(op="set_date", id=1198, value=date_to)
    q.click(1179)  # Query
    rows = q.control(1201)["rows"]
    q.home()
    return [f"{r[0][6:10]}-{r[0][0:2]}-{r[0][3:5]}" for r in rows]


def part_delete_qc(binary, folder):
    """On the training instrument (its 28 days of QC history): Delete's second question
    removes the QC results dated before the date and keeps the later ones and the samples."""
    data = os.path.join(folder, "qc.sqlite")
    cut = "2026-11-20T10:00:00"
    q = k.Program(binary, data=data, args=["--training"])
    try:
        q.ready()
        k.add_sample(q, "OLD", "Kept: samples answered Cancel", tested="2026-11-10T12:00:00")
        early = {t: qc_dates(q, t, "2026-11-01T00:00:00", "2026-11-19T23:59:59") for t in ("CHOL", "GLU")}
        late = {t: qc_dates(q, t, "2026-11-20T00:00:00", "2026-12-01T23:59:59") for t in ("CHOL", "GLU")}
        check("the training instrument has QC results before and after the date",
              all(early[t] and late[t] for t in early), f"{early} {late}")
        shown, _ = start(q, k.DM_DELETE, {"Sure to delete the data?": "Yes", "Sure to delete sample records?": "Cancel",
                                           "Sure to delete QC records?": "OK"}, date=cut)
        check("Delete with Cancel for samples still asks about QC and reports it",
              shown == ["Sure to delete the data?", "Sure to delete sample records?", "Sure to delete QC records?",
                        "Delete QC records succeed!"], shown)
        after_early = {t: qc_dates(q, t, "2026-11-01T00:00:00", "2026-11-19T23:59:59") for t in early}
        after_late = {t: qc_dates(q, t, "2026-11-20T00:00:00", "2026-12-01T23:59:59") for t in late}
        check("the QC results before the date are gone", all(not v for v in after_early.values()), after_early)
        check("the QC results from the date on stay", after_late == late, f"{after_late} for {late}")
        check("the samples stay when their question is answered Cancel", "OLD" in k.samples(q, with_results=False))
        check("the program ends cleanly", q.quit() == 0, q.stderr())
    finally:
        q.kill()
    q = k.Program(binary, data=data, args=["--training"])
    try:
        q.ready()
        again = {t: qc_dates(q, t, "2026-11-01T00:00:00", "2026-12-01T23:59:59") for t in late}
        check("after a restart the QC results are as Delete left them", again == late, f"{again} for {late}")
        q.quit()
    finally:
        q.kill()
    return 0


PARTS = {"backup": part_backup, "diskfull": part_diskfull, "delete": part_delete, "deleteqc": part_delete_qc}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("binary")
    parser.add_argument("--only", choices=sorted(PARTS))
    args = parser.parse_args()
    skipped = False
    for name, part in PARTS.items():
        if args.only and name != args.only:
            continue
        folder = tempfile.mkdtemp()
        try:
            skipped |= part(args.binary, folder) == SKIPPED
        except (k.Failure, k.Gone) as e:
            check(f"{name}: the session went as planned: {e}", False)
        finally:
            shutil.rmtree(folder, ignore_errors=True)
    if failures:
        print(f"{len(failures)} failed")
        return 1
    print("skipped" if skipped and args.only else "all passed")
    return SKIPPED if skipped and args.only else 0


if __name__ == "__main__":
    sys.exit(main())
