#!/usr/bin/env python3
"""The WITSML load's peer: lxml parsing witsml_141_100MB.xml, the 1.4.1.1 time
log loadWitsml reads (the parse alone, no table built). Best of 3."""
import os
import sys
import time


def main():
    datadir = sys.argv[1] if len(sys.argv) > 1 else "bench-data"
    try:
        from lxml import etree
    except ImportError:
        print("SKIP lxml is not installed")
        return 0
    path = os.path.join(datadir, "witsml_141_100MB.xml")
    if not os.path.exists(path):
        print(f"SKIP no {path}: run loadWitsml first")
        return 0
    best = float("inf")
    for _ in range(3):
        t0 = time.perf_counter()
        tree = etree.parse(path)
        best = min(best, time.perf_counter() - t0)
        del tree
    print(f"PEER loadWitsml/iterations:3 {best:.6f} lxml parse alone")
    return 0


if __name__ == "__main__":
    sys.exit(main())
