#!/usr/bin/env python3
"""Runs a derivation script of expected files into a scratch folder and compares
what it derives with the committed expected files, byte for byte, so that the
committed files cannot drift from their derivation.

Usage: check_derived_files.py qels|qern

  qels  src/writers/qels/testdata/derive_expected.py: the QELS and M-QELS writer
        test files (every committed file there must be derived, and no other) and
        the interface files of the example-run sessions
  qern  src/writers/qern/testdata/derivation/derive_expected.py: the interface
        files of the QERN sessions
"""
import os
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
SESSIONS = os.path.join(ROOT, "tests", "sessions")


def files_below(directory):
    found = set()
    for root, _, names in os.walk(directory):
        for name in names:
            found.add(os.path.relpath(os.path.join(root, name), directory))
    return found


def same(derived, committed):
    with open(derived, "rb") as a, open(committed, "rb") as b:
        return a.read() == b.read()


def compare_folder(derived_dir, committed_dir, failures):
    """Every file of either folder must be in both, with the same bytes."""
    derived, committed = files_below(derived_dir), files_below(committed_dir)
    for name in sorted(derived | committed):
        where = os.path.relpath(os.path.join(committed_dir, name), ROOT)
        if name not in committed:
            failures.append(f"{where}: derived but not committed")
        elif name not in derived:
            failures.append(f"{where}: committed but not derived")
        elif not same(os.path.join(derived_dir, name), os.path.join(committed_dir, name)):
            failures.append(f"{where}: differs from its derivation")
    return len(derived)


def compare_sessions(derived_dir, path_of, failures):
    """Every derived session file must equal the committed one path_of names."""
    derived = files_below(derived_dir)
    for name in sorted(derived):
        committed = path_of(name)
        where = os.path.relpath(committed, ROOT)
        if not os.path.exists(committed):
            failures.append(f"{where}: derived but not committed")
        elif not same(os.path.join(derived_dir, name), committed):
            failures.append(f"{where}: differs from its derivation")
    return len(derived)


def run(script, args):
    subprocess.run([sys.executable, script] + args, check=True, stdout=subprocess.DEVNULL)


def main():
    if len(sys.argv) != 2 or sys.argv[1] not in ("qels", "qern"):
        print(__doc__)
        return 2
    which = sys.argv[1]
    scratch = tempfile.mkdtemp(prefix=f"curvex-derived-{which}-")
    failures = []
    try:
        if which == "qels":
            run(os.path.join(ROOT, "src/writers/qels/testdata/derive_expected.py"),
                ["--out", scratch, "--sessions", os.path.join(scratch, "sessions")])
            count = compare_folder(os.path.join(scratch, "qels"),
                                   os.path.join(ROOT, "src/writers/qels/testdata/expected"),
                                   failures)
            count += compare_folder(os.path.join(scratch, "mqels"),
                                    os.path.join(ROOT, "src/writers/mqels/testdata/expected"),
                                    failures)
            count += compare_sessions(os.path.join(scratch, "sessions"),
                                      lambda name: os.path.join(SESSIONS, name), failures)
        else:
            run(os.path.join(ROOT, "src/writers/qern/testdata/derivation/derive_expected.py"),
                [scratch])
            count = compare_sessions(
                scratch,
                lambda name: os.path.join(SESSIONS, os.path.dirname(name), "expected", "files",
                                          os.path.basename(name)),
                failures)
    finally:
        shutil.rmtree(scratch, ignore_errors=True)

    if count == 0:
        failures.append("the derivation wrote no file")
    for f in failures:
        print(f"FAIL {f}")
    if failures:
        return 1
    print(f"ok: {count} derived files equal the committed ones")
    return 0


if __name__ == "__main__":
    sys.exit(main())
