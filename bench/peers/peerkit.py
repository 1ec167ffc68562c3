"""What every peer script shares: the data directory, its generated file, and
the best of a few timed runs."""
import os
import sys
import time


def datafile(name, benchmark):
    """The path of a generated file in the data directory (argv[1], default
    bench-data); None, with a SKIP line for compare.py, when it is missing."""
    datadir = sys.argv[1] if len(sys.argv) > 1 else "bench-data"
    path = os.path.join(datadir, name)
    if not os.path.exists(path):
        print(f"SKIP no {path}: run {benchmark} first")
        return None
    return path


def best_of(runs, work):
    """The shortest wall time of runs calls of work(), and its last result."""
    best, result = float("inf"), None
    for _ in range(runs):
        t0 = time.perf_counter()
        result = work()
        best = min(best, time.perf_counter() - t0)
    return best, result


def report(benchmark, seconds, label):
    print(f"PEER {benchmark} {seconds:.6f} {label}")
