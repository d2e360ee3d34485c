#!/usr/bin/env python3
"""Runs a session test again under conditions it does not state itself, and checks the outcome
against the session's own expected results.

  answers from another system  every line end of answers.txt becomes CR LF (an answer file
                               made on Windows); the transcript, standard error, the files and
                               the exit status must be exactly the session's own.
  a file system that fills     for a session that leaves one interface file of n bytes, the
                               same session with the file size limited to n - 1 bytes
                               (RLIMIT_FSIZE, so the last write of the file fails part way): it
                               must end with exit status 4 (3 when the answers ran out on the
                               dialogue's other way) and show the session's transcript up
                               to the last commit of the file, where the console says
                               " Interface file <full path> could not be written." instead of
                               " Data for curve has been written to the interface file." (or,
                               when the refused records are a QELS file's EXEC and FINI, after
                               " Interface file is complete."); the refused curve does not
                               count, so the dialogue may go on another way from there (a side
                               limit not reached). The file must hold only whole
                               curves: it is the session's file without its last curve (the
                               content the session's file has just before its last curve), or
                               it is gone when its only curve was refused and the file closed.

Usage: fault_session.py CURVEX CASE_DIR
"""
import os
import resource
import signal
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import run_session  # noqa: E402  (the case format and the scratch directory set-up)

CURVE_WRITTEN = b" Data for curve has been written to the interface file.\n"
FILE_COMPLETE = b" Interface file is complete.\n"
SANITIZER_MARKS = (b"AddressSanitizer", b"LeakSanitizer", b"UndefinedBehaviorSanitizer",
                   b"runtime error:")


def run(curvex, case_dir, answers, file_size_limit=None):
    """file_size_limit: None, or a function of the scratch directory giving the limit."""
    def limiter(scratch):
        limit_bytes = file_size_limit(scratch)

        def limit():
            # An ignored SIGXFSZ stays ignored across exec: a write beyond the limit
            # then fails with EFBIG instead of killing the program.
            signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
            resource.setrlimit(resource.RLIMIT_FSIZE, (limit_bytes, limit_bytes))
        return limit

    return run_session.run_in_scratch(curvex, case_dir, answers, "curvex-fault-",
                                      limiter if file_size_limit is not None else None)


def with_crlf(answers):
    lines = answers.splitlines(keepends=True)
    return b"".join(l[:-1] + b"\r\n" if l.endswith(b"\n") and not l.endswith(b"\r\n") else l
                    for l in lines)


def curve_boundaries(curvex, case_dir, answers, name):
    """The contents the file has after each answer of the session (its whole-curve states)."""
    lines = answers.splitlines(keepends=True)
    states = []
    for k in range(len(lines) + 1):
        result = run(curvex, case_dir, b"".join(lines[:k]))
        if result is not None and name in result[3]:
            states.append(result[3][name])
    return states


def main():
    if len(sys.argv) < 3:
        print(__doc__)
        return 2
    curvex = os.path.abspath(sys.argv[1])
    case_dir = os.path.abspath(sys.argv[2])
    case = os.path.basename(case_dir)
    expected_dir = os.path.join(case_dir, "expected")
    answers = run_session.read_bytes(os.path.join(case_dir, "answers.txt"))
    want_stdout = run_session.read_bytes(os.path.join(expected_dir, "stdout.txt"))
    stderr_file = os.path.join(expected_dir, "stderr.txt")
    want_stderr = run_session.read_bytes(stderr_file) if os.path.exists(stderr_file) else b""
    status_file = os.path.join(expected_dir, "exit_status")
    want_status = int(open(status_file).read().strip()) if os.path.exists(status_file) else 0
    files_dir = os.path.join(expected_dir, "files")
    want_files = run_session.snapshot(files_dir) if os.path.isdir(files_dir) else {}
    failures = []

    # Answers from another system.
    result = run(curvex, case_dir, with_crlf(answers))
    if result is None:
        failures.append("CR LF answers: no end within 60 s")
    else:
        status, stdout, stderr, changed, _ = result
        if status != want_status:
            failures.append(f"CR LF answers: exit status {status}, expected {want_status}")
        if stdout != want_stdout:
            failures.append("CR LF answers: the transcript differs from the session's")
            run_session.show_difference("stdout", want_stdout, stdout)
        if stderr != want_stderr:
            failures.append("CR LF answers: standard error differs from the session's")
            run_session.show_difference("stderr", want_stderr, stderr)
        if changed != want_files:
            failures.append("CR LF answers: the files differ from the session's: "
                            + ", ".join(sorted(set(changed) ^ set(want_files)) or
                                        [n for n in changed if changed[n] != want_files.get(n)]))

    # A file system that fills while the last curve is written.
    interface_files = [n for n, data in want_files.items() if data]
    checked_full = False
    if len(interface_files) == 1 and want_status == 0:
        name = interface_files[0]
        full = want_files[name]
        path = b"@SCRATCH@/" + name.encode()
        refused = b" Interface file " + path + b" could not be written.\n"
        # The file holds the scratch directory's path where the expected one holds
        # @SCRATCH@: its true size depends on the directory.
        def one_byte_short(scratch):
            real = full.replace(run_session.SCRATCH_PLACEHOLDER, os.path.realpath(scratch).encode())
            return len(real) - 1

        result = run(curvex, case_dir, answers, file_size_limit=one_byte_short)
        checked_full = True
        if result is None:
            failures.append("full file system: no end within 60 s")
        else:
            status, stdout, stderr, changed, _ = result
            want = 3 if stdout.endswith(b"\n End of console input.\n") else 4
            if status != want:
                failures.append(f"full file system: exit status {status}, expected {want}")
            if any(mark in stderr for mark in SANITIZER_MARKS):
                failures.append("full file system: sanitizer report:\n" + stderr.decode("latin-1"))
            closing_refused = full.endswith(b"EXEC\nFINI\n")
            # Up to the refusal the dialogue is the session's; after it the refused
            # curve does not count, so the dialogue may go another way (a side limit
            # not reached), but it goes on.
            if closing_refused:
                at = want_stdout.find(FILE_COMPLETE) + len(FILE_COMPLETE)
                told = want_stdout[:at] + b"  \n" + refused
            else:
                at = want_stdout.rfind(CURVE_WRITTEN)
                told = want_stdout[:at] + refused
            if not stdout.startswith(told):
                failures.append("full file system: the transcript is not the session's up to "
                                "the refused write, told in its place")
                run_session.show_difference("stdout", told, stdout[:len(told) + 300])
            # The whole-curve states of the session's file, the last one excepted.
            states = [s for s in curve_boundaries(curvex, case_dir, answers, name) if s != full]
            left = changed.get(name)
            curves = want_stdout.count(CURVE_WRITTEN)
            if left is None:
                if not (curves == 1 and not closing_refused and FILE_COMPLETE in want_stdout):
                    failures.append(f"full file system: {name} is gone")
            elif left not in states or left == full:
                failures.append(f"full file system: {name} ({len(left)} bytes) is not the "
                                "session's file up to a whole curve before its last")

    if failures:
        for f in failures:
            print(f"FAIL {case}: {f}")
        return 1
    print(f"ok {case}: CR LF answers" + (", full file system" if checked_full else ""))
    return 0


if __name__ == "__main__":
    sys.exit(main())
