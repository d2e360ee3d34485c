#!/usr/bin/env python3
"""Tests of curvex-check: every problem of the bad-file fixtures with its line and column,
the overview of valid files, and the exit statuses.

The places follow the rule of docs/summary-file.md: the value that breaks the rule, or,
for something missing, the object that lacks it; lines and columns count from 1.

Usage: curvex_check_test.py CURVEX_CHECK
"""
import os
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
INVALID = "src/toolkit/testdata/invalid/"

# (files, exit status, expected standard output); paths relative to the repository root.
CASES = [
    # One broken rule each.
    ([INVALID + "bad-status.sum"], 1,
     INVALID + "bad-status.sum:3:29: status 4 is not 0, 1, 2 or 3\n"),
    ([INVALID + "basis-needed.sum"], 1,
     INVALID + 'basis-needed.sum:4:19: HMX needs basis "MASS" or "MOLE"\n'),
    ([INVALID + "duplicate-block.sum"], 1,
     INVALID + 'duplicate-block.sum:2:49: block id "B1" is used by an earlier block\n'),
    ([INVALID + "duplicate-curve.sum"], 1,
     INVALID + 'duplicate-curve.sum:4:4: curve HCURVE 1 appears twice in block "B1"\n'),
    ([INVALID + "missing-points-member.sum"], 1,
     INVALID + 'missing-points-member.sum:3:14: "points" needs "vfrac"\n'),
    ([INVALID + "no-blocks-member.sum"], 1,
     INVALID + 'no-blocks-member.sum:1:1: the file needs "blocks"\n'),
    ([INVALID + "not-json.sum"], 1,
     INVALID + 'not-json.sum:1:1: not JSON: expected a value, found "this"\n'),
    ([INVALID + "string-value.sum"], 1,
     INVALID + 'string-value.sum:3:38: value 2 of "temperature" is a string; '
     'values are numbers or null\n'),
    ([INVALID + "text-too-long.sum"], 1,
     INVALID + 'text-too-long.sum:2:35: "model" is longer than 12 characters: '
     '"A-MODEL-NAME-TOO-LONG"\n'),
    ([INVALID + "truncated.sum"], 1,
     INVALID + "truncated.sum:1:58: not JSON: the file ends inside the array that opens at "
     "line 1, column 57\n"),
    ([INVALID + "unequal-arrays.sum"], 1,
     INVALID + 'unequal-arrays.sum:3:58: "temperature" has 2 values, "pressure" has 1\n'),
    ([INVALID + "values-length.sum"], 1,
     INVALID + 'values-length.sum:4:65: "values" of MUMX LIQUID has 1 value, the curve has '
     '2 points\n'),
    ([INVALID + "wrong-format.sum"], 1,
     INVALID + 'wrong-format.sum:1:12: "format" must be "velmorsim-summary", not '
     '"some-other-format"\n'),
    ([INVALID + "wrong-version.sum"], 1,
     INVALID + 'wrong-version.sum:1:44: "version" must be 1, not 2\n'),
    # Every problem of a file, in file order, not only the first.
    (["tools/testdata/several-faults.sum"], 1,
     'tools/testdata/several-faults.sum:2:19: "runid" is longer than 8 characters: '
     '"TOO-LONG-RUNID"\n'
     'tools/testdata/several-faults.sum:5:11: curve "id" must be at least 1, not 0\n'
     "tools/testdata/several-faults.sum:5:39: status 7 is not 0, 1, 2 or 3\n"
     'tools/testdata/several-faults.sum:7:20: CPMX needs basis "MASS" or "MOLE"\n'
     'tools/testdata/several-faults.sum:8:65: "values" of KMX LIQUID has 1 value, the curve '
     "has 2 points\n"
     'tools/testdata/several-faults.sum:9:10: block id "E-1" is used by an earlier block\n'),
    # A valid file: its overview.
    (["tests/sessions/fixtures/robust-exchanger.sum"], 0,
     "tests/sessions/fixtures/robust-exchanger.sum: valid summary file\n"
     '  release "13.2", runid "RUN", date ""\n'
     '  text "One exchanger for the console and file fault sessions"\n'
     "  1 block, 1 with Hcurves, 1 Hcurve\n"
     "  block E-1, model HXCHG: 1 Hcurve\n"
     "    curve 1 HCURVE, column (none), 3 points, HOT, pressure 200000 N/SQM\n"
     "      properties: MASSFLMX TOTAL\n"),
    # Columns, kinds, curves without profiles, a block without Hcurves, both bases, and
    # a valid file after a bad one: the worse status counts.
    ([INVALID + "wrong-version.sum", "src/toolkit/testdata/variants.sum"], 1,
     INVALID + 'wrong-version.sum:1:44: "version" must be 1, not 2\n'
     "src/toolkit/testdata/variants.sum: valid summary file\n"
     '  release "13.2", runid "VARIANTS", date ""\n'
     '  text "no date member: the date is blank"\n'
     "  3 blocks, 2 with Hcurves, 4 Hcurves\n"
     "  block E-1, model HXCHG: 1 Hcurve\n"
     "    curve 1 HCURVE, column (none), 5 points, HOT, pressure 300000 N/SQM\n"
     "      properties: MASSFLMX TOTAL, MASSVFRA TOTAL, RHOMX LIQUID MASS, RHOMX LIQUID MOLE, "
     "KMX LIQUID, KMX LIQUID1, KMX LIQUID2\n"
     "  block C-1, model DISTRAVEX: 3 Hcurves\n"
     "    curve 1 CONDENSER, column COL1, 2 points, HOT, pressure 120000 N/SQM\n"
     "      properties: CPMX VAPOR MASS\n"
     "    curve 2 REBOILER, column COL1, 2 points, COLD, pressure 130000 N/SQM\n"
     "      no property profiles: not offered\n"
     "    curve 1 STRIPPERREBOILER, column STRIP1, 2 points, COLD, pressure 130000 N/SQM\n"
     "      no property profiles: not offered\n"
     "  block MIXER-7, model MIXER: no Hcurves\n"),
]


# A Windows build runs under CURVEX_EMULATOR (wine) and ends its lines in CR LF.
EMULATOR = os.environ.get("CURVEX_EMULATOR", "")


def text(output):
    if EMULATOR:
        if output.count(b"\n") != output.count(b"\r\n"):
            return "(a line does not end in CR LF)\n" + output.decode(errors="replace")
        output = output.replace(b"\r\n", b"\n")
    return output.decode()


def run(check, files):
    proc = subprocess.run(([EMULATOR] if EMULATOR else []) + [check] + files, cwd=ROOT,
                          stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=60)
    return proc.returncode, text(proc.stdout), text(proc.stderr)


def main():
    check = os.path.abspath(sys.argv[1])
    failures = []
    for files, status, stdout in CASES:
        got_status, got_stdout, got_stderr = run(check, files)
        if (got_status, got_stdout, got_stderr) != (status, stdout, ""):
            failures.append(f"{' '.join(files)}: status {got_status} (expected {status})\n"
                            f"--- got\n{got_stdout}{got_stderr}--- expected\n{stdout}")

    # Files that cannot be read: status 2, the reason on standard error, the others
    # still checked.
    with tempfile.TemporaryDirectory() as scratch:
        missing = os.path.join(scratch, "missing.sum")
        got_status, got_stdout, got_stderr = run(
            check, [missing, scratch, INVALID + "bad-status.sum"])
        want_stderr = (f"curvex-check: {missing}: cannot be read: No such file or directory\n"
                       f"curvex-check: {scratch}: cannot be read: Is a directory\n")
        want_stdout = INVALID + "bad-status.sum:3:29: status 4 is not 0, 1, 2 or 3\n"
        if (got_status, got_stdout, got_stderr) != (2, want_stdout, want_stderr):
            failures.append(f"unreadable files: status {got_status}\n{got_stdout}{got_stderr}")
    got_status, got_stdout, got_stderr = run(check, [])
    if got_status != 2 or not got_stderr.startswith("usage: curvex-check FILE..."):
        failures.append(f"no file named: status {got_status}\n{got_stderr}")

    for f in failures:
        print("FAIL " + f)
    print(f"{len(CASES) + 2 - len(failures)} of {len(CASES) + 2} cases pass")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
