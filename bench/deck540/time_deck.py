#!/usr/bin/env python3
"""Whole-program timing of the benchmark deck, with its floor beside it.

The deck: cards of 825 x 1125 pixels (300 DPI) from a linked CSV file, each
with a rounded panel, a title and a rule text, a circle, a picture with alpha
and a SAVE to PNG. It is run as the user runs it (quillor deck.qlr /EXEC
/HIDE, headless) at each card count asked for:

  plain        the program as it is (it uses the cores it finds),
  pinned       the same pinned to one core with taskset,
  THREADS=n    the script with THREADS=n (child processes),
  Build max n  the window's Build max on n workers, run as a command by
               quillor_buildmax (built beside the benchmarks), which loads
               the script into a session as the window does,

a start (a deck of one card with nothing on it, pinned: the program's
start, Qt, the script read and validated, what every run pays once), and
the floor: a bare QPainter program (quillor_floor, built beside the
benchmarks) that draws the same primitives and writes the same RGBA PNGs
with the Sub filter and deflate level 1 on one thread, run plain and pinned
to the same core, with zlib and, when built with it, ISA-L. Beside each
THREADS=n, "floor x n" starts n floor processes at once, each on its own
n-th of the cards (ISA-L when built with it): what this machine gives n
single-threaded processes of the same work, the ceiling a build over n
processes is measured against.

Every figure is the real (wall) time of the whole process from start to end,
with the CPU time of the process and its children (user + system) and the
peak resident memory beside it; the pinned runs and the pinned floor use the
same core. Each configuration runs --repeat times and the best wall time is
kept.

With --before, the program as it was at an earlier commit (built from a
clone at that commit) runs every configuration of the program too (start,
plain, pinned, THREADS=n): its runs alternate with this program's, so that a
machine whose speed drifts during the run slows both sides alike, and each
such row is followed by the earlier program's row and the ratio of the two
wall times. With --before-buildmax, quillor_buildmax built on the earlier
commit's code (build_before.sh makes both) runs Build max in turn with this
one the same way. The floor is the same program on both sides.

  bench/deck540/time_deck.py --quillor build/src/quillor \
      --floor build/bench/quillor_floor --buildmax build/bench/quillor_buildmax \
      --cards 54,540,5400 --threads 2,4,8 --workers 1,2,4,8 \
      [--before ../earlier/build/src/quillor \
       --before-buildmax ../earlier/build/quillor_buildmax]

  bench/deck540/build_before.sh COMMIT ../earlier   # makes both
"""
import argparse
import json
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import zlib


def png_bytes(width, height, pixel):
    """An RGBA PNG of pixel(x, y) -> (r, g, b, a)."""
    raw = bytearray()
    for y in range(height):
        raw.append(0)
        for x in range(width):
            raw.extend(pixel(x, y))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(raw), 6))
            + chunk(b"IEND", b""))


def art_pixel(x, y):
    # A gradient with a disc that fades out towards its edge.
    dx, dy = x - 150, y - 100
    distance = (dx * dx + dy * dy) ** 0.5
    alpha = 255 if distance < 60 else max(0, 255 - int((distance - 60) * 4))
    return (40 + x * 200 // 300, 90 + y * 150 // 200, 160, alpha)


RULES = [
    "Every night one player is eaten; the village votes at dawn.",
    "Look at another player's card once per game.",
    "When you are eliminated, take one player with you.",
    "Protect one player each night; never the same twice.",
]


def write_deck(folder, cards, threads):
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "art.png"), "wb") as out:
        out.write(png_bytes(300, 200, art_pixel))
    with open(os.path.join(folder, "cards.csv"), "w", encoding="utf-8") as out:
        out.write("NAME,RULE\n")
        for k in range(1, cards + 1):
            out.write("Card %d,%s\n" % (k, RULES[k % len(RULES)]))
    lines = [
        "LINK=cards.csv",
        "CARDSIZE=6.985,9.525",
        "DPI=300",
        "BORDER=NONE",
        "ROUNDRECT=1-%(n)d,0.4,0.4,6.185,1.4,#203040,#C0D0E0,0.1,30",
        "FONT=DejaVu Sans,14,B,#202020",
        "TEXT=1-%(n)d,\"[NAME]\",0.4,0.4,6.185,1.4,center,center",
        "IMAGE=1-%(n)d,art.png,0.6,2,5.785,3.6",
        "CIRCLE=1-%(n)d,5.2,8,1.2,1.2,#A02020",
        "FONT=DejaVu Serif,10,T,#000000",
        "TEXT=1-%(n)d,\"[RULE]\",0.6,6,5.785,1.8,left,wordwrap",
        "SAVE=1-%(n)d,\"out/card{\u00a7}.png\"",
    ]
    lines = [line % {"n": cards} if "%(n)d" in line else line for line in lines]
    if threads > 1:
        lines.insert(0, "THREADS=%d" % threads)
    script = os.path.join(folder, "deck.qlr")
    with open(script, "w", encoding="utf-8") as out:
        out.write("\n".join(lines) + "\n")
    return script


class NotBuiltWith(Exception):
    """The floor was asked for a deflate it was not built with."""


def run_once(arguments, cpus, cwd):
    """Wall seconds, CPU seconds of the process and its children, peak RSS in MiB."""
    if cpus:
        arguments = ["taskset", "-c", cpus] + arguments
    environment = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    start = time.perf_counter()
    process = subprocess.Popen(arguments, cwd=cwd, env=environment, stdout=subprocess.DEVNULL,
                               stderr=subprocess.PIPE)
    _, status, usage = os.wait4(process.pid, 0)
    wall = time.perf_counter() - start
    errors = process.stderr.read().decode("utf-8", "replace")
    process.stderr.close()
    process.returncode = os.waitstatus_to_exitcode(status)
    if process.returncode == 3 and "built without" in errors:
        raise NotBuiltWith(errors.strip().splitlines()[-1])
    if process.returncode != 0:
        raise RuntimeError("%s ended with %d: %s" % (" ".join(arguments), process.returncode, errors[-400:]))
    return wall, usage.ru_utime + usage.ru_stime, usage.ru_maxrss / 1024.0


def run_together(commands, cwds):
    """Wall seconds until every command has ended, their CPU seconds, the largest peak RSS in MiB."""
    environment = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    start = time.perf_counter()
    processes = [subprocess.Popen(c, cwd=d, env=environment, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
                 for c, d in zip(commands, cwds)]
    cpu, rss = 0.0, 0.0
    for process in processes:
        _, status, usage = os.wait4(process.pid, 0)
        errors = process.stderr.read().decode("utf-8", "replace")
        process.stderr.close()
        if os.waitstatus_to_exitcode(status) != 0:
            raise RuntimeError("%s failed: %s" % (" ".join(process.args), errors[-400:]))
        cpu += usage.ru_utime + usage.ru_stime
        rss = max(rss, usage.ru_maxrss / 1024.0)
    return time.perf_counter() - start, cpu, rss


def expect_files(folder, cards, what):
    """A run must write one file a card; anything else is a failed run, not a figure."""
    written = len(os.listdir(folder))
    if written != cards:
        raise RuntimeError("%s: the deck of %d cards wrote %d files" % (what, cards, written))


def best_of_each(repeat, runs):
    """The best result of each run, the runs taken in turn repeat times."""
    results = [[] for _ in runs]
    for _ in range(repeat):
        for kept, run in zip(results, runs):
            kept.append(run())
    return [min(kept, key=lambda r: r[0]) for kept in results]


def best_of(repeat, run):
    return best_of_each(repeat, [run])[0]


def floor_slices(folder, work, n):
    """n deck folders, each with the art and its n-th of the card rows, and an output folder each."""
    with open(os.path.join(folder, "cards.csv"), encoding="utf-8") as source:
        header, *rows = source.read().splitlines()
    slices = []
    for k in range(n):
        part = os.path.join(work, "floor%d_%d" % (n, k + 1))
        os.makedirs(part, exist_ok=True)
        shutil.copy(os.path.join(folder, "art.png"), part)
        with open(os.path.join(part, "cards.csv"), "w", encoding="utf-8") as out:
            out.write("\n".join([header] + rows[len(rows) * k // n:len(rows) * (k + 1) // n]) + "\n")
        slices.append((part, os.path.join(part, "out")))
    return slices


def floor_deflates(floor, work):
    """The deflates the floor was built with, asked once of a deck without cards."""
    probe = os.path.join(work, "probe")
    write_deck(probe, 0, 1)
    out = os.path.join(probe, "out")
    os.makedirs(out, exist_ok=True)
    built = []
    for deflate in ("zlib", "isal"):
        try:
            run_once([floor, probe, out, deflate], None, probe)
            built.append(deflate)
        except NotBuiltWith as reason:
            print("floor %s: left out (%s)" % (deflate, reason), flush=True)
    return built


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--quillor", required=True, help="the program")
    parser.add_argument("--floor", help="quillor_floor, the bare QPainter program")
    parser.add_argument("--cards", default="54,540,5400")
    parser.add_argument("--threads", default="2,4,8", help="THREADS values to run at 540 cards")
    parser.add_argument("--buildmax", help="quillor_buildmax, Build max as a command")
    parser.add_argument("--workers", default="1,2,4,8", help="Build max workers to run at 540 cards")
    parser.add_argument("--core", default="0", help="the core pinned runs use")
    parser.add_argument("--repeat", type=int, default=1)
    parser.add_argument("--json", help="write the figures here too")
    parser.add_argument("--before", help="the program built at an earlier commit, run alternately with --quillor")
    parser.add_argument("--before-buildmax",
                        help="quillor_buildmax built on the earlier commit's code, run alternately with --buildmax")
    arguments = parser.parse_args()

    quillor = os.path.abspath(arguments.quillor)
    before = os.path.abspath(arguments.before) if arguments.before else None
    floor = os.path.abspath(arguments.floor) if arguments.floor else None
    buildmax = os.path.abspath(arguments.buildmax) if arguments.buildmax else None
    before_buildmax = os.path.abspath(arguments.before_buildmax) if arguments.before_buildmax else None
    work = tempfile.mkdtemp(prefix="quillor-deck540-")
    figures = []

    def record(name, cards, result, side="after"):
        wall, cpu, rss = result
        figures.append({"run": name, "cards": cards, "side": side, "wall_s": round(wall, 3),
                        "cpu_s": round(cpu, 3), "peak_rss_mib": round(rss, 1),
                        "ms_per_card_wall": round(wall * 1000 / cards, 2)})
        label = name if side == "after" else "  %s before" % name
        print("%-22s %6d cards  wall %8.2f s  cpu %8.2f s  %7.2f ms/card  peak %7.1f MiB"
              % (label, cards, wall, cpu, wall * 1000 / cards, rss), flush=True)

    def record_program(name, cards, run, now=quillor, earlier=before):
        """run(program) times one run of the program; with an earlier one, both programs in turn."""
        if not earlier:
            record(name, cards, best_of(arguments.repeat, lambda: run(now)))
            return
        after_result, before_result = best_of_each(arguments.repeat, [lambda: run(now), lambda: run(earlier)])
        record(name, cards, after_result)
        record(name, cards, before_result, "before")
        print("%-22s %6s        before / after %6.2f" % ("", "", before_result[0] / after_result[0]), flush=True)

    try:
        blank = os.path.join(work, "blank")
        os.makedirs(blank)
        with open(os.path.join(blank, "blank.qlr"), "w", encoding="utf-8") as out:
            out.write("CARDS=1\nCARDSIZE=2,2\nDPI=10\n")
        record_program("start", 1,
                       lambda program: run_once([program, os.path.join(blank, "blank.qlr"), "/EXEC", "/HIDE"],
                                                arguments.core, blank))
        deflates = floor_deflates(floor, work) if floor else []
        for cards in [int(c) for c in arguments.cards.split(",") if c]:
            folder = os.path.join(work, "deck%d" % cards)
            script = write_deck(folder, cards, 1)
            out = os.path.join(folder, "out")

            def program(executable, cpus, deck=script):
                shutil.rmtree(out, ignore_errors=True)
                result = run_once([executable, deck, "/EXEC", "/HIDE"], cpus, folder)
                expect_files(out, cards, executable)
                return result

            record_program("plain", cards, lambda executable: program(executable, None))
            record_program("pinned", cards, lambda executable: program(executable, arguments.core))
            if cards == 540:
                for threads in [int(t) for t in arguments.threads.split(",") if t]:
                    threaded = write_deck(os.path.join(work, "threads%d" % threads), cards, threads)
                    threaded_out = os.path.join(os.path.dirname(threaded), "out")

                    def children(executable, deck=threaded, folder_out=threaded_out, count=threads):
                        shutil.rmtree(folder_out, ignore_errors=True)
                        result = run_once([executable, deck, "/EXEC", "/HIDE"], None, os.path.dirname(deck))
                        expect_files(folder_out, cards, "%s with THREADS=%d" % (executable, count))
                        return result

                    record_program("THREADS=%d" % threads, cards, children)
                    if floor:
                        slices = floor_slices(folder, work, threads)
                        deflate = deflates[-1]

                        def floors(slices=slices, deflate=deflate):
                            for _, slice_out in slices:
                                shutil.rmtree(slice_out, ignore_errors=True)
                                os.makedirs(slice_out)
                            return run_together([[floor, d, o, deflate] for d, o in slices], [d for d, _ in slices])

                        record("floor %s x %d" % (deflate, threads), cards, best_of(arguments.repeat, floors))
                for workers in [int(w) for w in arguments.workers.split(",") if w] if buildmax else []:
                    def build_max(executable, workers=workers):
                        shutil.rmtree(out, ignore_errors=True)
                        result = run_once([executable, script, str(workers)], None, folder)
                        expect_files(out, cards, "%s %d" % (executable, workers))
                        return result

                    record_program("Build max %d" % workers, cards, build_max, buildmax, before_buildmax)
            if floor:
                floor_out = os.path.join(folder, "floor")
                for deflate in deflates:
                    def bare(cpus, deflate=deflate):
                        shutil.rmtree(floor_out, ignore_errors=True)
                        os.makedirs(floor_out)
                        return run_once([floor, folder, floor_out, deflate], cpus, folder)

                    record("floor %s" % deflate, cards, best_of(arguments.repeat, lambda: bare(None)))
                    if len(os.listdir(floor_out)) != cards:
                        raise RuntimeError("the floor of %d cards wrote %d files" % (cards, len(os.listdir(floor_out))))
                    record("floor %s pinned" % deflate, cards, best_of(arguments.repeat, lambda: bare(arguments.core)))
    finally:
        shutil.rmtree(work, ignore_errors=True)
    if arguments.json:
        with open(arguments.json, "w", encoding="utf-8") as out:
            json.dump(figures, out, indent=1)
    return 0


if __name__ == "__main__":
    sys.exit(main())
