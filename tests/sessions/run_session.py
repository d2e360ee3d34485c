#!/usr/bin/env python3
"""Runs one end-to-end session of the real curvex binary and compares it byte for byte.

A case is a folder under tests/sessions/:

  answers.txt            the console input, fed to curvex's standard input as it stands
  run/                   optional: files put into the scratch directory before the run
  fixtures               optional: lines "SOURCE TARGET": copy tests/sessions/SOURCE into
                         the scratch directory as TARGET (shared summary files)
  env                    optional: lines NAME=VALUE set for the run, or -NAME to unset it;
                         the run starts from PATH and LANG=C only (VELTOP unset)
  expected/stdout.txt    the whole console transcript after the 22 banner lines
  expected/stderr.txt    optional: standard error; without it standard error must be empty
  expected/exit_status   optional: the exit status, 0 when absent
  expected/files/        every file the scratch directory holds afterwards that is new or
                         changed; no other file may be new or changed

The scratch directory's path changes from run to run: wherever the program writes it
(full path names of files), the expected texts and files hold @SCRATCH@ in its place.

A Windows build runs under the program named by CURVEX_EMULATOR (wine). Its console
output, standard error and every file it writes must end every line in CR LF; the
runner checks that and folds CR LF to LF, and folds the Windows form of the scratch
path (Z:\tmp\curvex-..., backslashes up to the line end) to @SCRATCH@/..., so that
the expected results are the same for both systems.

Usage: run_session.py CURVEX CASE_DIR [--keep]
"""
import difflib
import os
import re
import shutil
import subprocess
import sys
import tempfile

BANNER_LINES = 22
SCRATCH_PLACEHOLDER = b"@SCRATCH@"
SESSIONS_DIR = os.path.dirname(os.path.abspath(__file__))
EMULATOR = os.environ.get("CURVEX_EMULATOR", "")


class LineEndError(Exception):
    """A line that a Windows build wrote without CR LF."""


def command(curvex):
    """The command line that runs curvex: under the emulator for a Windows build."""
    return [EMULATOR, curvex] if EMULATOR else [curvex]


def windows_path(path):
    """The path wine shows for a POSIX path: drive Z: is the root."""
    return "Z:" + path.replace("/", "\\")


def lf_folded(data, what):
    """A Windows build's output with its CR LF line ends as LF; LineEndError for a line
    that does not end in CR LF. Output of a POSIX build is returned as it stands."""
    if not EMULATOR:
        return data
    lines = data.split(b"\n")
    for number, line in enumerate(lines[:-1], 1):
        if not line.endswith(b"\r"):
            raise LineEndError(f"{what}: line {number} does not end in CR LF: {line[:120]!r}")
    return data.replace(b"\r\n", b"\n")  # one CR before each LF: all of them


def folded(data, scratch, what):
    """A Windows build's output in the form of the expected results: every line must
    end in CR LF (else LineEndError), which becomes LF; the scratch path in Windows
    form becomes @SCRATCH@, with "/" for the backslashes after it on its line.
    Output of a POSIX build is returned as it stands."""
    if not EMULATOR:
        return data
    data = lf_folded(data, what)
    for path in sorted({os.path.realpath(scratch), scratch}, key=len, reverse=True):
        win = windows_path(path).encode()
        data = re.sub(re.escape(win) + rb"[^\n]*", lambda m: SCRATCH_PLACEHOLDER + m.group(0)[
            len(win):].replace(b"\\", b"/"), data)
    return data


def on_disk(expected, scratch):
    """The bytes that an expected file stands for in a run in scratch."""
    data = expected
    if EMULATOR:
        data = re.sub(re.escape(SCRATCH_PLACEHOLDER) + rb"[^\n]*", lambda m: windows_path(
            scratch).encode() + m.group(0)[len(SCRATCH_PLACEHOLDER):].replace(b"/", b"\\"),
            data)
        return data.replace(b"\n", b"\r\n")
    return data.replace(SCRATCH_PLACEHOLDER, os.path.realpath(scratch).encode())


def read_bytes(path):
    with open(path, "rb") as f:
        return f.read()


def snapshot(directory):
    files = {}
    for root, _, names in os.walk(directory):
        for name in names:
            full = os.path.join(root, name)
            files[os.path.relpath(full, directory)] = read_bytes(full)
    return files


def show_difference(what, expected, actual):
    exp = expected.decode("latin-1").splitlines(keepends=True)
    act = actual.decode("latin-1").splitlines(keepends=True)
    diff = difflib.unified_diff(exp, act, f"expected {what}", f"actual {what}", n=2)
    text = "".join(repr_line(line) for line in diff)
    print(text[:6000])


def repr_line(line):
    # Trailing blanks matter here: show line ends visibly.
    if line.startswith(("---", "+++", "@@")):
        return line
    return line[0] + line[1:].rstrip("\n").replace(" ", "·") + "⏎\n"


def prepare(case_dir, scratch):
    run_dir = os.path.join(case_dir, "run")
    if os.path.isdir(run_dir):
        shutil.copytree(run_dir, scratch, dirs_exist_ok=True)
    fixtures = os.path.join(case_dir, "fixtures")
    if os.path.exists(fixtures):
        for line in open(fixtures, encoding="utf-8"):
            parts = line.split()
            if len(parts) == 2:
                shutil.copyfile(os.path.join(SESSIONS_DIR, parts[0]), os.path.join(scratch, parts[1]))


def environment(case_dir):
    env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "LANG": "C"}
    passed = ["ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS", "GCOV_PREFIX", "GCOV_ERROR_FILE"]
    if EMULATOR:  # wine finds its prefix and server through these
        passed += ["HOME"] + [name for name in os.environ if name.startswith("WINE")]
    for name in passed:
        if name in os.environ:
            env[name] = os.environ[name]
    env_file = os.path.join(case_dir, "env")
    if os.path.exists(env_file):
        for line in open(env_file, encoding="utf-8"):
            line = line.rstrip("\n")
            if line.startswith("-"):
                env.pop(line[1:], None)
            elif "=" in line:
                name, value = line.split("=", 1)
                env[name] = value
    return env


def run_case(curvex, case_dir, answers, scratch):
    """Runs curvex in scratch with the answers; returns (status, stdout, stderr)."""
    proc = subprocess.run(command(curvex), input=answers, stdout=subprocess.PIPE,
                          stderr=subprocess.PIPE, cwd=scratch, env=environment(case_dir),
                          timeout=60)
    return (proc.returncode, folded(proc.stdout, scratch, "stdout"),
            folded(proc.stderr, scratch, "stderr"))


# What wine writes when its own client loses the connection to wineserver, which
# happens now and then under load: a failure of the emulator, not of curvex.
WINE_CLIENT_ERROR = b"wine client error:"


def run_in_scratch(curvex, case_dir, answers, prefix, preexec_for=None):
    """Runs the case with the answers in a fresh scratch directory, removed after.
    preexec_for(scratch), when given, returns what runs in the child before curvex.
    Returns None when curvex did not end in time, else (status, stdout after the
    banner, stderr, the new or changed files, the files gone), the scratch path
    written as @SCRATCH@ throughout. A run that wine's client broke off is run once
    more."""
    for attempt in (1, 2):
        result = run_in_scratch_once(curvex, case_dir, answers, prefix, preexec_for)
        if result is None or attempt == 2 or not EMULATOR or not result[2].startswith(
                WINE_CLIENT_ERROR):
            return result
        print(f"(wine's client failed: {result[2][:80]!r}; running once more)")
    return result


def run_in_scratch_once(curvex, case_dir, answers, prefix, preexec_for):
    scratch = tempfile.mkdtemp(prefix=prefix)
    try:
        prepare(case_dir, scratch)
        before = snapshot(scratch)
        try:
            proc = subprocess.run(command(curvex), input=answers, stdout=subprocess.PIPE,
                                  stderr=subprocess.PIPE, cwd=scratch,
                                  env=environment(case_dir), timeout=60,
                                  preexec_fn=preexec_for(scratch) if preexec_for else None)
        except subprocess.TimeoutExpired:
            return None
        if EMULATOR and WINE_CLIENT_ERROR in proc.stderr:
            return proc.returncode, b"", proc.stderr[proc.stderr.find(WINE_CLIENT_ERROR):], {}, []
        after = snapshot(scratch)
        changed = {name: with_placeholder(folded(data, scratch, name), scratch)
                   for name, data in after.items() if before.get(name) != data}
        gone = sorted(set(before) - set(after))
        stdout = folded(proc.stdout, scratch, "stdout")
        return (proc.returncode, after_banner(with_placeholder(stdout, scratch)),
                with_placeholder(folded(proc.stderr, scratch, "stderr"), scratch), changed, gone)
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


def with_placeholder(data, scratch):
    """Writes the scratch directory's path (as given and as resolved) as @SCRATCH@."""
    for path in sorted({os.path.realpath(scratch), scratch}, key=len, reverse=True):
        data = data.replace(path.encode(), SCRATCH_PLACEHOLDER)
    return data


def after_banner(stdout):
    lines = stdout.split(b"\n")
    return b"\n".join(lines[BANNER_LINES:])


def main():
    if len(sys.argv) < 3:
        print(__doc__)
        return 2
    curvex = os.path.abspath(sys.argv[1])
    case_dir = os.path.abspath(sys.argv[2])
    keep = "--keep" in sys.argv[3:]
    expected_dir = os.path.join(case_dir, "expected")
    answers = read_bytes(os.path.join(case_dir, "answers.txt"))
    name = os.path.basename(case_dir)

    result = run_in_scratch(curvex, case_dir, answers, "curvex-session-")
    if result is None:
        print(f"FAIL {name}: curvex did not end in time")
        return 1
    status, got_stdout, stderr, changed, gone = result
    failures = []

    status_file = os.path.join(expected_dir, "exit_status")
    want_status = int(open(status_file).read().strip()) if os.path.exists(status_file) else 0
    if status != want_status:
        failures.append(f"exit status {status}, expected {want_status}")

    want_stdout = read_bytes(os.path.join(expected_dir, "stdout.txt"))
    if got_stdout != want_stdout:
        failures.append("console transcript differs")
        show_difference("stdout", want_stdout, got_stdout)

    stderr_file = os.path.join(expected_dir, "stderr.txt")
    want_stderr = read_bytes(stderr_file) if os.path.exists(stderr_file) else b""
    if stderr != want_stderr:
        failures.append("standard error differs")
        show_difference("stderr", want_stderr, stderr)

    files_dir = os.path.join(expected_dir, "files")
    want_files = snapshot(files_dir) if os.path.isdir(files_dir) else {}
    inputs = case_inputs(case_dir)
    for file_name in sorted(set(want_files) | set(changed)):
        if file_name not in changed:
            if (file_name in inputs and file_name not in gone
                    and inputs[file_name] == want_files[file_name]):
                continue  # unchanged input that the case also lists as expected
            failures.append(f"file {file_name} was not written")
        elif file_name not in want_files:
            failures.append(f"file {file_name} was written but is not expected")
        elif changed[file_name] != want_files[file_name]:
            failures.append(f"file {file_name} differs")
            show_difference(file_name, want_files[file_name], changed[file_name])

    if keep:
        print(f"scratch directory kept: {keep_scratch(curvex, case_dir, answers)}")
    if failures:
        for f in failures:
            print(f"FAIL {name}: {f}")
        return 1
    print(f"ok {name}")
    return 0


def case_inputs(case_dir):
    """The files the case puts into the scratch directory before the run."""
    inputs = tempfile.mkdtemp(prefix="curvex-inputs-")
    try:
        prepare(case_dir, inputs)
        return snapshot(inputs)
    finally:
        shutil.rmtree(inputs, ignore_errors=True)


def keep_scratch(curvex, case_dir, answers):
    """The run once more in a scratch directory that stays, to look at by hand."""
    scratch = tempfile.mkdtemp(prefix="curvex-session-")
    prepare(case_dir, scratch)
    run_case(curvex, case_dir, answers, scratch)
    return scratch


if __name__ == "__main__":
    sys.exit(main())
