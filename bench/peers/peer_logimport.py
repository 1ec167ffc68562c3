#!/usr/bin/env python3
"""The log text import's peer: pandas.read_csv of logimport_1M_x_20.csv, the raw log
BM_LogImportCsv imports (1,000,000 lines: a date and time, a depth and 18
curves), the first column read as dates. Best of 3."""
import sys

from peerkit import best_of, datafile, report


def main():
    try:
        import pandas as pd
    except ImportError:
        print("SKIP pandas is not installed")
        return 0
    path = datafile("logimport_1M_x_20.csv", "BM_LogImportCsv")
    if path is None:
        return 0
    best, _ = best_of(3, lambda: pd.read_csv(path, header=None, parse_dates=[0]))
    report("BM_LogImportCsv/iterations:3", best, "pandas read_csv with dates")
    return 0


if __name__ == "__main__":
    sys.exit(main())
