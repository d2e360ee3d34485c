#!/usr/bin/env python3
"""Derives the expected QELS and M-QELS files and writer console texts of the tests.

The files are put together here from the record tables of the two file kinds, the
card table of the profile section and the card layouts, with the values of a
summary file converted by the unit rules of the summary file toolkit. Bubble and
dew points follow the scan of the bubble point check and the kept points the
thinning rules, both written out again below from their descriptions; for the
curves of streams.sum the results are checked against the values worked out by
hand (HAND_WORKED). Every number field is formatted by gfortran (it must be on the
PATH), so the digits come from an independent formatter. Where a value's shortest
decimal form is an exact tie at the rounding position, gfortran gets the next
double away from zero, so that it rounds the tie away from zero as the program
must (gfortran rounds the binary value, which may lie on either side).

Usage: derive_expected.py
  writes writers/qels/testdata/expected/ and writers/mqels/testdata/expected/
  (the writer tests), or with --out DIR into DIR/qels and DIR/mqels; with
  --sessions DIR it also writes the expected interface
  files of the example-run sessions below DIR, and with --console-dir DIR2 the
  writers' console lines of those sessions into DIR2.
"""
import json
import math
import os
import subprocess
import sys
import tempfile
from decimal import Decimal

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", "..", "..", ".."))
QELS_EXPECTED = os.path.join(HERE, "expected")
MQELS_EXPECTED = os.path.join(HERE, "..", "..", "mqels", "testdata", "expected")
MISSING = 1e35
PRESENT_BELOW = 1e30

# ---------------------------------------------------------------- number fields

FORTRAN = r"""
program fields
  implicit none
  character(len=16) :: d
  character(len=40) :: out
  real(8) :: v
  integer :: ios
  do
    read(*,*,iostat=ios) d, v
    if (ios /= 0) exit
    write(out,'(' // trim(d) // ')') v
    write(*,'(A,A)') out, '|'
  end do
end program
"""


def is_tie(descriptor, value):
    """True when the shortest decimal digits end in a 5 just past the kept digits."""
    if value == 0 or abs(value) >= 1e30 or not math.isfinite(value):
        return False
    d = int(descriptor.split(".")[1])
    digits = Decimal(repr(value))
    if descriptor[0] == "F":
        last_kept = -d
    else:  # E and G keep d significant digits
        last_kept = digits.adjusted() + 1 - d
    return abs(digits).scaleb(-last_kept) % 1 == Decimal("0.5")


class Fields:
    """Collects the fields first, then formats them all with one gfortran run."""

    def __init__(self):
        self.requests = []

    def field(self, descriptor, value):
        if is_tie(descriptor, value):
            value = math.nextafter(value, math.copysign(math.inf, value))
        self.requests.append((descriptor, value))
        return len(self.requests) - 1

    def run(self):
        with tempfile.TemporaryDirectory() as tmp:
            src = os.path.join(tmp, "fields.f90")
            exe = os.path.join(tmp, "fields")
            with open(src, "w") as f:
                f.write(FORTRAN)
            subprocess.run(["gfortran", src, "-o", exe], check=True)
            text = "".join(f"{d} {v!r}\n" for d, v in self.requests)
            out = subprocess.run([exe], input=text, capture_output=True, text=True, check=True).stdout
        lines = out.splitlines()
        assert len(lines) == len(self.requests)
        return [line[:int(d[1:].split(".")[0])] for (d, _), line in zip(self.requests, lines)]


# ---------------------------------------------------------------- toolkit units

UNITS = {  # label: (a, b), SI value = a * value + b
    "K": (1, 0), "C": (1, 273.15), "F": (5 / 9, 459.67 * 5 / 9),
    "N/SQM": (1, 0), "BAR": (100000, 0), "PSI": (6894.757293168361, 0), "KG/SQCM": (98066.5, 0),
    "ATM": (101325, 0),
    "KG/SEC": (1, 0), "KG/HR": (1 / 3600, 0), "LB/HR": (0.45359237 / 3600, 0),
    "KG/CUM": (1, 0), "LB/CUFT": (16.018463373960138, 0), "GM/CC": (1000, 0),
    "N-SEC/SQM": (1, 0), "CP": (0.001, 0),
    "WATT/M-K": (1, 0), "BTU/HR-FT-R": (1.730734666371391, 0), "KCAL/HR-M-K": (1.163, 0),
    "J/KG-K": (1, 0), "KJ/KG-K": (1000, 0), "BTU/LB-R": (4186.8, 0), "CAL/GM-K": (4186.8, 0),
    "J/KG": (1, 0), "KJ/KG": (1000, 0), "BTU/LB": (2326, 0), "CAL/GM": (4186.8, 0),
    "N/M": (1, 0), "DYNE/CM": (0.001, 0),
    "": (1, 0),
}
SETS = {
    "SI": {"TEMPERATURE": "K", "PRESSURE": "N/SQM", "MASS-FLOW": "KG/SEC", "MASS-DENSITY": "KG/CUM",
           "VISCOSITY": "N-SEC/SQM", "THERMAL-COND": "WATT/M-K", "MASS-HEAT-CA": "J/KG-K",
           "MASS-ENTHALP": "J/KG", "SURFACE-TENS": "N/M"},
    "ENG": {"TEMPERATURE": "F", "PRESSURE": "PSI", "MASS-FLOW": "LB/HR", "MASS-DENSITY": "LB/CUFT",
            "VISCOSITY": "CP", "THERMAL-COND": "BTU/HR-FT-R", "MASS-HEAT-CA": "BTU/LB-R",
            "MASS-ENTHALP": "BTU/LB", "SURFACE-TENS": "DYNE/CM"},
    "MET": {"TEMPERATURE": "K", "PRESSURE": "ATM", "MASS-FLOW": "KG/HR", "MASS-DENSITY": "GM/CC",
            "VISCOSITY": "CP", "THERMAL-COND": "KCAL/HR-M-K", "MASS-HEAT-CA": "CAL/GM-K",
            "MASS-ENTHALP": "CAL/GM", "SURFACE-TENS": "DYNE/CM"},
}
# The QELS unit tables of the driver (the duty entry of MET plays no part here).
QELS_TABLES = {
    "SI": {"TEMPERATURE": "C", "PRESSURE": "BAR", "MASS-HEAT-CA": "KJ/KG-K", "VISCOSITY": "CP",
           "MASS-ENTHALP": "KJ/KG", "SURFACE-TENS": "DYNE/CM", "MASS-FLOW": "KG/HR"},
    "ENG": {},
    "MET": {"TEMPERATURE": "C", "PRESSURE": "KG/SQCM", "MASS-DENSITY": "KG/CUM"},
}
QUANTITY = {"RHOMX": "MASS-DENSITY", "CPMX": "MASS-HEAT-CA", "MUMX": "VISCOSITY",
            "KMX": "THERMAL-COND", "SIGMAMX": "SURFACE-TENS", "HMX": "MASS-ENTHALP",
            "MASSFLMX": "MASS-FLOW", "MASSVFRA": None}


class UnitSet:
    def __init__(self, name, table):
        self.labels = dict(SETS[name])
        self.labels.update(table)

    def label(self, quantity):
        return "" if quantity is None else self.labels[quantity]

    def convert(self, quantity, values):
        a, b = UNITS[self.label(quantity)]
        return [None if v is None else (v - b) / a for v in values]


# ---------------------------------------------------------------- the summary file

class Curve:
    def __init__(self, block, c):
        self.block = block
        self.column = c.get("column", "")
        self.kind = c.get("kind", "HCURVE")
        self.id = c["id"]
        p = c["points"]
        self.n = len(p["temperature"])
        self.status = p.get("status", [0] * self.n)
        self.points = p
        self.props = {(q["name"], q["phase"]): q["values"] for q in c.get("properties", [])}


def load_run(path):
    with open(path) as f:
        run = json.load(f)
    curves = {}
    for b in run["blocks"]:
        for c in b.get("hcurves", []):
            curves[(b["id"], c.get("column", ""), c.get("kind", "HCURVE"), c["id"])] = Curve(b["id"], c)
    return run, curves


# ---------------------------------------------------------------- the bubble point check

def present(v):
    return v is not None and v < PRESENT_BELOW


def first_last(values):
    found = [v for v in values if present(v)]
    return (found[0], found[-1]) if found else (None, None)


def drop_errors(values, status, marks_looked_at):
    """Entries of status-1 points from the first marked point on (all of them are marked)."""
    marked = [i for i in range(min(marks_looked_at, len(status))) if status[i] == 1]
    if not marked:
        return list(values)
    j = marked[0]
    return values[:j] + [v for v, s in zip(values[j:], status[j:]) if s != 1]


def bubble_point_check(curve, units, suppress, kept_duty):
    """The phase summary of a curve: (IHOT, IPHASE, IBUBBLE, IDEW, TIN, TOUT, m)."""
    n = curve.n
    temp = units.convert("TEMPERATURE", curve.points["temperature"])
    vfrac = list(curve.points["vfrac"])
    duty = list(curve.points["duty"])
    m = n
    if suppress:
        temp = drop_errors(temp, curve.status, n)
        vfrac = drop_errors(vfrac, curve.status, n)
        m = n - sum(1 for s in curve.status if s == 1)
    v = [MISSING if x is None else x for x in vfrac[:m]]
    bubble = dew = 0
    warnings = 0
    for i in range(1, m + 1):
        if v[i - 1] == 0.0:
            if i < m and v[i] > 0.0:
                if bubble:
                    warnings += 1
                bubble = 2 if i == 1 else i
            if i > 1 and v[i - 2] > 0.0:
                bubble = m - 1 if i == m else i
        elif v[i - 1] == 1.0 and dew == 0:
            if i < m and v[i] < 1.0:
                dew = 2 if i == 1 else i
            if i > 1 and v[i - 2] < 1.0:
                dew = m - 1 if i == m else i
    vfin, vfout = first_last(vfrac[:m])
    tin, tout = first_last(temp[:m])
    if abs(tin - tout) < 9.999999747378752e-6:
        d = [x for x in duty[:m] if present(x)]
        if d:
            kept_duty[0] = d[-1]
        hot = 1 if kept_duty[0] < 0 else 0
    else:
        hot = 1 if tin > tout else 0
    if bubble or dew:
        phase = 2
    elif vfout - vfin == 0:
        phase = 1 if vfin == 1.0 else 0
    else:
        phase = 2
    assert warnings == 0, "the sessions use no curve with two bubble points"
    return {"hot": hot, "phase": phase, "bubble": bubble, "dew": dew, "tin": tin, "tout": tout,
            "m": m, "temp": temp}


# ---------------------------------------------------------------- the thinning rules

def truncating_division(x, y):
    q = abs(x) // abs(y)
    return q if (x >= 0) == (y > 0) else -q


def spread(k, lo, hi):
    if k <= 0:
        return []
    if k == 1:
        return [lo]
    return [lo + truncating_division(i * (hi - lo), k - 1) for i in range(k)]


def two_segments(lo, s, hi, L):
    M = hi - lo + 1
    if M <= L:
        return list(range(lo, hi + 1))
    c1 = max(((s - lo + 1) * L) // M, 2)
    if c1 >= M:
        c1 = M - 1
    c2 = L - c1 + 1
    if c2 > hi - s + 1:
        c1, c2 = c1 + 1, c2 - 1
    return spread(c1, lo, s) + spread(c2, s, hi)[1:]


def three_segments(a, b, n, L):
    if n <= L:
        return list(range(1, n + 1))
    c1 = max((a * L) // n, 2)
    if c1 >= n:
        c1 = n - 1
    r = L - c1
    c2 = max(((b - a + 1) * L) // n, 2)
    if c2 >= r:
        c2 = r
    if c2 < 2 and L >= 4:  # the middle segment keeps its two positions
        c1, r, c2 = L - 2, 2, 2
    if r > n - a:
        c1 += 1
        r = L - c1
        c2 -= 1
    c3 = r - c2
    if c3 >= n - b:
        c2 += 1
        c3 = r - c2
    return spread(c1, 1, a) + spread(c2, a, b)[1:] + spread(c3 + 2, b, n)[1:]


def thin(a, b, n, L, mode):
    """Kept points of modes 0 to 2 (the QELS family), special points in curve order."""
    if mode == 0:
        if a and b and b < a:
            a, b = b, a
        if a == 0:
            return spread_or_all(1, n, L) if b == 0 else two_segments(1, b, n, L)
        return two_segments(1, a, n, L) if b in (0, a) else three_segments(a, b, n, L)
    if mode == 1:
        if a == 0:
            return thin(0, b, n, L, 0)
        return spread_or_all(a, n, L) if b == 0 or b < a else two_segments(a, b, n, L)
    if a == 0:
        return spread_or_all(1, n if b == 0 else b, L)
    if b == 0:
        return two_segments(1, a, n, L)
    return spread_or_all(1, b, L) if b < a else two_segments(1, a, b, L)


def spread_or_all(lo, hi, L):
    return list(range(lo, hi + 1)) if hi - lo + 1 <= L else spread(L, lo, hi)


# Worked out by hand from the rules for the curves of streams.sum (point limit 12).
HAND_WORKED = {
    # Cold curve 1: A = IBUBBLE 3, B = IDEW 12, N = 14. Liquid (mode 2) 1 to 12 fits;
    # whole stream (mode 0) by three segments: c1 = 36/14 = 2, r = 10, c2 = 120/14 = 8,
    # c3 = 2 >= N - B = 2 so c2 = 9, c3 = 1: 1 3 | 3 4 5 6 7 8 9 10 12 | 12 13 14;
    # vapour (mode 1) 3 to 14 fits.
    1: {"check": (0, 2, 3, 12),
        "liquid": list(range(1, 13)), "whole": [1, 3, 4, 5, 6, 7, 8, 9, 10, 12, 13, 14],
        "vapour": list(range(3, 15))},
    2: {"check": (1, 1, 0, 0), "whole": [1, 2, 3, 4, 5], "vapour": [1, 2, 3, 4, 5]},
    3: {"check": (1, 0, 0, 0), "liquid": [1, 2, 3], "whole": [1, 2, 3]},
}

CARDS = [
    # code, group, property, phase, basis, QELS comment, comment label, M-QELS form, divisor
    ("311 ", "liquid", None, "", "", "* LIQUID PHASE TEMPERATURE ", "T", "F", 0),
    ("312 ", "liquid", "RHOMX", "LIQUID", "MASS", "* LIQUID PHASE DENSITY ", "U", "E", 0),
    ("313 ", "liquid", "CPMX", "LIQUID", "MASS", "* LIQUID PHASE HEAT CAPACITY ", "U", "E", 1000),
    ("314 ", "liquid", "MUMX", "LIQUID", "", "* LIQUID PHASE VISCOSITY ", "U", "E", 0),
    ("315 ", "liquid", "KMX", "LIQUID", "", "* LIQUID PHASE THERMAL CONDUCTIVITY ", "U", "E", 1000),
    ("316 ", "liquid", "SIGMAMX", "LIQUID", "", "* LIQUID PHASE SURFACE TENSION ", "U", "E", 0),
    ("321 ", "whole", None, "", "", "* TEMPERATURE ", "T", "F", 0),
    ("322 ", "whole", "HMX", "TOTAL", "MASS", "* ENTHALPY ", "U", "E", 1000),
    ("323 ", "whole", "MASSVFRA", "TOTAL", "MASS", "* QUALITY", "", "E", 0),
    ("331 ", "vapour", None, "", "", "* VAPOUR PHASE TEMPERATURE ", "T", "F", 0),
    ("332 ", "vapour", "RHOMX", "VAPOR", "MASS", "* VAPOUR PHASE DENSITY ", "U", "E", 0),
    ("333 ", "vapour", "CPMX", "VAPOR", "MASS", "* VAPOUR PHASE HEAT CAPACITY ", "U", "E", 1000),
    ("334 ", "vapour", "MUMX", "VAPOR", "", "* VAPOUR PHASE VISCOSITY ", "U", "E", 0),
    ("335 ", "vapour", "KMX", "VAPOR", "", "* VAPOUR PHASE THERMAL CONDUCTIVITY ", "U", "E", 1000),
]
MODES = {"liquid": (1, 2), "whole": (0, 0), "vapour": (2, 1)}  # (hot, cold)


# ---------------------------------------------------------------- assembling

class Out:
    """Records or console text; number fields are placeholders until gfortran has run."""

    def __init__(self, fields):
        self.fields = fields
        self.parts = []

    def text(self, s):
        self.parts.append(s)

    def num(self, descriptor, value):
        assert value is not None
        self.parts.append(self.fields.field(descriptor, value))

    def render(self, formatted):
        return "".join(p if isinstance(p, str) else formatted[p] for p in self.parts)


def card_lines(out, code, values, kept, form, divisor, prefix):
    desc = {"F": "F10.5", "E": "E12.5"}.get(form, "G10.4")
    width = 12 if form == "E" else 10
    for first, head in ((0, code), (6, code[:3] + "A")):
        points = kept[first:first + 6]
        if not points:
            break
        out.text(head.ljust(prefix))
        for p in points:
            v = values[p - 1] if p - 1 < len(values) else None
            if not present(v):
                out.text("MISSING".ljust(width) + " ")
            else:
                out.num(desc, v / divisor if divisor > 1e-4 else v)
                out.text(" ")
        out.text("\n")


class Scenario:
    def __init__(self, fields, unit_set):
        self.file = Out(fields)
        self.console = Out(fields)
        self.units = unit_set

    def blank(self):
        self.console.text("  \n")

    def message(self, s):
        self.console.text(" " + s + "\n")

    def prompt(self, s, max_length):
        self.console.text(" " + s + (" > " if len(s) + max_length <= 77 else "\n > "))

    def ask(self, answers, prompt, max_length, blank_first):
        """ask as the writers use it: a refused answer gets the message and the prompt again."""
        if blank_first:
            self.blank()
        self.prompt(prompt, max_length)
        answer = answers.pop(0)
        while len(answer.rstrip()) > max_length:
            self.message("Too many characters. Please re-enter.")
            self.prompt(prompt, max_length)
            answer = answers.pop(0)
        return answer

    def record(self, s):
        self.file.text(s + "\n")


def total_flow(curve, units):
    flow = curve.props.get(("MASSFLMX", "TOTAL"))
    if flow is None:
        return MISSING
    flow = units.convert("MASS-FLOW", flow)
    total = MISSING if flow[0] is None else flow[0]
    if total > 1e33:
        for v in flow:
            if v is not None and v < 1e33:
                total = v
    return total


def profile_section(sc, curve, check, qels, suppress, answers, point_limit=12):
    units = sc.units
    hot = check["hot"]
    a, b = (check["dew"], check["bubble"]) if hot else (check["bubble"], check["dew"])
    m, n = check["m"], curve.n
    tlabel = units.label("TEMPERATURE")
    missing_property = False
    for group in ("liquid", "whole", "vapour"):
        if group == "liquid" and check["phase"] == 1 or group == "vapour" and check["phase"] == 0:
            continue
        kept = thin(a, b, m, point_limit, MODES[group][0 if hot else 1])
        hand = HAND_WORKED.get(curve.id) if STREAMS_RUN[0] else None
        if hand is not None:
            assert kept == hand[group], (curve.id, group, kept)
            assert (hot, check["phase"], check["bubble"], check["dew"]) == hand["check"], curve.id
        for code, g, prop, phase, basis, comment, label, mform, mdiv in CARDS:
            if g != group:
                continue
            form, divisor = ("G", 0) if qels else (mform, mdiv)
            prefix = 5 if form == "G" else 4
            if prop is None:
                if qels:
                    sc.record(comment + tlabel[0])
                card_lines(sc.file, code, check["temp"], kept, form, divisor, prefix)
                continue
            values = curve.props.get((prop, phase))
            ulabel = units.label(QUANTITY[prop]) if values is not None else ""
            if qels:
                sc.record(comment + (ulabel.ljust(16) if label == "U" else ""))
            if values is not None:
                values = units.convert(QUANTITY[prop], values)
                report = False
                if phase == "LIQUID":
                    missing_at = [not (p - 1 < len(values) and values[p - 1] is not None and
                                       values[p - 1] <= PRESENT_BELOW) for p in kept]
                    if all(missing_at):
                        values = liquid_phases(sc, curve, prop, kept, answers)
                    elif any(missing_at):
                        report = True
            if values is None:
                sc.file.text(code + "\n" + (code[:3] + "A\n" if len(kept) > 6 else ""))
                missing_property = True
                sc.message(f"Unable to find property name={prop} phase={phase}" +
                           (f" basis={basis}" if basis else ""))
                continue
            if suppress:
                values = drop_errors(values, curve.status, m)
            card_lines(sc.file, code, values, kept, form, divisor, prefix)
            if report:
                sc.message(f"Card {code} has missing values")
    if missing_property:
        sc.blank()
        sc.message("Some properties could not be obtained from the summary file.")
        sc.message("Please check the definition of the Hcurve property set.")


def liquid_phases(sc, curve, prop, kept, answers):
    """The LIQUID1 or LIQUID2 values to write, or None when neither has any at a kept point."""
    def usable(phase):
        v = curve.props.get((prop, phase))
        if v is None:
            return None
        v = sc.units.convert(QUANTITY[prop], v)
        return v if any(p - 1 < len(v) and v[p - 1] is not None for p in kept) else None
    first, second = usable("LIQUID1"), usable("LIQUID2")
    if first is None or second is None:
        return first if first is not None else second
    while True:
        sc.blank()
        sc.console.text("  Two liquid phases are available for property " + prop.ljust(12) + "\n")
        sc.prompt(" Do you wish to write LIQUID phase 1 or 2 ? (1/2)", 3)
        answer = answers.pop(0)
        if answer[:1] == "1":
            return first
        if answer[:1] == "2":
            return second


UNIT_NAMES = {"SI": "SI", "ENG": "BRITISH", "MET": "METRIC"}
STREAMS_RUN = [False]


def qels_curve(sc, run, curve, state, set_name, answers, suppress=False):
    """One WriteQelsCurve call; answers are the typed lines, taken in order."""
    units = sc.units
    rec = sc.record
    if state["new_file"]:
        info = run["run"]
        rec("* PELK3 process and physical property input data")
        rec("* generated by VELMORSIM Release 13.2")
        rec("* CURVEX Heat Exchanger Program Interface")
        rec("* from an VELMORSIM summary file = ")
        rec("* " + state["summary_file_name"])
        rec("* created by VELMORSIM Release = " + info.get("release", "").ljust(20))
        rec("* runid = " + info.get("runid", "").ljust(8))
        rec("* run date = " + (info.get("date", "") or " "))
        rec("START PELK3 FRE")
        description = sc.ask(answers, "You may provide a description (up to 53 characters) of the problem.",
                             53, True)
        if description.strip():
            rec("* ")
            rec("001 OPTS   " + description.rstrip())
    check = bubble_point_check(curve, units, suppress, state["kept_duty"])
    hot = check["hot"]
    side = "HOT" if hot else "COLD"
    side_number = 1 if hot else 2
    name = UNIT_NAMES[set_name]
    code = name[0]
    state["nhot" if hot else "ncold"] += 1
    rec("* ")
    rec("* PROCESS DATA FOR " + side + " STREAM")
    flow = total_flow(curve, units)
    quality = curve.props.get(("MASSVFRA", "TOTAL"))
    quality_found = quality is not None and any(present(v) for v in quality)
    flabel, tlabel, plabel = (units.label(q) for q in ("MASS-FLOW", "TEMPERATURE", "PRESSURE"))
    p1 = units.convert("PRESSURE", curve.points["pressure"])[0]
    f = sc.file
    if state["nhot" if hot else "ncold"] == 1:
        process = sc.ask(answers, f"Please enter a process name (up to 53 characters) for the {side.lower()} side.",
                         53, True)
        if not hot:
            rec("* UNITS OF INPUT=" + name + ", PROCESS NAME")
        rec("201 PROC " + code + " " + process[:53].ljust(53))
        rec(("* PROCESS DATA FROM VELMOR BLOCK ID=" if hot else "* PROCESS DATA FROM VELMOR BLOCK ID= ")
            + curve.block + ", CURVE TYPE=" + curve.kind + ", CURVE ID=" + str(curve.id).rjust(3))
        if quality_found:
            qin, qout = first_last(quality)
            rec("* STREAM ID=" + side + ", TOTAL MASS FLOW " + flabel + ", INLET & OUTLET MASS QUALITY")
            f.text("202 " + str(side_number).rjust(2))
            for v in (flow, qin, qout):
                f.text(" ")
                f.num("G10.4", v)
            f.text("\n")
        else:
            rec("* STREAM ID=" + side + ", TOTAL MASS FLOW " + flabel.ljust(16))
            f.text("202 " + str(side_number).rjust(2) + " ")
            f.num("G10.4", flow)
            f.text("\n")
        rec("* INLET TEMP " + tlabel[0] + ", OUTLET TEMP " + tlabel[0] + ", INLET PRESSURE " +
            plabel.ljust(16)[:10])
        f.text("204 ")
        for v in (check["tin"], check["tout"], p1):
            f.num("G10.4", v)
            f.text(" ")
        f.text("\n")
    rec("* ")
    rec("* PHYSICAL PROPERTY DATA FOR " + side + " STREAM")
    stream = sc.ask(answers, "Please enter a stream name (up to 20 characters) for the data.", 20, True)
    rec("* UNITS OF INPUT=" + name + ", STREAM NAME")
    rec("301 STRE " + code + " " + stream[:20].ljust(20))
    rec("* PROPERTY DATA FROM VELMOR BLOCK ID= " + curve.block + ", CURVE TYPE=" + curve.kind +
        ", CURVE ID=" + str(curve.id).rjust(3))
    rec("* STREAM ID=" + side + ", NUMBER OF COMPONENTS=0, PHASE INDICATOR=" +
        ["LIQUID", "VAPOUR", "TWO PHASE"][check["phase"]])
    rec("302 " + str(side_number).rjust(2) + " " + " 0" + " " + str(check["phase"]).rjust(2))
    rec("* REFERENCE PRESSURE " + plabel.ljust(16))
    f.text("303 ")
    f.num("G10.4", p1)
    f.text("\n")
    profile_section(sc, curve, check, True, suppress, answers)
    state["new_file"] = False


def mqels_curve(sc, curve, state, answers, suppress=False):
    units = sc.units
    f = sc.file
    if state["new_file"]:
        sc.blank()
        sc.message("You may provide an optional description of the problem.")
        sc.message("(Up to 5 lines and up to 39 characters per line.)")
        sc.message("A blank line terminates the description.")
        sc.blank()
        for line in range(1, 6):
            text = sc.ask(answers, str(line), 39, False)
            if not text.strip():
                break
            sc.record("00" + str(line) + " " + text.ljust(76))
    check = bubble_point_check(curve, units, suppress, state["kept_duty"])
    hot = check["hot"]
    state["nhot" if hot else "ncold"] += 1
    flow = total_flow(curve, units)
    p1 = units.convert("PRESSURE", curve.points["pressure"])[0] / 1000
    sc.blank()
    if state["nhot" if hot else "ncold"] == 1:
        side = "hot" if hot else "cold"
        sc.record("201 " + sc.ask(answers, f"Please enter a process name (up to 53 characters) for the {side} side.",
                                  53, False).ljust(76))
        f.text("202 " + str(hot).rjust(12) + " ")
        f.num("E12.5", flow)
        f.text("\n204 ")
        for v in (check["tin"], check["tout"], p1):
            f.num("E12.5", v)
            f.text(" ")
        f.text("\n")
        sc.blank()
    ident = sc.ask(answers, "Please enter text (up to 20 characters) to identify the data from this curve.",
                   20, False)
    sc.record("301 " + ident.ljust(76))
    sc.record("302 " + str(1 if hot else 2).rjust(12) + " " + str(check["phase"]).rjust(12))
    f.text("303 ")
    f.num("E12.5", p1)
    f.text("\n")
    profile_section(sc, curve, check, False, suppress, answers)
    state["new_file"] = False


def new_state(summary_file_name):
    return {"new_file": True, "nhot": 0, "ncold": 0, "summary_file_name": summary_file_name,
            "kept_duty": [0.0]}


def main():
    global QELS_EXPECTED, MQELS_EXPECTED
    if "--out" in sys.argv:  # into OUT/qels and OUT/mqels instead of the test data
        out = sys.argv[sys.argv.index("--out") + 1]
        QELS_EXPECTED = os.path.join(out, "qels")
        MQELS_EXPECTED = os.path.join(out, "mqels")
    fields = Fields()
    scenarios = []

    def qels(path, run, curves, set_name, steps, summary_file_name):
        sc = Scenario(fields, UnitSet(set_name, QELS_TABLES[set_name]))
        state = new_state(summary_file_name)
        for address, answers, suppress in steps:
            qels_curve(sc, run, curves[address], state, set_name, list(answers), suppress)
        scenarios.append((path, sc, "EXEC\nFINI\n" if path.startswith("session:") else ""))

    def mqels(path, curves, steps):
        sc = Scenario(fields, UnitSet("SI", {}))
        state = new_state("")
        for address, answers, suppress in steps:
            mqels_curve(sc, curves[address], state, list(answers), suppress)
        scenarios.append((path, sc, ""))

    # The writer tests of streams.sum; they type the same lines.
    run, curves = load_run(os.path.join(HERE, "streams.sum"))
    STREAMS_RUN[0] = True
    e = lambda i: ("E-101", "", "HCURVE", i)
    q = lambda name: os.path.join(QELS_EXPECTED, name)
    mq = lambda name: os.path.join(MQELS_EXPECTED, name)
    tests = "/runs/streams.sum"
    qels(q("cold_then_hot_si"), run, curves, "SI", [
        (e(1), ["", "Crude preheat", "Crude feed"], False),
        (e(2), ["Overhead cooling", "Overhead vapour"], False)], tests)
    qels(q("exit_description_liquid_si"), run, curves, "SI", [
        (e(3), ["A description of fifty-four characters, one too many..", "EXIT", "Product cooler",
                "Product", "2"], False)], tests)
    qels(q("vapour_eng"), run, curves, "ENG", [
        (e(2), ["Overhead condenser study", "Overhead cooling", "Overhead vapour"], False)], tests)
    qels(q("vapour_met"), run, curves, "MET", [
        (e(2), ["Overhead condenser study", "Overhead cooling", "Overhead vapour"], False)], tests)
    mqels(mq("cold_then_hot"), curves, [
        (e(1), ["Preheat train", "Base case", "", "Crude preheat", "Crude feed"], False),
        (e(2), ["Overhead cooling", "Overhead vapour"], False)])
    mqels(mq("five_lines_liquid"), curves, [
        (e(3), ["Line one", "Line two, forty characters long.........", "Line two", "EXIT",
                "Line four", "Line five", "Product cooler", "Product", "1"], False)])
    STREAMS_RUN[0] = False

    # The example run's sessions (with --sessions DIR).
    sessions = None
    if "--sessions" in sys.argv:
        sessions = sys.argv[sys.argv.index("--sessions") + 1]
        run, curves = load_run(os.path.join(ROOT, "examples", "c5split.sum"))
        s = lambda case, name: "session:" + os.path.join(sessions, case, "expected", "files", name)
        qels(s("qels-example-run", "c5split.dat"), run, curves, "SI", [
            (("E-103", "", "HCURVE", 1), ["Side-draw condensing, base case", "Side draw condenser",
                                          "Side draw"], False),
            (("E-102", "", "HCURVE", 1), ["Feed preheat", "Feed to column"], True),
            (("E-106", "", "HCURVE", 1), ["Hexane and water", "2", "1"], False),
            (("T-201", "COL1", "CONDENSER", 1), ["Overhead"], False),
        ], "@SCRATCH@/c5split.sum")
        mqels(s("mqels-example-run", "c5split.mqf"), curves, [
            (("E-101", "", "HCURVE", 2), ["C5/C6 splitter", "Feed preheat train", "", "Feed preheat",
                                          "Feed"], False),
            (("E-101", "", "HCURVE", 1), ["Bottoms cooling", "Bottoms"], False),
            (("T-201", "COL1", "REBOILER", 1), ["Reboiler"], False),
        ])

    console_dir = sys.argv[sys.argv.index("--console-dir") + 1] if "--console-dir" in sys.argv else None
    formatted = fields.run()
    for path, sc, closing in scenarios:
        if path.startswith("session:"):
            path = path[len("session:"):]
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", newline="") as f:
                f.write(sc.file.render(formatted) + closing)
            if console_dir:  # the writers' console lines, to compare with the transcript
                case = os.path.basename(os.path.dirname(os.path.dirname(os.path.dirname(path))))
                with open(os.path.join(console_dir, case + ".console"), "w", newline="") as f:
                    f.write(sc.console.render(formatted))
            continue
        os.makedirs(os.path.dirname(path), exist_ok=True)
        ext = ".mqf" if MQELS_EXPECTED in path else ".dat"
        with open(path + ext, "w", newline="") as f:
            f.write(sc.file.render(formatted))
        with open(path + ".console", "w", newline="") as f:
            f.write(sc.console.render(formatted))


if __name__ == "__main__":
    main()
