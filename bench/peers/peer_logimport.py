#!/usr/bin/env python3
"""The log text import's peer: pandas.read_csv of logimport_1M_x_20.csv, the raw log
BM_LogImportCsv imports (1,000,000 lines: a date and time, a depth and 18
curves), the first column read as dates. Best of 3."""
import os
import sys
import time


def main():
    datadir = sys.argv[1] if len(sys.argv) > 1 else "bench-data"
    try:
        import pandas as pd
    except ImportError:
        print("SKIP pandas is not installed")
        return 0
    path = os.path.join(datadir, "logimport_1M_x_20.csv")
    if not os.path.exists(path):
        print(f"SKIP no {path}: run BM_LogImportCsv first")
        return 0
    best = float("inf")
    for _ in range(3):
        t0 = time.perf_counter()
        frame = pd.read_csv(path, header=None, parse_dates=[0])
        best = min(best, time.perf_counter() - t0)
        del frame
    print(f"PEER BM_LogImportCsv/iterations:3 {best:.6f} pandas read_csv with dates")
    return 0


if __name__ == "__main__":
    sys.exit(main())
