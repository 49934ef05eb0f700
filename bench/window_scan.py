#!/usr/bin/env python3
"""Times "Scan new !" through the real window on the scan benchmark's corpus: a
first scan without a rescan cache file, then a rescan of the unchanged tree.

usage: window_scan.py --build-dir DIR --corpus DIR [--tree SUBFOLDER] [--artifacts DIR]
                      [--profile-rescan PERF_DATA]

The program runs from a program folder of its own under an Xvfb server, with
the corpus's game database; a click on "Scan new !" is answered with the tree's
path and the warning box is closed, and from then on the script measures, per
scan: the time to the last save of the collection file (by the file's own
modification time), how many times it was replaced, and the bytes the program
handed to write() meanwhile less the rescan cache file it wrote once.
"""

import argparse
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
from types import SimpleNamespace

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from window_desktop import build_programs, private_desktop  # noqa: E402
from desktop import Program, ProgramFolder  # noqa: E402


def written_bytes(pid):
    with open(f"/proc/{pid}/io") as io:
        for line in io:
            if line.startswith("wchar:"):
                return int(line.split()[1])
    return 0


def scan(desktop, program, tree, name, profile=None):
    """One scan of `tree` through the window; its figures. With `profile`, perf
    records the program's threads into that file during the scan."""
    app_dir = program.folder.app_dir
    collection = app_dir + "zarvo.sav"
    cache = app_dir + "zarvo.cache"
    program.ask_to_scan(tree)
    start_ns = time.time_ns()
    start_written = written_bytes(program.process.pid)
    perf = None
    if profile:
        perf = subprocess.Popen(["perf", "record", "-q", "-g", "-F", "2000", "-o", profile, "-p",
                                 str(program.process.pid)], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(0.5)
    desktop.key("Return")

    saves = 0
    last_seen = None
    quiet_since = time.monotonic()
    while True:
        try:
            stat = os.stat(collection)
            seen = (stat.st_mtime_ns, stat.st_ino)
        except FileNotFoundError:
            seen = None
        if seen != last_seen:
            if seen is not None:
                saves += 1
            last_seen = seen
            quiet_since = time.monotonic()
        done = os.path.exists(cache) and os.stat(cache).st_mtime_ns >= start_ns or name == "rescan"
        if done and time.monotonic() - quiet_since > 3 and not program.new_boxes():
            break
        time.sleep(0.002)
    written = written_bytes(program.process.pid) - start_written
    if perf:
        perf.send_signal(signal.SIGINT)
        perf.wait()
    cache_written = os.path.getsize(cache) if os.stat(cache).st_mtime_ns >= start_ns else 0
    with open(collection, "rb") as content:
        lines = content.read().splitlines()
    return SimpleNamespace(
        name=name,
        records=sum(1 for line in lines if b"=" in line),
        seconds=(os.stat(collection).st_mtime_ns - start_ns) / 1e9,
        saves=saves,
        collection_bytes=os.path.getsize(collection),
        written=written - cache_written)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build-dir", required=True)
    parser.add_argument("--corpus", required=True)
    parser.add_argument("--tree", default="tree", help="the folder below the corpus to scan")
    parser.add_argument("--artifacts", default=tempfile.gettempdir())
    parser.add_argument("--profile-rescan", help="a perf.data file to record the rescan into")
    args = parser.parse_args()
    tree = os.path.join(os.path.abspath(args.corpus), args.tree)
    with private_desktop("window-scan", args.artifacts) as desktop:
        folder = ProgramFolder(desktop, build_programs(args.build_dir))
        shutil.copy(os.path.join(args.corpus, "app", "zarvo.dat"), folder.app_dir + "zarvo.dat")
        program = Program(folder)
        program.wait_for_main_window()
        results = [scan(desktop, program, tree, "first scan"),
                   scan(desktop, program, tree, "rescan", args.profile_rescan)]
        desktop.save(desktop.screenshot(), "window-scan")
    print("| Scan | Records | To the last save | Saves | Written to zarvo.sav | Final size |")
    print("|---|---|---|---|---|---|")
    for r in results:
        print(f"| {r.name} | {r.records:,} | {r.seconds:.2f} s | {r.saves} | {r.written / 1e6:.1f} MB "
              f"| {r.collection_bytes / 1e6:.2f} MB |")
    print(f"screenshot: {os.path.join(args.artifacts, 'window-scan.png')}")

if __name__ == "__main__":
    main()
