#!/usr/bin/env python3
"""The log filter's peer: a pandas boolean mask on the same 1,000,000 rows.

The benchmark filterDepth compares depths as the log window shows them (stored
in feet, shown in metres rounded to 2 decimals) with "DEPTH > 2000"; the mask
does the same work: convert, round, compare, and take the rows.
Usage: peer_logfilter.py <datadir>
"""
import os
import sys
import time


def main():
    datadir = sys.argv[1] if len(sys.argv) > 1 else "bench-data"
    path = os.path.join(datadir, "log_1M_x_20.csv")
    if not os.path.exists(path):
        print("SKIP log_1M_x_20.csv not found (run the benchmark filterDepth first)")
        return
    try:
        import numpy as np
        import pandas as pd
    except ImportError as e:
        print("SKIP %s" % e)
        return
    df = pd.read_csv(path)
    best = None
    for _ in range(3):
        t0 = time.perf_counter()
        shown = np.round(df["DEPTH"].to_numpy() * 0.3048, 2)
        rows = df[shown > 2000]
        t = time.perf_counter() - t0
        best = t if best is None else min(best, t)
    assert len(rows) > 0
    print("PEER filterDepth/iterations:5 %.6f pandas boolean mask (%d rows)" % (best, len(rows)))


if __name__ == "__main__":
    main()
