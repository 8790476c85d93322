#!/usr/bin/env python3
"""Reads the JSON reports of bench/run's tools and prints the figures they hold, one a line.

    figures.py fio MODE REPORT            MB/s of one fio job's MODE (read or write)
    figures.py hyperfine REPORT           the seconds of every run, one a line
    figures.py kernels REPORT INDEX:DIM...  "KEY VALUE" lines of the kernel benchmarks
    figures.py converter REPORT           the row converter the layer uses
    figures.py converters REPORT          the row converters benchmarked, in their order
"""
import json
import sys

MB = 1048576


def fio(mode, path):
    with open(path, encoding="utf-8") as f:
        job = json.load(f)["jobs"][0][mode]
    # fio counts its run time in whole milliseconds, too coarse for 2 MB; one piece's mean
    # latency (one 1 MiB transfer at a time) gives the rate instead: 1 MiB per mean latency.
    mean = job["lat_ns"]["mean"]
    if mean > 0:
        print(f"{1e9 / mean:.1f}")


def hyperfine(path):
    with open(path, encoding="utf-8") as f:
        for result in json.load(f)["results"]:
            for seconds in result["times"]:
                print(f"{seconds:.6f}")


def iterations(path):
    with open(path, encoding="utf-8") as f:
        report = json.load(f)
    return report, [b for b in report["benchmarks"] if b.get("run_type") == "iteration"]


def kernels(path, dims):
    """The blur's argument is the source dimension (its bytes are the doubled image's), the
    rotation's and the conversions' the image's own; BitBlt and its memcpy copy one screenful
    whatever the image, so they stand beside every size."""
    image = {}
    for pair in dims:
        index, dim = pair.split(":")
        image[int(dim)] = index
    _, runs = iterations(path)
    for b in runs:
        parts = b["name"].split("/")
        rate = b["bytes_per_second"] / MB
        arg = int(parts[-1]) if parts[-1].isdigit() else None
        if parts[0] == "BM_BlurDouble" and arg * 2 in image:
            print(f"kernel_blur.{image[arg * 2]} {rate}")
        elif parts[0] == "BM_Rotate" and arg in image:
            print(f"kernel_rotate.{image[arg]} {rate}")
        elif parts[0] == "BM_Expand24To32" and arg in image:
            print(f"kernel_expand_{parts[1]}.{image[arg]} {rate}")
        elif parts[0] == "BM_MemcpyConvertedBytes" and arg in image:
            print(f"kernel_memcpy_converted.{image[arg]} {rate}")
        elif parts[0] in ("BM_BitBltScreenful", "BM_MemcpyScreenful"):
            kind = "kernel_bitblt" if parts[0] == "BM_BitBltScreenful" else "kernel_memcpy_screen"
            for index in image.values():
                print(f"{kind}.{index} {rate}")


def converter(path):
    report, _ = iterations(path)
    print(report.get("context", {}).get("row_converter", ""))


def converters(path):
    _, runs = iterations(path)
    seen = []
    for b in runs:
        parts = b["name"].split("/")
        if parts[0] == "BM_Expand24To32" and parts[1] not in seen:
            seen.append(parts[1])
    print(" ".join(seen))


def main():
    what, args = sys.argv[1], sys.argv[2:]
    {"fio": fio, "hyperfine": hyperfine, "kernels": lambda p, *d: kernels(p, d),
     "converter": converter, "converters": converters}[what](*args)


if __name__ == "__main__":
    main()
