#!/usr/bin/env python3
"""The catalogue against the --recursif --csv listing of the same collection, in the same run.

    python3 bench/catalogue_bench.py PROGRAM WORK SIZE [SIZE...]

For each size, WORK/collection-SIZE is made once (bench/make-collection.py) and kept. Each
listing is made three times (once past 500,000 files); the table gives the best time and the
largest resident memory. The page is then opened in headless Chromium
(bench/catalogue_page_bench.mjs). Nothing is judged: the figures are printed.
"""
import json
import os
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))


def timed(command):
    """The wall time in seconds and the peak resident memory in MiB of a command."""
    start = time.perf_counter()
    process = subprocess.Popen(command, stdout=subprocess.DEVNULL)
    _, status, usage = os.wait4(process.pid, 0)
    elapsed = time.perf_counter() - start
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"bench: {' '.join(command)} failed")
    return elapsed, usage.ru_maxrss / 1024


def best_of(command, rounds):
    runs = [timed(command) for _ in range(rounds)]
    return min(run[0] for run in runs), max(run[1] for run in runs)


def main():
    program, work = sys.argv[1], sys.argv[2]
    sizes = [int(size) for size in sys.argv[3:]]
    rows = []
    for size in sizes:
        collection = os.path.join(work, f"collection-{size}")
        if not os.path.isdir(collection):
            print(f"Making a collection of {size:,} files ...", file=sys.stderr)
            subprocess.run([sys.executable, os.path.join(HERE, "make-collection.py"), str(size),
                            collection], check=True, stdout=subprocess.DEVNULL)
        rounds = 1 if size > 500_000 else 3
        csv = os.path.join(work, f"listing-{size}.csv")
        page = os.path.join(work, f"catalogue-{size}.html")
        csv_time, csv_memory = best_of([program, "--csv", "--recursif", "--taille", "--date",
                                        "--duree", "--sortie", csv, collection], rounds)
        page_time, page_memory = best_of([program, "--catalogue", "--sortie", page, collection],
                                         rounds)
        page_bytes = os.path.getsize(page)
        print(f"Opening the catalogue of {size:,} files in Chromium ...", file=sys.stderr)
        browser = subprocess.run(["node", os.path.join(HERE, "catalogue_page_bench.mjs"), page,
                                  "zanzibar", "live"], capture_output=True, text=True)
        figures = json.loads(browser.stdout) if browser.returncode == 0 else None
        if browser.returncode != 0:
            print(browser.stderr, file=sys.stderr)
        rows.append((size, csv_time, csv_memory, page_time, page_memory, page_bytes, figures))
        os.remove(csv)

    print()
    print("| files | `--recursif --csv` | `--catalogue` | time ratio | memory | page | bytes per file |"
          " interactive | rare word, worst keystroke | common word, worst keystroke |"
          " `*`: first results / longest task / rows in DOM | tab memory |")
    print("|---|---|---|---|---|---|---|---|---|---|---|---|")
    for size, csv_time, csv_memory, page_time, page_memory, page_bytes, figures in rows:
        line = (f"| {size:,} | {csv_time:.2f} s | {page_time:.2f} s | {page_time / csv_time:.2f}× "
                f"| {page_memory:.0f} MiB (CSV {csv_memory:.0f}) | {page_bytes / 1e6:.1f} MB "
                f"| {page_bytes / size:.1f} |")
        if figures:
            everything = figures["everything"]
            line += (f" {figures['interactive_ms']:.0f} ms"
                     f" | {figures['rare']['worst_keystroke_ms']:.0f} ms ({figures['rare']['results']})"
                     f" | {figures['common']['worst_keystroke_ms']:.0f} ms ({figures['common']['results']})"
                     f" | {everything['worst_keystroke_ms']:.0f} ms / {everything['longest_task_ms']:.0f} ms"
                     f" / {everything['rows_in_dom']} | {figures['memory_mib']:.0f} MiB |")
            if figures["troubles"]:
                line += " errors: " + "; ".join(figures["troubles"])
        else:
            line += " – | – | – | – | – |"
        print(line)


if __name__ == "__main__":
    main()
