#!/usr/bin/env python3
"""Whole-program timing of the benchmark deck, with its floor beside it.

The deck (--tier S, the simple one): cards of 825 x 1125 pixels (300 DPI)
from a linked CSV file, each with a rounded panel, a title and a rule text, a
circle, a picture with alpha and a SAVE to PNG. The rich deck (--tier R):
poker cards (744 x 1039 pixels) on a gradient of three colours, a panel with
the title, a picture, two stars and two hexagons, and an HTML rule text
(engine A) fitted to its box, with a keyword tag and two inline icons (one
of twelve rule texts a card); every card saved as a PNG, and all of them on
A4 sheets of a PDF, each front with the one card back behind it. Either is
run as the user runs it (quillor deck.qlr /EXEC /HIDE, headless) at each
card count asked for:

  plain        the program as it is (it uses the cores it finds),
  pinned       the same pinned to one core with taskset,
  CREATEPNG    the deck without its SAVE line, its cards written by the
               command line's /CREATEPNG into the same folder (with --createpng),
  THREADS=n    the script with THREADS=n (child processes),
  Build max n  the window's Build max on n workers, run as a command by
               quillor_buildmax (built beside the benchmarks), which loads
               the script into a session as the window does,

a start (a deck of one card with nothing on it, pinned: the program's
start, Qt, the script read and validated, what every run pays once), and
the floor (simple deck only): a bare QPainter program (quillor_floor, built beside the
benchmarks) that draws the same primitives and writes the same RGBA PNGs
with the Sub filter and deflate level 1 on one thread, run plain and pinned
to the same core, with zlib and, when built with it, ISA-L. Beside each
THREADS=n, "floor x n" starts n floor processes at once, each on its own
n-th of the cards (ISA-L when built with it): what this machine gives n
single-threaded processes of the same work, the ceiling a build over n
processes is measured against.
Beside each THREADS=n too, "apart x n" starts n runs of the program at once,
each pinned to a core of its own and building its own deck of an n-th of the
cards: what this machine gives n one-core runs of the program that share
nothing, the ceiling THREADS=n and Build max n reach at best. On the rich
deck, "apart grouped x n" does the same with the cards dealt by their rule
text (each deck holds the cards of one or two texts, as THREADS deals them),
so that no text is laid out and fitted by more than one run: together the
runs do the work of one run, and "alone" runs the same decks one after
another, each pinned, to show what each run's own start and end cost.

Every figure is the real (wall) time of the whole process from start to end,
with the CPU time of the process and its children (user + system), the peak
resident memory and the machine's load (the one-minute average as the figure
is taken) beside it; the pinned runs and the pinned floor use the same core. Each configuration runs --repeat times and the best wall time is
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
import csv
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


def icon_pixel(red, green, blue):
    """A round icon of 48 pixels in one colour, its edge fading out."""
    def pixel(x, y):
        distance = ((x - 23.5) ** 2 + (y - 23.5) ** 2) ** 0.5
        alpha = 255 if distance < 20 else max(0, 255 - int((distance - 20) * 64))
        return (red, green, blue, alpha)
    return pixel


# The rich deck's rule texts: HTML with a font tag for the keyword and two
# inline icons each, long enough that the text is made smaller to fit its
# box. Twelve texts over the deck, as a real deck repeats a card's rules.
RICH_RULES = [
    "<key>Night:</key> the werewolves wake (moon) and choose one villager; "
    "at dawn (sun) the village talks and votes one player out of the game.",
    "<key>Seer:</key> once a night (moon) look at the card of another player; "
    "keep what you saw to yourself until the morning (sun) comes.",
    "<key>Hunter:</key> when you leave the game by night (moon) or by day (sun) "
    "take one other player of your choice out with you.",
    "<key>Guard:</key> each night (moon) protect one player from the wolves; "
    "never the same player twice in a row; rest at noon (sun).",
    "<key>Witch:</key> you hold two potions; by night (moon) save the victim or "
    "poison a player; each potion works once; sleep by day (sun).",
    "<key>Cupid:</key> on the first night (moon) choose two lovers; if one of "
    "them leaves the game the other follows at once even by day (sun).",
    "<key>Elder:</key> the wolves must bite you twice (moon); when the village "
    "votes you out by day (sun) every villager loses their powers.",
    "<key>Fool:</key> voted out by day (sun) you show your card and stay; "
    "you no longer vote but the wolves may still eat you at night (moon).",
    "<key>Thief:</key> on the first night (moon) you may swap your card with one "
    "of the two left over; play the card you kept from then on (sun).",
    "<key>Fox:</key> each night (moon) point at three neighbours; if none of "
    "them is a wolf you lose your nose for the rest of the game (sun).",
    "<key>Bear:</key> at dawn (sun) the bear tamer's bear growls when a wolf "
    "sits beside its master; by night (moon) the bear sleeps.",
    "<key>Raven:</key> each night (moon) mark one player; at the next vote "
    "by day (sun) that player starts with two votes against them.",
]


def write_art(folder):
    with open(os.path.join(folder, "art.png"), "wb") as out:
        out.write(png_bytes(300, 200, art_pixel))


def write_deck(folder, cards, threads, tier="S", save=True):
    """The deck's script in the folder; without save, the deck has no SAVE
    line (its cards are written by /CREATEPNG)."""
    if tier == "R":
        return write_rich_deck(folder, cards, threads, save)
    os.makedirs(folder, exist_ok=True)
    write_art(folder)
    # Quoted where a rule holds a comma, so every card gets its whole rule.
    with open(os.path.join(folder, "cards.csv"), "w", encoding="utf-8", newline="") as out:
        rows = csv.writer(out, lineterminator="\n")
        rows.writerow(["NAME", "RULE"])
        for k in range(1, cards + 1):
            rows.writerow(["Card %d" % k, RULES[k % len(RULES)]])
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
    return write_script(folder, lines, cards, threads, save)


def rich_rows(cards):
    """The rich deck's cards as (number, rule) pairs."""
    return [(k, RICH_RULES[k % len(RICH_RULES)]) for k in range(1, cards + 1)]


def grouped_rows(cards, n):
    """The rich deck's cards dealt to n decks by their rule text: sorted by
    the text (then by number) and cut into n runs of as many cards."""
    order = {rule: i for i, rule in enumerate(RICH_RULES)}
    rows = sorted(rich_rows(cards), key=lambda row: (order[row[1]], row[0]))
    return [sorted(rows[cards * k // n:cards * (k + 1) // n]) for k in range(n)]


def write_rich_deck(folder, cards, threads, save=True, rows=None):
    """The rich deck (tier R): poker cards at 300 DPI on a gradient, a title,
    a picture, stars and polygons, and an HTML rule text fitted to its box
    (engine A, flag F) with a keyword tag and two inline icons; every card
    is saved as a PNG and the deck is laid out on A4 sheets of a PDF, each
    front with the one card back (the last card) behind it."""
    os.makedirs(folder, exist_ok=True)
    write_art(folder)
    for name, colour in (("moon", (70, 80, 160)), ("sun", (230, 160, 30))):
        with open(os.path.join(folder, name + ".png"), "wb") as out:
            out.write(png_bytes(48, 48, icon_pixel(*colour)))
    if rows is None:
        rows = rich_rows(cards)
    cards = len(rows)
    with open(os.path.join(folder, "cards.csv"), "w", encoding="utf-8") as out:
        out.write("NAME,RULE\n")
        for number, rule in rows:
            out.write("Card %d,%s\n" % (number, rule))
        out.write("Back,\n")
    lines = [
        "LINK=cards.csv",
        "CARDSIZE=6.3,8.8",
        "DPI=300",
        "BORDER=NONE",
        "PAGE=21,29.7,PORTRAIT,HV,#FFFFFF",
        "GAP=0.3,0.3",
        "DUPLEX=1-%(n)d,%(back)d",
        "PRINT=DUPLEX",
        "SAVEPDF=\"sheets.pdf\"",
        "RECTANGLE=1-%(n)d,0,0,6.3,8.8,#1E3C72,#1E3C72#2A5298#6DD5FA@90",
        "ROUNDRECT=1-%(n)d,0.3,0.3,5.7,1.3,#3A2A10,#F5E6C8,0.05,30",
        "FONT=DejaVu Sans,16,BT,#202020",
        "TEXT=1-%(n)d,\"[NAME]\",0.3,0.3,5.7,1.3,center,center",
        "IMAGE=1-%(n)d,art.png,0.5,1.8,5.3,2.8",
        "STAR=1-%(n)d,0.45,0.45,1,1,5,0,45,#8D6E00,#FFC107,0.03",
        "STAR=1-%(n)d,4.85,0.45,1,1,5,0,45,#8D6E00,#FFC107,0.03",
        "POLYGON=1-%(n)d,0.4,7.7,0.8,0.8,6,0,#E0E0E0,#455A64,0.03",
        "POLYGON=1-%(n)d,5.1,7.7,0.8,0.8,6,0,#E0E0E0,#455A64,0.03",
        "HTMLFONT=rule,DejaVu Serif,15,,#1A1A1A",
        "HTMLFONT=key,DejaVu Sans,15,B,#8B1A1A",
        "HTMLIMAGE=1-%(n)d,(moon),moon.png,0.45,0.45",
        "HTMLIMAGE=1-%(n)d,(sun),sun.png,0.45,0.45",
        "HTMLTEXT=1-%(n)d,\"[RULE]\",0.5,4.8,5.3,2.7,#F5F0E6,0,AF,,rule",
        "SAVE=1-%(n)d,\"out/card{\u00a7}.png\"",
        "RECTANGLE=%(back)d,0,0,6.3,8.8,#3E1E72,#3E1E72#8A52C8@45",
        "STAR=%(back)d,1.15,2.4,4,4,8,0,50,#FFE082,#FFB300,0.05",
        "POLYGON=%(back)d,0.65,1.9,5,5,8,22.5,#FFE082,EMPTY,0.08",
    ]
    return write_script(folder, lines, cards, threads, save)


def write_script(folder, lines, cards, threads, save=True):
    values = {"n": cards, "back": cards + 1}
    lines = [line % values if "%(" in line else line for line in lines if save or not line.startswith("SAVE=")]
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
    parser.add_argument("--tier", default="S", choices=["S", "R"],
                        help="the simple deck (S) or the rich one (R)")
    parser.add_argument("--createpng", action="store_true",
                        help="time /CREATEPNG beside SAVE at each card count (plain and pinned)")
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
        # The machine's load as the figure is taken: other work on it slows
        # every run, which the ratios of runs taken in turn cancel out.
        load = os.getloadavg()[0]
        figures.append({"run": name, "cards": cards, "side": side, "wall_s": round(wall, 3),
                        "cpu_s": round(cpu, 3), "peak_rss_mib": round(rss, 1),
                        "ms_per_card_wall": round(wall * 1000 / cards, 2), "load": round(load, 2)})
        label = name if side == "after" else "  %s before" % name
        print("%-22s %6d cards  wall %8.2f s  cpu %8.2f s  %7.2f ms/card  peak %7.1f MiB  load %5.2f"
              % (label, cards, wall, cpu, wall * 1000 / cards, rss, load), flush=True)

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
        if floor and arguments.tier != "S":
            print("floor: left out (it draws the simple deck only)", flush=True)
            floor = None
        deflates = floor_deflates(floor, work) if floor else []
        for cards in [int(c) for c in arguments.cards.split(",") if c]:
            folder = os.path.join(work, "deck%d" % cards)
            script = write_deck(folder, cards, 1, arguments.tier)
            out = os.path.join(folder, "out")

            def program(executable, cpus, deck=script):
                shutil.rmtree(out, ignore_errors=True)
                result = run_once([executable, deck, "/EXEC", "/HIDE"], cpus, folder)
                expect_files(out, cards, executable)
                return result

            record_program("plain", cards, lambda executable: program(executable, None))
            record_program("pinned", cards, lambda executable: program(executable, arguments.core))
            if arguments.createpng:
                unsaved = write_deck(os.path.join(work, "unsaved%d" % cards), cards, 1, arguments.tier, save=False)
                unsaved_out = os.path.join(os.path.dirname(unsaved), "out")

                def create_png(executable, cpus, deck=unsaved, folder_out=unsaved_out):
                    shutil.rmtree(folder_out, ignore_errors=True)
                    result = run_once([executable, deck, "/CREATEPNG", "/OUTPUT=" + folder_out + "/", "/HIDE"], cpus,
                                      os.path.dirname(deck))
                    expect_files(folder_out, cards, "%s /CREATEPNG" % executable)
                    return result

                record_program("CREATEPNG", cards, lambda executable: create_png(executable, None))
                record_program("CREATEPNG pinned", cards, lambda executable: create_png(executable, arguments.core))
            if cards == 540:
                for threads in [int(t) for t in arguments.threads.split(",") if t]:
                    threaded = write_deck(os.path.join(work, "threads%d" % threads), cards, threads, arguments.tier)
                    threaded_out = os.path.join(os.path.dirname(threaded), "out")

                    def children(executable, deck=threaded, folder_out=threaded_out, count=threads):
                        shutil.rmtree(folder_out, ignore_errors=True)
                        result = run_once([executable, deck, "/EXEC", "/HIDE"], None, os.path.dirname(deck))
                        expect_files(folder_out, cards, "%s with THREADS=%d" % (executable, count))
                        return result

                    record_program("THREADS=%d" % threads, cards, children)
                    apart = [write_deck(os.path.join(work, "apart%d_%d" % (threads, k + 1)),
                                        cards * (k + 1) // threads - cards * k // threads, 1, arguments.tier)
                             for k in range(threads)]

                    def separate(executable, decks=apart, count=threads):
                        for deck in decks:
                            shutil.rmtree(os.path.join(os.path.dirname(deck), "out"), ignore_errors=True)
                        result = run_together([["taskset", "-c", str(k % os.cpu_count()), executable, deck, "/EXEC",
                                                "/HIDE"] for k, deck in enumerate(decks)],
                                              [os.path.dirname(deck) for deck in decks])
                        for k, deck in enumerate(decks):
                            expect_files(os.path.join(os.path.dirname(deck), "out"),
                                         cards * (k + 1) // count - cards * k // count, "%s apart" % executable)
                        return result

                    record_program("apart x %d" % threads, cards, separate)
                    if arguments.tier == "R":
                        grouped = [write_rich_deck(os.path.join(work, "grouped%d_%d" % (threads, k + 1)),
                                                   len(rows), 1, rows=rows)
                                   for k, rows in enumerate(grouped_rows(cards, threads))]

                        def clear(decks=grouped):
                            for deck in decks:
                                shutil.rmtree(os.path.join(os.path.dirname(deck), "out"), ignore_errors=True)

                        def written(executable, decks=grouped, count=threads):
                            for k, rows in enumerate(grouped_rows(cards, count)):
                                expect_files(os.path.join(os.path.dirname(decks[k]), "out"), len(rows),
                                             "%s grouped" % executable)

                        def grouped_together(executable, decks=grouped):
                            clear()
                            result = run_together([["taskset", "-c", str(k % os.cpu_count()), executable, deck,
                                                    "/EXEC", "/HIDE"] for k, deck in enumerate(decks)],
                                                  [os.path.dirname(deck) for deck in decks])
                            written(executable)
                            return result

                        def grouped_alone(executable, decks=grouped):
                            clear()
                            figures = [run_once([executable, deck, "/EXEC", "/HIDE"], str(k % os.cpu_count()),
                                                os.path.dirname(deck)) for k, deck in enumerate(decks)]
                            written(executable)
                            return (sum(f[0] for f in figures), sum(f[1] for f in figures),
                                    max(f[2] for f in figures))

                        record_program("apart grouped x %d" % threads, cards, grouped_together)
                        record_program("  alone, in turn", cards, grouped_alone)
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
