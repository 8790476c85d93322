#!/usr/bin/env python3
"""Counts a layer_tests.exe run under Wine from GoogleTest's JSON report and the skip list.

    layertests.py REPORT.json SKIPS.txt LISTED.txt

LISTED.txt is what --gtest_list_tests printed: every case the program holds. Prints how many
cases ran under Wine and how many of them passed, and how many were skipped, each skip with its
reason; exits 1 when a case failed, or the list skips a case the program does not hold.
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


def read_listed(path):
    """The full names of --gtest_list_tests: suites flush left, their cases indented."""
    names, suite = set(), ""
    with open(path, encoding="utf-8", errors="replace") as f:
        for line in f:
            line = line.rstrip("\r\n")
            if not line.strip() or line.startswith(("Running main", "Note:")):
                continue
            if line.startswith(" "):
                names.add(suite + line.split("#")[0].strip())
            else:
                suite = line.split("#")[0].strip()
    return names


def main():
    report_path, skips_path, listed_path = sys.argv[1], sys.argv[2], sys.argv[3]
    with open(report_path, encoding="utf-8") as f:
        report = json.load(f)
    skips = read_skips(skips_path)
    unknown = sorted(set(skips) - read_listed(listed_path))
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
    ran = len(passed) + len(failed)
    skipped = len(skips) + len(skipped_inside)
    print(f"wine stage: layer tests: {ran + skipped} cases, {ran} ran under Wine ({len(passed)} passed, "
          f"{len(failed)} failed), {skipped} skipped")
    for name, reason in skips.items():
        print(f"wine stage:   skipped {name}: {reason}")
    for name in skipped_inside:
        print(f"wine stage:   skipped {name} (by the case itself; see its message above)")
    for name in unknown:
        print(f"wine stage:   the skip list names {name}, which layer_tests.exe does not hold")
    for name in failed:
        print(f"wine stage:   FAILED {name}")
    return 1 if failed or unknown else 0


if __name__ == "__main__":
    sys.exit(main())
