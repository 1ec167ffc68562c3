#!/usr/bin/env python3
"""Runs every peer script beside the benchmarks and prints our time against the peer's.

Usage: compare.py DATADIR RESULTS.json [RESULTS.json ...]

Each bench/peers/peer_*.py is run as `peer_x.py DATADIR`; it times the same work
on the files the benchmarks wrote into DATADIR and prints lines
    PEER <benchmark name as in the JSON> <seconds> <label>
or  SKIP <reason>
The ratio is our real time over the peer's: below 1 we are faster.
"""
import glob
import json
import os
import subprocess
import sys

UNIT = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}


def our_times(paths):
    times = {}
    for path in paths:
        try:
            with open(path) as f:
                data = json.load(f)
        except (OSError, ValueError) as e:
            print(f"(no results in {path}: {e})")
            continue
        for b in data.get("benchmarks", []):
            if b.get("run_type", "iteration") != "iteration":
                continue
            times[b["name"]] = b["real_time"] * UNIT.get(b.get("time_unit", "ns"), 1e-9)
    return times


def main():
    if len(sys.argv) < 3:
        print(__doc__)
        return 2
    datadir, results = sys.argv[1], sys.argv[2:]
    ours = our_times(results)
    here = os.path.dirname(os.path.abspath(__file__))
    rows = []
    for script in sorted(glob.glob(os.path.join(here, "peer_*.py"))):
        name = os.path.basename(script)
        try:
            out = subprocess.run([sys.executable, script, datadir], capture_output=True,
                                 text=True, timeout=1800)
        except subprocess.TimeoutExpired:
            print(f"{name}: timed out")
            continue
        if out.returncode != 0:
            print(f"{name}: failed ({out.stderr.strip().splitlines()[-1:]})")
            continue
        for line in out.stdout.splitlines():
            parts = line.split(None, 3)
            if parts[:1] == ["SKIP"]:
                print(f"{name}: skipped: {line[5:]}")
            elif parts[:1] == ["PEER"] and len(parts) >= 3:
                bench, secs = parts[1], float(parts[2])
                label = parts[3] if len(parts) > 3 else name
                rows.append((bench, ours.get(bench), label, secs))
    if not rows:
        print("No peer timings.")
        return 0
    width = max(len(r[0]) for r in rows)
    print(f"\n{'benchmark':<{width}}  {'ours s':>9}  {'peer s':>9}  {'ours/peer':>9}  peer")
    for bench, mine, label, secs in rows:
        mine_txt = f"{mine:9.3f}" if mine is not None else f"{'-':>9}"
        ratio = f"{mine / secs:9.2f}" if mine is not None and secs > 0 else f"{'-':>9}"
        print(f"{bench:<{width}}  {mine_txt}  {secs:9.3f}  {ratio}  {label}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
