#!/usr/bin/env python3
"""End-to-end checks of scripted use of the real curvex binary: --record, --answers,
--log, the exit statuses and the command line.

The sessions run on the bundled example run (examples/c5split.sum, named by
examples/CURVEX.NAM) in scratch directories. The reference session is the session
test tests/sessions/drax-example-met: its typed answers, its expected transcript
and its expected interface file are the oracle for what a recorded and a replayed
run must give. drax-example-met.answers (beside this script) is the answer file that
session must record, written out by hand from that transcript; @VERSION@, @SCRATCH@
and @SHA256@ stand for CURVEX's version, the scratch directory and the SHA-256 of the
summary file (computed here with hashlib).

Usage: run_scripting.py CURVEX CHECK      (CHECK: one of the names in CHECKS below)
"""
import hashlib
import os
import re
import resource
import shutil
import signal
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
SESSION = os.path.join(ROOT, "tests", "sessions", "drax-example-met")
EXAMPLES = os.path.join(ROOT, "examples")
BANNER_LINES = 22
EPOCH = "1798132200"  # 2026-12-24 17:10:00 UTC
END_OF_INPUT = b"\n End of console input.\n"


def read(path):
    with open(path, "rb") as f:
        return f.read()


def write(path, data):
    with open(path, "wb") as f:
        f.write(data)


def version():
    text = open(os.path.join(ROOT, "CMakeLists.txt"), encoding="utf-8").read()
    return re.search(r"project\(curvex VERSION ([0-9.]+)", text).group(1)


class Failures(list):
    def check(self, ok, what):
        if not ok:
            self.append(what)
        return ok

    def same(self, got, want, what):
        if got == want:
            return True
        self.append(f"{what} differs")
        show(what, want, got)
        return False


def show(what, want, got):
    import difflib
    w = want.decode("latin-1").splitlines(keepends=True)
    g = got.decode("latin-1").splitlines(keepends=True)
    diff = "".join(difflib.unified_diff(w, g, f"expected {what}", f"actual {what}", n=2))
    print(diff[:5000])


class Scratch:
    """A scratch directory holding the example run; its path is written @SCRATCH@."""

    def __init__(self, run_name="c5split"):
        self.path = tempfile.mkdtemp(prefix="curvex-scripting-")
        shutil.copyfile(os.path.join(EXAMPLES, "c5split.sum"),
                        os.path.join(self.path, run_name + ".sum"))
        write(os.path.join(self.path, "CURVEX.NAM"),
              b"Name file of the scripting checks\n" + run_name.encode() + b"\n")

    def file(self, name):
        return os.path.join(self.path, name)

    def placeholder(self, data):
        for p in sorted({os.path.realpath(self.path), self.path}, key=len, reverse=True):
            data = data.replace(p.encode(), b"@SCRATCH@")
        return data

    def files(self):
        return {n: read(self.file(n)) for n in sorted(os.listdir(self.path))}

    def remove(self):
        shutil.rmtree(self.path, ignore_errors=True)


def run(curvex, scratch, args, stdin=b"", file_size_limit=None):
    """Runs curvex in the scratch directory; (status, stdout, stderr), the scratch
    path written as @SCRATCH@."""
    env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "LANG": "C",
           "SOURCE_DATE_EPOCH": EPOCH}
    for name in ("ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"):
        if name in os.environ:
            env[name] = os.environ[name]

    def limit():
        signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
        resource.setrlimit(resource.RLIMIT_FSIZE, (file_size_limit, file_size_limit))

    proc = subprocess.run([curvex] + args, input=stdin, stdout=subprocess.PIPE,
                          stderr=subprocess.PIPE, cwd=scratch.path if scratch else None,
                          env=env, timeout=60,
                          preexec_fn=limit if file_size_limit is not None else None)
    if scratch is None:
        return proc.returncode, proc.stdout, proc.stderr
    return proc.returncode, scratch.placeholder(proc.stdout), scratch.placeholder(proc.stderr)


def after_banner(stdout):
    return b"\n".join(stdout.split(b"\n")[BANNER_LINES:])


def session_answers():
    return read(os.path.join(SESSION, "answers.txt")).decode().splitlines()


def session_stdout():
    return read(os.path.join(SESSION, "expected", "stdout.txt"))


def session_file():
    return read(os.path.join(SESSION, "expected", "files", "c5split.dri"))


def expected_answer_file():
    sha = hashlib.sha256(read(os.path.join(EXAMPLES, "c5split.sum"))).hexdigest()
    text = read(os.path.join(HERE, "drax-example-met.answers"))
    return text.replace(b"@VERSION@", version().encode()).replace(b"@SHA256@", sha.encode())


def answer_entries(answer_file):
    """(question, answer) of each entry line of a bare-written answer file."""
    entries = []
    for line in answer_file.decode("latin-1").splitlines():
        if not line.strip() or line.lstrip().startswith("#"):
            continue
        question, _, answer = line.partition(" =")
        entries.append((question, answer[1:] if answer.startswith(" ") else answer))
    return entries


def shows_answers(failures, plain, replayed, answers, what):
    """The replayed transcript is the plain one with each answer and a line end
    inserted, in order, where the console read it."""
    i = j = k = 0
    while i < len(plain) or j < len(replayed):
        if i < len(plain) and j < len(replayed) and plain[i] == replayed[j]:
            i += 1
            j += 1
            continue
        shown = answers[k].encode() + b"\n" if k < len(answers) else None
        if shown is not None and replayed.startswith(shown, j):
            j += len(shown)
            k += 1
            continue
        failures.append(f"{what}: not the plain transcript with the answers shown "
                        f"(at byte {j}, answer {k + 1} of {len(answers)})")
        show(what, plain[max(0, i - 300):i + 300], replayed[max(0, j - 300):j + 300])
        return
    failures.check(k == len(answers), f"{what}: {k} of {len(answers)} answers shown")


def log_of(failures, log, what, stdout, files_line, status):
    """A session log: the provenance lines, the transcript as shown, the files, the status."""
    header = expected_answer_file().split(b"\n")[:4]
    header[0] = b"# CURVEX " + version().encode() + b" session log"
    want = b"\n".join(header) + b"\n" + stdout
    if not want.endswith(b"\n"):
        want += b"\n"
    want += files_line + b"# exit status: " + str(status).encode() + b"\n"
    failures.same(log, want, what)


# --- the checks ------------------------------------------------------------------------


def check_record_replay(curvex, failures):
    """Recording changes nothing of the dialogue and writes the answer file; its
    replay writes the same interface file and shows the answers after their prompts."""
    scratch = Scratch()
    try:
        typed = read(os.path.join(SESSION, "answers.txt"))
        status, stdout, stderr = run(curvex, scratch, ["--record", "answers.txt", "--log",
                                                       "record.log"], typed)
        failures.check(status == 0, f"record: exit status {status}")
        failures.same(stderr, b"", "record: standard error")
        failures.same(after_banner(stdout), session_stdout(), "record: transcript")
        failures.same(scratch.placeholder(read(scratch.file("c5split.dri"))), session_file(),
                      "record: interface file")
        failures.same(scratch.placeholder(read(scratch.file("answers.txt"))),
                      expected_answer_file(), "recorded answer file")
        size = str(len(read(scratch.file("c5split.dri")))).encode()
        files_line = b"# interface files:\n#   @SCRATCH@/c5split.dri (" + size + b" bytes)\n"
        record_log = scratch.placeholder(read(scratch.file("record.log")))
        plain_stdout = stdout
        answers = session_answers()

        # The log of the recorded run shows the answers as they were typed.
        log_body = b"\n".join(record_log.split(b"\n")[4:])
        shows_answers(failures, plain_stdout, log_body[:log_body.rfind(files_line)], answers,
                      "record log")
        failures.check(os.listdir(scratch.path).count("answers.txt.part") == 0,
                       "record: a part file is left")

        first_file = read(scratch.file("c5split.dri"))
        os.remove(scratch.file("c5split.dri"))
        os.remove(scratch.file("record.log"))
        status, stdout, stderr = run(curvex, scratch, ["--answers", "answers.txt", "--log",
                                                       "replay.log"], b"")
        failures.check(status == 0, f"replay: exit status {status}")
        failures.same(stderr, b"", "replay: standard error")
        failures.check(read(scratch.file("c5split.dri")) == first_file,
                       "replay: the interface file is not the recorded run's byte for byte")
        shows_answers(failures, plain_stdout, stdout, answers, "replay transcript")
        log_of(failures, scratch.placeholder(read(scratch.file("replay.log"))), "replay log",
               stdout, files_line, 0)
        # The recorded run's log is the replay's transcript too.
        failures.same(record_log, scratch.placeholder(read(scratch.file("replay.log"))),
                      "record log against the replay log")
        failures.check(sorted(os.listdir(scratch.path)) ==
                       ["CURVEX.NAM", "answers.txt", "c5split.dri", "c5split.sum", "replay.log"],
                       f"replay: files {sorted(os.listdir(scratch.path))}")
    finally:
        scratch.remove()


def check_help_pages(curvex, failures):
    """A "?" for help and the three pauses of the help pages are questions like any
    other: recorded with their answers, and replayed."""
    scratch = Scratch()
    try:
        typed = b"?\n\n\n\n" + read(os.path.join(SESSION, "answers.txt"))
        status, plain, _ = run(curvex, scratch, ["--record", "answers.txt"], typed)
        failures.check(status == 0, f"record: exit status {status}")
        lines = expected_answer_file().split(b"\n")
        want = b"\n".join(lines[:4] + [
            b"Please enter the required interface. (D-RAX, QELS, M-QELS or QERN) = ?",
            b"Press RETURN to continue ... =",
            b"Press RETURN to continue ... =",
            b"Press RETURN to continue ... ="] + lines[4:])
        failures.same(scratch.placeholder(read(scratch.file("answers.txt"))), want,
                      "recorded answer file")
        recorded = read(scratch.file("c5split.dri"))
        os.remove(scratch.file("c5split.dri"))
        status, replayed, stderr = run(curvex, scratch, ["--answers", "answers.txt"])
        failures.check(status == 0, f"replay: exit status {status}")
        failures.same(stderr, b"", "replay: standard error")
        failures.check(read(scratch.file("c5split.dri")) == recorded,
                       "replay: the interface file is not the recorded run's")
        shows_answers(failures, plain, replayed, ["?", "", "", ""] + session_answers(),
                      "replay transcript")
    finally:
        scratch.remove()


def recorded_answers(scratch):
    """Puts the hand-written answer file into the scratch directory as answers.txt."""
    data = expected_answer_file().replace(b"@SCRATCH@", scratch.path.encode())
    write(scratch.file("answers.txt"), data)
    return data


def check_overwrite_question(curvex, failures):
    """The output file exists from the first run: the overwrite question comes where the
    answer file holds the block id; the replay stops at once and changes no file."""
    scratch = Scratch()
    try:
        recorded_answers(scratch)
        status, _, _ = run(curvex, scratch, ["--answers", "answers.txt"])
        failures.check(status == 0, f"first replay: exit status {status}")
        before = scratch.files()
        status, stdout, stderr = run(curvex, scratch, ["--answers", "answers.txt"])
        failures.check(status == 3, f"second replay: exit status {status}, expected 3")
        failures.same(stderr,
                      b"curvex: answers.txt:8: the answer file expects the question \"Please "
                      b"select a block id from the list.\", but CURVEX asks \"Do you want to "
                      b"overwrite it? (Y/N)\"\n", "second replay: standard error")
        failures.check(stdout.endswith(b" File @SCRATCH@/c5split.dri already exists.\n  \n"
                                       b" Do you want to overwrite it? (Y/N) > \n"),
                       "second replay: the transcript does not end at the overwrite question")
        failures.check(scratch.files() == before, "second replay: a file was changed")
    finally:
        scratch.remove()


def check_edited_answers(curvex, failures):
    """Another block id, fluid name and file name typed into the answer file, replayed on
    a run of another name (so the default file name offered differs): it replays and
    gives what the plain dialogue gives with the same answers typed."""
    edits = {b"= E-101": b"= E-104", b"= BOTTOMS": b"= TRIM COOLER",
             b"(Default is c5split.dri) =": b"(Default is c5split.dri) = edited"}
    plain_dir, replay_dir = Scratch("plant2"), Scratch("plant2")
    try:
        data = recorded_answers(replay_dir)
        for old, new in edits.items():
            failures.check(data.count(old) == 1, f"edit {old!r} not in the answer file")
            data = data.replace(old, new)
        write(replay_dir.file("answers.txt"), data)
        typed = [a for _, a in answer_entries(data)]
        status, plain, _ = run(curvex, plain_dir, [], ("\n".join(typed) + "\n").encode())
        failures.check(status == 0, f"plain run of the edited answers: exit status {status}")
        status, replayed, stderr = run(curvex, replay_dir, ["--answers", "answers.txt"])
        failures.check(status == 0, f"edited replay: exit status {status}")
        failures.same(stderr, b"", "edited replay: standard error")
        failures.check(b"TRIM COOLER" in read(replay_dir.file("edited.dri")),
                       "edited replay: the edited fluid name is not in the file")
        failures.same(read(replay_dir.file("edited.dri")), read(plain_dir.file("edited.dri")),
                      "edited replay: interface file")
        shows_answers(failures, plain, replayed, typed, "edited replay transcript")
    finally:
        plain_dir.remove()
        replay_dir.remove()


def check_file_ends_early(curvex, failures):
    """An answer file that ends after the first curve: the replay stops at the next
    question; the interface file keeps that curve and is named as incomplete."""
    scratch, cut = Scratch(), Scratch()
    try:
        data = recorded_answers(scratch)
        lines = data.split(b"\n")
        kept = b"\n".join(lines[:14]) + b"\n"  # up to the hot fluid name of the first curve
        write(scratch.file("answers.txt"), kept)
        status, stdout, stderr = run(curvex, scratch, ["--answers", "answers.txt"])
        failures.check(status == 3, f"exit status {status}, expected 3")
        failures.same(stderr,
                      b"curvex: answers.txt:15: the answer file has no more answers, but "
                      b"CURVEX asks \"Do you want to select another heat curve? (Y/N)\"\n"
                      b"curvex: interface file @SCRATCH@/c5split.dri is incomplete; it holds "
                      b"the 1 curve written before the stop.\n", "standard error")
        # The file is the one plain input cut at the same place leaves: the first curve.
        typed = session_answers()[:10]
        status, cut_stdout, _ = run(curvex, cut, [], ("\n".join(typed) + "\n").encode())
        failures.check(status == 3 and cut_stdout.endswith(END_OF_INPUT),
                       f"plain input cut after the first curve: exit status {status}")
        whole = read(scratch.file("c5split.dri"))
        failures.check(len(whole) > 0 and session_file().startswith(scratch.placeholder(whole)),
                       "the kept file is not a beginning of the whole session's file")
        failures.same(whole, read(cut.file("c5split.dri")), "interface file")
    finally:
        scratch.remove()
        cut.remove()


def check_comments_and_crlf(curvex, failures):
    """Comments, blank lines, indented comments and CR LF line ends change nothing."""
    plain, edited = Scratch(), Scratch()
    try:
        recorded_answers(plain)
        status, want_stdout, _ = run(curvex, plain, ["--answers", "answers.txt"])
        failures.check(status == 0, f"LF replay: exit status {status}")
        data = recorded_answers(edited)
        lines = data.split(b"\n")
        lines.insert(8, b"   # the block of the first curve")
        lines.insert(5, b"")
        lines.insert(1, b"\t")
        write(edited.file("answers.txt"), b"\r\n".join(lines))
        status, stdout, stderr = run(curvex, edited, ["--answers", "answers.txt"])
        failures.check(status == 0, f"CR LF replay: exit status {status}")
        failures.same(stderr, b"", "CR LF replay: standard error")
        failures.same(stdout, want_stdout, "CR LF replay: transcript")
        failures.same(read(edited.file("c5split.dri")), read(plain.file("c5split.dri")),
                      "CR LF replay: interface file")
    finally:
        plain.remove()
        edited.remove()


def check_exit_statuses(curvex, failures):
    """Every exit status, with and without answer files."""
    session = list(zip([q for q, _ in answer_entries(expected_answer_file())], session_answers()))
    first_three = [
        ("Please enter the required interface. (D-RAX, QELS, M-QELS or QERN)", "QELS"),
        ("Please select the units to display the data. (SI, ENG or MET)", "SI"),
        ("Please enter the output file name. (Default is c5split.dat)", "")]
    typed_session = read(os.path.join(SESSION, "answers.txt"))
    # name, arguments, typed input, answer file entries, a run without blocks, status
    cases = [
        ("0: the whole session typed", [], typed_session, None, False, 0),
        ("0: EXIT typed at the first question", [], b"EXIT\n", None, False, 0),
        ("0: the whole session replayed", ["--answers", "a.txt"], b"", session, False, 0),
        ("1: a run without blocks", [], b"QELS\nSI\n\n", None, True, 1),
        ("1: a run without blocks, replayed", ["--answers", "a.txt"], b"", first_three, True, 1),
        ("2: unknown option", ["--answer", "a.txt"], typed_session, None, False, 2),
        ("3: console input ends", [], b"D\nMET\n", None, False, 3),
        ("3: console input ends while recording", ["--record", "r.txt"], b"D\nMET\n", None,
         False, 3),
        ("3: answers run out", ["--answers", "a.txt"], b"", session[:3], False, 3),
        ("3: answers left over", ["--answers", "a.txt"], b"",
         session + [("Please enter output file name without extension.", "more")], False, 3),
        ("4: the file system fills", ["--answers", "a.txt"], b"", session, False, 4),
    ]
    for name, args, typed, entries, no_blocks, want in cases:
        scratch = Scratch()
        try:
            if no_blocks:
                shutil.copyfile(os.path.join(ROOT, "tests", "sessions", "fixtures",
                                             "dialogue-noblocks.sum"), scratch.file("c5split.sum"))
            if entries:
                write(scratch.file("a.txt"), "".join(f"{q} = {a}\n" for q, a in entries).encode())
            limit = None
            if want == 4:  # the file one byte short of the session's, in this directory
                real = os.path.realpath(scratch.path).encode()
                limit = len(session_file().replace(b"@SCRATCH@", real)) - 1
            status, stdout, stderr = run(curvex, scratch, args, typed, limit)
            failures.check(status == want, f"{name}: exit status {status}, expected {want}")
            if want == 1:
                failures.check(stdout.endswith(b" No blocks found in summary file.\n"),
                               f"{name}: the run did not end at the block count")
            if want == 4:
                failures.check(b" Interface file @SCRATCH@/c5split.dri could not be written."
                               in stdout, f"{name}: the refusal is not told")
                failures.check(stdout.endswith(b"create another interface file? (Y/N) > N\n"),
                               f"{name}: the dialogue did not go on to its end")
            if name.endswith("while recording"):
                failures.same(read(scratch.file("r.txt")).split(b"\n", 4)[4],
                              b"Please enter the required interface. (D-RAX, QELS, M-QELS or "
                              b"QERN) = D\nPlease select the units to display the data. (SI, "
                              b"ENG or MET) = MET\n", f"{name}: the entries recorded")
        finally:
            scratch.remove()

    # 1 at a toolkit that cannot be initialised; the log holds the toolkit's
    # diagnostic where standard error showed it.
    scratch = Scratch()
    try:
        shutil.copyfile(os.path.join(ROOT, "tests", "sessions", "fixtures",
                                     "dialogue-truncated.sum"), scratch.file("c5split.sum"))
        status, stdout, stderr = run(curvex, scratch, ["--log", "l.txt"], b"QELS\nSI\n\n")
        failures.check(status == 1, f"1: toolkit not initialised: exit status {status}")
        failures.check(stderr.startswith(b"curvex: c5split.sum:") and stderr.count(b"\n") == 1,
                       f"1: toolkit not initialised: standard error {stderr!r}")
        log = scratch.placeholder(read(scratch.file("l.txt")))
        failures.check(b"opened for output.\n" + stderr + b"  \n Error initializing summary file "
                       b"toolkit.\n# interface files:" in log,
                       "1: toolkit not initialised: the log does not show the diagnostic")
    finally:
        scratch.remove()


def check_command_line(curvex, failures):
    """--help, --version and command-line errors."""
    status, stdout, stderr = run(curvex, None, ["--help"])
    failures.check(status == 0, f"--help: exit status {status}")
    failures.same(stderr, b"", "--help: standard error")
    for text in (b"Usage: curvex [OPTIONS]", b"--answers FILE", b"--record FILE", b"--log FILE",
                 b"--version", b"Exit status:", b"docs/answer-files.md"):
        failures.check(text in stdout, f"--help does not show {text!r}")
    for status_line in (b"  0  ", b"  1  ", b"  2  ", b"  3  ", b"  4  "):
        failures.check(status_line in stdout, f"--help does not explain status {status_line!r}")

    status, stdout, stderr = run(curvex, None, ["--version"])
    failures.check(status == 0, f"--version: exit status {status}")
    failures.same(stdout, b"curvex " + version().encode() + b"\n", "--version")
    failures.same(stderr, b"", "--version: standard error")

    scratch = Scratch()
    try:
        write(scratch.file("bad.txt"), b"# fine\nPlease enter the runid.\n")
        hint = b"Run 'curvex --help' for usage.\n"
        cases = [
            (["--bogus"], b"curvex: The following argument was not expected: --bogus\n" + hint),
            (["--answers"], b"curvex: --answers: 1 required FILE missing\n" + hint),
            (["--log", "x.log", "stray"],
             b"curvex: The following argument was not expected: stray\n" + hint),
            (["--answers", "bad.txt"],
             b"curvex: bad.txt:2: no \" = \" between question and answer\n"),
            (["--answers", "nothing.txt"],
             b"curvex: cannot read answer file nothing.txt: No such file or directory\n"),
            (["--record", "no/dir/a.txt"],
             b"curvex: cannot write answer file no/dir/a.txt: No such file or directory\n"),
        ]
        for args, want_stderr in cases:
            before = scratch.files()
            status, stdout, stderr = run(curvex, scratch, args, b"D\n")
            failures.check(status == 2, f"{args}: exit status {status}, expected 2")
            failures.same(stdout, b"", f"{args}: standard output")
            failures.same(stderr, want_stderr, f"{args}: standard error")
            failures.check(scratch.files() == before, f"{args}: files changed")
    finally:
        scratch.remove()


CHECKS = {
    "record-replay": check_record_replay,
    "help-pages": check_help_pages,
    "overwrite-question": check_overwrite_question,
    "edited-answers": check_edited_answers,
    "file-ends-early": check_file_ends_early,
    "comments-and-crlf": check_comments_and_crlf,
    "exit-statuses": check_exit_statuses,
    "command-line": check_command_line,
}


def main():
    if len(sys.argv) != 3 or sys.argv[2] not in CHECKS:
        print(__doc__)
        print("checks:", ", ".join(CHECKS))
        return 2
    failures = Failures()
    CHECKS[sys.argv[2]](os.path.abspath(sys.argv[1]), failures)
    for f in failures:
        print(f"FAIL {sys.argv[2]}: {f}")
    if not failures:
        print(f"ok {sys.argv[2]}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
