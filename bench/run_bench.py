#!/usr/bin/env python3
"""Measures CURVEX on large summary files and reports every figure against its target.

  run_bench.py --build BUILD_DIR [--sizes 10,100,500] [--repetitions N]

BUILD_DIR is a release build holding curvex, bench/curvex_bench and
make_large_summary (`make bench` makes it). For each size the summary file is
generated once and kept in BUILD_DIR/bench-files (a stamp beside it names the
generator's source and flags, so a changed generator makes it again). Then, in
the same run and on the same file:

  floor      simdjson's on-demand reader alone reads the file and every number in it
             (the targets use it; a second row reads the file into the toolkit's own
             buffer first, to show what that buffer alone is worth)
  load       TKOPEN, TKINIT, TKINFO, TKBIDS and TKNHCR for every block: the time to
             the first block list
  next file  TKINIT again to the block list, for a second interface file of the
             run: the file unchanged, and the file changed
  curves     what the writers ask of the toolkit for 24 curves beside the load:
             TKSHCR, TKHCUR and the 15 profiles of a QERN curve (TKHCPR)
  sessions   the real curvex binary, a scripted session that writes 24 QERN curves
             with point limit 30, one that writes 10 QELS curves, and two QELS
             sessions of one curve, with one and with two interface files; wall
             time, and peak resident memory from /usr/bin/time

The floor, the load and every session are each a process of their own, once
per repetition and in turn, as a run of CURVEX reads its file once. The report
gives the fastest and the median time of the repetitions; the targets and ratios
take the fastest, because on a shared machine other work only ever adds time
(the same program on the same file varies by half between a quiet processor and
a busy one). A memory figure is the highest peak. The report
goes to standard output and, with the raw figures, to BUILD_DIR/bench-report.txt
and BUILD_DIR/bench-report.json.
"""
import argparse
import hashlib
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

# Files of about 10, 100 and 500 MB: blocks of two 200-point curves with every
# property a writer asks for (17 profiles), about 137 kB a block. The block
# counts are in the ratio 1 : 10 : 50, so that load times can be compared.
CURVES, POINTS, PROPERTIES, SEED = 2, 200, 17, 1
SIZES = {10: 73, 100: 730, 500: 3650}

SESSION_TARGET = 1.5  # whole session at most 1.5 times the floor
LINEARITY_TOLERANCE = 0.10  # 500 MB load within 10 % of 50 times the 10 MB load
RUNID = "large"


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
            "kernel": platform.release()}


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


def google_benchmark(build, summary, name, repetitions):
    """Median real time (s) and counters of one benchmark, run in a process of its own
    so that its peak resident memory is its own."""
    command = [os.path.join(build, "bench", "curvex_bench"), f"--summary={summary}",
               f"--benchmark_filter=^{re.escape(name)}$",
               f"--benchmark_repetitions={repetitions}", "--benchmark_format=json"]
    done = subprocess.run(command, capture_output=True, text=True)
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
    return figures


def run_session(build, summary, session, work):
    """One scripted session of the real binary: wall time, peak memory, checks."""
    if os.path.exists(work):
        shutil.rmtree(work)
    os.makedirs(work)
    with open(os.path.join(work, "CURVEX.NAM"), "w", encoding="utf-8") as f:
        f.write(f"benchmark run\n{RUNID}\n")
    os.symlink(os.path.abspath(summary), os.path.join(work, RUNID + ".sum"))
    timing = os.path.join(work, "time.txt")
    stdout_path = os.path.join(work, "stdout.txt")
    command = ["/usr/bin/time", "-f", "%e %M", "-o", timing,
               os.path.abspath(os.path.join(build, "curvex"))]
    text = "".join(a + "\n" for a in session.answers)
    with open(stdout_path, "wb") as out:
        start = time.perf_counter()
        done = subprocess.run(command, input=text.encode(), stdout=out, stderr=subprocess.PIPE,
                              cwd=work, env={"PATH": os.environ.get("PATH", "/usr/bin:/bin"),
                                             "LANG": "C"})
        seconds = time.perf_counter() - start
    with open(timing, encoding="utf-8") as f:
        elapsed, max_kib = f.read().split()[-2:]
    with open(stdout_path, "rb") as f:
        transcript = f.read().decode("latin-1")
    problems = []
    if done.returncode != 0:
        problems.append(f"exit status {done.returncode}")
    if done.stderr:
        problems.append("standard error: " + done.stderr.decode("latin-1")[:300])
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
    return {"seconds": seconds, "time_elapsed": float(elapsed),
            "peak_rss_MiB": int(max_kib) / 1024.0}


def combine(runs):
    """The fastest and the median time of single runs, their highest peak memory and
    their counters."""
    if "failed" in runs[-1]:
        return runs[-1]
    combined = {"seconds": min(r["seconds"] for r in runs),
                "median": statistics.median(r["seconds"] for r in runs),
                "runs": [round(r["seconds"], 6) for r in runs],
                "peak_rss_MiB": max(r["peak_rss_MiB"] for r in runs)}
    for key in ("label", "numbers", "summary_reads", "iterations", "blocks", "curves"):
        if key in runs[0]:
            combined[key] = runs[0][key] if key == "label" else sum((r[key] for r in runs), [])
    return combined


def measure(build, sizes, repetitions):
    files = {}
    for size_mb in sizes:
        summary, blocks = generate(build, size_mb)
        files[size_mb] = {"file": summary, "bytes": os.path.getsize(summary), "blocks": blocks,
                          "sessions": {"qern": qern_session(blocks), "qels": qels_session(blocks),
                                       "one_file": qels_files_session(blocks, 1),
                                       "two_files": qels_files_session(blocks, 2)}}
    # Every load and session is a process of its own, as a run of CURVEX is. The
    # kinds and the files take turns, so that a change of the machine's load
    # touches them alike; the small file's runs are short and the most
    # sensitive to a busy machine, so it has three turns to the others' one.
    runs = {size_mb: {"floor": [], "floor_buffer": [], "load": [],
                      **{name: [] for name in f["sessions"]}}
            for size_mb, f in files.items()}
    for round_number in range(repetitions):
        print(f"round {round_number + 1} of {repetitions} ...", flush=True)
        for size_mb, f in files.items():
            for _ in range(3 if size_mb == 10 else 1):
                r = runs[size_mb]
                r["floor"].append(google_benchmark(build, f["file"],
                                                   "BM_Floor/iterations:1/real_time", 1))
                r["floor_buffer"].append(google_benchmark(
                    build, f["file"], "BM_FloorToolkitBuffer/iterations:1/real_time", 1))
                r["load"].append(google_benchmark(build, f["file"],
                                                  "BM_FirstBlockList/iterations:1/real_time", 1))
                for name, session in f["sessions"].items():
                    if r[name] and "failed" in r[name][-1]:
                        continue  # a session that went wrong once is not timed again
                    work = os.path.join(build, "bench-work", f"{size_mb}mb", name)
                    r[name].append(run_session(build, f["file"], session, work))
    results = {}
    for size_mb, f in files.items():
        figures = {"file": f["file"], "bytes": f["bytes"], "blocks": f["blocks"]}
        figures.update({kind: combine(r) for kind, r in runs[size_mb].items()})
        # A later interface file of the run: many TKINITs in one process.
        figures["next_unchanged"] = google_benchmark(
            build, f["file"], "BM_NextInterfaceFile/changed:0/real_time", 3)
        figures["next_changed"] = google_benchmark(
            build, f["file"], "BM_NextInterfaceFile/changed:1/real_time", 3)
        # What the writers' toolkit calls cost beside the load.
        figures["curve_access"] = google_benchmark(build, f["file"],
                                                   "BM_CurveAccess/24/real_time", 3)
        results[size_mb] = figures
    return results


def duration(seconds):
    return f"{seconds * 1000:.1f} ms" if seconds >= 0.001 else f"{seconds * 1e6:.1f} us"


def report(results, info, repetitions):
    lines = []
    add = lines.append
    add("CURVEX large-run benchmark")
    add(f"machine: {info['nproc']} processors, {info['cpu']}, {info['memory']} memory, "
        f"Linux {info['kernel']}")
    add(f"times: the fastest and the median of {repetitions} runs ({3 * repetitions} for the "
        "10 MB file); the targets and ratios take the fastest, since a shared machine only ever "
        "adds time; memory is the highest peak resident set size; ratios are to the floor of "
        "the same file, measured in this run")
    kernel = next(iter(results.values()))["floor"].get("label", "")
    if kernel:
        add(f"simdjson kernels: {kernel}")
    add("")
    header = (f"{'file':>10} {'figure':<34} {'fastest':>10} {'median':>10} {'x floor':>8} "
              f"{'peak MiB':>9} {'x file':>7}")
    add(header)
    add("-" * len(header))
    failures = []
    for size_mb, r in results.items():
        mib = r["bytes"] / MIB
        name = f"{r['bytes'] / MB:.1f} MB"
        floor = r["floor"]["seconds"]
        rows = [("floor (simdjson reads every number)", r["floor"]),
                ("floor, file in the toolkit's buffer", r["floor_buffer"]),
                ("TKINIT to first block list", r["load"]),
                ("QERN session, 24 curves", r["qern"]),
                ("QELS session, 10 curves", r["qels"]),
                ("QELS session, 1 file of 1 curve", r["one_file"]),
                ("QELS session, 2 files of 1 curve", r["two_files"]),
                ("next interface file, unchanged", r["next_unchanged"]),
                ("next interface file, file changed", r["next_changed"]),
                ("toolkit reads of 24 curves", r["curve_access"])]
        for label, f in rows:
            if "failed" in f:
                add(f"{name:>10} {label:<34} {'FAILED':>10}")
                failures.append(f["failed"])
            else:
                t = f["seconds"]
                add(f"{name:>10} {label:<34} {duration(t):>10} {duration(f['median']):>10} "
                    f"{t / floor:>8.2f} "
                    f"{f['peak_rss_MiB']:>9.1f} {f['peak_rss_MiB'] / mib:>7.2f}")
            name = ""
        add(f"{'':>10} {'numbers read by the floor':<34} {r['floor']['numbers'][0]:>10}")
    add("")
    add("Targets")
    verdicts = []

    def target(ok, text):
        verdicts.append(ok)
        add(f"  {'met' if ok else 'NOT MET':<8} {text}")

    def failed(f, text):
        if "failed" in f:
            target(False, f"{text}: the session failed")
            return True
        return False

    for size_mb, r in results.items():
        floor = r["floor"]["seconds"]
        for key, label in (("qern", "QERN session"), ("qels", "QELS session")):
            text = f"{label} on {r['bytes'] / MB:.0f} MB at most {SESSION_TARGET} x floor"
            if failed(r[key], text):
                continue
            ratio = r[key]["seconds"] / floor
            target(ratio <= SESSION_TARGET, f"{text}: {r[key]['seconds'] * 1000:.0f} ms = "
                   f"{ratio:.2f} x {floor * 1000:.0f} ms")
    for size_mb, r in results.items():
        limit = (2 * r["bytes"] + 20 * MB) / MIB
        for key, label in (("load", "load"), ("qern", "QERN session"), ("qels", "QELS session")):
            text = (f"{label} peak memory on {r['bytes'] / MB:.0f} MB at most 2 x file + 20 MB "
                    f"= {limit:.0f} MiB")
            if failed(r[key], text):
                continue
            peak = r[key]["peak_rss_MiB"]
            target(peak <= limit, f"{text}: {peak:.0f} MiB")
    if 10 in results and 500 in results:
        small, large = results[10], results[500]
        expected = 50 * small["load"]["seconds"]
        actual = large["load"]["seconds"]
        deviation = actual / expected - 1
        per_byte = (actual / large["bytes"]) / (small["load"]["seconds"] / small["bytes"]) - 1
        target(abs(deviation) <= LINEARITY_TOLERANCE,
               f"load time linear: 500 MB load within 10 % of 50 x the 10 MB load = "
               f"{expected * 1000:.0f} ms: {actual * 1000:.0f} ms ({deviation:+.1%}; per byte "
               f"{per_byte:+.1%}; files {large['bytes'] / small['bytes']:.2f} x apart)")
    else:
        add("  (load linearity needs the 10 and 500 MB files)")
    for size_mb, r in results.items():
        # In the toolkit, each repetition of a run of TKINITs: no read at all
        # while the file is unchanged, one read for every TKINIT after it changed.
        # In the real binary: a second interface file costs less than half the
        # floor, while reading the file again would cost at least the floor.
        unchanged, changed = r["next_unchanged"], r["next_changed"]
        floor = r["floor"]["seconds"]
        text = (f"second interface file on {r['bytes'] / MB:.0f} MB reads the file only when it "
                f"changed")
        counted = (all(n == 0 for n in unchanged["summary_reads"]) and
                   changed["summary_reads"] == changed["iterations"])
        counts = (f"unchanged {sum(unchanged['summary_reads'])} reads in "
                  f"{sum(unchanged['iterations'])} TKINITs, {unchanged['seconds'] * 1e6:.0f} us "
                  f"each; changed {sum(changed['summary_reads'])} reads in "
                  f"{sum(changed['iterations'])} TKINITs, {changed['seconds'] * 1000:.0f} ms each")
        if "failed" in r["one_file"] or "failed" in r["two_files"]:
            target(False, f"{text}: {counts}; the sessions of one and two files failed")
            continue
        extra = r["two_files"]["seconds"] - r["one_file"]["seconds"]
        target(counted and extra < 0.5 * floor,
               f"{text}: {counts}; the second file of a session adds {extra * 1000:.1f} ms "
               f"(floor {floor * 1000:.0f} ms)")
    add("")
    add("every target met" if all(verdicts) else
        f"{verdicts.count(False)} of {len(verdicts)} targets NOT met")
    for f in failures:
        add(f"failed: {f}")
    return "\n".join(lines), not failures


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--build", required=True)
    parser.add_argument("--sizes", default="10,100,500",
                        help="file sizes in MB, of " + ", ".join(map(str, SIZES)))
    parser.add_argument("--repetitions", type=int, default=7)
    args = parser.parse_args()
    sizes = [int(s) for s in args.sizes.split(",")]
    if any(s not in SIZES for s in sizes):
        parser.error("sizes must be among " + ", ".join(map(str, SIZES)))
    if not os.path.exists("/usr/bin/time"):
        raise SystemExit("/usr/bin/time is missing (Debian package time)")
    build = os.path.abspath(args.build)
    info = machine()
    results = measure(build, sizes, args.repetitions)
    text, sessions_ran = report(results, info, args.repetitions)
    print()
    print(text)
    with open(os.path.join(build, "bench-report.txt"), "w", encoding="utf-8") as f:
        f.write(text + "\n")
    with open(os.path.join(build, "bench-report.json"), "w", encoding="utf-8") as f:
        json.dump({"machine": info, "repetitions": args.repetitions,
                   "results": {str(k): v for k, v in results.items()}}, f, indent=1)
    # A target not met is a figure to report; a session that went wrong is a fault.
    return 0 if sessions_ran else 1


if __name__ == "__main__":
    sys.exit(main())
