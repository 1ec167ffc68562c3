#!/usr/bin/env python3
"""The WITSML load's peer: lxml parsing witsml_141_100MB.xml, the 1.4.1.1 time
log loadWitsml reads (the parse alone, no table built). Best of 3."""
import sys

from peerkit import best_of, datafile, report


def main():
    try:
        from lxml import etree
    except ImportError:
        print("SKIP lxml is not installed")
        return 0
    path = datafile("witsml_141_100MB.xml", "loadWitsml")
    if path is None:
        return 0
    best, _ = best_of(3, lambda: etree.parse(path))
    report("loadWitsml/iterations:3", best, "lxml parse alone")
    return 0


if __name__ == "__main__":
    sys.exit(main())
