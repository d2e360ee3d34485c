#!/usr/bin/env python3
"""Tests of curvex-check --report: the written page is read back and held against the
summary file it was made from. The number of diagrams, each diagram's axis ranges and
marked points, dew, bubble and error points, unit sets, thinning of long curves, and the
approach temperature and cross of a hot and cold pair worked out by hand.

Usage: check_report_test.py CURVEX_CHECK [MAKE_LARGE_SUMMARY]
(with the generator, also the report of a generated run of 1000 blocks)
"""
import html.parser
import json
import os
import subprocess
import sys
import tempfile
import time

# A Windows build runs under the emulator the build names (wine).
EMULATOR = [os.environ["CURVEX_EMULATOR"]] if os.environ.get("CURVEX_EMULATOR") else []

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
EXAMPLE = os.path.join(ROOT, "examples", "c5split.sum")

# ENG units: F and BTU/HR (docs/summary-file.md).
ENG_T = lambda k: k * 9 / 5 - 459.67  # noqa: E731
ENG_Q = lambda w: w / 0.29307107017222  # noqa: E731


class Page(html.parser.HTMLParser):
    """The diagrams of a report: each <svg> with its attributes and its elements."""

    def __init__(self):
        super().__init__()
        self.diagrams = []
        self.scripts = 0
        self.external = []
        self.table_rows = 0
        self._svg = None
        self._text = None

    def handle_starttag(self, tag, attrs):
        a = dict(attrs)
        if tag == "script":
            self.scripts += 1
        for key in ("src", "href"):
            if key in a and not a[key].startswith("#"):
                self.external.append(a[key])
        if tag == "tr":
            self.table_rows += 1
        if tag == "svg" and "tq" in a.get("class", "").split():
            self._svg = {"attrs": a, "elements": [], "texts": []}
            self.diagrams.append(self._svg)
        elif self._svg is not None:
            self._svg["elements"].append((tag, a))
            if tag == "text":
                self._text = [a.get("class", ""), ""]

    def handle_data(self, data):
        if self._text is not None:
            self._text[1] += data

    def handle_endtag(self, tag):
        if tag == "text" and self._text is not None:
            self._svg["texts"].append(tuple(self._text))
            self._text = None
        if tag == "svg":
            self._svg = None


def elements(diagram, tag, css):
    return [a for t, a in diagram["elements"]
            if t == tag and css in a.get("class", "").split()]


def report(check, summary, scratch, *options):
    out = os.path.join(scratch, "report.html")
    if os.path.exists(out):
        os.remove(out)
    proc = subprocess.run(EMULATOR + [check, "--report", out, *options, summary], stdout=subprocess.PIPE,
                          stderr=subprocess.PIPE, timeout=120)
    if proc.returncode != 0:
        raise AssertionError(f"curvex-check --report {summary}: status {proc.returncode}\n"
                             f"{proc.stdout.decode()}{proc.stderr.decode()}")
    page = Page()
    with open(out, encoding="utf-8") as f:
        text = f.read()
    page.feed(text)
    return page, text, proc.stdout.decode()


def close(a, b, rel=1e-6):
    return abs(a - b) <= rel * max(1.0, abs(a), abs(b))


def expected_points(curve, to_t=lambda t: t, to_q=lambda q: q):
    """(point number, cumulative duty, temperature, status) of every point of a curve."""
    p = curve["points"]
    status = p.get("status", [0] * len(p["temperature"]))
    first = next(d for d in p["duty"] if d is not None)
    out = []
    for i, (t, d, s) in enumerate(zip(p["temperature"], p["duty"], status)):
        q = None if d is None else to_q(abs(d - first))
        out.append((i + 1, q, None if t is None else to_t(t), s))
    return out


class Failures(list):
    def check(self, ok, what):
        if not ok:
            self.append(what)


def example_run(check, scratch, failures):
    with open(EXAMPLE, encoding="utf-8") as f:
        run = json.load(f)
    curves = [(b, c) for b in run["blocks"] for c in b.get("hcurves", [])]
    for units, to_t, to_q in [("SI", lambda t: t, lambda q: q), ("ENG", ENG_T, ENG_Q)]:
        page, text, _ = report(check, EXAMPLE, scratch, "--units", units)
        failures.check(page.scripts == 0 and not page.external,
                       f"{units}: the page loads scripts or files: {page.external}")
        curve_diagrams = [d for d in page.diagrams if "curve" in d["attrs"]["class"].split()]
        pairs = [d for d in page.diagrams if "pair" in d["attrs"]["class"].split()]
        # One diagram a curve, and one pair: E-101 is the only block with a hot and a
        # cold curve outside a column (T-201's condenser and reboilers belong to a column).
        failures.check(len(curve_diagrams) == len(curves) == 10,
                       f"{units}: {len(curve_diagrams)} curve diagrams for {len(curves)} curves")
        failures.check([d["attrs"]["data-block"] for d in pairs] == ["E-101"],
                       f"{units}: pair diagrams {[d['attrs'] for d in pairs]}")
        for (block, curve), d in zip(curves, curve_diagrams):
            name = f"{units} {block['id']} {curve.get('kind', 'HCURVE')} {curve['id']}"
            a = d["attrs"]
            failures.check(a["data-block"] == block["id"], f"{name}: diagram of {a['data-block']}")
            points = expected_points(curve, to_t, to_q)
            failures.check(int(a["data-points"]) == len(points) == int(a["data-drawn"]),
                           f"{name}: {a['data-points']} points, {a['data-drawn']} drawn")
            marked = {int(e["data-point"]): e for e in elements(d, "circle", "point")}
            errors = {int(e["data-point"]): e for e in elements(d, "path", "error-point")}
            x_low, x_high = float(a["data-x-low"]), float(a["data-x-high"])
            y_low, y_high = float(a["data-y-low"]), float(a["data-y-high"])
            qs = [q for _, q, t, s in points if q is not None and t is not None]
            ts = [t for _, q, t, s in points if q is not None and t is not None]
            # The axes hold every point, and not much more: at most a tick step (an
            # eighth of the range, or half of it for a short range) either side.
            slack = 1e-9 * max(abs(v) for v in qs + ts)
            failures.check(x_low <= min(qs) + slack and x_high >= max(qs) - slack and x_low >= 0 and
                           max(qs) - min(qs) >= (x_high - x_low) / 2,
                           f"{name}: duty axis {x_low} to {x_high} for {min(qs)} to {max(qs)}")
            failures.check(y_low <= min(ts) + slack and y_high >= max(ts) - slack and
                           max(ts) - min(ts) >= (y_high - y_low) / 3,
                           f"{name}: temperature axis {y_low} to {y_high} for {min(ts)} to "
                           f"{max(ts)}")
            for number, q, t, status in points:
                if status == 1:
                    failures.check(number in errors and number not in marked,
                                   f"{name}: error point {number} not marked apart")
                    continue
                e = marked.get(number)
                if e is None:
                    failures.check(False, f"{name}: point {number} not marked")
                    continue
                failures.check(close(float(e["data-q"]), q, 1e-6) and
                               close(float(e["data-t"]), t, 1e-6),
                               f"{name}: point {number} at {e['data-q']}, {e['data-t']}, "
                               f"expected {q}, {t}")
                css = e["class"].split()
                failures.check(("dew" in css) == (status == 2) and
                               ("bubble" in css) == (status == 3),
                               f"{name}: point {number} of status {status} is {css}")
            labels = [t for c, t in d["texts"] if c == "special"]
            want = (["dew point"] * sum(s == 2 for *_, s in points) +
                    ["bubble point"] * sum(s == 3 for *_, s in points))
            failures.check(sorted(labels) == sorted(want), f"{name}: labels {labels}")
            vfrac = curve["points"]["vfrac"]
            two_phase = any(v is not None and 0 < v < 1 for v in vfrac)
            failures.check(bool(elements(d, "rect", "two-phase")) == two_phase,
                           f"{name}: two-phase part shown {not two_phase}")
        # E-101: hot 95.7 to 60 C, cold 30 to 51 C; they come closest at the cold end,
        # where the hot stream leaves at 333.15 K and the cold one enters at 303.15 K.
        e101 = next(b for b in run["blocks"] if b["id"] == "E-101")
        hot_out = e101["hcurves"][0]["points"]["temperature"][-1]
        cold_in = e101["hcurves"][1]["points"]["temperature"][0]
        want = to_t(hot_out) - to_t(cold_in)
        pair = pairs[0]["attrs"]
        failures.check(close(float(pair["data-approach"]), want, 1e-6) and
                       float(pair["data-approach-q"]) == 0 and pair["data-crosses"] == "0",
                       f"{units}: E-101 approach {pair['data-approach']} at "
                       f"{pair['data-approach-q']}, expected {want} at 0")
        # The table keeps every block and curve: a heading, a row a curve, one for P-101.
        failures.check(f"Pressure ({'N/SQM' if units == 'SI' else 'PSI'})" in text,
                       f"{units}: pressure unit missing in the table")


# A hot stream cooled from 400 to 360 K over 40 kW, and a cold stream heated over the
# same duty; from the cold end the hot curve is 360 K at 0, 380 K at 20 kW, 400 K at 40 kW.
PAIR = """{{"format": "velmorsim-summary", "version": 1, "run": {{"runid": "PAIR"}},
 "blocks": [{{"id": "E-1", "model": "HXCHG", "hcurves": [
  {{"id": 1, "points": {{"temperature": [400, 380, 360], "pressure": [2e5, 2e5, 2e5],
     "vfrac": [0, 0, 0], "duty": [0, -2e4, -4e4]}},
   "properties": [{{"name": "RHOMX", "phase": "LIQUID", "basis": "MASS", "values": [700, 710, 720]}}]}},
  {{"id": 2, "points": {{"temperature": {cold}, "pressure": [3e5, 3e5, 3e5],
     "vfrac": [0, 0, 0], "duty": [0, 2e4, 4e4]}},
   "properties": [{{"name": "RHOMX", "phase": "LIQUID", "basis": "MASS", "values": [800, 790, 780]}}]}}
 ]}}]}}
"""


def pairs(check, scratch, failures):
    path = os.path.join(scratch, "pair.sum")
    # Cold 300, 345, 350 K: the differences at 0, 20 and 40 kW are 60, 35 and 50 K.
    with open(path, "w", encoding="utf-8") as f:
        f.write(PAIR.format(cold="[300, 345, 350]"))
    page, _, _ = report(check, path, scratch)
    pair = [d for d in page.diagrams if "pair" in d["attrs"]["class"].split()]
    failures.check(len(page.diagrams) == 3 and len(pair) == 1, "pair: diagram count")
    a = pair[0]["attrs"]
    failures.check(float(a["data-approach"]) == 35 and float(a["data-approach-q"]) == 20000 and
                   a["data-crosses"] == "0", f"pair: approach {a}")
    line = elements(pair[0], "line", "approach")
    failures.check(len(line) == 1 and float(line[0]["data-dt"]) == 35 and
                   float(line[0]["data-hot-t"]) == 380 and float(line[0]["data-cold-t"]) == 345,
                   f"pair: approach line {line}")
    failures.check(not elements(pair[0], "rect", "cross"), "pair: a cross marked without one")
    failures.check(any(c.split()[0] == "red" and t.startswith("minimum approach 35 K at 20000")
                       for c, t in pair[0]["texts"]), f"pair: labels {pair[0]['texts']}")
    # Cold 300, 390, 395 K: differences 60, -10 and 5 K; the cold curve is above the hot
    # one from 20000 * 60 / 70 = 17142.86 to 20000 + 20000 * 10 / 15 = 33333.33 W.
    with open(path, "w", encoding="utf-8") as f:
        f.write(PAIR.format(cold="[300, 390, 395]"))
    page, text, _ = report(check, path, scratch)
    pair = [d for d in page.diagrams if "pair" in d["attrs"]["class"].split()][0]
    a = pair["attrs"]
    failures.check(float(a["data-approach"]) == -10 and a["data-crosses"] == "1",
                   f"cross: approach {a}")
    cross = elements(pair, "rect", "cross")
    failures.check(len(cross) == 1 and close(float(cross[0]["data-q-from"]), 17142.86, 1e-6) and
                   close(float(cross[0]["data-q-to"]), 33333.33, 1e-6), f"cross: {cross}")
    failures.check(any(c.split()[0] == "red" and t == "temperature cross" for c, t in pair["texts"]),
                   f"cross: labels {pair['texts']}")
    # Red: the cross and the approach are drawn in red by the page's style.
    failures.check("svg .cross { fill: #ff0000;" in text and
                   "svg .approach { stroke: #e00000;" in text, "cross: not red")


def long_curve(check, scratch, failures):
    # A cooler of 1000 points, with a dew point at point 400 and a bubble point at 600.
    n = 1000
    t = [500 - 0.1 * i for i in range(n)]
    v = [1.0 if i <= 399 else 0.0 if i >= 599 else 1 - (i - 399) / 200 for i in range(n)]
    status = [2 if i == 399 else 3 if i == 599 else 0 for i in range(n)]
    d = [-100.0 * i for i in range(n)]
    run = {"format": "velmorsim-summary", "version": 1,
           "blocks": [{"id": "E-9", "hcurves": [{"id": 1, "points": {
               "status": status, "temperature": t, "pressure": [1e5] * n, "vfrac": v,
               "duty": d}, "properties": [{"name": "MASSFLMX", "phase": "TOTAL",
                                            "values": [1.0] * n}]}]}]}
    path = os.path.join(scratch, "long.sum")
    with open(path, "w", encoding="utf-8") as f:
        json.dump(run, f)
    page, text, _ = report(check, path, scratch)
    a = page.diagrams[0]["attrs"]
    marked = {int(e["data-point"]) for e in elements(page.diagrams[0], "circle", "point")}
    failures.check(a["data-points"] == "1000" and int(a["data-drawn"]) <= 160 and
                   len(marked) == int(a["data-drawn"]), f"long curve: {a}, {len(marked)} marked")
    failures.check({1, 400, 600, 1000} <= marked, "long curve: special points not drawn")
    failures.check(f"<td class=\"n\">1000</td>" in text, "long curve: table lacks its points")


def stderr_text(stderr):
    # A Windows build ends its lines in CR LF.
    return (stderr.replace(b"\r\n", b"\n") if EMULATOR else stderr).decode()


def thousand_blocks(check, make_large, scratch, failures):
    # A run of 1000 blocks of two 200-point curves: the page draws fewer points a
    # diagram, keeps every curve in its table, and stays small enough to open.
    path = os.path.join(scratch, "large.sum")
    subprocess.run(EMULATOR + [make_large, "--blocks", "1000", "--curves", "2", "--points", "200",
                    "--properties", "2", "--seed", "3", path], check=True, timeout=120)
    started = time.monotonic()
    page, text, _ = report(check, path, scratch)
    seconds = time.monotonic() - started
    curves = [d for d in page.diagrams if "curve" in d["attrs"]["class"].split()]
    drawn = [int(d["attrs"]["data-drawn"]) for d in curves]
    marked = sum(len(elements(d, "circle", "point")) for d in page.diagrams)
    failures.check(len(curves) == 2000 and text.count('<td class="n">200</td>') == 2000,
                   f"1000 blocks: {len(curves)} curve diagrams")
    failures.check(max(drawn) < 200 and min(drawn) >= 16, f"1000 blocks: drawn {min(drawn)} to "
                   f"{max(drawn)} of 200 points")
    # Its time is reported, not judged: sanitizer builds are many times slower.
    print(f"report of 1000 blocks: {len(text)} bytes, {marked} points marked, {seconds:.1f} s")
    failures.check(len(text) < 25_000_000 and marked < 80_000,
                   f"1000 blocks: {len(text)} bytes, {marked} points marked")


def failures_of_writing(check, scratch, failures):
    # A report that cannot be written: status 2, the reason, no page left behind.
    out = os.path.join(scratch, "no-such-dir", "r.html")
    proc = subprocess.run(EMULATOR + [check, "--report", out, EXAMPLE], stdout=subprocess.PIPE,
                          stderr=subprocess.PIPE, timeout=60)
    failures.check(proc.returncode == 2 and
                   stderr_text(proc.stderr) == f"curvex-check: {out}: cannot be written: No such "
                                           "file or directory\n",
                   f"unwritable report: {proc.returncode} {proc.stderr.decode()}")
    # The report never replaces the summary file it is made from.
    copy = os.path.join(scratch, "copy.sum")
    with open(EXAMPLE, "rb") as f, open(copy, "wb") as g:
        g.write(f.read())
    proc = subprocess.run(EMULATOR + [check, "--report", copy, copy], stdout=subprocess.PIPE,
                          stderr=subprocess.PIPE, timeout=60)
    with open(EXAMPLE, "rb") as f, open(copy, "rb") as g:
        unchanged = f.read() == g.read()
    failures.check(proc.returncode == 2 and unchanged and
                   stderr_text(proc.stderr) == f"curvex-check: {copy}: the report would replace "
                                           "the summary file\n",
                   f"report over its summary file: {proc.returncode} {proc.stderr.decode()}")
    # A file that breaks the format gets no report.
    bad = os.path.join(ROOT, "src", "toolkit", "testdata", "invalid", "bad-status.sum")
    out = os.path.join(scratch, "bad.html")
    proc = subprocess.run(EMULATOR + [check, "--report", out, bad], stdout=subprocess.PIPE,
                          stderr=subprocess.PIPE, timeout=60)
    failures.check(proc.returncode == 1 and not os.path.exists(out),
                   f"invalid file: status {proc.returncode}, page {os.path.exists(out)}")


def main():
    check = os.path.abspath(sys.argv[1])
    failures = Failures()
    with tempfile.TemporaryDirectory() as scratch:
        tests = [example_run, pairs, long_curve, failures_of_writing]
        if len(sys.argv) > 2:
            make_large = os.path.abspath(sys.argv[2])
            tests.append(lambda c, s, f: thousand_blocks(c, make_large, s, f))
        for test in tests:
            try:
                test(check, scratch, failures)
            except (AssertionError, KeyError, IndexError, ValueError) as e:
                failures.append(f"{getattr(test, '__name__', 'test')}: {e!r}")
    for f in failures:
        print("FAIL " + f)
    print(f"{len(failures)} failures" if failures else "all report checks pass")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
