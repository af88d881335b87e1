"""Shared pieces of the kept-data checks: the program driven through its automation interface,
the operator actions that change kept data, and readers of what the screens show.

Every check starts `quorin --automation --virtual-time=... --data=FILE` on the offscreen
platform, so nothing depends on the speed of the host; each request has a real-time bound.
"""
import hashlib
import json
import os
import selectors
import shutil
import signal
import sqlite3
import subprocess
import tempfile
import time

START = "2026-12-01T09:00:00"
REQUEST_SECONDS = 30  # a request that takes longer than this is a hang

# Control ids of the screens (res/ids).
OK, CANCEL = 1, 2
MENU_TEST, MENU_RECORD, MENU_SYSTEM = 1083, 1081, 1082
SELECT_TABS, TEST_LIST, TEMPLATE_LIST, SELECT_NEW, SELECT_EDIT, SELECT_DELETE = 1262, 1217, 1264, 1003, 1002, 1004
TEMPLATE_TESTS = 1148
PARAM_NAME, PARAM_REF_UPPER, PARAM_REF_LOWER, PARAM_UNITS, PARAM_PREVIEW = 1029, 1034, 1035, 1030, 1089
TEMPLATE_NAME, TEMPLATE_AVAILABLE, TEMPLATE_MOVE_IN, TEMPLATE_CHOSEN = 1268, 1148, 1270, 1269
RECORDS_MENU_SYSTEM = 1209
HOSPITAL, SETTINGS_EDIT, SETTINGS_SAVE, PRINTER = 1118, 1086, 1087, 1130
PICKER, TIME_EDIT, TIME_SAVE = 1131, 1089, 1090
PARAMETER, VALUES, ADD_VALUE, EDIT_VALUE, DELETE_VALUE = 1123, 1124, 1092, 1126, 1093
ITEM_NAME, ITEM_ABBR = 1153, 1155
DATA_MAINTENANCE = 1081
DM_BACKUP, DM_IMPORT, DM_DELETE, DM_START, DM_DATE, DM_STATUS = 1271, 1272, 1273, 1081, 1188, 1284
SAMPLE_LIST, RESULT_LIST, SR_PREVIEW, SR_ADD_SAMPLE, SR_SAVE, SR_DELETE_SAMPLE = 1196, 1177, 1089, 1178, 1093, 1090
SR_ADD_TEST, SR_DELETE_TEST, SR_NAME, SR_REF_BY = 1194, 1088, 1203, 1208
AS_SN, AS_NAME, AS_TESTED_BY, AS_TESTED_DATE, AS_REF_BY, AS_DEPARTMENT = 1133, 1203, 1207, 1153, 1208, 1206
AR_TEST, AR_CONC = 1151, 1093
PREVIEW_EXIT = 2
ASPIRATE, TR_PROMPT = 1224, 1135

# The value lists of System Setting, by the index of "Parameter Setting:".
TESTED_BY, REF_BY, DEPT = 0, 1, 2


class Failure(Exception):
    pass


class Gone(Exception):
    """The program ended (or was killed) before it answered."""


def checksum(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


def sidecars(path):
    """SQLite's files beside a database that exist now."""
    return [path + s for s in ("-journal", "-wal", "-shm") if os.path.exists(path + s)]


class _Copy:
    """A copy of a database with the journal files beside it, in a folder of its own, so that
    looking into it (SQLite may make a -shm or replay a journal) leaves the original alone."""

    def __init__(self, path):
        self.folder = tempfile.TemporaryDirectory()
        self.path = os.path.join(self.folder.name, os.path.basename(path))
        for suffix in ("", "-journal", "-wal"):
            if os.path.exists(path + suffix):
                shutil.copyfile(path + suffix, self.path + suffix)

    def __enter__(self):
        return self.path

    def __exit__(self, *exc):
        self.folder.cleanup()


def integrity(path):
    """PRAGMA integrity_check of a copy of the file, opened as a program would open it (a hot
    journal is replayed): "ok" or what it found."""
    if not os.path.isfile(path):
        return "no such file"
    with _Copy(path) as copy:
        try:
            db = sqlite3.connect(copy)
            try:
                return "; ".join(row[0] for row in db.execute("PRAGMA integrity_check"))
            finally:
                db.close()
        except sqlite3.DatabaseError as e:
            return f"does not open: {e}"


def dump(path):
    """Every table's rows, sorted, by table name: what a database holds."""
    with _Copy(path) as copy:
        db = sqlite3.connect(copy)
        try:
            tables = [r[0] for r in db.execute("SELECT name FROM sqlite_master WHERE type='table' ORDER BY name")]
            return {t: sorted(db.execute(f'SELECT * FROM "{t}"').fetchall(), key=repr) for t in tables}
        finally:
            db.close()


def user_version(path):
    with _Copy(path) as copy:
        db = sqlite3.connect(copy)
        try:
            return db.execute("PRAGMA user_version").fetchone()[0]
        finally:
            db.close()


class Program:
    """One quorin under automation, in virtual time from `start` (None: from now; False: the
    host's clock). Standard error goes to a file, read by `stderr()`."""

    def __init__(self, binary, data=None, start=START, args=(), env=None, cwd=None):
        self.env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
        for name, value in (env or {}).items():  # None takes the variable away
            if value is None:
                self.env.pop(name, None)
            else:
                self.env[name] = value
        argv = [binary, "--automation"]
        if start is not False:  # False: the host's clock
            argv.append(f"--virtual-time={start}" if start else "--virtual-time")
        if data is not None:
            argv.append("--data" if data is True else f"--data={data}")
        argv += list(args)
        self.err = tempfile.TemporaryFile()
        self.proc = subprocess.Popen(argv, stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=self.err,
                                     env=self.env, cwd=cwd)
        self.buffer = b""
        self.on_commit = None  # called when an action's committing request has been answered
        self.selector = selectors.DefaultSelector()
        self.selector.register(self.proc.stdout, selectors.EVENT_READ)

    # ---- the wire

    def _line(self, seconds):
        deadline = time.monotonic() + seconds
        while b"\n" not in self.buffer:
            left = deadline - time.monotonic()
            if left <= 0:
                raise Failure(f"no answer within {seconds} s")
            if self.selector.select(left):
                chunk = os.read(self.proc.stdout.fileno(), 65536)
                if not chunk:
                    raise Gone("the program ended")
                self.buffer += chunk
        line, self.buffer = self.buffer.split(b"\n", 1)
        return json.loads(line)

    def send(self, **fields):
        """The request's answer, whatever it says."""
        try:
            self.proc.stdin.write((json.dumps(fields) + "\n").encode())
            self.proc.stdin.flush()
        except (BrokenPipeError, ValueError):
            raise Gone("the program ended")
        return self._line(REQUEST_SECONDS)

    def do(self, **fields):
        """The request must succeed."""
        answer = self.send(**fields)
        if not answer.get("ok"):
            raise Failure(f"{fields} -> {answer}")
        return answer

    def committed(self):
        """The request just answered completed an operator action that changes kept data."""
        if self.on_commit:
            self.on_commit()

    def click(self, control):
        return self.do(op="click", id=control)

    def answer(self, button, expect=None):
        """Presses a button of the top message box; with `expect`, its text must be that."""
        box = self.top()
        if box.get("class") != "MessageBox":
            raise Failure(f"expected a message box {expect!r}, the top window is {box.get('class')}")
        if expect is not None and box.get("text") != expect:
            raise Failure(f"expected the message {expect!r}, got {box.get('text')!r}")
        self.do(op="answer", button=button)
        return box["text"]

    # ---- reading the screens

    def state(self):
        return self.do(op="state")

    def top(self):
        return self.state()["windows"][-1]

    def control(self, control, window=None):
        window = window or self.top()
        for c in window.get("controls", []):
            if c["id"] == control:
                return c
        raise Failure(f"no control {control} on {window.get('class')}")

    def expect_top(self, cls):
        top = self.top()
        if top.get("class") != cls:
            raise Failure(f"expected {cls} on top, got {top.get('class')} {top.get('text', '')!r}")
        return top

    def ready(self):
        """Lets the self-test finish: the main menu is idle."""
        self.do(op="wait", ms=8000)
        self.expect_top("MainMenuDlg")

    def home(self):
        """Back to the main menu, closing windows (message boxes by their last button)."""
        for _ in range(12):
            top = self.top()
            if top.get("class") == "MainMenuDlg":
                return
            if top.get("class") == "MessageBox":
                self.do(op="answer", button=top["buttons"][-1])
            else:
                self.do(op="close")
        raise Failure("could not get back to the main menu")

    # ---- the end

    def quit(self):
        self.send(op="quit")
        return self.wait()

    def wait(self, seconds=30):
        try:
            self.proc.stdin.close()
        except BrokenPipeError:
            pass
        try:
            code = self.proc.wait(timeout=seconds)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()
            raise Failure(f"the program did not end within {seconds} s")
        self.proc.stdout.close()
        return code

    def kill(self):
        if self.proc.poll() is None:
            os.kill(self.proc.pid, signal.SIGKILL)
        self.proc.wait()
        self.proc.stdout.close()

    def stderr(self):
        self.err.seek(0)
        return self.err.read().decode(errors="replace")


def run_refused(binary, data, seconds=30, env=None):
    """Starts the program on `data` with nothing to do: (exit status, stdout, stderr)."""
    full_env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    full_env.update(env or {})
    argv = [binary, "--automation", f"--virtual-time={START}", f"--data={data}"]
    done = subprocess.run(argv, input=b'{"op":"state"}\n{"op":"quit"}\n', capture_output=True, env=full_env,
                          timeout=seconds)
    return done.returncode, done.stdout.decode(errors="replace"), done.stderr.decode(errors="replace")


# ---- operator actions; each starts and ends on the main menu


def add_test(q, name, ref_upper="6.1", ref_lower="3.5"):
    q.click(MENU_TEST)
    q.click(SELECT_NEW)
    q.expect_top("TestParamDlg")
    q.do(op="set_text", id=PARAM_NAME, text=name)
    q.do(op="set_text", id=PARAM_REF_UPPER, text=ref_upper)
    q.do(op="set_text", id=PARAM_REF_LOWER, text=ref_lower)
    q.click(OK)  # Save
    q.committed()
    q.expect_top("SelectTestDlg")
    q.click(CANCEL)


def delete_test(q, name):
    q.click(MENU_TEST)
    names = [r[0] for r in q.control(TEST_LIST)["rows"]]
    q.do(op="select_rows", id=TEST_LIST, rows=[names.index(name)])
    q.click(SELECT_DELETE)
    q.answer("Yes", "Sure to delete it?")
    q.committed()
    q.click(CANCEL)


def add_template(q, name, tests):
    q.click(MENU_TEST)
    q.do(op="select", id=SELECT_TABS, index=1)
    q.click(SELECT_NEW)
    q.expect_top("TemplateParamDlg")
    q.do(op="set_text", id=TEMPLATE_NAME, text=name)
    available = [r[0] for r in q.control(TEMPLATE_AVAILABLE)["rows"]]
    q.do(op="select_rows", id=TEMPLATE_AVAILABLE, rows=sorted(available.index(t) for t in tests))
    q.click(TEMPLATE_MOVE_IN)
    q.click(OK)
    q.committed()
    q.expect_top("SelectTestDlg")
    q.click(CANCEL)


def open_system_setting(q):
    q.click(MENU_SYSTEM)
    q.click(RECORDS_MENU_SYSTEM)
    return q.expect_top("SystemSettingDlg")


def add_value(q, parameter, name, abbreviation):
    open_system_setting(q)
    q.do(op="select", id=PARAMETER, index=parameter)
    q.click(ADD_VALUE)
    q.expect_top("ItemValueDlg")
    q.do(op="set_text", id=ITEM_NAME, text=name)
    q.do(op="set_text", id=ITEM_ABBR, text=abbreviation)
    q.click(OK)
    q.committed()
    q.expect_top("SystemSettingDlg")
    q.do(op="close")


def delete_value(q, parameter, row):
    open_system_setting(q)
    q.do(op="select", id=PARAMETER, index=parameter)
    q.do(op="select_rows", id=VALUES, rows=[row])
    q.click(DELETE_VALUE)
    q.answer("Yes", "Sure to delete it?")
    q.committed()
    q.do(op="close")


def set_hospital(q, name):
    open_system_setting(q)
    q.click(SETTINGS_EDIT)
    q.do(op="set_text", id=HOSPITAL, text=name)
    q.click(SETTINGS_SAVE)
    q.committed()
    q.expect_top("SystemSettingDlg")
    q.do(op="close")


def set_clock(q, value):
    open_system_setting(q)
    q.click(TIME_EDIT)
    q.do(op="set_date", id=PICKER, value=value)
    q.click(TIME_SAVE)
    q.committed()
    q.do(op="close")


def add_sample(q, sn, name="", ref_by=None, tested=None):
    q.click(MENU_RECORD)
    q.click(SR_ADD_SAMPLE)
    q.expect_top("AddSampleDlg")
    q.do(op="set_text", id=AS_SN, text=sn)
    q.do(op="set_text", id=AS_NAME, text=name)
    if ref_by is not None:
        q.do(op="select", id=AS_REF_BY, text=ref_by)
    if tested is not None:
        q.do(op="set_date", id=AS_TESTED_DATE, value=tested)
    q.click(OK)
    q.committed()
    q.expect_top("SampleRecordsDlg")
    q.do(op="close")


def select_sample(q, sn):
    """On the sample records screen: selects the sample's row."""
    rows = q.control(SAMPLE_LIST)["rows"]
    row = next(i for i, r in enumerate(rows) if r[2] == sn)
    q.do(op="select_rows", id=SAMPLE_LIST, rows=[row])


def add_result(q, sn, test, concentration):
    q.click(MENU_RECORD)
    select_sample(q, sn)
    q.click(SR_ADD_TEST)
    q.expect_top("AddResultDlg")
    q.do(op="select", id=AR_TEST, text=test)
    q.do(op="set_text", id=AR_CONC, text=concentration)
    q.click(OK)
    q.committed()
    q.expect_top("SampleRecordsDlg")
    q.do(op="close")


def delete_sample(q, sn):
    q.click(MENU_RECORD)
    select_sample(q, sn)
    q.click(SR_DELETE_SAMPLE)
    q.answer("OK", "Sure to delete it?")
    q.committed()
    q.do(op="close")


def rename_sample(q, sn, name):
    """Changes the patient's name through Save on the sample records screen."""
    q.click(MENU_RECORD)
    select_sample(q, sn)
    q.do(op="set_text", id=SR_NAME, text=name)
    q.click(SR_SAVE)
    q.committed()
    q.do(op="close")


def measure_sample(q, test="GLU"):
    """The test on the test screen: distilled water, then sample 1, whose result is stored when
    its measurement is done. Answers the prompt shown then."""
    q.click(MENU_TEST)
    names = [r[0] for r in q.control(TEST_LIST)["rows"]]
    q.do(op="select_rows", id=TEST_LIST, rows=[names.index(test)])
    q.click(OK)
    q.expect_top("TestRunDlg")
    q.click(ASPIRATE)
    q.do(op="wait", ms=6000)
    q.click(ASPIRATE)
    q.do(op="wait", ms=6000)
    q.committed()
    prompt = q.control(TR_PROMPT)["text"]
    q.do(op="close")
    return prompt


def open_data_maintenance(q):
    open_system_setting(q)
    q.click(DATA_MAINTENANCE)
    return q.expect_top("DataMaintenanceDlg")


# ---- reading what the screens hold


def test_names(q):
    q.click(MENU_TEST)
    names = [r[0] for r in q.control(TEST_LIST)["rows"]]
    q.click(CANCEL)
    return names


def template_names(q):
    q.click(MENU_TEST)
    q.do(op="select", id=SELECT_TABS, index=1)
    names = [r[1] for r in q.control(TEMPLATE_LIST)["rows"]]
    q.click(CANCEL)
    return names


def template_tests(q, name):
    q.click(MENU_TEST)
    q.do(op="select", id=SELECT_TABS, index=1)
    rows = [r[1] for r in q.control(TEMPLATE_LIST)["rows"]]
    q.do(op="select_rows", id=TEMPLATE_LIST, rows=[rows.index(name)])
    tests = [r[0] for r in q.control(TEMPLATE_TESTS)["rows"]]
    q.click(CANCEL)
    return tests


def system_setting_view(q):
    """(hospital name, {parameter: [(abbr, name)]}) as System Setting shows them."""
    open_system_setting(q)
    hospital = q.control(HOSPITAL)["text"]
    lists = {}
    for parameter in (TESTED_BY, REF_BY, DEPT):
        q.do(op="select", id=PARAMETER, index=parameter)
        lists[parameter] = [(r[1], r[2]) for r in q.control(VALUES)["rows"]]
    q.do(op="close")
    return hospital, lists


def samples(q, with_results=True):
    """{Sample SN: (name, {test: concentration text})} as the sample records screen shows them."""
    q.click(MENU_RECORD)
    rows = q.control(SAMPLE_LIST)["rows"]
    found = {}
    for i, row in enumerate(rows):
        results = {}
        if with_results:
            q.do(op="select_rows", id=SAMPLE_LIST, rows=[i])
            results = {r[2]: r[3] for r in q.control(RESULT_LIST)["rows"]}
        found[row[2]] = (row[3], results)
    q.do(op="close")
    return found
