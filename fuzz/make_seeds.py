#!/usr/bin/env python3
"""Makes the seed corpora of the fuzz targets from the project's own test fixtures.

  fuzz/corpus/record/     layouts found in the sources (raw string literals) and a few
                          of each descriptor, each with values of the kinds its fields take
  fuzz/corpus/summary/    the summary files of the test fixtures
  fuzz/corpus/dialogue_*/ the answers of the session tests after their interface answer,
                          beside the hand-made sessions over fuzz/fixtures/dialogue.sum

Every seed made here is named seed-<hash of its contents>, so running this again only
adds what is new, and such seeds whose fixture is gone are removed; seeds of other names
are written by hand and left alone. Usage: make_seeds.py [ROOT]
"""
import hashlib
import os
import re
import sys

ROOT = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), ".."))
CORPUS = os.path.join(ROOT, "fuzz", "corpus")

# Layouts of every descriptor and rule of the notation, beside those the sources use.
NOTATION = [
    '" +----------", A, "---------------+"',
    '" | ", 1X, A, A, "|", 4X, A10, "|"',
    '" | ", 1X, A8, 3X, "|"',
    'A4', 'A12', 'A', 'I2', 'I3', 'I12', 'F8.3', 'F5.3', 'F10.5', 'F1.0', 'E12.5', 'E10.3',
    'E9.2', 'G10.4', 'G12.5', 'G15.7', 'G4.1', 'G5.1',
    '"TEMP", 3(1X, G12.5)',
    '1X, 2(A4, 1X, I3), "|"',
    '2(3(I2, 1X), "/")',
    '"NO VALUE", I5, "AFTER"',
    '" > ", $',
    "'single quotes', 'it''s'",
    '5X, """quoted"""',
]

# How a layout begins: a literal, a descriptor, a count, a group.
LAYOUT_START = re.compile(r"""\s*(["']|\d*[AIFEGX](\d|,|\s|$)|\d+\(|\(|\$)""")

VALUES_BY_KIND = {
    "A": ["tABC", "tTEMPERATURE", "t", "t          "],
    "I": ["i123", "i-7", "i0", "i9223372036854775807"],
    "F": ["r373.15", "r-0.5", "r12.0", "r0.0005"],
    "E": ["r12345.6", "r-987.6", "r1e-300", "r0"],
    "G": ["r373.15", "r0.5", "r123456.0", "r1e35"],
}


def write_seed(target, data, seen):
    os.makedirs(os.path.join(CORPUS, target), exist_ok=True)
    name = "seed-" + hashlib.sha1(data).hexdigest()[:16]
    seen.setdefault(target, set()).add(name)
    path = os.path.join(CORPUS, target, name)
    if not os.path.exists(path):
        with open(path, "wb") as f:
            f.write(data)


def source_layouts():
    layouts = set()
    for base in ("src", "toolkit", "tools"):
        for root, _, files in os.walk(os.path.join(ROOT, base)):
            for name in files:
                if not name.endswith(".cpp"):
                    continue
                text = open(os.path.join(root, name), encoding="utf-8", errors="replace").read()
                for m in re.finditer(r'R"\((.*?)\)"', text):
                    if "\n" not in m.group(1) and LAYOUT_START.match(m.group(1)):
                        layouts.add(m.group(1))
    return sorted(layouts)


def field_kinds(layout):
    # The descriptor letters outside literals, in order.
    kinds = []
    in_literal = None
    for i, c in enumerate(layout):
        if in_literal:
            if c == in_literal:
                in_literal = None
            continue
        if c in "\"'":
            in_literal = c
        elif c.upper() in "AIFEG" and (i == 0 or not layout[i - 1].isalnum()):
            kinds.append(c.upper())
    return kinds


def record_seeds(seen):
    for layout in source_layouts() + NOTATION:
        kinds = field_kinds(layout)
        for variant in range(2):
            lines = [layout]
            for k in kinds:
                lines.append(VALUES_BY_KIND[k][variant])
            if variant == 1 and kinds:
                # one pass more than the layout's fields: the reversion rule
                lines += [VALUES_BY_KIND[k][2] for k in kinds]
            if variant == 1:
                lines.append("w10.4")
                lines.append("r373.15")
            write_seed("record", ("\n".join(lines) + "\n").encode(), seen)


def summary_files():
    found = []
    for base in ("tests", "toolkit", "examples", "fuzz/regressions/summary"):
        for root, _, files in os.walk(os.path.join(ROOT, base)):
            for name in files:
                if name.endswith((".sum", ".bkp", ".json")):
                    found.append(os.path.join(root, name))
    return sorted(found)


def summary_seeds(seen):
    for path in summary_files():
        data = open(path, "rb").read()
        if len(data) <= 64 * 1024:  # the big generated files teach the fuzzer nothing new
            write_seed("summary", data, seen)


def interface_of(answer):
    # The interface an answer names, by the dialogue's own rule (first letter M,
    # first three QEL, first letter D, first three QER, in that order).
    a = answer.strip(b"\r").upper()
    if a.startswith(b"M"):
        return "mqels"
    if a.startswith(b"QEL"):
        return "qels"
    if a.startswith(b"D"):
        return "drax"
    if a.startswith(b"QER"):
        return "qern"
    return None


def dialogue_seeds(seen):
    # The answers of each session test after its interface answer, for the
    # target of that interface (the target gives the interface answer itself).
    sessions = os.path.join(ROOT, "tests", "sessions")
    if not os.path.isdir(sessions):
        return
    for case in sorted(os.listdir(sessions)):
        answers = os.path.join(sessions, case, "answers.txt")
        if not os.path.isfile(answers):
            continue
        lines = open(answers, "rb").read().split(b"\n")
        for i, line in enumerate(lines):
            kind = interface_of(line)
            if kind:
                write_seed("dialogue_" + kind, b"\n".join(lines[i + 1:]), seen)
                break


def main():
    seen = {}
    record_seeds(seen)
    summary_seeds(seen)
    dialogue_seeds(seen)
    for target in sorted(os.listdir(CORPUS)) if os.path.isdir(CORPUS) else []:
        folder = os.path.join(CORPUS, target)
        for name in os.listdir(folder):
            if name.startswith("seed-") and name not in seen.get(target, set()):
                os.remove(os.path.join(folder, name))
        print(f"{target}: {len(os.listdir(folder))} inputs")


if __name__ == "__main__":
    main()
