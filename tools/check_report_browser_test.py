#!/usr/bin/env python3
"""The heat curve report in a real browser: headless Chromium renders the report of the
bundled example run to a PNG, and every diagram's plot area must be found in the picture
with its curve drawn in it, not blank.

The diagrams are found by their frames: a plot area is a 622 by 314 pixel rectangle
outlined in dark grey (the frame of src/check/svg_plot.cpp). Inside each, pixels of the
curves' colours must be there; the pair diagram of E-101 must hold its red approach line.

Chromium is found as CURVEX_CHROMIUM, or as chromium or chromium-browser on PATH. The
project's scripts install it (scripts/install-deps.sh chromium, which `make test` runs);
when it is not installed the test is skipped (exit status 77) and says why.

Usage: check_report_browser_test.py CURVEX_CHECK [OUT.png]
"""
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib

# A Windows build runs under the emulator the build names (wine).
EMULATOR = [os.environ["CURVEX_EMULATOR"]] if os.environ.get("CURVEX_EMULATOR") else []

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
EXAMPLE = os.path.join(ROOT, "examples", "c5split.sum")
SKIP = 77
AREA_WIDTH, AREA_HEIGHT = 622, 314
WINDOW = (1500, 6000)


def find_chromium():
    named = os.environ.get("CURVEX_CHROMIUM")
    if named:
        return named if shutil.which(named) or os.path.isfile(named) else None
    for name in ("chromium", "chromium-browser"):
        path = shutil.which(name)
        if path:
            return path
    return None


def screenshot(chromium, page, png, scratch):
    profile = tempfile.mkdtemp(prefix="profile-", dir=scratch)
    command = [chromium, "--headless", "--disable-gpu", "--no-first-run",
               "--disable-background-networking", "--disable-component-update",
               "--disable-sync", f"--user-data-dir={profile}", "--hide-scrollbars",
               "--force-device-scale-factor=1", f"--window-size={WINDOW[0]},{WINDOW[1]}",
               f"--screenshot={png}"]
    if os.geteuid() == 0:
        command.append("--no-sandbox")
    command.append("file://" + page)
    proc = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=180)
    if proc.returncode != 0 or not os.path.exists(png):
        raise AssertionError(f"chromium failed ({proc.returncode}):\n{proc.stderr.decode()[-2000:]}")


def read_png(path):
    """Width, height and rows of (r, g, b) bytes of an 8-bit RGB or RGBA PNG."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise AssertionError(f"{path} is not a PNG")
    i, idat = 8, []
    while i < len(data):
        n, kind = struct.unpack(">I4s", data[i:i + 8])
        body = data[i + 8:i + 8 + n]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat.append(body)
        i += 12 + n
    if depth != 8 or colour not in (2, 6) or interlace:
        raise AssertionError(f"PNG of depth {depth}, colour type {colour}, interlace {interlace}")
    bpp = 3 if colour == 2 else 4
    raw = zlib.decompress(b"".join(idat))
    stride = width * bpp
    rows, prev = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        if kind == 1:
            for x in range(bpp, stride):
                line[x] = (line[x] + line[x - bpp]) & 255
        elif kind == 2:
            line = bytearray((a + b) & 255 for a, b in zip(line, prev))
        elif kind == 3:
            for x in range(stride):
                left = line[x - bpp] if x >= bpp else 0
                line[x] = (line[x] + ((left + prev[x]) >> 1)) & 255
        elif kind == 4:
            for x in range(stride):
                a = line[x - bpp] if x >= bpp else 0
                b = prev[x]
                c = prev[x - bpp] if x >= bpp else 0
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        prev = line
        rows.append(bytes(line) if bpp == 3 else bytes(
            v for k, v in enumerate(line) if k % 4 != 3))
    return width, height, rows


def frame_pixel(row, x):
    r, g, b = row[3 * x], row[3 * x + 1], row[3 * x + 2]
    return r == g == b and r < 160


def find_areas(width, rows):
    """(left, top) of every plot frame: a top and a bottom edge of dark grey, one plot
    area's height apart, each as wide as a plot area."""
    runs = {}
    for y, row in enumerate(rows):
        x = 0
        while x < width:
            if frame_pixel(row, x):
                # A run of frame pixels; a mark drawn across the edge (an error point on
                # the duty axis) may break it for a few pixels.
                start = end = x
                while x < width and (frame_pixel(row, x) or x - end <= 6):
                    if frame_pixel(row, x):
                        end = x + 1
                    x += 1
                if abs((end - start) - AREA_WIDTH) <= 2:
                    runs.setdefault(y, []).append(start)
                x = end
            x += 1
    areas = []
    for y, starts in sorted(runs.items()):
        for start in starts:
            for bottom in (y + AREA_HEIGHT - 1, y + AREA_HEIGHT, y + AREA_HEIGHT + 1):
                if any(abs(s - start) <= 1 for s in runs.get(bottom, [])):
                    if not any(abs(a[0] - start) <= 1 and abs(a[1] - y) <= 2 for a in areas):
                        areas.append((start, y))
    return sorted(areas, key=lambda a: (a[1], a[0]))


def colours_inside(rows, left, top):
    """Counts of the curve colours and of red inside a plot area (edges left out)."""
    drawn = red = 0
    for y in range(top + 3, top + AREA_HEIGHT - 3):
        row = rows[y]
        for x in range(left + 3, left + AREA_WIDTH - 3):
            r, g, b = row[3 * x], row[3 * x + 1], row[3 * x + 2]
            if max(r, g, b) - min(r, g, b) > 60:
                drawn += 1
                if r > 200 and g < 60 and b < 60:
                    red += 1
    return drawn, red


def main():
    check = os.path.abspath(sys.argv[1])
    keep = sys.argv[2] if len(sys.argv) > 2 else None
    chromium = find_chromium()
    if not chromium and os.environ.get("CURVEX_CHROMIUM"):
        print(f"FAIL CURVEX_CHROMIUM names {os.environ['CURVEX_CHROMIUM']}, which is not there")
        return 1
    if not chromium:
        print("SKIP: Chromium is not installed and could not be installed here "
              "(scripts/install-deps.sh chromium needs root or sudo); the report was not "
              "rendered in a browser")
        return SKIP
    failures = []
    with tempfile.TemporaryDirectory() as scratch:
        page = os.path.join(scratch, "c5split.html")
        proc = subprocess.run(EMULATOR + [check, "--report", page, EXAMPLE], stdout=subprocess.PIPE,
                              stderr=subprocess.PIPE, timeout=60)
        if proc.returncode != 0:
            print(f"FAIL curvex-check --report: {proc.returncode} {proc.stderr.decode()}")
            return 1
        with open(page, encoding="utf-8") as f:
            text = f.read()
        diagrams = text.count('<svg xmlns="http://www.w3.org/2000/svg"')
        png = os.path.join(scratch, "c5split.png")
        screenshot(chromium, page, png, scratch)
        if keep:
            shutil.copyfile(png, keep)
        width, height, rows = read_png(png)
        areas = find_areas(width, rows)
        if len(areas) != diagrams:
            failures.append(f"{len(areas)} plot areas in the picture, {diagrams} diagrams in "
                            f"the page: {areas}")
        for n, (left, top) in enumerate(areas, 1):
            drawn, red = colours_inside(rows, left, top)
            if drawn < 200:
                failures.append(f"diagram {n} at ({left}, {top}) is blank: {drawn} pixels drawn")
        # The E-101 pair (the third diagram, after the block's two curves) shows its
        # approach in red; no curve diagram holds red.
        reds = [colours_inside(rows, left, top)[1] for left, top in areas]
        if len(reds) >= 3 and (reds[2] < 20 or any(r > 0 for k, r in enumerate(reds) if k != 2)):
            failures.append(f"red pixels by diagram: {reds}")
    for f in failures:
        print("FAIL " + f)
    if not failures:
        print(f"all {len(areas)} diagrams drawn ({width} x {height} picture)")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
