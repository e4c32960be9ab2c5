#!/usr/bin/env python3
"""Times several commands in interleaved rounds and reports paired ratios.

Each round runs every command once, in an order rotated from round to round,
each after an optional preparation command (for example dropping the page
cache). A command's ratio is taken round by round against the reference
command of the same round, so that a machine whose speed drifts during the
run still gives fair ratios; the median of those ratios is the figure to
quote, beside their smallest and largest (how noisy the machine was). Peak
memory is the command's own maximum resident set size, and CPU time its user
and system time (/usr/bin/time), with its paired median ratio too: on a busy
machine it moves less than the elapsed time.

usage: rounds.py [--rounds R] [--warmup W] [--before 'CMD'] [--ref NAME] [--json FILE]
                 NAME='COMMAND' [NAME='COMMAND' ...]
"""
import argparse
import json
import os
import shlex
import statistics
import subprocess
import sys
import tempfile
import time


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--rounds", type=int, default=5)
    ap.add_argument("--warmup", type=int, default=0, help="untimed rounds first")
    ap.add_argument("--before", default="", help="shell command run before every timed command")
    ap.add_argument("--ref", default="", help="the reference (default: the first command)")
    ap.add_argument("--json", default="", help="write every run's figures to this file")
    ap.add_argument("commands", nargs="+", metavar="NAME=COMMAND")
    a = ap.parse_args()
    cmds = []
    for c in a.commands:
        name, sep, line = c.partition("=")
        if not sep or not name or not line:
            sys.exit(f"rounds: not NAME=COMMAND: {c}")
        cmds.append((name, shlex.split(line)))
    names = [n for n, _ in cmds]
    ref = a.ref or names[0]
    if ref not in names:
        sys.exit(f"rounds: no command named {ref}")
    times = {n: [] for n in names}
    peaks = {n: [] for n in names}
    cpus = {n: [] for n in names}
    failures = {n: 0 for n in names}
    fd, peak_file = tempfile.mkstemp(prefix="rounds-peak-")
    os.close(fd)
    for r in range(a.warmup + a.rounds):
        timed = r >= a.warmup
        k = r % len(cmds)
        for name, argv in cmds[k:] + cmds[:k]:
            # Popen.communicate reaps the child; its rusage is taken with wait4 instead.
            if a.before:
                subprocess.run(a.before, shell=True, check=True)
            start = time.perf_counter()
            with open(os.devnull, "wb") as null:
                code = subprocess.call(["/usr/bin/time", "-f", "%M %U %S", "-o", peak_file] + argv,
                                       stdout=null, stderr=subprocess.DEVNULL)
            elapsed = time.perf_counter() - start
            if code not in (0, 1):  # 1: a tool that met unreadable folders
                failures[name] += 1
            if timed:
                times[name].append(elapsed)
                with open(peak_file) as f:
                    fields = f.read().split()[-3:]
                    peaks[name].append(int(fields[0]) / 1024.0)
                    cpus[name].append(float(fields[1]) + float(fields[2]))
            print(f"  {'round' if timed else 'warm-up'} {r - a.warmup + 1 if timed else r + 1}: "
                  f"{name} {elapsed:.3f} s", file=sys.stderr, flush=True)
    print(f"{'command':<22} {'median s':>9} {'min s':>8} {'max s':>8} {'/' + ref + ' (paired median)':>28} "
          f"{'(paired min-max)':>17} {'peak MiB':>9} {'cpu s':>7} {'cpu /' + ref:>12}")
    for n in names:
        ratios = [t / rt for t, rt in zip(times[n], times[ref])]
        spread = f"{min(ratios):.3f}-{max(ratios):.3f}"
        cpu_ratios = [c / rc for c, rc in zip(cpus[n], cpus[ref]) if rc > 0]
        print(f"{n:<22} {statistics.median(times[n]):9.3f} {min(times[n]):8.3f} {max(times[n]):8.3f} "
              f"{statistics.median(ratios):28.3f} {spread:>17} {statistics.median(peaks[n]):9.1f}"
              f" {statistics.median(cpus[n]):7.2f} {statistics.median(cpu_ratios) if cpu_ratios else 0:12.3f}"
              + (f"  ({failures[n]} runs failed)" if failures[n] else ""))
    os.unlink(peak_file)
    if a.json:
        with open(a.json, "w") as f:
            json.dump({"ref": ref, "times": times, "peak_mib": peaks, "cpu_s": cpus}, f, indent=1)


if __name__ == "__main__":
    main()
