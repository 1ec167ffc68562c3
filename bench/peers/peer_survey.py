#!/usr/bin/env python3
"""The survey walk's peer: a vectorised numpy minimum-curvature kernel (north,
east and TVD of every station, with the dogleg and ratio factor per interval)
on the stations BM_SurveyWalk100k wrote to survey_100k.csv. Best of 3. The
label carries the largest difference from our positions (survey_100k_ours.csv)."""
import os
import sys
import time


def main():
    datadir = sys.argv[1] if len(sys.argv) > 1 else "bench-data"
    try:
        import numpy as np
    except ImportError:
        print("SKIP numpy is not installed")
        return 0
    stations = os.path.join(datadir, "survey_100k.csv")
    ours = os.path.join(datadir, "survey_100k_ours.csv")
    if not os.path.exists(stations):
        print(f"SKIP no {stations}: run BM_SurveyWalk100k first")
        return 0
    md, inc, azi = np.loadtxt(stations, delimiter=",", skiprows=1, unpack=True)

    def walk():
        i = np.radians(inc)
        a = np.radians(azi)
        si, ci, sa, ca = np.sin(i), np.cos(i), np.sin(a), np.cos(a)
        cosb = np.cos(i[1:] - i[:-1]) - si[:-1] * si[1:] * (1.0 - np.cos(a[1:] - a[:-1]))
        beta = np.arccos(np.clip(cosb, -1.0, 1.0))
        small = beta < 1e-9
        rf = np.where(small, 1.0, 2.0 / np.where(small, 1.0, beta) * np.tan(beta / 2.0))
        half = np.diff(md) / 2.0 * rf
        north = np.concatenate(([0.0], np.cumsum(half * (si[:-1] * ca[:-1] + si[1:] * ca[1:]))))
        east = np.concatenate(([0.0], np.cumsum(half * (si[:-1] * sa[:-1] + si[1:] * sa[1:]))))
        tvd = np.concatenate(([0.0], np.cumsum(half * (ci[:-1] + ci[1:]))))
        return north, east, tvd

    best = float("inf")
    for _ in range(3):
        t0 = time.perf_counter()
        north, east, tvd = walk()
        best = min(best, time.perf_counter() - t0)
    label = "numpy minimum curvature"
    if os.path.exists(ours):
        _, n2, e2, t2 = np.loadtxt(ours, delimiter=",", skiprows=1, unpack=True)
        if len(n2) == len(north):
            diff = max(np.max(np.abs(north - n2)), np.max(np.abs(east - e2)), np.max(np.abs(tvd - t2)))
            label += f" (largest position difference from ours {diff:.1e} ft)"
    print(f"PEER BM_SurveyWalk100k {best:.6f} {label}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
