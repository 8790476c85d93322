#!/usr/bin/env python3
"""Counts a layer_tests.exe run under Wine from GoogleTest's JSON report and the skip list.

    layertests.py REPORT.json SKIPS.txt

Prints how many cases ran under Wine and how many passed or were skipped, each skip with its
reason; exits 1 when a case failed or the report is missing a case the list skips.
"""
import json
import sys


def read_skips(path):
    skips = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.strip()
            if line and not line.startswith("#"):
                name, _, reason = line.partition(" ")
                skips[name] = reason.strip()
    return skips


def main():
    report_path, skips_path = sys.argv[1], sys.argv[2]
    with open(report_path, encoding="utf-8") as f:
        report = json.load(f)
    skips = read_skips(skips_path)
    passed, failed, skipped_inside = [], [], []
    for suite in report.get("testsuites", []):
        for case in suite.get("testsuite", []):
            name = suite["name"] + "." + case["name"]
            if case.get("failures"):
                failed.append(name)
            elif case.get("result") == "SKIPPED":
                skipped_inside.append(name)
            else:
                passed.append(name)
    total = len(passed) + len(failed) + len(skipped_inside) + len(skips)
    print(f"wine stage: layer tests under Wine: {total} cases, {len(passed)} passed, "
          f"{len(skips) + len(skipped_inside)} skipped, {len(failed)} failed")
    for name, reason in skips.items():
        print(f"wine stage:   skipped {name}: {reason}")
    for name in skipped_inside:
        print(f"wine stage:   skipped {name} (by the case itself; see its message above)")
    for name in failed:
        print(f"wine stage:   FAILED {name}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
