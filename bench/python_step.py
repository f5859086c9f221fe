#!/usr/bin/env python3
"""Stepping from Python against the runner, and the cost of reading positions every pass.

    PYTHONPATH=build/python /usr/bin/python3 bench/python_step.py build/tools/gelvora-sim \
        [--baseline OTHER/gelvora-sim]

For each lattice size the runner's passes (a run of N steps less a run of 0 steps, both
writing to /dev/null) and World.step(N) are timed in turn, interleaved, and the medians
of the rounds are printed; then step(N) with a callback that only takes the positions view,
one that sums it, and one that copies it; with --baseline, another build of the runner
too. Wall-clock seconds, one thread (--threads 1) so that the machine's load matters least.
"""

import argparse
import statistics
import subprocess
import time

import numpy as np

import gelvora


def runner_seconds(program, size, steps):
    args = [program, "--lattice", str(size), str(size), str(size), "--threads", "1",
            "--out", "/dev/null", "--steps", str(steps)]
    start = time.perf_counter()
    subprocess.run(args, check=True)
    return time.perf_counter() - start


def python_seconds(size, steps, callback=None):
    world = gelvora.World.lattice(size, size, size, threads=1)
    start = time.perf_counter()
    world.step(steps, callback)
    return time.perf_counter() - start


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("runner", help="the gelvora-sim program")
    parser.add_argument("--rounds", type=int, default=7)
    parser.add_argument("--baseline", help="another gelvora-sim to time beside it")
    args = parser.parse_args()
    callbacks = {
        "view only": lambda w: w.positions,
        "view and sum": lambda w: float(np.sum(w.positions[:, 1])),
        "copy": lambda w: w.positions.copy(),
    }
    for size, steps in ((16, 2000), (32, 250)):
        times = {"runner": [], "python": [], **{name: [] for name in callbacks}}
        if args.baseline:
            times["baseline runner"] = []
        for _ in range(args.rounds):
            setup = runner_seconds(args.runner, size, 0)
            times["runner"].append(runner_seconds(args.runner, size, steps) - setup)
            if args.baseline:
                setup = runner_seconds(args.baseline, size, 0)
                times["baseline runner"].append(runner_seconds(args.baseline, size, steps) - setup)
            times["python"].append(python_seconds(size, steps))
            for name, callback in callbacks.items():
                times[name].append(python_seconds(size, steps, callback))
        runner = statistics.median(times["runner"])
        print(f"{size}^3, {steps} passes (median of {args.rounds} rounds):")
        for name, values in times.items():
            median = statistics.median(values)
            print(f"  {name:16s} {1e3 * median / steps:8.3f} ms/pass  {median / runner:6.3f} x runner")


if __name__ == "__main__":
    main()
