#!/usr/bin/env python3
"""Stepping from Python against the runner, and the cost of reading positions every pass.

    PYTHONPATH=build/python /usr/bin/python3 bench/python_step.py build/tools/gelvora-sim \
        [--baseline OTHER/gelvora-sim]

For each lattice size the runner's passes (a run of N steps less a run of 0 steps, both
writing to /dev/null) and World.step(N) are timed in turn, interleaved, and the medians
of the rounds are printed; then step(N) with a callback that only takes the positions view,
one that sums it, and one that copies it; with --baseline, another build of the runner
too. Wall-clock and processor seconds (the runner's from its rusage), one thread
(--threads 1) so that the machine's load matters least.
"""

import argparse
import resource
import statistics
import subprocess
import time

import numpy as np

import gelvora


def children_cpu():
    usage = resource.getrusage(resource.RUSAGE_CHILDREN)
    return usage.ru_utime + usage.ru_stime


def runner_seconds(program, size, steps):
    """(wall, processor) seconds of one run."""
    args = [program, "--lattice", str(size), str(size), str(size), "--threads", "1",
            "--out", "/dev/null", "--steps", str(steps)]
    cpu, start = children_cpu(), time.perf_counter()
    subprocess.run(args, check=True)
    return time.perf_counter() - start, children_cpu() - cpu


def python_seconds(size, steps, callback=None):
    """(wall, processor) seconds of world.step(steps)."""
    world = gelvora.World.lattice(size, size, size, threads=1)
    cpu, start = time.process_time(), time.perf_counter()
    world.step(steps, callback)
    return time.perf_counter() - start, time.process_time() - cpu


def minus(a, b):
    return tuple(x - y for x, y in zip(a, b))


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
            times["runner"].append(minus(runner_seconds(args.runner, size, steps), setup))
            if args.baseline:
                setup = runner_seconds(args.baseline, size, 0)
                times["baseline runner"].append(
                    minus(runner_seconds(args.baseline, size, steps), setup))
            times["python"].append(python_seconds(size, steps))
            for name, callback in callbacks.items():
                times[name].append(python_seconds(size, steps, callback))
        medians = {name: [statistics.median(v[i] for v in values) for i in (0, 1)]
                   for name, values in times.items()}
        runner = medians["runner"]
        print(f"{size}^3, {steps} passes (median of {args.rounds} rounds; wall, then processor time):")
        for name, (wall, cpu) in medians.items():
            print(f"  {name:16s} {1e3 * wall / steps:8.3f} ms/pass {wall / runner[0]:6.3f} x   "
                  f"{1e3 * cpu / steps:8.3f} ms/pass {cpu / runner[1]:6.3f} x runner")


if __name__ == "__main__":
    main()
