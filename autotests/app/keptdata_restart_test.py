#!/usr/bin/env python3
"""Kept data across a restart: what one run with --data=FILE changes, the next run shows on
every screen that shows it, and prints in its reports.

The first run adds a test, a template of it, a doctor to "Ref. by", saves general values and a
hospital name on System Setting, three samples with results (two entered by hand, one measured
on the test screen) and sets the clock, then quits. The second and third runs on the same file
must show all of it: Select Test, the template, System Setting, the sample and result entries,
the sample records, the test parameters and the reports of the samples and of the test.

Usage: keptdata_restart_test.py QUORIN_BINARY
"""
import os
import sys
import tempfile
from datetime import datetime, timedelta

import keptdata as k

NEW_TEST = "HBA1C"
TEMPLATE = "Diabetes"
DOCTOR = ("ADA", "Dr. Ada Lovelace")
HOSPITAL = "St. Mary Hospital"
CLOCK = "2027-03-01T10:00:00"

failures = []


def check(what, condition, detail=""):
    print(("ok   " if condition else "FAIL ") + what + (f" ({detail})" if detail and not condition else ""))
    if not condition:
        failures.append(what)


def clock(q):
    return datetime.fromisoformat(q.state()["time"])


def page_texts(q):
    """The texts of the previewed page, then back from the preview."""
    q.expect_top("PrintPreviewDlg")
    texts = [t["text"] for t in q.do(op="page")["texts"]]
    q.click(k.PREVIEW_EXIT)
    return texts


def sample_report(q, sn):
    q.click(k.MENU_RECORD)
    k.select_sample(q, sn)
    q.click(k.SR_PREVIEW)
    texts = page_texts(q)
    q.do(op="close")
    return texts


def test_parameter_report(q, name):
    q.click(k.MENU_TEST)
    names = [r[0] for r in q.control(k.TEST_LIST)["rows"]]
    q.do(op="select_rows", id=k.TEST_LIST, rows=[names.index(name)])
    q.click(k.SELECT_EDIT)
    params = q.expect_top("TestParamDlg")
    fields = {c["id"]: c["text"] for c in params["controls"]}
    q.click(k.PARAM_PREVIEW)
    texts = page_texts(q)
    q.click(k.CANCEL)  # the parameter screen, unsaved
    q.click(k.CANCEL)  # Select Test
    return fields, texts


def combo_items(q, screen_way, control):
    """The items of a combo box on a screen reached by `screen_way` (a list of clicks)."""
    for step in screen_way:
        q.click(step)
    items = q.control(control)["items"]
    q.home()
    return items


GENERAL = [(1121, "text", "2400"), (1312, "checked", False), (1245, "checked", True), (1246, "checked", False),
           (1265, "checked", False)]  # lamp idle time, ASTM mode, Flowcell, Cuvette, position check


def set_general_values(q):
    """Saves the general values an operator at the default level can change, but the printer."""
    k.open_system_setting(q)
    q.click(k.SETTINGS_EDIT)
    q.do(op="set_text", id=1121, text="2400")
    q.click(1312)  # ASTM mode off
    q.click(1245)  # Flowcell
    q.click(1265)  # no position check
    q.click(k.SETTINGS_SAVE)
    q.home()


def general_values(q):
    window = k.open_system_setting(q)
    values = [(c, field, q.control(c, window)[field]) for c, field, _ in GENERAL]
    q.home()
    return values


def snapshot(q):
    """Everything the checks compare between runs, read from the screens."""
    hospital, lists = k.system_setting_view(q)
    fields, parameter_report = test_parameter_report(q, NEW_TEST)
    q.click(k.MENU_RECORD)
    k.select_sample(q, "S001")
    records_ref_by = q.control(k.SR_REF_BY)
    q.home()
    q.click(k.MENU_RECORD)
    k.select_sample(q, "S001")
    q.click(k.SR_ADD_TEST)
    result_tests = q.control(k.AR_TEST)["items"]
    q.home()
    return {
        "tests": k.test_names(q),
        "general values": general_values(q),
        "templates": k.template_names(q),
        "template tests": k.template_tests(q, TEMPLATE),
        "hospital": hospital,
        "value lists": lists,
        "samples": k.samples(q),
        "ref by on the sample entry": combo_items(q, [k.MENU_RECORD, k.SR_ADD_SAMPLE], k.AS_REF_BY),
        "ref by on the sample records": (records_ref_by["items"], records_ref_by["text"]),
        "tests on the result entry": result_tests,
        "test parameters": {i: fields[i] for i in (k.PARAM_NAME, k.PARAM_REF_UPPER, k.PARAM_REF_LOWER)},
        "test parameter report": parameter_report,
        "report S001": sample_report(q, "S001"),
        "report S002": sample_report(q, "S002"),
        "report 1": sample_report(q, "1"),
    }


def first_run(q):
    q.ready()
    k.add_test(q, NEW_TEST, ref_upper="6.5", ref_lower="4.0")
    k.add_template(q, TEMPLATE, ["GLU", NEW_TEST])
    k.add_value(q, k.REF_BY, DOCTOR[1], DOCTOR[0])
    set_general_values(q)
    k.set_hospital(q, HOSPITAL)
    k.add_sample(q, "S001", "John Smith", ref_by=DOCTOR[1], tested="2026-11-30T08:15:00")
    k.add_result(q, "S001", "GLU", "7.25")
    k.add_result(q, "S001", NEW_TEST, "5.1")
    k.add_sample(q, "S002", "Jane Doe", tested="2026-11-30T09:40:00")
    k.add_result(q, "S002", "CHOL", "4.4")
    prompt = k.measure_sample(q, "GLU")
    check("the test screen asks for sample 2 after measuring sample 1", prompt == "Please aspirate Sample2", prompt)
    before = clock(q)
    k.set_clock(q, CLOCK)
    offset = datetime.fromisoformat(CLOCK) - before
    seen = snapshot(q)
    return seen, offset


def expected_content(seen):
    """The first run's own screens show what it entered (so that equal snapshots mean something)."""
    check("Select Test lists the new test", NEW_TEST in seen["tests"], seen["tests"])
    check("the template holds GLU and the new test", seen["template tests"] == ["GLU", NEW_TEST], seen["template tests"])
    check("System Setting shows the hospital name", seen["hospital"] == HOSPITAL, seen["hospital"])
    check("System Setting shows the general values saved", seen["general values"] == GENERAL, seen["general values"])
    check("System Setting lists the doctor under Ref. by", seen["value lists"][k.REF_BY] == [DOCTOR],
          seen["value lists"])
    s = seen["samples"]
    check("the three samples are listed", sorted(s) == ["1", "S001", "S002"], sorted(s))
    check("S001 holds its patient and two results",
          s.get("S001", ("", {}))[0] == "John Smith" and sorted(s["S001"][1]) == ["GLU", NEW_TEST], s.get("S001"))
    check("the measured sample 1 holds a GLU result", list(s.get("1", ("", {}))[1]) == ["GLU"], s.get("1"))
    check("the sample entry offers the doctor", DOCTOR[1] in seen["ref by on the sample entry"],
          seen["ref by on the sample entry"])
    check("S001's Ref. by shows the doctor", seen["ref by on the sample records"][1] == DOCTOR[1],
          seen["ref by on the sample records"])
    check("the result entry offers the new test", NEW_TEST in seen["tests on the result entry"])
    check("the new test's reference range is on its parameter screen",
          seen["test parameters"] == {k.PARAM_NAME: NEW_TEST, k.PARAM_REF_UPPER: "6.5", k.PARAM_REF_LOWER: "4.0"},
          seen["test parameters"])
    report = seen["report S001"]
    check("S001's report prints the hospital, the patient, the doctor and both results",
          HOSPITAL in report and "Sample SN: S001" in report and "Name: John Smith" in report
          and any(DOCTOR[1] in t for t in report) and "GLU" in report and NEW_TEST in report and "7.250" in report,
          report)


def compare(first, again, run):
    for key in first:
        check(f"{run}: {key} as before the restart", again.get(key) == first[key],
              f"before {first[key]!r}, now {again.get(key)!r}")


def main():
    binary = sys.argv[1]
    folder = tempfile.TemporaryDirectory()
    data = os.path.join(folder.name, "lab.sqlite")
    try:
        q = k.Program(binary, data=data)
        try:
            seen, offset = first_run(q)
            expected_content(seen)
            check("the first run ends with status 0", q.quit() == 0, q.stderr())
        finally:
            q.kill()
        check("the file is there and passes its integrity check", k.integrity(data) == "ok")
        check("the file carries its schema version", k.user_version(data) > 0)
        for run in ("second run", "third run"):
            q = k.Program(binary, data=data)
            try:
                q.ready()
                shown = clock(q)
                wanted = datetime.fromisoformat(k.START) + offset + timedelta(seconds=8)
                check(f"{run}: the clock keeps its offset ({shown} for about {wanted})",
                      abs(shown - wanted) <= timedelta(seconds=5))
                compare(seen, snapshot(q), run)
                check(f"{run} ends with status 0", q.quit() == 0, q.stderr())
            finally:
                q.kill()
    except (k.Failure, k.Gone) as e:
        check(f"the session went as planned: {e}", False)
    finally:
        folder.cleanup()
    print(f"{len(failures)} failed" if failures else "all passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
