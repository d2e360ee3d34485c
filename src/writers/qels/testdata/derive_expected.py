#!/usr/bin/env python3
"""Derives the expected QELS and M-QELS files and console texts of the writer tests.

The files are put together here from the record tables of the two file kinds, the
card table of the profile section and the card layouts, with the values of
streams.sum converted by the unit rules of the summary file toolkit. The points
each card group keeps are worked out by hand from the thinning rules (KEPT below).
Every number field is formatted by gfortran (it must be on the PATH), so the
digits come from an independent formatter; values whose shortest decimal form is
an exact tie at the rounding position are refused, since there the program rounds
the decimal form and gfortran the binary value.

Usage: derive_expected.py   (writes testdata/expected/ of writers/qels and writers/mqels)
"""
import json
import os
import subprocess
import tempfile
from decimal import Decimal

HERE = os.path.dirname(os.path.abspath(__file__))
QELS_EXPECTED = os.path.join(HERE, "expected")
MQELS_EXPECTED = os.path.join(HERE, "..", "..", "mqels", "testdata", "expected")
MISSING = 1e35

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


class Fields:
    """Collects the fields first, then formats them all with one gfortran run."""

    def __init__(self):
        self.requests = []

    def field(self, descriptor, value):
        check_not_a_tie(descriptor, value)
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
        results = []
        for (d, _), line in zip(self.requests, out.splitlines()):
            width = int(d[1:].split(".")[0])
            results.append(line[:width])
        assert len(results) == len(self.requests)
        return results


def check_not_a_tie(descriptor, value):
    """Refuses a value whose shortest decimal digits end in a 5 just past the kept digits."""
    if abs(value) >= 1e30 or value == 0:
        return
    kind = descriptor[0]
    d = int(descriptor.split(".")[1])
    digits = Decimal(repr(value))
    exponent = digits.adjusted()  # position of the first significant digit
    if kind == "F":
        last_kept = -d
    elif kind == "E":
        last_kept = exponent + 1 - d  # 0.ddddd form: d significant digits
    else:  # G: d significant digits either way
        last_kept = exponent + 1 - d
    rest = abs(digits).scaleb(-last_kept) % 1
    assert rest != Decimal("0.5"), f"{descriptor} of {value!r} is a tie"


# ---------------------------------------------------------------- toolkit units

# (quantity of a property, (a, b) of a unit, label) as the summary file toolkit documents them.
UNITS = {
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

# Named sets, then the QELS unit table of each output unit set on top.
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
        return [v if v is None else (v - b) / a for v in values]


# ---------------------------------------------------------------- the fixture

def load_curves():
    with open(os.path.join(HERE, "streams.sum")) as f:
        run = json.load(f)
    block = run["blocks"][0]
    curves = {}
    for c in block["hcurves"]:
        props = {(p["name"], p["phase"]): p["values"] for p in c.get("properties", [])}
        curves[c["id"]] = {"block": block["id"], "kind": c["kind"], "id": c["id"],
                           "points": c["points"], "props": props}
    return run, curves


# Bubble and dew points, side and phase state of each curve (vapour fractions
# of streams.sum), and the points each group keeps with the point limit 12.
PHASES = {
    # curve: (IHOT, IPHASE, IBUBBLE, IDEW)
    1: (0, 2, 3, 12),
    2: (1, 1, 0, 0),
    3: (1, 0, 0, 0),
}
KEPT = {
    # Cold curve 1, A = IBUBBLE 3, B = IDEW 12, N = 14: liquid (mode 2) 1 to 12 fits;
    # whole stream (mode 0) by three segments: c1 = 36/14 = 2, r = 10, c2 = 120/14 = 8,
    # c3 = 2 >= N - B = 2 so c2 = 9, c3 = 1: 1 3 | 3 4 5 6 7 8 9 10 12 | 12 13 14;
    # vapour (mode 1) 3 to 14 fits.
    1: {"liquid": list(range(1, 13)), "whole": [1, 3, 4, 5, 6, 7, 8, 9, 10, 12, 13, 14],
        "vapour": list(range(3, 15))},
    2: {"whole": [1, 2, 3, 4, 5], "vapour": [1, 2, 3, 4, 5]},
    3: {"liquid": [1, 2, 3], "whole": [1, 2, 3]},
}

CARDS = [
    # code, group, property, phase, QELS comment, comment label, M-QELS form, divisor
    ("311 ", "liquid", None, "", "* LIQUID PHASE TEMPERATURE ", "T", "F", 0),
    ("312 ", "liquid", "RHOMX", "LIQUID", "* LIQUID PHASE DENSITY ", "U", "E", 0),
    ("313 ", "liquid", "CPMX", "LIQUID", "* LIQUID PHASE HEAT CAPACITY ", "U", "E", 1000),
    ("314 ", "liquid", "MUMX", "LIQUID", "* LIQUID PHASE VISCOSITY ", "U", "E", 0),
    ("315 ", "liquid", "KMX", "LIQUID", "* LIQUID PHASE THERMAL CONDUCTIVITY ", "U", "E", 1000),
    ("316 ", "liquid", "SIGMAMX", "LIQUID", "* LIQUID PHASE SURFACE TENSION ", "U", "E", 0),
    ("321 ", "whole", None, "", "* TEMPERATURE ", "T", "F", 0),
    ("322 ", "whole", "HMX", "TOTAL", "* ENTHALPY ", "U", "E", 1000),
    ("323 ", "whole", "MASSVFRA", "TOTAL", "* QUALITY", "", "E", 0),
    ("331 ", "vapour", None, "", "* VAPOUR PHASE TEMPERATURE ", "T", "F", 0),
    ("332 ", "vapour", "RHOMX", "VAPOR", "* VAPOUR PHASE DENSITY ", "U", "E", 0),
    ("333 ", "vapour", "CPMX", "VAPOR", "* VAPOUR PHASE HEAT CAPACITY ", "U", "E", 1000),
    ("334 ", "vapour", "MUMX", "VAPOR", "* VAPOUR PHASE VISCOSITY ", "U", "E", 0),
    ("335 ", "vapour", "KMX", "VAPOR", "* VAPOUR PHASE THERMAL CONDUCTIVITY ", "U", "E", 1000),
]
BASIS = {"RHOMX": "MASS", "CPMX": "MASS", "HMX": "MASS", "MASSVFRA": "MASS"}


# ---------------------------------------------------------------- assembling

class Out:
    """Records and console text; number fields are placeholders until gfortran has run."""

    def __init__(self, fields):
        self.fields = fields
        self.parts = []

    def text(self, s):
        self.parts.append(s)

    def num(self, descriptor, value):
        if value is None or value > 1e30:
            raise ValueError("a missing value has no number field here")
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
            v = values[p - 1]
            if v is None:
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
        if len(s) + max_length <= 77:
            self.console.text(" " + s + " > ")
        else:
            self.console.text(" " + s + "\n > ")

    def record(self, s):
        self.file.text(s + "\n")


def temps(curve, units):
    return units.convert("TEMPERATURE", curve["points"]["temperature"])


def pressure1(curve, units):
    return units.convert("PRESSURE", curve["points"]["pressure"])[0]


def total_flow(curve, units):
    flow = curve["props"].get(("MASSFLMX", "TOTAL"))
    if flow is None:
        return MISSING
    flow = units.convert("MASS-FLOW", flow)
    total = MISSING if flow[0] is None else flow[0]
    if total > 1e33:
        for v in flow:
            if v is not None:
                total = v
    return total


def profile_section(sc, curve, qels, answers):
    units = sc.units
    ihot, iphase, _, _ = PHASES[curve["id"]]
    t = temps(curve, units)
    tlabel = units.label("TEMPERATURE")
    missing_property = False
    for group in ("liquid", "whole", "vapour"):
        if group == "liquid" and iphase == 1 or group == "vapour" and iphase == 0:
            continue
        kept = KEPT[curve["id"]][group]
        for code, g, prop, phase, comment, label, mform, mdiv in CARDS:
            if g != group:
                continue
            form, divisor = ("G", 0) if qels else (mform, mdiv)
            prefix = 5 if form == "G" else 4
            if prop is None:
                if qels:
                    sc.record(comment + tlabel[0])
                card_lines(sc.file, code, t, kept, form, divisor, prefix)
                continue
            values = curve["props"].get((prop, phase))
            ulabel = units.label(QUANTITY[prop]) if values is not None else ""
            if qels:
                sc.record(comment + (ulabel.ljust(16) if label == "U" else ""))
            if values is None:
                sc.file.text(code + "\n" + (code[:3] + "A\n" if len(kept) > 6 else ""))
                missing_property = True
                basis = BASIS.get(prop, "")
                sc.message(f"Unable to find property name={prop} phase={phase}" +
                           (f" basis={basis}" if basis else ""))
                continue
            values = units.convert(QUANTITY[prop], values)
            report = False
            if phase == "LIQUID":
                at_kept = [values[p - 1] is None for p in kept]
                if all(at_kept):
                    v1 = curve["props"].get((prop, "LIQUID1"))
                    v2 = curve["props"].get((prop, "LIQUID2"))
                    assert v1 is not None and v2 is not None, "only both phases are used here"
                    sc.blank()
                    sc.console.text("  Two liquid phases are available for property " + prop.ljust(12) + "\n")
                    sc.prompt(" Do you wish to write LIQUID phase 1 or 2 ? (1/2)", 3)
                    choice = answers.pop(0)
                    values = units.convert(QUANTITY[prop], v1 if choice == "1" else v2)
                elif any(at_kept):
                    report = True
            card_lines(sc.file, code, values, kept, form, divisor, prefix)
            if report:
                sc.message(f"Card {code} has missing values")
    if missing_property:
        sc.blank()
        sc.message("Some properties could not be obtained from the summary file.")
        sc.message("Please check the definition of the Hcurve property set.")


UNIT_NAMES = {"SI": "SI", "ENG": "BRITISH", "MET": "METRIC"}


def qels_curve(sc, run, curve, state, set_name, answers):
    """One WriteQelsCurve call; answers are the typed lines, taken in order."""
    units = sc.units
    ihot, iphase, _, _ = PHASES[curve["id"]]
    side = "HOT" if ihot else "COLD"
    side_number = 1 if ihot else 2
    name = UNIT_NAMES[set_name]
    code = name[0]
    rec = sc.record
    if state["new_file"]:
        info = run["run"]
        rec("* PELK3 process and physical property input data")
        rec("* generated by VELMORSIM Release 13.2")
        rec("* CURVEX Heat Exchanger Program Interface")
        rec("* from an VELMORSIM summary file = ")
        rec("* " + state["summary_file_name"])
        rec("* created by VELMORSIM Release = " + info["release"].ljust(20))
        rec("* runid = " + info["runid"].ljust(8))
        rec("* run date = " + info["date"])
        rec("START PELK3 FRE")
        while True:
            sc.blank()
            sc.prompt("You may provide a description (up to 53 characters) of the problem.", 53)
            description = answers.pop(0)
            if len(description.rstrip()) > 53:
                sc.message("Too many characters. Please re-enter.")
                # ask shows its prompt again at once, without the blank line
                sc.prompt("You may provide a description (up to 53 characters) of the problem.", 53)
                description = answers.pop(0)
            break
        if description.strip():
            rec("* ")
            rec("001 OPTS   " + description.rstrip())
    state["nhot" if ihot else "ncold"] += 1
    rec("* ")
    rec("* PROCESS DATA FOR " + side + " STREAM")
    flow = total_flow(curve, units)
    quality = curve["props"].get(("MASSVFRA", "TOTAL"))
    quality_found = quality is not None and any(v is not None for v in quality)
    flabel, tlabel, plabel = (units.label(q) for q in ("MASS-FLOW", "TEMPERATURE", "PRESSURE"))
    t = temps(curve, units)
    p1 = pressure1(curve, units)
    if state["nhot" if ihot else "ncold"] == 1:
        sc.blank()
        sc.prompt(f"Please enter a process name (up to 53 characters) for the {side.lower()} side.", 53)
        process = answers.pop(0)
        if not ihot:
            rec("* UNITS OF INPUT=" + name + ", PROCESS NAME")
        rec("201 PROC " + code + " " + process[:53].ljust(53))
        sc.file.text(("* PROCESS DATA FROM VELMOR BLOCK ID=" if ihot else "* PROCESS DATA FROM VELMOR BLOCK ID= ")
                     + curve["block"] + ", CURVE TYPE=" + curve["kind"] + ", CURVE ID=" +
                     str(curve["id"]).rjust(3) + "\n")
        f = sc.file
        if quality_found:
            q = [v for v in quality if v is not None]
            rec("* STREAM ID=" + side + ", TOTAL MASS FLOW " + flabel + ", INLET & OUTLET MASS QUALITY")
            f.text("202 " + str(side_number).rjust(2))
            for v in (flow, q[0], q[-1]):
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
        for v in (t[0], t[-1], p1):
            f.num("G10.4", v)
            f.text(" ")
        f.text("\n")
    rec("* ")
    rec("* PHYSICAL PROPERTY DATA FOR " + side + " STREAM")
    sc.blank()
    sc.prompt("Please enter a stream name (up to 20 characters) for the data.", 20)
    stream = answers.pop(0)
    rec("* UNITS OF INPUT=" + name + ", STREAM NAME")
    rec("301 STRE " + code + " " + stream[:20].ljust(20))
    rec("* PROPERTY DATA FROM VELMOR BLOCK ID= " + curve["block"] + ", CURVE TYPE=" + curve["kind"] +
        ", CURVE ID=" + str(curve["id"]).rjust(3))
    rec("* STREAM ID=" + side + ", NUMBER OF COMPONENTS=0, PHASE INDICATOR=" +
        ["LIQUID", "VAPOUR", "TWO PHASE"][iphase])
    rec("302 " + str(side_number).rjust(2) + " " + " 0" + " " + str(iphase).rjust(2))
    rec("* REFERENCE PRESSURE " + plabel.ljust(16))
    sc.file.text("303 ")
    sc.file.num("G10.4", p1)
    sc.file.text("\n")
    profile_section(sc, curve, True, answers)
    state["new_file"] = False


def mqels_curve(sc, curve, state, answers):
    units = sc.units
    ihot, iphase, _, _ = PHASES[curve["id"]]
    side_number = 1 if ihot else 2
    f = sc.file
    if state["new_file"]:
        sc.blank()
        sc.message("You may provide an optional description of the problem.")
        sc.message("(Up to 5 lines and up to 39 characters per line.)")
        sc.message("A blank line terminates the description.")
        sc.blank()
        for line in range(1, 6):
            sc.prompt(str(line), 39)
            text = answers.pop(0)
            while len(text.rstrip()) > 39:
                sc.message("Too many characters. Please re-enter.")
                sc.prompt(str(line), 39)
                text = answers.pop(0)
            if not text.strip():
                break
            sc.record("00" + str(line) + " " + text.ljust(76))
    state["nhot" if ihot else "ncold"] += 1
    flow = total_flow(curve, units)
    t = temps(curve, units)
    p1 = pressure1(curve, units) / 1000
    sc.blank()
    if state["nhot" if ihot else "ncold"] == 1:
        side = "hot" if ihot else "cold"
        sc.prompt(f"Please enter a process name (up to 53 characters) for the {side} side.", 53)
        sc.record("201 " + answers.pop(0).ljust(76))
        f.text("202 " + str(ihot).rjust(12) + " ")
        f.num("E12.5", flow)
        f.text("\n204 ")
        for v in (t[0], t[-1], p1):
            f.num("E12.5", v)
            f.text(" ")
        f.text("\n")
        sc.blank()
    sc.prompt("Please enter text (up to 20 characters) to identify the data from this curve.", 20)
    sc.record("301 " + answers.pop(0).ljust(76))
    sc.record("302 " + str(side_number).rjust(12) + " " + str(iphase).rjust(12))
    f.text("303 ")
    f.num("E12.5", p1)
    f.text("\n")
    profile_section(sc, curve, False, answers)
    state["new_file"] = False


def new_state(run):
    return {"new_file": True, "nhot": 0, "ncold": 0, "summary_file_name": "/runs/streams.sum"}


def main():
    run, curves = load_curves()
    fields = Fields()
    scenarios = []

    def qels(name, set_name, steps):
        units = UnitSet(set_name, QELS_TABLES[set_name])
        sc = Scenario(fields, units)
        state = new_state(run)
        for curve_id, answers in steps:
            qels_curve(sc, run, curves[curve_id], state, set_name, list(answers))
        scenarios.append((os.path.join(QELS_EXPECTED, name), sc))

    def mqels(name, steps):
        sc = Scenario(fields, UnitSet("SI", {}))
        state = new_state(run)
        for curve_id, answers in steps:
            mqels_curve(sc, curves[curve_id], state, list(answers))
        scenarios.append((os.path.join(MQELS_EXPECTED, name), sc))

    # The answers of each scenario; the writer tests type the same lines.
    qels("cold_then_hot_si", "SI", [
        (1, ["", "Crude preheat", "Crude feed"]),
        (2, ["Overhead cooling", "Overhead vapour"]),
    ])
    qels("exit_description_liquid_si", "SI", [
        (3, ["A description of fifty-four characters, one too many..", "EXIT", "Product cooler",
             "Product", "2"]),
    ])
    qels("vapour_eng", "ENG", [(2, ["Overhead condenser study", "Overhead cooling", "Overhead vapour"])])
    qels("vapour_met", "MET", [(2, ["Overhead condenser study", "Overhead cooling", "Overhead vapour"])])
    mqels("cold_then_hot", [
        (1, ["Preheat train", "Base case", "", "Crude preheat", "Crude feed"]),
        (2, ["Overhead cooling", "Overhead vapour"]),
    ])
    mqels("five_lines_liquid", [
        (3, ["Line one", "Line two, forty characters long.........", "Line two", "EXIT", "Line four",
             "Line five", "Product cooler", "Product", "1"]),
    ])

    formatted = fields.run()
    for base, sc in scenarios:
        os.makedirs(os.path.dirname(base), exist_ok=True)
        ext = ".mqf" if MQELS_EXPECTED in base else ".dat"
        with open(base + ext, "w", newline="") as f:
            f.write(sc.file.render(formatted))
        with open(base + ".console", "w", newline="") as f:
            f.write(sc.console.render(formatted))
        print("wrote", os.path.relpath(base, HERE) + ext)


if __name__ == "__main__":
    main()
