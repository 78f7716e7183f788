#!/usr/bin/env python3
"""Times the duplicate finder against jdupes, rdfind and rmlint on one tree and checks their sets agree.

Each tool runs once to warm the page cache, then --runs times; the table shows the median wall time,
CPU time (user + system) and peak resident memory of the runs. Before the sets are compared, what the
finder deliberately leaves out is taken out of every tool's sets: empty files, files without allocated
blocks, symbolic links, files inside packages, and second paths of one file (hard links). A set left with
fewer than two files is dropped. Sets are then compared as sets of (device, inode).

    bench/duplicates/generate_tree.py /tmp/tree
    bench/duplicates/compare.py --finder build/default/bench/sorvane_duplicates_bench /tmp/tree
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

PACKAGE_EXTENSIONS = {"app", "bundle", "framework", "plugin", "appex", "xcodeproj", "xcworkspace", "playground",
                      "photoslibrary", "sparsebundle", "rtfd"}


def run(command, cwd, output_path):
    """Runs a command with its output to a file; gives (wall seconds, cpu seconds, peak KiB).

    A child's peak resident size counts the memory of the process that started it as it was when it
    started (the kernel carries it over the exec), so this script holds no output while it times: the
    outputs wait in files until every run is done.
    """
    with open(output_path, "wb") as out:
        started = time.monotonic()
        process = subprocess.Popen(command, cwd=cwd, stdout=out, stderr=subprocess.DEVNULL)
        _, status, usage = os.wait4(process.pid, 0)
        wall = time.monotonic() - started
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"{command[0]} failed with status {status}")
    return wall, usage.ru_utime + usage.ru_stime, usage.ru_maxrss


def read_output(path):
    with open(path, encoding="utf-8", errors="surrogateescape") as output:
        return output.read()


def blank_line_sets(text):
    """Sets in the fdupes style: one path a line, sets separated by blank lines."""
    sets, current = [], []
    for line in text.split("\n"):
        if line:
            current.append(line)
        elif current:
            sets.append(current)
            current = []
    if current:
        sets.append(current)
    return sets


def rdfind_sets(report_path):
    """rdfind's report: `duptype id depth size device inode priority name`, one set per |id|."""
    sets = {}
    with open(report_path, encoding="utf-8", errors="surrogateescape") as report:
        for line in report:
            if line.startswith("#"):
                continue
            fields = line.rstrip("\n").split(" ", 7)
            sets.setdefault(abs(int(fields[1])), []).append(fields[7])
    return list(sets.values())


def inside_package(path):
    components = path.split("/")[:-1]
    return any("." in c[1:] and c.rsplit(".", 1)[1].lower() in PACKAGE_EXTENSIONS for c in components)


def normalised(sets, base):
    """The sets as frozensets of (device, inode), without what the finder leaves out."""
    result = set()
    for paths in sets:
        files = set()
        for path in paths:
            path = os.path.join(base, path)
            try:
                status = os.lstat(path)
            except OSError:
                continue
            if (not os.path.isfile(path) or os.path.islink(path) or status.st_size == 0 or status.st_blocks == 0
                    or inside_package(path)):
                continue
            files.add((status.st_dev, status.st_ino))
        if len(files) >= 2:
            result.add(frozenset(files))
    return result


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("tree")
    parser.add_argument("--finder", required=True, help="the sorvane_duplicates_bench program")
    parser.add_argument("--runs", type=int, default=3)
    args = parser.parse_args()
    tree = os.path.abspath(args.tree)
    finder = os.path.abspath(args.finder)
    work = tempfile.mkdtemp(prefix="sorvane-dupbench-")
    rdfind_report = os.path.join(work, "rdfind.txt")
    rmlint_report = os.path.join(work, "rmlint.txt")

    def read_rmlint(_):
        with open(rmlint_report, encoding="utf-8", errors="surrogateescape") as report:
            return blank_line_sets(report.read())

    tools = [
        ("sorvane", [finder, tree], blank_line_sets),
        ("jdupes", ["jdupes", "-r", tree], blank_line_sets),
        ("rdfind", ["rdfind", "-dryrun", "true", "-outputname", rdfind_report, tree],
         lambda _: rdfind_sets(rdfind_report)),
        ("rmlint", ["rmlint", "-T", "df", "-o", f"fdupes:{rmlint_report}", tree], read_rmlint),
    ]
    for name, command, _ in tools:
        if shutil.which(command[0]) is None:
            print(f"{name}: not installed, skipped", file=sys.stderr)
    tools = [tool for tool in tools if shutil.which(tool[1][0]) is not None]
    # Runs alternate between the tools, so that a busy machine or a shrinking page cache weighs on all.
    samples = {name: [] for name, _, _ in tools}
    outputs = {name: os.path.join(work, f"{name}.out") for name, _, _ in tools}
    for _ in range(args.runs):
        for name, command, _ in tools:
            run(command, work, outputs[name])  # warms the page cache for this tool's run
            samples[name].append(run(command, work, outputs[name]))
    rows, reference = [], None
    for name, _, parse in tools:
        runs = samples[name]
        found = normalised(parse(read_output(outputs[name])), work)
        reference = found if reference is None else reference
        same = "yes" if found == reference else f"no ({len(found - reference)} extra, {len(reference - found)} missing)"
        rows.append((name, statistics.median(s[0] for s in runs), statistics.median(s[1] for s in runs),
                     max(s[2] for s in runs), len(found), same))
    shutil.rmtree(work)
    print(f"{'tool':<8} {'wall s':>8} {'cpu s':>8} {'peak MiB':>9} {'sets':>7}  same sets as sorvane")
    for name, wall, cpu, peak, count, same in rows:
        print(f"{name:<8} {wall:>8.2f} {cpu:>8.2f} {peak / 1024:>9.1f} {count:>7}  {same}")


if __name__ == "__main__":
    main()
