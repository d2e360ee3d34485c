#!/usr/bin/env python3
"""Runs a session test cut short after each of its answers and checks that nothing is lost.

For a case folder (format: run_session.py) with answers a1 ... aN, the session is run N
times more, with the answers a1 ... ak for k = 0 ... N-1, so that console input ends at
each question in turn. Every cut run must

  - end with exit status 3, the status of input that ended before the dialogue (the full
    session's own status when it ended before the cut),
  - leave no sanitizer report and write to standard error only what the full session does
    up to there (a prefix of expected/stderr.txt),
  - show the full session's transcript up to the cut, then nothing but the end of input
    message "\\n End of console input.\\n",
  - leave only whole curves: every file it writes is a prefix of the full session's
    expected file of that name (a file the full session does not keep must be empty),
    and over all cut runs a file shows at most one content per curve written to it plus
    one for the empty file and, for a file closed with EXEC and FINI, one for the closed
    file; and no file ends in EXEC and FINI before the dialogue has closed it. The bound is checked over all files together against the number of
    "Data for curve has been written to the interface file." lines of the transcript:
    a writer that left half a curve on disk would give a content more.

Usage: cut_session.py CURVEX CASE_DIR
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import run_session  # noqa: E402  (the case format and the scratch directory set-up)

END_OF_INPUT = b"\n End of console input.\n"
CURVE_WRITTEN = b" Data for curve has been written to the interface file."
SANITIZER_MARKS = (b"AddressSanitizer", b"LeakSanitizer", b"UndefinedBehaviorSanitizer",
                   b"runtime error:", b"MemorySanitizer")


def answer_lines(answers):
    # Each answer with its line end; a last line without one is an answer too.
    lines = answers.splitlines(keepends=True)
    return lines


def run_cut(curvex, case_dir, answers):
    result = run_session.run_in_scratch(curvex, case_dir, answers, "curvex-cut-")
    return None if result is None else result[:4]


def main():
    if len(sys.argv) < 3:
        print(__doc__)
        return 2
    curvex = os.path.abspath(sys.argv[1])
    case_dir = os.path.abspath(sys.argv[2])
    case = os.path.basename(case_dir)
    expected_dir = os.path.join(case_dir, "expected")

    answers = run_session.read_bytes(os.path.join(case_dir, "answers.txt"))
    lines = answer_lines(answers)
    full_stdout = run_session.read_bytes(os.path.join(expected_dir, "stdout.txt"))
    stderr_file = os.path.join(expected_dir, "stderr.txt")
    full_stderr = run_session.read_bytes(stderr_file) if os.path.exists(stderr_file) else b""
    status_file = os.path.join(expected_dir, "exit_status")
    full_status = int(open(status_file).read().strip()) if os.path.exists(status_file) else 0
    files_dir = os.path.join(expected_dir, "files")
    full_files = run_session.snapshot(files_dir) if os.path.isdir(files_dir) else {}

    failures = []
    contents = {}  # file name -> set of contents the cut runs left
    for k in range(len(lines)):
        where = f"cut after {k} of {len(lines)} answers"
        result = run_cut(curvex, case_dir, b"".join(lines[:k]))
        if result is None:
            failures.append(f"{where}: no end within 60 s")
            continue
        status, stdout, stderr, changed = result

        ended_by_cut = stdout.endswith(END_OF_INPUT)
        want_status = 3 if ended_by_cut else full_status
        if status != want_status:
            failures.append(f"{where}: exit status {status}, expected {want_status}")
        if any(mark in stderr for mark in SANITIZER_MARKS):
            failures.append(f"{where}: sanitizer report:\n{stderr.decode('latin-1')[:3000]}")
        elif not full_stderr.startswith(stderr):
            failures.append(f"{where}: standard error is not the full session's up to the cut")
            run_session.show_difference("stderr", full_stderr, stderr)

        shown = stdout[:-len(END_OF_INPUT)] if ended_by_cut else stdout
        if not full_stdout.startswith(shown):
            failures.append(f"{where}: transcript is not the full session's up to the cut")
            run_session.show_difference("stdout", full_stdout[:len(shown) + 200], stdout)

        closed_here = shown.count(b" Interface file is complete.")
        ends_closed = sum(1 for data in changed.values() if data.endswith(b"EXEC\nFINI\n"))
        if ends_closed > closed_here:
            failures.append(f"{where}: {ends_closed} files end in EXEC and FINI, but the dialogue "
                            f"closed {closed_here}")

        for name, data in changed.items():
            contents.setdefault(name, set()).add(data)
            full = full_files.get(name)
            if full is None:
                if data:
                    failures.append(f"{where}: left {name} ({len(data)} bytes), which the full "
                                    "session does not keep")
            elif not full.startswith(data):
                failures.append(f"{where}: {name} is not a beginning of the full session's file")
                run_session.show_difference(name, full[:len(data) + 200], data)

    curves = full_stdout.count(CURVE_WRITTEN)
    closed = sum(1 for name in contents if full_files.get(name, b"").endswith(b"EXEC\nFINI\n"))
    bound = curves + len(contents) + closed
    distinct = sum(len(v) for v in contents.values())
    if distinct > bound:
        failures.append(f"the cut runs left {distinct} distinct file contents; {curves} curves in "
                        f"{len(contents)} files ({closed} closed with EXEC and FINI) allow {bound}")

    if failures:
        for f in failures:
            print(f"FAIL {case}: {f}")
        return 1
    print(f"ok {case}: {len(lines)} cuts, {distinct} distinct file contents "
          f"for {curves} curves in {len(contents)} files")
    return 0


if __name__ == "__main__":
    sys.exit(main())
