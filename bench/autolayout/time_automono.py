#!/usr/bin/env python3
"""/AUTOMONO through the whole program, on a deck linked to wide data (1,000,
4,000 and 16,384 columns) and to long data (100,000 and 1,000,000 rows).

Prints the time per column and per row (less a run on one column and one row,
the program's start and the deck's fixed work) and, for each kind, the ratio
of the cost per unit at the largest size to that at the smallest: a layout
whose cost grows with the columns and rows alone stays within 1.5. With
--before, a program built at an earlier commit runs the same data in the
same run, each size in turn, and the ratio of their times is printed.

    bench/autolayout/time_automono.py --quillor build/src/quillor \\
        --before ../base/build/src/quillor
"""
import argparse
import os
import subprocess
import sys
import tempfile
import time

DECK = "CARDSIZE=6,9\nDPI=30\nLINK=data.csv\n"


def write_data(path, columns, rows):
    # Short texts that repeat down a column, short enough that a million of
    # them stay within the bound of a label's value.
    with open(path, "w", encoding="utf-8") as data:
        data.write(",".join(f"field{c}" for c in range(columns)) + "\n")
        for r in range(rows):
            data.write(",".join([f"n{r % 10}"] + [f"v{(r + c) % 7}" for c in range(1, columns)]) + "\n")


def run(program, folder, repeats):
    """The best wall time of /AUTOMONO over the deck in folder, in seconds."""
    best = None
    for _ in range(repeats):
        script = os.path.join(folder, "deck.qlr")
        with open(script, "w", encoding="utf-8") as deck:
            deck.write(DECK)
        env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
        start = time.perf_counter()
        done = subprocess.run([program, script, "/AUTOMONO", "/HIDE"], env=env, cwd=folder,
                              stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, timeout=3600)
        took = time.perf_counter() - start
        with open(script, encoding="utf-8") as deck:
            saved = deck.read()
        if done.returncode != 0 or "ENDVISUAL" not in saved:
            sys.exit(f"{program}: /AUTOMONO failed in {folder}: {done.stderr.decode(errors='replace')[-500:]}")
        best = took if best is None else min(best, took)
    return best


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--quillor", required=True)
    parser.add_argument("--before")
    parser.add_argument("--repeats", type=int, default=1)
    args = parser.parse_args()
    programs = [("now", os.path.abspath(args.quillor))]
    if args.before:
        programs.append(("before", os.path.abspath(args.before)))
    sizes = [("floor", 1, 1), ("columns", 1000, 3), ("columns", 4000, 3), ("columns", 16384, 3),
             ("rows", 4, 100000), ("rows", 4, 1000000)]
    times = {}
    with tempfile.TemporaryDirectory() as root:
        for kind, columns, rows in sizes:
            folder = os.path.join(root, f"{columns}x{rows}")
            os.makedirs(folder)
            write_data(os.path.join(folder, "data.csv"), columns, rows)
            for name, program in programs:
                times[(name, columns, rows)] = run(program, folder, args.repeats)
    for name, _ in programs:
        floor = times[(name, 1, 1)]
        print(f"{name}: start and fixed work {floor:.2f} s")
        for kind, unit in (("columns", "column"), ("rows", "row")):
            costs = []
            for size_kind, columns, rows in sizes:
                if size_kind != kind:
                    continue
                count = columns if kind == "columns" else rows
                took = times[(name, columns, rows)]
                per = (took - floor) / count
                costs.append(per)
                before = times.get(("before", columns, rows))
                versus = f"  ({before / took:.1f} times faster than before)" if before and name == "now" else ""
                print(f"  {count:>8} {kind}: {took:8.2f} s, {per * 1e6:10.1f} us a {unit}{versus}")
            print(f"  per {unit}, largest against smallest: {costs[-1] / costs[0]:.2f}")


if __name__ == "__main__":
    main()
