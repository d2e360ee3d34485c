#!/usr/bin/env python3
"""CURVEX under a memory limit too small for its summary file: it must end with
one line on standard error and a failure status, never abort without a word.

The file holds one block of about 110 MB (a curve with a long property profile):
a block is checked whole, and the JSON reader's index of it takes several times
its size, far beyond the address space left under `ulimit -v`. Its numbers have
three-digit exponents, so that the arrays are not lifted out of the block
before the JSON reader sees it (only numbers of at most two are). The same file
without the limit is read to its block list, so the failure is the limit's.

Usage: memory_limit_test.py CURVEX
"""
import os
import resource
import subprocess
import sys
import tempfile

LIMIT_BYTES = 160 * 1024 * 1024
POINTS = 2_000_000


def summary_file():
    values = ", ".join(["1.2345678901234567e+100"] * POINTS)
    ones = ", ".join(["1"] * POINTS)
    zeros = ", ".join(["0"] * POINTS)
    curve = ('{"id": 1, "points": {"temperature": [%s], "pressure": [%s], "vfrac": [%s], '
             '"duty": [%s]}, "properties": [{"name": "MWMX", "phase": "TOTAL", "values": [%s]}]}'
             % (values, ones, zeros, zeros, values))
    return ('{"format": "velmorsim-summary", "version": 1, "run": {"runid": "BIG"}, '
            '"blocks": [{"id": "E-1", "model": "HEATX", "hcurves": [%s]}]}\n' % curve)


def run(curvex, directory, limit):
    def limit_memory():
        if limit:
            resource.setrlimit(resource.RLIMIT_AS, (limit, limit))
    return subprocess.run([curvex], input=b"QELS\nSI\n\nEXIT\n", capture_output=True, cwd=directory,
                          preexec_fn=limit_memory,
                          env={"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "LANG": "C"})


def main():
    curvex = os.path.abspath(sys.argv[1])
    with tempfile.TemporaryDirectory(prefix="curvex-limit-") as scratch:
        text = summary_file()
        runs = []
        for name in ("limited", "free"):
            directory = os.path.join(scratch, name)
            os.mkdir(directory)
            with open(os.path.join(directory, "big.sum"), "w", encoding="ascii") as f:
                f.write(text)
            with open(os.path.join(directory, "CURVEX.NAM"), "w", encoding="ascii") as f:
                f.write("memory limit test\nbig\n")
            runs.append(directory)
        limited = run(curvex, runs[0], LIMIT_BYTES)
        if limited.returncode != 1 or limited.stderr != b"curvex: out of memory\n":
            print(f"under the limit: status {limited.returncode}, "
                  f"standard error {limited.stderr[-300:]!r}")
            return 1
        free = run(curvex, runs[1], None)
        if free.returncode != 0 or free.stderr or b"Please select a block id" not in free.stdout:
            print(f"without a limit: status {free.returncode}, standard error {free.stderr!r}")
            return 1
    print("out of memory: one line and status 1")
    return 0


if __name__ == "__main__":
    sys.exit(main())
