#!/usr/bin/env python3
"""The log filter's peer: a pandas boolean mask on the same 1,000,000 rows.

The benchmark filterDepth compares depths as the log window shows them (stored
in feet, shown in metres rounded to 2 decimals) with "DEPTH > 2000"; the mask
does the same work: convert, round, compare, and take the rows.
Usage: peer_logfilter.py <datadir>
"""
from peerkit import best_of, datafile, report


def main():
    path = datafile("log_1M_x_20.csv", "filterDepth")
    if path is None:
        return
    try:
        import numpy as np
        import pandas as pd
    except ImportError as e:
        print("SKIP %s" % e)
        return
    df = pd.read_csv(path)

    def mask():
        shown = np.round(df["DEPTH"].to_numpy() * 0.3048, 2)
        return df[shown > 2000]

    best, rows = best_of(3, mask)
    assert len(rows) > 0
    report("filterDepth/iterations:5", best, "pandas boolean mask (%d rows)" % len(rows))


if __name__ == "__main__":
    main()
