#!/usr/bin/env python3
"""The command line's whole processes against Qt's own console tool.

Usage: bench/start_times.py [BUILD] [ROUNDS]   (BUILD: the build folder, build by default; 10 rounds)

Each round runs, one after the other, `qtpaths6 --version`, `zelt --version`, `zelt help` and the
example's list of elements as an edit table (a copy of the example and of the build's database in a
temporary folder). Printed: each process's median wall time and the median of the rounds' ratios
to qtpaths6, so that a slow spell of a shared machine moves both sides of a ratio alike.
"""
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time


def timed(args, env):
    start = time.perf_counter()
    done = subprocess.run(args, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    elapsed = time.perf_counter() - start
    if done.returncode != 0:
        sys.exit(f"{' '.join(args)} ended with {done.returncode}: {done.stderr.decode(errors='replace')}")
    return elapsed


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build")
    rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 10
    source = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    zelt = os.path.join(build, "zelt")
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
    with tempfile.TemporaryDirectory() as work:
        shutil.copytree(os.path.join(source, "examples", "altium"), os.path.join(work, "altium"))
        database = shutil.copy(os.path.join(build, "BAZA.db"), os.path.join(work, "BAZA.db"))
        runs = {
            "qtpaths6 --version": ["qtpaths6", "--version"],
            "zelt --version": [zelt, "--version"],
            "zelt help": [zelt, "help"],
            "zelt generate (ПЭ3, edit table)": [
                zelt, "generate", "--doc", "pe3", "--layout", "edit", "--db", database, "--out",
                os.path.join(work, "out"), "--overwrite", os.path.join(work, "altium", "Amplifier.PrjPcb")],
        }
        for args in runs.values():  # warm-up
            timed(args, env)
        times = {name: [] for name in runs}
        for _ in range(rounds):
            for name, args in runs.items():
                times[name].append(timed(args, env))
    floor = times["qtpaths6 --version"]
    for name, seconds in times.items():
        line = f"{name:34s} {statistics.median(seconds) * 1000:7.1f} ms"
        if name != "qtpaths6 --version":
            ratio = statistics.median(t / f for t, f in zip(seconds, floor))
            line += f"   {ratio:5.2f}× qtpaths6"
        print(line)


if __name__ == "__main__":
    main()
