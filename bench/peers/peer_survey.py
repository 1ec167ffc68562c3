#!/usr/bin/env python3
"""The survey walk's peer: a vectorised numpy minimum-curvature kernel on the
stations BM_SurveyWalk100k wrote to survey_100k.csv, computing the columns the
walk computes (dogleg severity capped at 99.99, cumulative dogleg, TVD, north,
east, reach and its direction, vertical section on 45 degrees, horizontal
projection, toolface). Best of 3. The label carries the largest difference
from our positions (survey_100k_ours.csv)."""
import os
import sys

from peerkit import best_of, datafile, report

VSECT_AZIMUTH = 45.0


def main():
    try:
        import numpy as np
    except ImportError:
        print("SKIP numpy is not installed")
        return 0
    stations = datafile("survey_100k.csv", "BM_SurveyWalk100k")
    if stations is None:
        return 0
    ours = os.path.join(os.path.dirname(stations), "survey_100k_ours.csv")
    md, inc, azi = np.loadtxt(stations, delimiter=",", skiprows=1, unpack=True)

    def walk():
        i = np.radians(inc)
        a = np.radians(azi)
        si, ci, sa, ca = np.sin(i), np.cos(i), np.sin(a), np.cos(a)
        i1, i2, a1, a2 = i[:-1], i[1:], a[:-1], a[1:]
        da = a2 - a1
        cosb = np.cos(i2 - i1) - si[:-1] * si[1:] * (1.0 - np.cos(da))
        beta = np.arccos(np.clip(cosb, -1.0, 1.0))
        small = beta < 1e-9
        rf = np.where(small, 1.0, 2.0 / np.where(small, 1.0, beta) * np.tan(beta / 2.0))
        length = np.diff(md)
        half = length / 2.0 * rf
        zero = np.zeros(1)
        north = np.concatenate((zero, np.cumsum(half * (si[:-1] * ca[:-1] + si[1:] * ca[1:]))))
        east = np.concatenate((zero, np.cumsum(half * (si[:-1] * sa[:-1] + si[1:] * sa[1:]))))
        tvd = np.concatenate((zero, np.cumsum(half * (ci[:-1] + ci[1:]))))
        beta_deg = np.degrees(beta)
        severity = np.concatenate((zero, np.minimum(beta_deg / length * 100.0, 99.99)))
        cumdogleg = np.concatenate((zero, np.cumsum(beta_deg)))
        reach = np.hypot(north, east)
        actdir = np.degrees(np.arctan2(east, north))
        vsect = reach * np.cos(np.radians(actdir - VSECT_AZIMUTH))
        # Horizontal length: the chord lengthened to the arc of the azimuth turn.
        chord = np.hypot(np.diff(north), np.diff(east))
        # Half the azimuth turn taken the short way; none from or to vertical,
        # and below 1e-5 degrees the chord is the arc.
        dad = azi[1:] - azi[:-1]
        turn = np.radians(np.where((inc[:-1] == 0) | (inc[1:] == 0), 0.0, dad - 360.0 * np.round(dad / 360.0)) / 2.0)
        straight = np.abs(turn) <= np.radians(1e-5)
        arc = chord * np.where(straight, 1.0, np.abs(np.where(straight, 1.0, turn) / np.sin(np.where(straight, 1.0, turn))))
        unwrapped = np.concatenate((zero, np.cumsum(arc)))
        right = si[1:] * np.sin(da)
        high = ci[:-1] * si[1:] * np.cos(da) - si[:-1] * ci[1:]
        tf = np.degrees(np.arctan2(right, high)) % 360.0
        tf = np.where((inc[1:] >= 5.0) & (severity[1:] >= 0.01) & (si[:-1] != 0), tf, 0.0)
        toolface = np.concatenate((zero, tf))
        return north, east, tvd, severity, cumdogleg, reach, actdir, vsect, unwrapped, toolface

    best, cols = best_of(3, walk)
    north, east, tvd = cols[:3]
    label = "numpy minimum curvature, the same columns"
    if os.path.exists(ours):
        _, n2, e2, t2 = np.loadtxt(ours, delimiter=",", skiprows=1, unpack=True)
        if len(n2) == len(north):
            diff = max(np.max(np.abs(north - n2)), np.max(np.abs(east - e2)), np.max(np.abs(tvd - t2)))
            label += f" (largest position difference from ours {diff:.1e} ft)"
    report("BM_SurveyWalk100k", best, label)
    return 0


if __name__ == "__main__":
    sys.exit(main())
