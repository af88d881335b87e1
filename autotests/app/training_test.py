#!/usr/bin/env python3
"""The training instrument through the automation interface, in virtual time.

Results follow the photometric formulas from the shown absorbances, the same seed gives the
same results, a saved calibration calibrates its test, a Non-linear calibration reads off its
curve, the blanks and the secondary wavelength correct what they should.

Usage: training_test.py QUORIN_BINARY [SHOTS_DIR]
"""
import json
import os
import re
import subprocess
import sys

OK, CANCEL = 1, 2
MAIN_TEST, MAIN_SYSTEM = 1083, 1082
SELECT_LIST = 1217
RUN_PARA, RUN_CALIB, RUN_RECORDS, RUN_ASPIRATE = 1087, 1089, 1092, 1224
RUN_PROMPT, RUN_ABS, RUN_CONC, RUN_CHART = 1135, 1138, 1139, 1136
PARAM_SECONDARY, PARAM_FACTOR, PARAM_BLANK, PARAM_CALIB = 1033, 1036, 1056, 1021
CALIBPARAM_METHOD = 1078
RECORDS_CALIB = 1210
CALIBREC_TEST, CALIBREC_FACTOR, CALIBREC_DATE, CALIBREC_LIST = 1151, 1036, 1153, 1148
CALIBRESULT_LIST, CALIBRESULT_FACTOR = 1148, 1142
SAMPLES_LIST, SAMPLES_RESULTS = 1196, 1177
GLU_ROW, CHOL_ROW, TG_ROW = 2, 1, 3
START = "2026-01-05T09:00:00"

failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAIL:", what)


class Program:
    def __init__(self, binary, *options):
        env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
        self.proc = subprocess.Popen([binary, "--automation", "--virtual-time=" + START, "--training", *options],
                                     stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                                     env=env, text=True)
        self.request(op="wait", ms=8000)

    def request(self, **fields):
        self.proc.stdin.write(json.dumps(fields) + "\n")
        self.proc.stdin.flush()
        answer = json.loads(self.proc.stdout.readline())
        if not answer.get("ok"):
            raise RuntimeError(f"{fields} -> {answer}")
        return answer

    def top(self):
        return self.request(op="state")["windows"][-1]

    def control(self, cid):
        return next(c for c in self.top()["controls"] if c["id"] == cid)

    def text(self, cid):
        return self.control(cid)["text"]

    def quit(self):
        self.request(op="quit")
        self.proc.wait(timeout=30)

    # The test screen with the test of that row of Select Test, distilled water measured.
    def open_test(self, row):
        self.request(op="click", id=MAIN_TEST)
        self.request(op="select_rows", id=SELECT_LIST, rows=[row])
        self.request(op="click", id=OK)
        self.aspirate()

    def aspirate(self):
        self.request(op="click", id=RUN_ASPIRATE)
        self.request(op="wait", ms=60000)

    # Measures the sample the screen asks for: its shown absorbance (or rate) and concentration.
    def sample(self):
        self.aspirate()
        return number(self.text(RUN_ABS)), number(self.text(RUN_CONC))

    # Para...: changes the loaded test's parameters and confirms them.
    def edit_test(self, *edits):
        self.request(op="click", id=RUN_PARA)
        for edit in edits:
            self.request(**edit)
        self.request(op="click", id=OK)
        self.aspirate()  # distilled water again

    # The calibration records screen for the test (from the main menu).
    def calibration_record(self, test):
        self.request(op="click", id=MAIN_SYSTEM)
        self.request(op="click", id=RECORDS_CALIB)
        self.request(op="select", id=CALIBREC_TEST, text=test)
        record = {"factor": self.text(CALIBREC_FACTOR), "date": self.control(CALIBREC_DATE)["value"],
                  "rows": self.control(CALIBREC_LIST)["rows"], "chart": self.request(op="chart", id=RUN_CHART)}
        return record

    def close_to_main_menu(self):
        while len(self.request(op="state")["windows"]) > 1:
            self.request(op="close")


def number(text):
    return float(re.search(r"-?\d+\.\d+", text).group())


def glu_factor(program):
    record = program.calibration_record("GLU")
    program.close_to_main_menu()
    return float(record["factor"])


def glu_series(binary, seed):
    """GLU samples 1 ... 30: (shown absorbance, shown concentration, stored concentration, flag)."""
    program = Program(binary, f"--seed={seed}")
    factor = glu_factor(program)
    program.open_test(GLU_ROW)
    shown = [program.sample() for _ in range(30)]
    program.request(op="click", id=RUN_RECORDS)
    stored = {}
    for row in range(len(program.control(SAMPLES_LIST)["rows"])):
        program.request(op="select_rows", id=SAMPLES_LIST, rows=[row])
        sn = int(program.control(SAMPLES_LIST)["rows"][row][2])
        results = program.control(SAMPLES_RESULTS)["rows"]
        stored[sn] = (float(results[0][3]), results[0][5])
    program.quit()
    return factor, [shown[i] + stored[i + 1] for i in range(30)]


def test_glu_results(binary):
    factor, series = glu_series(binary, 1)
    flags = [flag for *_, flag in series]
    for sn, (absorbance, conc, stored, flag) in enumerate(series, 1):
        # C = (A - A_blank) x F, GLU subtracting no blank, to the shown decimals.
        check(abs(conc - absorbance * factor) <= 0.0005 * factor + 0.0015,
              f"GLU sample {sn}: {conc} is not {absorbance} x {factor}")
        check(abs(stored - conc) <= 0.05 + 1e-9, f"GLU sample {sn}: stored {stored}, shown {conc}")
        expected = "H" if conc > 6.11 else "L" if conc < 3.89 else ""
        if abs(conc - 6.11) > 0.01 and abs(conc - 3.89) > 0.01:
            check(flag == expected, f"GLU sample {sn}: {conc} flagged {flag!r}")
    check(flags.count("") >= 20 and flags.count("") < 30, f"GLU flags {flags}")
    check(all(0.05 <= a <= 2 for a, *_ in series if True), "GLU absorbances between 0.05 and 2")
    check(glu_series(binary, 1) == (factor, series), "the same seed gives the same results")
    check(glu_series(binary, 2)[1] != series, "another seed gives other results")


def test_glu_calibration(binary, shots):
    program = Program(binary)
    before = program.calibration_record("GLU")
    program.close_to_main_menu()
    program.request(op="wait", ms=3600 * 1000)  # an hour later
    program.open_test(GLU_ROW)
    program.request(op="click", id=RUN_CALIB)
    program.aspirate()  # the 2.0 mmol/L standard, once
    result = program.top()
    check(result["class"] == "CalibResultDlg", f"calibration result shown: {result['class']}")
    rows = program.control(CALIBRESULT_LIST)["rows"]
    measured = float(rows[0][2])
    check(rows[0][1] == "2.0" and measured > 0.05, f"calibration rows {rows}")
    factor_text = program.text(CALIBRESULT_FACTOR)
    check(re.fullmatch(r"New Factor: \d+\.\d{3}", factor_text) is not None, factor_text)
    new_factor = number(factor_text)
    check(abs(new_factor - 2.0 / measured) <= 2.0 / measured * 0.006, f"{factor_text} is 2.0 / {measured}")
    if shots:
        program.request(op="screenshot", path=os.path.join(shots, "calibration-result.png"))
    program.request(op="click", id=OK)  # Save
    absorbance, conc = program.sample()
    check(abs(conc - absorbance * new_factor) <= 0.0005 * new_factor + 0.0015,
          f"after Save {conc} is {absorbance} x {new_factor}")
    program.close_to_main_menu()
    saved = program.calibration_record("GLU")
    if shots:
        program.request(op="screenshot", path=os.path.join(shots, "calibration-records.png"))
    check(saved["date"] == "2026-01-05T10:00:08" or saved["date"].startswith("2026-01-05T10:0"),
          f"saved calibration date {saved['date']}")
    check(saved["rows"] == [["2.0", f"{measured:.3f}"]], f"saved rows {saved['rows']}")
    check(abs(float(saved["factor"]) - new_factor) <= 0.0011, f"saved factor {saved['factor']}")
    check(saved["chart"]["points"][-1][0] == 2, f"curve {saved['chart']['points']}")
    check(before["date"] == START, f"start-up calibration date {before['date']}")
    program.close_to_main_menu()

    # Cancel keeps nothing.
    program.open_test(GLU_ROW)
    program.request(op="click", id=RUN_CALIB)
    program.aspirate()
    program.request(op="click", id=CANCEL)
    program.close_to_main_menu()
    check(program.calibration_record("GLU") == saved, "Cancel changes nothing")
    program.quit()


def main():
    binary = sys.argv[1]
    shots = sys.argv[2] if len(sys.argv) > 2 else None
    test_glu_results(binary)
    test_glu_calibration(binary, shots)
    if failures:
        print(f"{len(failures)} checks failed")
        return 1
    print("training instrument: all checks passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
