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
RUN_PROMPT, RUN_ABS, RUN_CONC, RUN_CHART, RUN_FACTOR = 1135, 1138, 1139, 1136, 1142
PARAM_SECONDARY, PARAM_FACTOR, PARAM_BLANK, PARAM_CALIB = 1033, 1036, 1056, 1021
CALIBPARAM_METHOD = 1078
RECORDS_CALIB = 1210
CALIBREC_TEST, CALIBREC_FACTOR, CALIBREC_DATE, CALIBREC_LIST = 1151, 1036, 1153, 1148
CALIBRESULT_LIST, CALIBRESULT_FACTOR = 1148, 1142
SAMPLES_LIST, SAMPLES_RESULTS = 1196, 1177
HEADER_LOGO = 1012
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
    check(program.text(RUN_FACTOR) == f"{new_factor:.1f}", f"test screen factor {program.text(RUN_FACTOR)}")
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


def least_squares_slope(points):
    n = len(points)
    mx = sum(x for x, _ in points) / n
    my = sum(y for _, y in points) / n
    return sum((x - mx) * (y - my) for x, y in points) / sum((x - mx) ** 2 for x, _ in points)


def test_kinetics_curve(binary):
    # CHOL with a factor that makes its rise plain to see: flat through the delay (10 s), then
    # a straight rise over the measuring time (10 s) whose least-squares slope is the A/min.
    program = Program(binary)
    program.open_test(CHOL_ROW)
    program.edit_test(dict(op="set_text", id=PARAM_FACTOR, text="20"))
    for _ in range(3):
        rate, conc = program.sample()
        points = program.request(op="chart", id=RUN_CHART)["points"]
        delay = [y for x, y in points if x <= 10]
        rise = [(x, y) for x, y in points if 10 <= x <= 20]
        slope = least_squares_slope(rise)
        check(max(delay) - min(delay) < 0.0005, f"CHOL flat in the delay: {delay}")
        check(slope > 0 and all(abs(y - (rise[0][1] + slope * (x - 10))) < 0.0006 for x, y in rise),
              f"CHOL rises straight: {rise}")
        check(abs(slope * 60 - rate) <= 0.0006, f"CHOL A/min {rate} is the slope {slope * 60}")
        check(abs(conc - rate * 20) <= 0.0005 * 20 + 0.0015, f"CHOL {conc} is {rate} x 20")
    program.quit()


def test_reagent_blank(binary, shots):
    program = Program(binary)
    factor = glu_factor(program)
    program.open_test(GLU_ROW)
    if shots:
        program.sample()
        program.request(op="screenshot", path=os.path.join(shots, "glu-run.png"))
    program.edit_test(dict(op="select", id=PARAM_BLANK, text="Reagent blank"))
    check(program.text(RUN_PROMPT) == "Please aspirate Reagent blank!", program.text(RUN_PROMPT))
    program.aspirate()
    blank = number(program.text(RUN_ABS))
    check(0.03 <= blank <= 0.1, f"reagent blank reads {blank}")
    for _ in range(3):
        absorbance, conc = program.sample()
        raw = program.request(op="chart", id=RUN_CHART)["points"][-1][1]
        check(abs(absorbance - (raw - blank)) <= 0.0011, f"blank {blank} subtracted: {raw} -> {absorbance}")
        check(abs(conc - absorbance * factor) <= 0.0005 * factor + 0.0015, f"{conc} is {absorbance} x {factor}")
    program.quit()


def test_sample_blank(binary):
    # "Sample blank": the reagent blank after the distilled water, then each sample's own blank
    # before the sample; both are subtracted, so the results are those of the test without
    # blanks (whose reagent reads as water), within the noise.
    plain = glu_concentrations(binary, 4)
    program = Program(binary)
    program.open_test(GLU_ROW)
    program.edit_test(dict(op="select", id=PARAM_BLANK, text="Sample blank"))
    prompts = [program.text(RUN_PROMPT)]
    results = []
    program.aspirate()  # the reagent blank
    for _ in range(4):
        prompts.append(program.text(RUN_PROMPT))
        program.aspirate()  # the sample's own blank
        prompts.append(program.text(RUN_PROMPT))
        results.append(program.sample()[1])
    program.quit()
    check(prompts[:3] == ["Please aspirate Reagent blank!", "Please aspirate Sample blank!",
                          "Please aspirate Sample1"] and prompts[3:5] == ["Please aspirate Sample blank!",
                                                                          "Please aspirate Sample2"],
          f"sample blank prompts {prompts}")
    for sn, (conc, expected) in enumerate(zip(results, plain), 1):
        check(abs(conc - expected) < 0.15, f"sample blank {sn}: {conc}, without blanks {expected}")


def glu_concentrations(binary, count, *edits):
    program = Program(binary)
    factor = glu_factor(program)
    program.open_test(GLU_ROW)
    if edits:
        program.edit_test(*edits)
    results = [program.sample() for _ in range(count)]
    program.quit()
    for sn, (absorbance, conc) in enumerate(results, 1):
        check(abs(conc - absorbance * factor) <= 0.0005 * factor + 0.0015, f"GLU {sn}: {conc} is {absorbance} x F")
    return [conc for _, conc in results]


def test_secondary_wavelength(binary):
    # A turbid sample reads high at one wavelength; the bichromatic difference cancels it.
    count = 48  # the sample table holds 50
    single = glu_concentrations(binary, count)
    double = glu_concentrations(binary, count, dict(op="select", id=PARAM_SECONDARY, text="340"))
    turbid = [sn for sn in range(count) if single[sn] - double[sn] > 0.3]
    check(turbid, "some sample is turbid")
    for sn in range(count):
        if sn not in turbid:
            check(abs(single[sn] - double[sn]) < 0.15, f"clear sample {sn + 1}: {single[sn]} / {double[sn]}")


def test_non_linear_calibration(binary):
    # TG with three standards calibrated Non-linear: a sample between two standards reads off
    # the segment that joins them.
    program = Program(binary)
    program.open_test(TG_ROW)
    program.request(op="click", id=RUN_PARA)
    program.request(op="click", id=PARAM_CALIB)
    program.request(op="select", id=CALIBPARAM_METHOD, text="Non-linear")
    program.request(op="click", id=OK)
    program.request(op="click", id=OK)
    program.aspirate()
    program.request(op="click", id=RUN_CALIB)
    for _ in range(6):  # three standards, twice each
        program.aspirate()
    check(program.text(CALIBRESULT_FACTOR) == "Multi-Factor", program.text(CALIBRESULT_FACTOR))
    program.request(op="click", id=OK)
    results = [program.sample() for _ in range(12)]
    program.close_to_main_menu()
    record = program.calibration_record("TG")
    program.quit()
    check(record["factor"] == "Multi-Factor", f"TG record factor {record['factor']}")
    curve = [(0.0, 0.0)] + [(float(a), float(c)) for c, a in record["rows"]]
    check(len(curve) == 4 and all(a < b for (a, _), (b, _) in zip(curve, curve[1:])), f"TG curve {curve}")
    between = 0
    for rate, conc in results:
        signal = rate * 10 / 60  # the rise over the 10 s measuring time
        for (a1, c1), (a2, c2) in zip(curve[1:], curve[2:]):
            if a1 + 0.002 < signal < a2 - 0.002:
                between += 1
                expected = c1 + (signal - a1) * (c2 - c1) / (a2 - a1)
                check(abs(conc - expected) <= 0.02, f"TG {signal}: {conc} is not {expected} off {curve}")
    check(between > 0, "some TG sample lies between two standards")


def test_about_box(binary):
    program = Program(binary)
    program.open_test(GLU_ROW)
    program.request(op="click", id=HEADER_LOGO)
    about = program.top()
    texts = [c["text"] for c in about["controls"] if c["type"] == "static"]
    check(about["class"] == "AboutDlg" and "Training instrument: readings are modelled." in texts,
          f"About box {texts}")
    program.quit()


def main():
    binary = sys.argv[1]
    shots = sys.argv[2] if len(sys.argv) > 2 else None
    test_glu_results(binary)
    test_glu_calibration(binary, shots)
    test_kinetics_curve(binary)
    test_reagent_blank(binary, shots)
    test_secondary_wavelength(binary)
    test_sample_blank(binary)
    test_non_linear_calibration(binary)
    test_about_box(binary)
    if failures:
        print(f"{len(failures)} checks failed")
        return 1
    print("training instrument: all checks passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
