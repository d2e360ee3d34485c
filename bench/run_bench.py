#!/usr/bin/env python3
"""Measures CURVEX on large summary files and reports every figure against its target.

  run_bench.py --build BUILD_DIR [--sizes 10,100,500,2000] [--repetitions N] [--pause S]

BUILD_DIR is a release build holding curvex, bench/curvex_bench and
make_large_summary (`make bench` makes it). For each size the summary file is
generated once and kept in BUILD_DIR/bench-files (a stamp beside it names the
generator's source and flags, so a changed generator makes it again). Then, in
the same run and on the same file:

  page touch  the file mapped and every page of it touched once: the floor below
              any reader (the load target is a multiple of it)
  simdjson    simdjson's on-demand reader alone reads the file and every number in it
  load        TKOPEN, TKINIT, TKINFO, TKBIDS and TKNHCR for every block: the time to
              the first block list; again on one processor (the process's affinity
              set to one, another processor for each run), which is what the check
              costs without its threads
  next file   TKINIT again to the block list, for a second interface file of the
              run: the file unchanged, and the file changed
  curves      what the writers ask of the toolkit for 24 curves beside the load:
              TKSHCR, TKHCUR and the 15 profiles of a QERN curve (TKHCPR)
  sessions    the real curvex binary, a scripted session that writes 24 QERN curves
              with point limit 30, one that writes 10 QELS curves, and two QELS
              sessions of one curve, with one and with two interface files; wall
              time and peak resident memory from bench/session_timer, which times
              the process alone (from its fork to its end); on the largest
              file the QERN session once more under a memory limit (ulimit -v) of
              half the file's size

Each file is read through before each run, so that no run meets part of it on
disk where the system pages out idle file pages (the fastest of these reads is
reported beside the figures). Every timed run is a process of its own, as a
run of CURVEX reads its file once, and every kind runs twice in each round:
back to back with the others, and after an idle pause of PAUSE seconds (by
then the machine has handed freed memory back, as it has when a user starts a
run). Each figure is the slower of the two, each the fastest of its repetitions
(on a shared machine other work only ever adds time). A memory figure is the
highest peak. The report goes to standard output and, with the raw figures, to
BUILD_DIR/bench-report.txt and BUILD_DIR/bench-report.json.
"""
import argparse
import hashlib
import itertools
import json
import os
import platform
import re
import shutil
import statistics
import subprocess
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
MB = 1000 * 1000
MIB = 1024 * 1024

# Files of about 10, 100, 500 and 2000 MB: blocks of two 200-point curves with
# every property a writer asks for (17 profiles), about 137 kB a block.
CURVES, POINTS, PROPERTIES, SEED = 2, 200, 17, 1
SIZES = {10: 73, 100: 730, 500: 3650, 2000: 14600}

LOAD_TO_TOUCH = 3.0          # the 500 MB load at most 3 times the page-touch floor
ONE_CORE_MS_PER_MB = 0.6     # and at most 0.6 ms per MB on one processor
SESSION_TO_LOAD = 1.2        # the QERN session at most 1.2 times its load
PEAK_MIB = 200               # peak memory of every load and session
RUNID = "large"
MODES = ("back to back", "after a pause")


def block_id(index):
    """The generator's name of block `index` (from 0): every tenth a DISTRAVEX column."""
    return f"C-{index + 1}" if index % 10 == 9 else f"E-{index + 1}"


def is_column(index):
    return index % 10 == 9


def spread_blocks(blocks, count):
    """`count` distinct blocks spread over the file, its first and last among them,
    and at least one DISTRAVEX column."""
    if blocks < count:
        raise SystemExit(f"a file of {blocks} blocks is too small for {count} blocks")
    chosen = sorted({round(k * (blocks - 1) / (count - 1)) for k in range(count)})
    if not any(is_column(i) for i in chosen) and blocks >= 10:
        middle = len(chosen) // 2
        column = min((i for i in range(9, blocks, 10) if i not in chosen),
                     key=lambda i: abs(i - chosen[middle]))
        chosen[middle] = column
        chosen.sort()
    return chosen


def curve_answers(index, hot):
    """Block, column and catalogue answers for the hot (list number 1) or cold
    (list number 2) curve of a block; the point view is declined."""
    answers = [block_id(index)]
    if is_column(index):
        answers.append("COL1" if hot else "STRIP1")  # the generator's two sections
    answers += ["1" if hot else "2", "N"]
    return answers


class Session:
    """A scripted session: the answers typed, and what it must leave behind."""

    def __init__(self, kind, answers, files, maximum):
        self.kind = kind          # "QERN" or "QELS"
        self.answers = answers
        self.files = files        # interface file name -> curves it must hold
        self.maximum = maximum    # whether the curve limit ends the (last) file
        self.curves = sum(files.values())


def qern_session(blocks):
    """24 curves of 12 blocks, hot and cold in turn, point limit 30: the curve
    limit ends the file."""
    answers = ["QERN", "30", "SI", ""]
    written = 0
    for index in spread_blocks(blocks, 12):
        for hot in (True, False):
            answers += curve_answers(index, hot)
            if written == 0:
                answers += ["Large run, load benchmark", "Base case", "HOT OIL"]
            elif written == 1:
                answers += ["COLD FEED"]
            written += 1
            if written < 24:
                answers.append("Y")  # another heat curve
    answers.append("N")  # no other interface file
    return Session("QERN", answers, {RUNID + ".dat": 24}, True)


def first_list_session():
    """The load as a user meets it: the program started, QERN chosen, the first
    block list shown, and EXIT at its prompt."""
    return Session("QERN", ["QERN", "30", "SI", "", "EXIT"], {}, False)


def qels_curve(index, hot, written):
    """A QELS curve's answers: the description with the first curve, a process
    name with the first curve of a side, a stream name with every curve."""
    answers = curve_answers(index, hot)
    if written == 0:
        answers += ["Large run, load benchmark", "Hot process" if hot else "Cold process"]
    elif written == 1:
        answers.append("Hot process" if hot else "Cold process")
    return answers + [f"STREAM {written + 1}"]


def qels_session(blocks):
    """10 curves of 5 blocks, hot and cold in turn: the curve limit ends the file."""
    answers = ["QELS", "SI", ""]
    written = 0
    for index in spread_blocks(blocks, 5):
        for hot in (True, False):
            answers += qels_curve(index, hot, written)
            written += 1
            if written < 10:
                answers.append("Y")
    answers.append("N")
    return Session("QELS", answers, {RUNID + ".dat": 10}, True)


def qels_files_session(blocks, files):
    """`files` QELS interface files of one hot curve each, from the first block
    and the last, in one run: each file after the first is TKINIT again on the
    unchanged summary file."""
    answers = ["QELS", "SI"]
    names = {}
    for n in range(files):
        name = RUNID if n == 0 else f"file{n + 1}"
        answers.append("" if n == 0 else name)  # the first file takes the default name
        answers += qels_curve(0 if n % 2 == 0 else blocks - 1, True, 0)
        answers.append("N")  # no other curve: the file is complete
        answers.append("Y" if n + 1 < files else "N")  # another interface file
        names[name + ".dat"] = 1
    return Session("QELS", answers, names, False)


def machine():
    cpu = platform.processor() or "unknown"
    try:
        with open("/proc/cpuinfo", encoding="utf-8") as f:
            for line in f:
                if line.startswith("model name"):
                    cpu = line.split(":", 1)[1].strip()
                    break
    except OSError:
        pass
    memory = "unknown"
    try:
        with open("/proc/meminfo", encoding="utf-8") as f:
            for line in f:
                if line.startswith("MemTotal:"):
                    memory = f"{int(line.split()[1]) / 1024 / 1024:.1f} GiB"
                    break
    except OSError:
        pass
    return {"nproc": os.cpu_count(), "cpu": cpu, "memory": memory,
            "kernel": platform.release(), "file_page_reclaim": file_page_reclaim()}


def file_page_reclaim():
    """The idle time (s) after which a running DAMON scheme of this machine pages out
    file pages, or None where none does. (DAMON's sysfs: the least age a scheme's
    regions need is counted in aggregation intervals.)"""
    root = "/sys/kernel/mm/damon/admin/kdamonds"

    def read(path):
        with open(path, encoding="utf-8") as f:
            return f.read().strip()

    ages = []
    try:
        for kdamond in os.listdir(root):
            if not kdamond.isdigit() or read(f"{root}/{kdamond}/state") != "on":
                continue
            contexts = f"{root}/{kdamond}/contexts"
            for context in filter(str.isdigit, os.listdir(contexts)):
                aggregation = int(read(f"{contexts}/{context}/monitoring_attrs/intervals/aggr_us"))
                schemes = f"{contexts}/{context}/schemes"
                for scheme in filter(str.isdigit, os.listdir(schemes)):
                    if read(f"{schemes}/{scheme}/action") == "pageout":
                        age = int(read(f"{schemes}/{scheme}/access_pattern/age/min"))
                        ages.append(age * aggregation / 1e6)
    except (OSError, ValueError):
        pass
    return min(ages) if ages else None


def generate(build, size_mb):
    blocks = SIZES[size_mb]
    files = os.path.join(build, "bench-files")
    os.makedirs(files, exist_ok=True)
    path = os.path.join(files, f"large-{size_mb}mb.sum")
    with open(os.path.join(ROOT, "tools", "make_large_summary.cpp"), "rb") as f:
        source = hashlib.sha256(f.read()).hexdigest()
    flags = ["--blocks", str(blocks), "--curves", str(CURVES), "--points", str(POINTS),
             "--properties", str(PROPERTIES), "--seed", str(SEED)]
    stamp = source + " " + " ".join(flags)
    stamp_path = path + ".stamp"
    if os.path.exists(path) and os.path.exists(stamp_path):
        with open(stamp_path, encoding="utf-8") as f:
            if f.read() == stamp:
                return path, blocks
    print(f"generating {path} ...", flush=True)
    subprocess.run([os.path.join(build, "make_large_summary"), *flags, path], check=True)
    with open(stamp_path, "w", encoding="utf-8") as f:
        f.write(stamp)
    return path, blocks


PINNED_RUNS = itertools.count()


def next_processor():
    """One of the processors the benchmark may run on, another one for each run: on a
    shared machine one processor can be slowed for minutes by other work (on the
    development machine, the same load took 305 ms on one processor and 479 ms on
    another at the same time), and the fastest of the runs is the figure."""
    cpus = sorted(os.sched_getaffinity(0))
    return cpus[-1 - next(PINNED_RUNS) % len(cpus)]


def pinned_to(cpu):
    return lambda: os.sched_setaffinity(0, {cpu})


def processor_speed(build, summary, cpu):
    """Milliseconds of BM_ProcessorSpeed (10^8 additions in a chain) on processor `cpu`:
    how fast it runs at the moment."""
    done = subprocess.run([os.path.join(build, "bench", "curvex_bench"), f"--summary={summary}",
                           "--benchmark_filter=^BM_ProcessorSpeed/", "--benchmark_format=json"],
                          capture_output=True, text=True, preexec_fn=pinned_to(cpu))
    if done.returncode != 0:
        raise SystemExit(f"BM_ProcessorSpeed failed:\n{done.stderr}")
    run = json.loads(done.stdout)["benchmarks"][0]
    scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[run["time_unit"]]
    return round(run["real_time"] * scale, 1)


def processor_speeds(build, summary):
    """processor_speed on each processor the benchmark may run on, by processor number."""
    return {cpu: processor_speed(build, summary, cpu) for cpu in sorted(os.sched_getaffinity(0))}


def resident_share(path):
    """The share of the file the page cache holds (util-linux's fincore), or None
    where it cannot be told. Where the system reclaims the pages of files it judges
    idle, a run meets part of the file on disk, and its time says so."""
    try:
        done = subprocess.run(["fincore", "--bytes", "--noheadings", "--output", "RES,SIZE",
                               path], capture_output=True, text=True, check=True)
        resident, size = (int(x) for x in done.stdout.split())
        return resident / size if size else None
    except (OSError, subprocess.CalledProcessError, ValueError):
        return None


def read_through(path):
    """Reads the whole file once, 1 MiB at a time into one buffer, and returns the
    seconds it took: its pages are then recently used, and any that the system had
    reclaimed are in the page cache again."""
    buffer = bytearray(MIB)
    start = time.perf_counter()
    with open(path, "rb", buffering=0) as f:
        while f.readinto(buffer):
            pass
    return time.perf_counter() - start


def google_benchmark(build, summary, name, repetitions, pinned=False):
    """Fastest and median real time (s) and counters of one benchmark, run in a process of
    its own so that its peak resident memory is its own."""
    command = [os.path.join(build, "bench", "curvex_bench"), f"--summary={summary}",
               f"--benchmark_filter=^{re.escape(name)}$",
               f"--benchmark_repetitions={repetitions}", "--benchmark_format=json"]
    cpu = next_processor() if pinned else None
    done = subprocess.run(command, capture_output=True, text=True,
                          preexec_fn=pinned_to(cpu) if pinned else None)
    if done.returncode != 0:
        raise SystemExit(f"{name} failed:\n{done.stderr}")
    report = json.loads(done.stdout)
    runs = [b for b in report["benchmarks"] if b.get("run_type") == "iteration"]
    for run in runs:
        if run.get("error_occurred"):
            raise SystemExit(f"{name}: {run.get('error_message')}")
    if len(runs) != repetitions:
        raise SystemExit(f"{name}: {len(runs)} repetitions reported, {repetitions} asked for")
    scale = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}[runs[0]["time_unit"]]
    figures = {"seconds": min(r["real_time"] for r in runs) * scale,
               "median": statistics.median(r["real_time"] for r in runs) * scale,
               "runs": [round(r["real_time"] * scale, 6) for r in runs],
               "iterations": [int(r["iterations"]) for r in runs],
               "label": runs[0].get("label", ""),
               "peak_rss_MiB": max(r["peak_rss_MiB"] for r in runs)}
    for key in ("summary_reads", "numbers", "blocks", "curves"):
        if key in runs[0]:
            figures[key] = [int(r[key]) for r in runs]
    if pinned:
        # The processor's own speed just after, which the run's time moves with.
        figures["processors"] = [cpu]
        figures["processor_ms"] = [processor_speed(build, summary, cpu)]
    return figures


def run_session(build, summary, session, work, limit=None):
    """One scripted session of the real binary: wall time, peak memory, checks; under an
    address space limit of `limit` bytes when given."""
    if os.path.exists(work):
        shutil.rmtree(work)
    os.makedirs(work)
    with open(os.path.join(work, "CURVEX.NAM"), "w", encoding="utf-8") as f:
        f.write(f"benchmark run\n{RUNID}\n")
    os.symlink(os.path.abspath(summary), os.path.join(work, RUNID + ".sum"))
    stdout_path = os.path.join(work, "stdout.txt")
    stderr_path = os.path.join(work, "stderr.txt")
    answers_path = os.path.join(work, "answers.txt")
    with open(answers_path, "w", encoding="utf-8") as f:
        f.write("".join(a + "\n" for a in session.answers))
    timing = os.path.join(work, "timing.txt")
    command = [os.path.join(build, "bench", "session_timer"),
               *(["--limit", str(limit)] if limit else []), timing,
               os.path.abspath(os.path.join(build, "curvex"))]
    with open(answers_path, "rb") as answers, open(stdout_path, "wb") as out, \
            open(stderr_path, "wb") as err:
        subprocess.run(command, stdin=answers, stdout=out, stderr=err, cwd=work,
                       env={"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "LANG": "C"})
    if not os.path.exists(timing):
        with open(stderr_path, "rb") as f:
            return {"failed": f"{session.kind} session in {work}: not timed: "
                              + f.read().decode("latin-1")[:300]}
    with open(timing, encoding="utf-8") as f:
        seconds, max_kib, exit_status = f.read().split()
    seconds = float(seconds)
    with open(stdout_path, "rb") as f:
        transcript = f.read().decode("latin-1")
    with open(stderr_path, "rb") as f:
        errors = f.read()
    problems = []
    if exit_status != "0":
        problems.append(f"exit status {exit_status}")
    if errors:
        problems.append("standard error: " + errors.decode("latin-1")[:300])
    if "End of console input." in transcript:
        problems.append("the answers ran out")
    written = transcript.count("Data for curve has been written to the interface file.")
    if written != session.curves:
        problems.append(f"{written} curves written, {session.curves} expected")
    completed = transcript.count("Interface file is complete.")
    if completed != len(session.files):
        problems.append(f"{completed} interface files completed, {len(session.files)} expected")
    if session.maximum and "Maximum number of heat curves written." not in transcript:
        problems.append('no "Maximum number of heat curves written."')
    for name, curves in session.files.items():
        path = os.path.join(work, name)
        if not os.path.exists(path):
            problems.append(f"no interface file {name}")
            continue
        with open(path, encoding="latin-1") as f:
            lines = f.read().splitlines()
        if session.kind == "QERN":
            entries = sum(1 for l in lines if l.startswith("* PROPERTY DATA FROM VELMOR BLOCK ID="))
        else:
            entries = sum(1 for l in lines if l.startswith("301 "))
            if lines[-2:] != ["EXEC", "FINI"]:
                problems.append(f"{name} does not end with EXEC and FINI")
        if entries != curves:
            problems.append(f"{name} holds {entries} curves, {curves} expected")
    if problems:
        return {"failed": f"{session.kind} session in {work}: " + "; ".join(problems)}
    return {"seconds": seconds, "peak_rss_MiB": int(max_kib) / 1024.0}


def combine(runs):
    """The fastest and the median time of single runs, their highest peak memory and
    their counters."""
    if "failed" in runs[-1]:
        return runs[-1]
    combined = {"seconds": min(r["seconds"] for r in runs),
                "median": statistics.median(r["seconds"] for r in runs),
                "runs": [round(r["seconds"], 6) for r in runs],
                "peak_rss_MiB": max(r["peak_rss_MiB"] for r in runs)}
    for key in ("label", "numbers", "summary_reads", "iterations", "blocks", "curves",
                "processors", "processor_ms"):
        if key in runs[0]:
            combined[key] = runs[0][key] if key == "label" else sum((r[key] for r in runs), [])
    return combined


KINDS = ("touch", "floor", "load", "load_one_core", "first_list", "qern", "qels", "one_file",
         "two_files")


def measure(build, sizes, repetitions, pause):
    files = {}
    for size_mb in sizes:
        summary, blocks = generate(build, size_mb)
        files[size_mb] = {"file": summary, "bytes": os.path.getsize(summary), "blocks": blocks,
                          "sessions": {"first_list": first_list_session(),
                                       "qern": qern_session(blocks), "qels": qels_session(blocks),
                                       "one_file": qels_files_session(blocks, 1),
                                       "two_files": qels_files_session(blocks, 2)}}
    # Every load and session is a process of its own, as a run of CURVEX is. The
    # kinds and the files take turns, so that a change of the machine's load
    # touches them alike; each runs back to back with the others and again after
    # an idle pause.
    runs = {size_mb: {mode: {kind: [] for kind in KINDS} for mode in MODES} for size_mb in files}
    smallest = files[min(files)]["file"]
    speeds = {"start": processor_speeds(build, smallest)}
    for round_number in range(repetitions):
        print(f"round {round_number + 1} of {repetitions} ...", flush=True)
        for mode in MODES:
            for size_mb, f in files.items():
                r = runs[size_mb][mode]
                for kind in KINDS:
                    if kind in f["sessions"] and r[kind] and "failed" in r[kind][-1]:
                        continue  # a session that went wrong once is not timed again
                    # The file read through first (before the pause, if any): where
                    # the system pages out file pages that have been idle for a while
                    # (this machine's DAMON does after a minute), a run would otherwise
                    # meet part of its file on disk, as much as the time spent on the
                    # other files left idle.
                    f.setdefault("read_through", []).append(read_through(f["file"]))
                    if mode == "after a pause":
                        time.sleep(pause)
                    if kind == "touch":
                        r[kind].append(google_benchmark(build, f["file"],
                                                        "BM_PageTouch/iterations:1/real_time", 1))
                    elif kind == "floor":
                        r[kind].append(google_benchmark(build, f["file"],
                                                        "BM_Floor/iterations:1/real_time", 1))
                    elif kind in ("load", "load_one_core"):
                        share = resident_share(f["file"])
                        if share is not None:
                            f.setdefault("resident", []).append(share)
                        r[kind].append(google_benchmark(
                            build, f["file"], "BM_FirstBlockList/iterations:1/real_time", 1,
                            pinned=kind == "load_one_core"))
                    else:
                        work = os.path.join(build, "bench-work", f"{size_mb}mb", kind)
                        r[kind].append(run_session(build, f["file"], f["sessions"][kind], work))
    results = {}
    for size_mb, f in files.items():
        figures = {"file": f["file"], "bytes": f["bytes"], "blocks": f["blocks"]}
        for kind in KINDS:
            figures[kind] = {mode: combine(runs[size_mb][mode][kind]) for mode in MODES}
        # The kernel's part of a load: the fastest read of the file through a buffer.
        figures["read_through"] = min(f["read_through"])
        # A later interface file of the run: many TKINITs in one process.
        figures["next_unchanged"] = google_benchmark(
            build, f["file"], "BM_NextInterfaceFile/changed:0/real_time", 3)
        figures["next_changed"] = google_benchmark(
            build, f["file"], "BM_NextInterfaceFile/changed:1/real_time", 3)
        # What the writers' toolkit calls cost beside the load.
        figures["curve_access"] = google_benchmark(build, f["file"],
                                                   "BM_CurveAccess/24/real_time", 3)
        if f.get("resident"):
            figures["resident"] = [min(f["resident"]), max(f["resident"])]
        results[size_mb] = figures
    # The largest file's QERN session under a memory limit of half its size.
    largest = max(files)
    f = files[largest]
    limit = f["bytes"] // 2
    work = os.path.join(build, "bench-work", f"{largest}mb", "qern_limited")
    read_through(f["file"])
    limited = run_session(build, f["file"], f["sessions"]["qern"], work, limit=limit)
    limited["limit_bytes"] = limit
    results[largest]["qern_limited"] = limited
    speeds["end"] = processor_speeds(build, smallest)
    return results, speeds


def slower(figure):
    """The slower of the back-to-back and the paused figure (each its fastest run)."""
    if any("failed" in figure[mode] for mode in MODES):
        return next(figure[mode] for mode in MODES if "failed" in figure[mode])
    worst = max(MODES, key=lambda mode: figure[mode]["seconds"])
    return {"seconds": figure[worst]["seconds"], "mode": worst,
            "peak_rss_MiB": max(figure[mode]["peak_rss_MiB"] for mode in MODES)}


def duration(seconds):
    return f"{seconds * 1000:.1f} ms" if seconds >= 0.001 else f"{seconds * 1e6:.1f} us"


def report(results, info, repetitions, pause, speeds):
    lines = []
    add = lines.append
    add("CURVEX large-run benchmark")
    add(f"machine: {info['nproc']} processors, {info['cpu']}, {info['memory']} memory, "
        f"Linux {info['kernel']}")
    add(f"times: each the fastest of {repetitions} runs back to back and of {repetitions} runs "
        f"after an idle pause of {pause:g} s; the figure is the slower of the two; memory is "
        "the highest peak resident set size; ratios are to the page-touch floor of the same "
        "file, measured in this run")
    if speeds:
        spans = {when: f"{min(v.values()):.0f} to {max(v.values()):.0f} ms"
                 for when, v in speeds.items()}
        add("processor speed: 10^8 additions in a chain (BM_ProcessorSpeed) took "
            f"{spans['start']} on the {len(speeds['start'])} processors at the start, "
            f"{spans['end']} at the end (the same work, so a machine at full speed gives "
            "about the same on every processor)")
    reclaim = info.get("file_page_reclaim")
    add("page cache: each file is read through before each run (before its pause), so that "
        "every run finds all of it there" +
        (f" (this machine pages out file pages idle for {reclaim:g} s)" if reclaim else ""))
    kernel = next(iter(results.values()))["floor"]["back to back"].get("label", "")
    if kernel:
        add(f"simdjson kernels: {kernel}")
    add("")
    header = (f"{'file':>10} {'figure':<36} {'b-to-b':>10} {'paused':>10} {'figure':>10} "
              f"{'x touch':>8} {'peak MiB':>9}")
    add(header)
    add("-" * len(header))
    failures = []
    labels = {"touch": "page touch (floor)", "floor": "simdjson reads every number",
              "load": "TKINIT to first block list", "load_one_core": "the same on one processor",
              "first_list": "start to first block list, a process",
              "qern": "QERN session, 24 curves", "qels": "QELS session, 10 curves",
              "one_file": "QELS session, 1 file of 1 curve",
              "two_files": "QELS session, 2 files of 1 curve"}
    for size_mb, r in results.items():
        name = f"{r['bytes'] / MB:.1f} MB"
        touch = slower(r["touch"])["seconds"]
        for kind in KINDS:
            figure = r[kind]
            if any("failed" in figure[mode] for mode in MODES):
                add(f"{name:>10} {labels[kind]:<36} {'FAILED':>10}")
                failures.extend(figure[mode]["failed"] for mode in MODES
                                if "failed" in figure[mode])
            else:
                s = slower(figure)
                add(f"{name:>10} {labels[kind]:<36} "
                    f"{duration(figure['back to back']['seconds']):>10} "
                    f"{duration(figure['after a pause']['seconds']):>10} "
                    f"{duration(s['seconds']):>10} {s['seconds'] / touch:>8.2f} "
                    f"{s['peak_rss_MiB']:>9.1f}")
                if "processors" in figure["back to back"]:
                    each = "; ".join(
                        f"{mode}: " + ", ".join(
                            f"{1000 * t:.0f} ({cpu}, {ms:.0f})" for t, cpu, ms in zip(
                                figure[mode]["runs"], figure[mode]["processors"],
                                figure[mode]["processor_ms"]))
                        for mode in MODES)
                    add(f"{'':>10}   each run in ms (its processor, BM_ProcessorSpeed there "
                        f"after it, ms): {each}")
            name = ""
        for key, label in (("next_unchanged", "next interface file, unchanged"),
                           ("next_changed", "next interface file, file changed"),
                           ("curve_access", "toolkit reads of 24 curves")):
            f = r[key]
            add(f"{'':>10} {label:<36} {duration(f['seconds']):>10} {'':>10} "
                f"{duration(f['seconds']):>10} {f['seconds'] / touch:>8.2f} "
                f"{f['peak_rss_MiB']:>9.1f}")
        if "qern_limited" in r:
            f = r["qern_limited"]
            label = f"QERN under ulimit -v {f['limit_bytes'] / MIB:.0f} MiB"
            if "failed" in f:
                add(f"{'':>10} {label:<36} {'FAILED':>10}")
            else:
                add(f"{'':>10} {label:<36} {duration(f['seconds']):>10} {'':>10} "
                    f"{duration(f['seconds']):>10} {f['seconds'] / touch:>8.2f} "
                    f"{f['peak_rss_MiB']:>9.1f}")
        seconds = r["read_through"]
        add(f"{'':>10} {'the file read, 1 MiB at a time':<36} {duration(seconds):>10} {'':>10} "
            f"{duration(seconds):>10} {seconds / touch:>8.2f}")
        add(f"{'':>10} {'numbers read by simdjson':<36} "
            f"{r['floor']['back to back']['numbers'][0]:>10}")
        if "resident" in r:
            low, high = r["resident"]
            add(f"{'':>10} {'in the page cache before the loads':<36} "
                f"{100 * low:>9.1f}% to {100 * high:.1f}%")
    add("")
    add("Targets")
    verdicts = []

    def target(ok, text):
        verdicts.append(ok)
        add(f"  {'met' if ok else 'NOT MET':<8} {text}")

    if 500 in results:
        r = results[500]
        touch, load, one = (slower(r[k]) for k in ("touch", "load", "load_one_core"))
        if "failed" not in load:
            target(load["seconds"] <= LOAD_TO_TOUCH * touch["seconds"],
                   f"500 MB load at most {LOAD_TO_TOUCH:g} x the page-touch floor: "
                   f"{load['seconds'] * 1000:.0f} ms = {load['seconds'] / touch['seconds']:.2f} x "
                   f"{touch['seconds'] * 1000:.0f} ms")
            per_mb = one["seconds"] * 1000 / (r["bytes"] / MB)
            target(per_mb <= ONE_CORE_MS_PER_MB,
                   f"500 MB load on one processor at most {ONE_CORE_MS_PER_MB} ms/MB: "
                   f"{one['seconds'] * 1000:.0f} ms = {per_mb:.2f} ms/MB")
            # The session against its load measured alike: a process of its
            # own, started, shown the first block list and ended.
            qern, first_list = slower(r["qern"]), slower(r["first_list"])
            if "failed" in qern or "failed" in first_list:
                target(False, "500 MB QERN session: a session failed")
            else:
                target(qern["seconds"] <= SESSION_TO_LOAD * first_list["seconds"],
                       f"500 MB QERN session at most {SESSION_TO_LOAD} x its load: "
                       f"{qern['seconds'] * 1000:.0f} ms = "
                       f"{qern['seconds'] / first_list['seconds']:.2f} x "
                       f"{first_list['seconds'] * 1000:.0f} ms from the start to the first "
                       f"block list ({qern['seconds'] / load['seconds']:.2f} x the load "
                       "within a process)")
    else:
        add("  (the load and session targets need the 500 MB file)")
    for size_mb, r in results.items():
        peaks = {kind: slower(r[kind]) for kind in ("load", "first_list", "qern", "qels",
                                                    "one_file", "two_files")}
        if any("failed" in p for p in peaks.values()):
            target(False, f"peak memory on {r['bytes'] / MB:.0f} MB: a session failed")
            continue
        worst = max(peaks, key=lambda k: peaks[k]["peak_rss_MiB"])
        target(peaks[worst]["peak_rss_MiB"] <= PEAK_MIB,
               f"peak memory on {r['bytes'] / MB:.0f} MB at most {PEAK_MIB} MiB: highest "
               f"{peaks[worst]['peak_rss_MiB']:.0f} MiB ({labels[worst]})")
    for size_mb, r in results.items():
        if "qern_limited" not in r:
            continue
        f = r["qern_limited"]
        target("failed" not in f,
               f"QERN session on {r['bytes'] / MB:.0f} MB under ulimit -v of half the file "
               f"({f['limit_bytes'] / MIB:.0f} MiB): " +
               ("finished" if "failed" not in f else f["failed"]))
    for size_mb, r in results.items():
        # In the toolkit, each repetition of a run of TKINITs: no read at all
        # while the file is unchanged, one read for every TKINIT after it changed.
        unchanged, changed = r["next_unchanged"], r["next_changed"]
        counted = (all(n == 0 for n in unchanged["summary_reads"]) and
                   changed["summary_reads"] == changed["iterations"])
        target(counted,
               f"second interface file on {r['bytes'] / MB:.0f} MB reads the file only when it "
               f"changed: unchanged {sum(unchanged['summary_reads'])} reads in "
               f"{sum(unchanged['iterations'])} TKINITs, {unchanged['seconds'] * 1e6:.0f} us "
               f"each; changed {sum(changed['summary_reads'])} reads in "
               f"{sum(changed['iterations'])} TKINITs, {changed['seconds'] * 1000:.0f} ms each")
    add("")
    add("every target met" if all(verdicts) else
        f"{verdicts.count(False)} of {len(verdicts)} targets NOT met")
    for f in failures:
        add(f"failed: {f}")
    return "\n".join(lines), not failures


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--build", required=True)
    parser.add_argument("--sizes", default="10,100,500,2000",
                        help="file sizes in MB, of " + ", ".join(map(str, SIZES)))
    parser.add_argument("--repetitions", type=int, default=3)
    parser.add_argument("--pause", type=float, default=3.0,
                        help="seconds of idle before each run of the paused pass")
    args = parser.parse_args()
    sizes = [int(s) for s in args.sizes.split(",")]
    if any(s not in SIZES for s in sizes):
        parser.error("sizes must be among " + ", ".join(map(str, SIZES)))
    build = os.path.abspath(args.build)
    info = machine()
    results, speeds = measure(build, sizes, args.repetitions, args.pause)
    text, sessions_ran = report(results, info, args.repetitions, args.pause, speeds)
    print()
    print(text)
    with open(os.path.join(build, "bench-report.txt"), "w", encoding="utf-8") as f:
        f.write(text + "\n")
    with open(os.path.join(build, "bench-report.json"), "w", encoding="utf-8") as f:
        json.dump({"machine": info, "repetitions": args.repetitions, "pause": args.pause,
                   "processor_speed_ms": speeds,
                   "results": {str(k): v for k, v in results.items()}}, f, indent=1)
    # A target not met is a figure to report; a session that went wrong is a fault.
    return 0 if sessions_ran else 1


if __name__ == "__main__":
    sys.exit(main())
