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
VARIANTS = "src/toolkit/testdata/variants.sum"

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
    # A valid file: its warnings (a vapour curve without vapour profiles), then its overview.
    (["tests/sessions/fixtures/robust-exchanger.sum"], 0,
     "tests/sessions/fixtures/robust-exchanger.sum:5:25: warning: vapour is present at point 1 "
     "(vapour fraction 1) but the curve has no VAPOR profiles (and 2 more points)\n"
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
     f"{VARIANTS}:13:30: warning: vapour is present at point 1 (vapour fraction 1) but the curve "
     "has no VAPOR profiles (and 2 more points)\n"
     f"{VARIANTS}:28:92: warning: the vapour fraction reaches 0 between points 1 and 2 (1 to 0) "
     "without a bubble point (status 3) there\n"
     f"{VARIANTS}:28:92: warning: the vapour fraction leaves 1 between points 1 and 2 (1 to 0) "
     "without a dew point (status 2) there\n"
     f"{VARIANTS}:28:92: warning: liquid is present at point 2 (vapour fraction 0) but the curve "
     "has no LIQUID profiles\n"
     f"{VARIANTS}:29:95: warning: CPMX VAPOR MASS has a value at point 2, where there is no vapour "
     "(vapour fraction 0)\n"
     f"{VARIANTS}:31:92: warning: the vapour fraction leaves 0 between points 1 and 2 (0 to 1) "
     "without a bubble point (status 3) there\n"
     f"{VARIANTS}:31:92: warning: the vapour fraction reaches 1 between points 1 and 2 (0 to 1) "
     "without a dew point (status 2) there\n"
     f"{VARIANTS}:34:92: warning: the vapour fraction leaves 0 between points 1 and 2 (0 to 0.4) "
     "without a bubble point (status 3) there\n"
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


SHORT = "tools/testdata/short-profiles.sum"
# Its warnings, which --for shows before its own lines.
SHORT_WARNINGS = (
    f"{SHORT}:14:74: warning: RHOMX LIQUID MASS has no value at point 2, where liquid is present "
    "(vapour fraction 0)\n"
    f"{SHORT}:16:50: warning: KMX LIQUID has no value at point 1, where liquid is present "
    "(vapour fraction 0) (and 3 more points)\n"
    f"{SHORT}:17:51: warning: MUMX LIQUID has no value at point 1, where liquid is present "
    "(vapour fraction 0) (and 3 more points)\n"
    f"{SHORT}:21:77: warning: liquid is present at point 1 (vapour fraction 0) but the curve has "
    "no LIQUID profiles (and 1 more point)\n")
# --for on a file lacking profiles: E-7 boils from its bubble point (two-phase, cold, 22 K:
# complex for D-RAX); its RHOMX LIQUID lacks a value at a liquid point, its KMX LIQUID has
# none, its MUMX LIQUID none but a LIQUID1 profile stands in (so it is not short). E-8 is a
# liquid cooler whose pressure falls (D-RAX only) with a flow profile of missing values.
# The lists follow each writer's table (docs/summary-file.md).
FOR_CASES = [
    ("D-RAX", """  E-7 HCURVE 1 (cold, two-phase, complex): 8 profiles short
    MWMX VAPOR (WMVA records): not in the file: no WMVA records
    CPMX VAPOR MASS (SHVA records): not in the file: no SHVA records
    CPMX LIQUID MASS (SHLI records): not in the file: no SHLI records
    RHOMX LIQUID MASS (DELI records): no value at 1 of 4 points: no DELI record at the slots of those points
    KMX VAPOR (TCVA records): not in the file: no TCVA records
    KMX LIQUID (TCLI records): only missing values: no TCLI records
    MUMX VAPOR (VIVA records): not in the file: no VIVA records
    SIGMAMX LIQUID (STLI records): not in the file: no STLI records
  E-8 HCURVE 1 (hot, liquid only): 5 profiles short
    MASSFLMX TOTAL (FRFL record): only missing values: no FRFL record
    RHOMX TOTAL MASS (DEFL records): not in the file: no DEFL records
    MUMX LIQUID (VIFL records): not in the file: no VIFL records
    CPMX TOTAL MASS (SHFL records): not in the file: no SHFL records
    KMX LIQUID (TCFL records): not in the file: no TCFL records
"""),
    ("QERN", """  E-7 HCURVE 1 (cold, two-phase): 11 profiles short
    MASSVFRA TOTAL (QUALITY card): not in the file: an empty card, and no qualities in the process card
    MUMX VAPOR (VISCOSITY card): not in the file: an empty card
    KMX VAPOR (TH. CONDUCTIVITY card): not in the file: an empty card
    CPMX VAPOR MASS (HEAT CAPACITY card): not in the file: an empty card
    HMX VAPOR MASS (ENTHALPY card): not in the file: an empty card
    RHOMX LIQUID MASS (DENSITY card): no value at 1 of 4 points: empty fields there
    KMX LIQUID (TH. CONDUCTIVITY card): only missing values: an empty card
    CPMX LIQUID MASS (HEAT CAPACITY card): not in the file: an empty card
    HMX LIQUID MASS (ENTHALPY card): not in the file: an empty card
    SIGMAMX LIQUID (SURFACE TENSION card): not in the file: an empty card
    PCMX LIQUID (CRIT. PRESSURE card): not in the file: an empty card
  E-8 HCURVE 1: not offered (not isobaric)
"""),
    ("QELS", """  E-7 HCURVE 1 (cold, two-phase): 9 profiles short
    MASSVFRA TOTAL (card 202 of the first curve of a side, qualities): not in the file: card 202 without qualities
    RHOMX LIQUID MASS (card 312): no value at 1 of 4 points: MISSING in card 312 there
    CPMX LIQUID MASS (card 313): not in the file: card 313 with its code only
    KMX LIQUID (card 315): only missing values: card 315 with its code only
    SIGMAMX LIQUID (card 316): not in the file: card 316 with its code only
    MASSVFRA TOTAL (card 323): not in the file: card 323 with its code only
    CPMX VAPOR MASS (card 333): not in the file: card 333 with its code only
    MUMX VAPOR (card 334): not in the file: card 334 with its code only
    KMX VAPOR (card 335): not in the file: card 335 with its code only
  E-8 HCURVE 1: not offered (not isobaric)
"""),
    ("M-QELS", """  E-7 HCURVE 1 (cold, two-phase): 8 profiles short
    RHOMX LIQUID MASS (card 312): no value at 1 of 4 points: MISSING in card 312 there
    CPMX LIQUID MASS (card 313): not in the file: card 313 with its code only
    KMX LIQUID (card 315): only missing values: card 315 with its code only
    SIGMAMX LIQUID (card 316): not in the file: card 316 with its code only
    MASSVFRA TOTAL (card 323): not in the file: card 323 with its code only
    CPMX VAPOR MASS (card 333): not in the file: card 333 with its code only
    MUMX VAPOR (card 334): not in the file: card 334 with its code only
    KMX VAPOR (card 335): not in the file: card 335 with its code only
  E-8 HCURVE 1: not offered (not isobaric)
"""),
]
# The example run holds every profile the writers ask for; E-104's pressure falls and
# E-105 has no profiles (examples/README.md).
EXAMPLE_ALL_THERE = ["E-101 HCURVE 1 (hot, liquid only)", "E-101 HCURVE 2 (cold, liquid only)",
                     "E-102 HCURVE 1 (cold, two-phase)", "T-201 COL1 CONDENSER 1 (hot, two-phase)",
                     "T-201 COL1 REBOILER 1 (cold, two-phase)",
                     "T-201 STRIP1 STRIPPERREBOILER 1 (cold, two-phase)",
                     "E-103 HCURVE 1 (hot, two-phase)"]
CASES.append((["--for", "QELS", "examples/c5split.sum"], 0,
              "examples/c5split.sum: what QELS asks for\n" +
              "".join(f"  {c}: every profile it asks for is there\n" for c in EXAMPLE_ALL_THERE) +
              "  E-104 HCURVE 1: not offered (not isobaric)\n"
              "  E-105 HCURVE 1: not offered (no property profiles)\n"
              "  E-106 HCURVE 1 (hot, liquid only): every profile it asks for is there\n"))
CASES += [(["--for", name, SHORT], 0, SHORT_WARNINGS + f"{SHORT}: what {name} asks for\n" + text)
          for name, text in FOR_CASES]


# A small valid file that gives no warning: a hot liquid curve with two liquid profiles.
# Each case below changes one thing in it (old text, new text) and names the one warning
# that gives, with its place, or none.
BASE = """{"format": "velmorsim-summary", "version": 1,
 "blocks": [{"id": "E-1", "model": "HXCHG", "hcurves": [{"id": 1, "kind": "HCURVE",
  "points": {"status": [0, 0, 0],
             "temperature": [400, 380, 360],
             "pressure": [2e5, 2e5, 2e5],
             "vfrac": [0, 0, 0],
             "duty": [0, -2e4, -4e4]},
  "properties": [{"name": "RHOMX", "phase": "LIQUID", "basis": "MASS",
                  "values": [700, 710, 720]},
                 {"name": "MUMX", "phase": "LIQUID", "values": [2e-4, 2e-4, 3e-4]}]}]}]}
"""
LOWER = ("holds lower-case letters: CURVEX upper-cases the block id the user types, so this "
         "block can never be chosen")
TABLE = "HMX, RHOMX, CPMX, MUMX, KMX, SIGMAMX, PCMX, MASSFLMX, MASSVFRA, MWMX"
MORE_PROFILES = '[2e-4, 2e-4, 3e-4]}'
WARNING_CASES = [
    ("no fault", [], None),
    ("block id in lower case", [('"E-1"', '"e-1"')],
     '2:20: warning: block id "e-1" ' + LOWER),
    ("curve kind in lower case", [('"HCURVE"', '"Hcurve"')],
     '2:75: warning: curve kind "Hcurve" holds lower-case letters: the catalogue knows kinds '
     'in upper case only (HCURVE, REBOILER, STRIPPERREBOILER) and shows this one as "Hcur"'),
    ("reboiler in lower case", [('"HCURVE"', '"Reboiler"')],
     '2:75: warning: curve kind "Reboiler" holds lower-case letters: the catalogue knows kinds '
     'in upper case only (HCURVE, REBOILER, STRIPPERREBOILER) and shows this one as "Rebo"'),
    # Columns count characters: a byte order mark is none, an É one (of two bytes).
    ("place after a byte order mark and a letter of two bytes",
     [('{"format"', '\ufeff{"format"'), ('"E-1"', '"\u00c9-1"'), ('"HCURVE"', '"Hcurve"')],
     '2:75: warning: curve kind "Hcurve" holds lower-case letters: the catalogue knows kinds '
     'in upper case only (HCURVE, REBOILER, STRIPPERREBOILER) and shows this one as "Hcur"'),
    ("column id in lower case", [('"HCURVE",', '"HCURVE", "column": "col1",')],
     '2:95: warning: column id "col1" holds lower-case letters: CURVEX upper-cases the column id '
     'the user types, so this column can never be chosen'),
    ("property the table does not know", [('"MUMX"', '"RHOMIX"')],
     f'10:27: warning: property "RHOMIX" is not in the property table, so no interface asks for '
     f'it (it knows {TABLE})'),
    ("phase the table does not know", [('"MUMX", "phase": "LIQUID"', '"MUMX", "phase": "VAPOUR"')],
     '10:44: warning: phase "VAPOUR" is not one the property table knows (TOTAL, VAPOR, LIQUID, '
     'LIQUID1, LIQUID2), so no interface asks for it'),
    ("phase in lower case", [('"MUMX", "phase": "LIQUID"', '"MUMX", "phase": "liquid"')],
     '10:44: warning: phase "liquid" holds lower-case letters: the writers ask for phases in '
     'upper case and never find this profile'),
    ("basis the table does not know", [('"LIQUID", "values": [2e-4', '"LIQUID", "basis": "KG", "values": [2e-4')],
     '10:63: warning: basis "KG" is not one the property table knows (MASS, MOLE, or none)'),
    ("basis in lower case", [('"LIQUID", "values": [2e-4', '"LIQUID", "basis": "mass", "values": [2e-4')],
     '10:63: warning: basis "mass" holds lower-case letters: the writers ask for bases in upper '
     'case and never find this profile'),
    ("temperature below 0 K", [("[400, 380, 360]", "[400, 380, -5]")],
     "4:40: warning: temperature -5 at point 3 is at or below 0 K"),
    ("temperature of 0 K, twice", [("[400, 380, 360]", "[400, 0, 0]")],
     "4:35: warning: temperature 0 at point 2 is at or below 0 K (and 1 more point)"),
    ("pressure of 0", [("[2e5, 2e5, 2e5]", "[2e5, 0, 2e5]")],
     "5:32: warning: pressure 0 at point 2 is at or below 0 N/SQM"),
    ("vapour fraction of 150", [('"vfrac": [0, 0, 0]', '"vfrac": [0, 0, 150]')],
     "6:30: warning: vapour fraction 150 at point 3 is outside 0 to 1"),
    ("vapour fraction below 0", [('"vfrac": [0, 0, 0]', '"vfrac": [0, -0.01, 0]')],
     "6:27: warning: vapour fraction -0.01 at point 2 is outside 0 to 1"),
    ("density of 0", [("[700, 710, 720]", "[700, 0, 720]")],
     "9:35: warning: RHOMX LIQUID MASS 0 at point 2 is at or below 0; it must be positive"),
    ("negative viscosity", [("[2e-4, 2e-4, 3e-4]", "[-2e-4, 2e-4, 3e-4]")],
     "10:65: warning: MUMX LIQUID -2e-4 at point 1 is at or below 0; it must be positive"),
    ("duty turning back", [("[0, -2e4, -4e4]", "[0, -2e4, -1e4]")],
     "7:32: warning: duty rises from -20000 to -10000 W at point 3, against the rest of the "
     "curve: duty must change one way along a curve"),
    ("temperature rising on a hot curve", [("[400, 380, 360]", "[400, 380, 390]")],
     "4:40: warning: temperature rises from 380 to 390 K at point 3 on a hot curve"),
    ("temperature rising within the tolerance", [("[400, 380, 360]", "[400, 380, 380.04]")],
     None),
    ("temperature falling on a cold curve",
     [("[400, 380, 360]", "[300, 310, 305]"), ("[0, -2e4, -4e4]", "[0, 2e4, 4e4]")],
     "4:40: warning: temperature falls from 310 to 305 K at point 3 on a cold curve"),
    ("boiling starts without a bubble point",
     [('"vfrac": [0, 0, 0]', '"vfrac": [0, 0, 0.3]'),
      (MORE_PROFILES, MORE_PROFILES + ',\n {"name": "KMX", "phase": "VAPOR", "values": [null, null, 0.02]}')],
     "6:30: warning: the vapour fraction leaves 0 between points 2 and 3 (0 to 0.3) without a "
     "bubble point (status 3) there"),
    ("boiling starts at a bubble point",
     [('"vfrac": [0, 0, 0]', '"vfrac": [0, 0, 0.3]'), ("[0, 0, 0]", "[0, 3, 0]"),
      (MORE_PROFILES, MORE_PROFILES + ',\n {"name": "KMX", "phase": "VAPOR", "values": [null, 0.02, 0.02]}')],
     None),
    ("vapour without vapour profiles",
     [('"vfrac": [0, 0, 0]', '"vfrac": [0, 0, 0.3]'), ("[0, 0, 0]", "[0, 3, 0]")],
     "6:30: warning: vapour is present at point 3 (vapour fraction 0.3) but the curve has no "
     "VAPOR profiles"),
    ("liquid profile without a value where there is liquid", [("[700, 710, 720]", "[700, null, 720]")],
     "9:35: warning: RHOMX LIQUID MASS has no value at point 2, where liquid is present "
     "(vapour fraction 0)"),
    ("vapour profile with values where there is no vapour",
     [(MORE_PROFILES, MORE_PROFILES + ',\n {"name": "KMX", "phase": "VAPOR", "values": [0.02, 0.02, 0.02]}')],
     "11:47: warning: KMX VAPOR has a value at point 1, where there is no vapour (vapour "
     "fraction 0) (and 2 more points)"),
    ("no flow of an absent phase",
     [(MORE_PROFILES, MORE_PROFILES + ',\n {"name": "MASSFLMX", "phase": "VAPOR", "values": [0, 0, 0]}')],
     None),
    ("no flow of a present phase",
     [(MORE_PROFILES, MORE_PROFILES + ',\n {"name": "MASSFLMX", "phase": "LIQUID", "values": [2, 0, 2]}')],
     "11:56: warning: MASSFLMX LIQUID 0 at point 2 is at or below 0; it must be positive"),
    ("two liquid phases in place of the liquid",
     [("[2e-4, 2e-4, 3e-4]}", '[null, null, 3e-4]},\n'
       ' {"name": "MUMX", "phase": "LIQUID1", "values": [1e-4, 1e-4, 1e-4]},\n'
       ' {"name": "MUMX", "phase": "LIQUID2", "values": [5e-4, 5e-4, 5e-4]}')],
     None),
    ("a point with calculation errors is not judged",
     [("[0, 0, 0]", "[0, 1, 0]"), ("[400, 380, 360]", "[400, null, 360]"),
      ("[700, 710, 720]", "[700, null, 720]"), ("[0, -2e4, -4e4]", "[0, null, -4e4]")],
     None),
]


def warning_cases(check, scratch):
    failures = []
    for name, changes, warning in WARNING_CASES:
        text = BASE
        for old, new in changes:
            if old not in text:
                raise AssertionError(f"{name}: {old!r} is not in the fixture")
            text = text.replace(old, new, 1)
        path = os.path.join(scratch, "case.sum")
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
        want = f"{path}:{warning}\n" if warning else ""
        status, out, err = run(check, [path])
        got = "".join(l + "\n" for l in out.splitlines() if ": warning: " in l)
        if (status, got, err) != (0, want, "") or "valid summary file" not in out:
            failures.append(f"warning case {name}: status {status}\n--- got\n{got}{err}"
                            f"--- expected\n{want}")
        # --strict: a warning makes the status 1.
        strict_status, strict_out, strict_err = run(check, ["--strict", path])
        if strict_status != (1 if warning else 0):
            failures.append(f"warning case {name}: --strict status {strict_status}\n"
                            f"--- got\n{strict_out}{strict_err}")
    return failures


HINT = "Run with --help for more information.\n"
# The command line: (arguments, status, standard output starts with, standard error).
COMMAND_LINES = [
    (["--help"], 0, "Checks summary files with the reader CURVEX uses.", ""),
    (["--version"], 0, "curvex-check 1.1.0\n", ""),
    (["--bogus", "examples/c5split.sum"], 2, "",
     "curvex-check: The following argument was not expected: --bogus\n" + HINT),
    (["examples/c5split.sum", "--for"], 2, "",
     "curvex-check: --for: 1 required TEXT:{D-RAX,QERN,QELS,M-QELS} missing\n" + HINT),
    (["--for", "DRAX", "examples/c5split.sum"], 2, "",
     "curvex-check: --for: DRAX not in {D-RAX,QERN,QELS,M-QELS}\n" + HINT),
    (["--units", "ENG", "examples/c5split.sum"], 2, "",
     "curvex-check: --units requires --report\n" + HINT),
    (["--report", "out.html", "examples/c5split.sum", "examples/c5split.sum"], 2, "",
     "curvex-check: --report takes exactly one FILE\n" + HINT),
    ([], 2, "", "curvex-check: FILE is required\n" + HINT),
]


def command_lines(check):
    failures = []
    for args, status, stdout, stderr in COMMAND_LINES:
        got_status, got_stdout, got_stderr = run(check, args)
        if got_status != status or not got_stdout.startswith(stdout) or got_stderr != stderr:
            failures.append(f"curvex-check {' '.join(args)}: status {got_status}\n"
                            f"{got_stdout}{got_stderr}")
    # --help names every option and the exit statuses.
    _, help_text, _ = run(check, ["--help"])
    for word in ["--strict", "--for", "--report", "--units", "--version", "Exit status"]:
        if word not in help_text:
            failures.append(f"--help does not name {word}")
    return failures


# What wine writes when its own client loses the connection to wineserver, which
# happens now and then under load: a failure of the emulator, not of curvex-check.
WINE_CLIENT_ERROR = b"wine client error:"


def run(check, files):
    """Status, standard output and standard error of curvex-check on the files; a
    run that wine's client broke off is run once more."""
    for attempt in (1, 2):
        proc = subprocess.run(([EMULATOR] if EMULATOR else []) + [check] + files, cwd=ROOT,
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=60)
        if attempt == 2 or not EMULATOR or not proc.stderr.startswith(WINE_CLIENT_ERROR):
            break
        print(f"(wine's client failed: {proc.stderr[:80]!r}; running once more)")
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
    failures += command_lines(check)

    with tempfile.TemporaryDirectory() as scratch:
        failures += warning_cases(check, scratch)
    # The bundled example run gives no warning, with or without --strict.
    status, out, err = run(check, ["--strict", "examples/c5split.sum"])
    if status != 0 or "warning" in out or err:
        failures.append(f"example run: status {status}\n{out}{err}")

    for f in failures:
        print("FAIL " + f)
    total = len(CASES) + 2 + len(COMMAND_LINES) + len(WARNING_CASES)
    print(f"{len(failures)} failures in {total} cases" if failures else f"all {total} cases pass")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
